#include "views/CellSortKey.h"

#include "widgets/CellText.h"

#include <algorithm>
#include <cstdint>

namespace
{

enum Kind : char { Empty, Number, Text };

} // namespace

CellSortKey CellSortKey::OfText(const std::string& bytes)
{
    std::string key;
    AppendText(key, bytes);
    return FromBytes(std::move(key));
}

CellSortKey CellSortKey::FromBytes(std::string bytes)
{
    CellSortKey key;
    key.m_bytes = std::move(bytes);
    return key;
}

void CellSortKey::Append(std::string& keys, const QString& cell)
{
    if (cell.isEmpty()) {
        keys += Empty;
        return;
    }
    bool isNumber = false;
    qint64 number = 0;
    // Only plain digits: "1e5", " 12" and "0x1F" are texts, as they read.
    const QChar first = cell.front();
    if (first.isDigit() || (first == QLatin1Char('-') && cell.size() > 1))
        number = cell.toLongLong(&isNumber);
    if (isNumber) {
        // Big-endian with the sign bit flipped: negative numbers first, and bytes compare as values.
        const uint64_t value = uint64_t(number) ^ (uint64_t(1) << 63);
        keys += Number;
        for (int shift = 56; shift >= 0; shift -= 8)
            keys += char((value >> shift) & 0xff);
        return;
    }
    keys += Text;
    keys += cell.toCaseFolded().toStdString();
}

void CellSortKey::AppendText(std::string& keys, const std::string& bytes)
{
    // Plain ASCII shows as it is stored (up to the cell's cut, line breaks and tabs as spaces), and
    // folds to lower case. A cell that may read as a number, and any other text, takes the long way.
    if (bytes.empty()) {
        keys += Empty;
        return;
    }
    const size_t length = std::min(bytes.size(), size_t(CellTextLimit));
    const bool ascii = std::all_of(bytes.begin(), bytes.begin() + std::ptrdiff_t(length),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const char first = bytes.front();
    if (!ascii || (first >= '0' && first <= '9') || first == '-') {
        Append(keys, CellText(bytes));
        return;
    }
    keys += Text;
    for (size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c >= 'A' && c <= 'Z')
            keys += char(c - 'A' + 'a');
        else
            keys += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    }
}
