#pragma once

#include "networth/netsheet.h"

#include <QString>

#include <initializer_list>
#include <optional>

// Net worth worksheets written out in the tests: each line a name and an
// amount (none for an empty amount), in table rows 1, 2, ... of its side.
struct NetLine {
    QString name;
    std::optional<double> amount;
};

inline void fillSide(BoundedTable<Cell> &table, std::initializer_list<NetLine> lines, int firstRow = 1)
{
    int row = firstRow;
    for (const NetLine &l : lines) {
        table(row, NetTables::NameCol) = l.name.isNull() ? Cell() : Cell(l.name);
        table(row, NetTables::AmountCol) = l.amount ? Cell(*l.amount) : Cell();
        ++row;
    }
}

// A sheet holding the lines as typed, not yet recalculated.
inline NetSheet typedSheet(std::initializer_list<NetLine> assets, std::initializer_list<NetLine> liabilities = {})
{
    NetSheet sheet;
    fillSide(sheet.NetAssets, assets);
    fillSide(sheet.NetLiabilities, liabilities);
    return sheet;
}

// The names of a side's rows 1 to n, as texts ("" for an empty cell).
inline QStringList namesOf(const BoundedTable<Cell> &table, int n)
{
    QStringList names;
    for (int row = 1; row <= n; ++row)
        names << table(row, NetTables::NameCol).text();
    return names;
}
