/*
 * Writes and reads whole files in a test's folder, in binary mode so that line ends stay as given.
 */
#include "TestSupport.h"

#include <fstream>
#include <sstream>

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(File(name), std::ios::binary);
    out << bytes;
}

std::string TempFolder::Read(const std::string& name) const
{
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
