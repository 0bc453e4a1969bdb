#pragma once

#include <QString>
#include <string>

// A JSON string literal, quotes included, for stored bytes: decoded with DisplayText (UTF-8, or
// Latin-1 where the bytes are not UTF-8) and escaped. Written by hand so that the commands can
// print their keys in a fixed order.
QString JsonString(const std::string& bytes);
