#pragma once

#include <QString>
#include <string>

// Record text as one line of a list or tree cell: decoded for display, line breaks and tabs shown
// as spaces, and cut to the cell's buffer size, so a 10,000-character name stays cheap to draw.
QString CellText(const std::string& bytes);

inline constexpr int CellTextLimit = 259;
