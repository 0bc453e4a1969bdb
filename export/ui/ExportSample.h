#pragma once

#include <string>
#include <vector>

// The preview texts of the export wizard, with placeholder values in the layout of the file.
namespace ExportSample
{

// Ten lines, rows 0 to 9: a bare row number for "ID", "\"<field>_<row>\"" for any other field,
// separated by the delimiter; each line ends with "\r\n".
std::string Rows(const std::vector<std::string>& fields, const std::string& delimiter);

// The text without any trailing character that occurs in the delimiter.
std::string TrimDelimiter(std::string text, const std::string& delimiter);

} // namespace ExportSample
