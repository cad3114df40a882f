#pragma once

// The net worth statement worked on after a load: the input is a net worth
// file, a NUL byte, then a script of what the user does, one step per byte
// pair (the first byte picks the step, the second its argument): select a
// cell, type a character, Delete, insert a blank line, Calculate. After the
// script the sheet is calculated and printed. The promises: no step throws;
// a refused calculation leaves the sheet as it was; a calculated sheet's net
// worth is its totals' difference; and the sheet still writes and reads back.
// Shared by the fuzz target and the test that replays what fuzzing kept.

#include "networth/report.h"
#include "networth/worksheet.h"
#include "core/printout.h"
#include "core/textgrid.h"
#include "format/networthfile.h"

#include <QBuffer>
#include <QByteArray>

#include <stdexcept>
#include <string>

namespace netsheetdrive {

class Finding : public std::logic_error {
public:
    explicit Finding(const std::string &what) : std::logic_error(what) {}
};

inline void check(bool promise, const char *what)
{
    if (!promise)
        throw Finding(what);
}

inline void calculate(NetSheet &sheet)
{
    const NetSheet before = sheet;
    if (networth::RecalcSheet(sheet)) {
        check(sheet.AssetTotal == before.AssetTotal && sheet.NetWorth == before.NetWorth
                  && sheet.AssetCount == before.AssetCount && sheet.LiabilityCount == before.LiabilityCount,
              "a refused calculation changed the sheet");
        return;
    }
    check(sheet.NetWorth == sheet.AssetTotal - sheet.LiabilityTotal, "the net worth is not the difference");
}

inline void drive(const QByteArray &input)
{
    const qsizetype split = input.indexOf('\0');
    const QByteArray file = split < 0 ? input : input.left(split);
    const QByteArray script = split < 0 ? QByteArray() : input.mid(split + 1);

    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<NetTables> tables = networthfile::Read(buffer);
    if (!tables)
        return;

    NetSheet sheet;
    networth::OpenSheet(sheet);
    static_cast<NetTables &>(sheet) = *tables;
    // As the load does: a file whose figures cannot be totalled is refused.
    if (networth::RecalcSheet(sheet))
        return;

    MemoryGrid grids[2];
    for (int g = 0; g < 2; ++g) {
        const networth::Side side = g == 0 ? networth::Side::Assets : networth::Side::Liabilities;
        grids[g].setCols(networth::GridCols);
        networth::ShowSide(sheet, side, grids[g]);
    }
    for (qsizetype i = 0; i + 1 < script.size(); i += 2) {
        const auto op = quint8(script.at(i));
        const auto arg = quint8(script.at(i + 1));
        const int g = op & 1;
        const networth::Side side = g == 0 ? networth::Side::Assets : networth::Side::Liabilities;
        switch ((op >> 1) % 5) {
        case 0: {
            const int row = 1 + arg % networth::GridRows;
            const int col = (arg >> 7) & 1;
            if (row < grids[g].rows())
                networth::MoveEditCell(sheet, side, row, col);
            break;
        }
        case 1:
            networth::TypeKey(sheet, side, QChar(char16_t(arg)), grids[g]);
            break;
        case 2:
            networth::DeleteKey(sheet, side, grids[g]);
            break;
        case 3:
            if (networth::InsertBlankLine(sheet, side, arg % 32))
                calculate(sheet);
            break;
        default:
            calculate(sheet);
            for (int s = 0; s < 2; ++s)
                networth::ShowSide(sheet, s == 0 ? networth::Side::Assets : networth::Side::Liabilities, grids[s]);
            break;
        }
    }
    calculate(sheet);

    TextPrintDevice device;
    qint16 linesPerPage = 59;
    Printout printout(device, 0, linesPerPage);
    networth::PrintSheet(sheet, QStringLiteral("Header"), printout);
    printout.endJob();

    const std::optional<QByteArray> bytes = networthfile::Bytes(sheet);
    check(bytes.has_value(), "a worked sheet cannot be written");
    QBuffer back;
    back.setData(*bytes);
    back.open(QIODevice::ReadOnly);
    check(networthfile::Read(back).has_value(), "a written sheet does not read back");
}

} // namespace netsheetdrive
