#pragma once

#include <QString>

// How the URL list orders a column's cells: empty cells first, then whole numbers by value, then
// texts with letter case ignored. Built once per cell, so sorting compares keys, not records.
struct CellSortKey {
    enum Kind { Empty, Number, Text };

    explicit CellSortKey(const QString& cell = {});

    Kind kind = Empty;
    qint64 number = 0;
    QString text; // case-folded

    friend bool operator<(const CellSortKey& a, const CellSortKey& b)
    {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.kind == Number)
            return a.number < b.number;
        return a.text < b.text;
    }
};
