#pragma once

#include <QString>
#include <string>
#include <string_view>

// How the URL list orders a column's cells: empty cells first, then whole numbers by value, then
// texts with letter case ignored. A key is bytes that compare in that order as bytes: a kind byte,
// then the number (big-endian, sign bit flipped) or the case-folded text in UTF-8. Made once per
// cell, so sorting compares bytes, not texts; keys may be appended to one buffer.
class CellSortKey
{
public:
    explicit CellSortKey(const QString& cell = {}) { Append(m_bytes, cell); }

    // The key of a cell that shows stored text as CellText does.
    static CellSortKey OfText(const std::string& bytes);
    // A key already made by Append or AppendText.
    static CellSortKey FromBytes(std::string bytes);

    // Appends a cell's key to keys.
    static void Append(std::string& keys, const QString& cell);
    // Appends the key of a cell that shows stored text, without making the text when it is plain ASCII.
    static void AppendText(std::string& keys, const std::string& bytes);

    std::string_view Bytes() const { return m_bytes; }

    friend bool operator<(const CellSortKey& a, const CellSortKey& b) { return a.m_bytes < b.m_bytes; }

private:
    std::string m_bytes;
};
