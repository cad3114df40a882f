#pragma once

// Drives the net worth file's loader over arbitrary bytes and checks what
// it promises on any input: a file is read whole or refused; what was read
// holds names that are texts or numbers and amounts that are numbers, writes back and
// reads back the same; the worksheet's recalculation of it either succeeds
// with tidy lists or refuses it and leaves the sheet alone; and the grids
// and the printout show it without a fault. Shared by the fuzz target and
// the test that replays the inputs kept from fuzzing.

#include "networth/report.h"
#include "networth/worksheet.h"
#include "core/printout.h"
#include "core/textgrid.h"
#include "format/networthfile.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <stdexcept>
#include <string>

namespace networthdrive {

// A broken promise; any exception at all is a finding too.
class Finding : public std::logic_error {
public:
    explicit Finding(const std::string &what) : std::logic_error(what) {}
};

inline void check(bool promise, const char *what)
{
    if (!promise)
        throw Finding(what);
}

inline std::optional<NetTables> read(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return networthfile::Read(buffer);
}

inline bool sameTables(const NetTables &a, const NetTables &b)
{
    if (a.AssetCount != b.AssetCount || a.LiabilityCount != b.LiabilityCount)
        return false;
    for (int row = 0; row <= NetTables::LastRow; ++row)
        for (int col = NetTables::NameCol; col <= NetTables::AmountCol; ++col)
            if (!(a.NetAssets(row, col) == b.NetAssets(row, col))
                || !(a.NetLiabilities(row, col) == b.NetLiabilities(row, col)))
                return false;
    return true;
}

inline void checkCells(const NetTables &t)
{
    for (const BoundedTable<Cell> *table : {&t.NetAssets, &t.NetLiabilities}) {
        check(table->rowLower() == 0 && table->rowUpper() == NetTables::LastRow, "a table of the wrong size");
        for (int row = 0; row <= NetTables::LastRow; ++row) {
            const Cell &name = (*table)(row, NetTables::NameCol);
            const Cell &amount = (*table)(row, NetTables::AmountCol);
            check(name.isEmpty() || name.isText() || (name.isNumber() && std::isfinite(name.number())),
                  "a name that is neither a text nor a finite number");
            check(amount.isEmpty() || (amount.isNumber() && std::isfinite(amount.number())),
                  "an amount that is no finite number");
        }
    }
}

inline void drive(const QByteArray &file)
{
    const std::optional<NetTables> tables = read(file);
    if (!tables)
        return;
    checkCells(*tables);

    const std::optional<QByteArray> bytes = networthfile::Bytes(*tables);
    check(bytes.has_value(), "tables read from a file cannot be written");
    const std::optional<NetTables> back = read(*bytes);
    check(back && sameTables(*tables, *back), "a written file reads back different");
    check(networthfile::Bytes(*back) == bytes, "writing the file again gives other bytes");

    NetSheet sheet;
    static_cast<NetTables &>(sheet) = *tables;
    const NetSheet before = sheet;
    if (networth::RecalcSheet(sheet)) {
        check(sameTables(sheet, before) && sheet.AssetTotal == before.AssetTotal
                  && sheet.NetWorth == before.NetWorth,
              "a refused recalculation changed the sheet");
    } else {
        checkCells(sheet);
        for (const networth::Side side : {networth::Side::Assets, networth::Side::Liabilities}) {
            const int count = networth::Count(sheet, side);
            check(count >= 0 && count <= NetTables::MaxLines, "a count outside the list");
            const BoundedTable<Cell> &table = networth::Table(sheet, side);
            for (int row = 1; row <= NetTables::LastRow; ++row) {
                // A line needs a name or an amount; past the count nothing is left.
                const Cell &name = table(row, 0);
                const bool empty = (name.isEmpty() || (name.isText() && name.text().isEmpty()))
                                   && table(row, 1).isEmpty();
                check(row <= count ? !empty : empty, "a gap left by the tidying");
            }
            MemoryGrid grid;
            grid.setCols(networth::GridCols);
            networth::ShowSide(sheet, side, grid);
            check(grid.text(count + 3, 0) == networth::TotalName(side), "the total line out of its place");
        }
        check(sheet.NetWorth == sheet.AssetTotal - sheet.LiabilityTotal, "the net worth is not the difference");
        // A recalculated sheet stays as it is when recalculated again.
        NetSheet again = sheet;
        check(!networth::RecalcSheet(again) && sameTables(again, sheet), "recalculating twice differs");
    }

    TextPrintDevice device;
    qint16 linesPerPage = 59;
    Printout printout(device, 0, linesPerPage);
    networth::PrintSheet(sheet, QStringLiteral("Header"), printout);
    printout.endJob();
}

} // namespace networthdrive
