#pragma once

#include <QString>
#include <string>

// A JSON string literal, quotes included, for stored bytes: decoded with DisplayText (UTF-8, or
// Latin-1 where the bytes are not UTF-8) and escaped. Written by hand so that the commands can
// print their keys in a fixed order.
QString JsonString(const std::string& bytes);
// The same literal appended to out as UTF-8, for output written record by record.
void AppendJsonString(std::string& out, const std::string& bytes);
