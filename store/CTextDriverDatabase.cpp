/*
 * Takes the table folder out of a connection string and keeps it, ending with '/', only after it
 * proved to be a readable folder.
 */
#include "store/CTextDriverDatabase.h"

#include <QFileInfo>
#include <cctype>

bool CTextDriverDatabase::OpenEx(const std::string& connect)
{
    m_directory.clear();
    static const std::string key = "DEFAULTDIR=";
    std::string lower = connect;
    for (char& c : lower)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The copy is searched because it ignores case; it is as long as the original, so the position
    // also fits connect, where the folder keeps its spelling.
    const auto at = lower.find(key);
    if (at == std::string::npos)
        return false;
    std::string directory = connect.substr(at + key.size());
    const QFileInfo info(QString::fromStdString(directory));
    if (directory.empty() || !info.isDir() || !info.isReadable())
        return false;
    if (directory.back() != '/')
        directory += '/';
    m_directory = directory;
    return true;
}
