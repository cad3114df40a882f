// The net worth statement's printout.
#include "networth/report.h"
#include "networth/worksheet.h"

#include "core/picture.h"
#include "core/printout.h"

#include <algorithm>

namespace networth {

namespace {

// Lays out the statement in fixed columns, assets on the left and liabilities on the right, and
// sends it line by line to the Printout. The rows are read straight from the tables, while the
// totals come from the last recalculation, so the sheet has to be recalculated first for the two
// to agree.
const QString kPattern = QStringLiteral("####,,###.00");
constexpr int kNameWidth = 25;

// The cut to 25 characters keeps a name that starts at column 2 clear of the amount at column 28.
QString name(const BoundedTable<Cell> &table, int row)
{
    return NameText(table(row, NetTables::NameCol)).left(kNameWidth);
}

// An amount in its field of 12; an empty amount fills the field with blanks.
QString amount(const BoundedTable<Cell> &table, int row)
{
    const Cell &cell = table(row, NetTables::AmountCol);
    return RightAlignFigure(cell.isEmpty() ? QString() : FormatPicture(cell.number(), kPattern), 12);
}

} // namespace

QString ReportTitle()
{
    return QStringLiteral("NET WORTH STATEMENT");
}

void PrintSheet(const NetSheet &sheet, const QString &header, Printout &p)
{
    p.print();
    p.print({Tab{2}, header});
    p.print();
    p.print();
    p.print({Tab{32}, ReportTitle()});
    p.print();
    p.print();
    p.print({Tab{2}, QStringLiteral("ASSETS"), Tab{42}, QStringLiteral("LIABILITIES")});
    p.print({Tab{2}, QStringLiteral("______"), Tab{42}, QStringLiteral("___________")});
    p.print();
    // The longer list sets the line count: with 5 assets and 3 liabilities, five lines print and
    // the last two are blank on the right once recalculated.
    const int lines = std::max<int>(sheet.AssetCount, sheet.LiabilityCount);
    // Counts from a file are only taken up to the tables' last line.
    for (int i = NetTables::FirstRow; i <= std::min(lines, NetTables::MaxLines); ++i)
        p.print({Tab{2}, name(sheet.NetAssets, i), Tab{28}, amount(sheet.NetAssets, i), Tab{42},
                 name(sheet.NetLiabilities, i), Tab{68}, amount(sheet.NetLiabilities, i)});
    p.print();
    p.print();
    p.print();
    // A field of 13 from column 27 ends at column 39, as the rows' 12 from column 28 do, so the
    // figures line up.
    p.print({Tab{2}, QStringLiteral("Total Assets"), Tab{27}, RightAlignFigure(FormatPicture(sheet.AssetTotal, kPattern), 13),
             Tab{42}, QStringLiteral("Total Liabilities"), Tab{67},
             RightAlignFigure(FormatPicture(sheet.LiabilityTotal, kPattern), 13)});
    p.print();
    p.print();
    p.print({Tab{30}, QStringLiteral("Net Worth = ") + RightAlignFigure(FormatPicture(sheet.NetWorth, kPattern), 14)});
}

} // namespace networth
