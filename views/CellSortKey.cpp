#include "views/CellSortKey.h"

CellSortKey::CellSortKey(const QString& cell)
{
    if (cell.isEmpty())
        return;
    bool isNumber = false;
    // Only plain digits: "1e5", " 12" and "0x1F" are texts, as they read.
    const QChar first = cell.front();
    if (first.isDigit() || (first == QLatin1Char('-') && cell.size() > 1))
        number = cell.toLongLong(&isNumber);
    kind = isNumber ? Number : Text;
    if (!isNumber)
        text = cell.toCaseFolded();
}
