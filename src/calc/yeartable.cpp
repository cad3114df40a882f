// The yearly table that closes the calculators' printouts.
#include "calc/yeartable.h"

#include "core/picture.h"
#include "core/printout.h"

#include <algorithm>

namespace yeartable {

namespace {

// The figures of one column of the table, from the first figure's tab on.
void printFigures(Printout &p, const BoundedTable<Currency> &table, const Layout &layout, int column,
                  bool totalLine)
{
    for (const Figure &figure : layout.figures) {
        if (totalLine && !figure.onTotalLine)
            continue;
        p.printContinued({Tab{figure.tab},
                          RightAlignFigure(FormatPicture(table(figure.row, column), QStringLiteral("####,,###.00")),
                                     figure.width)});
    }
    p.print();
}

} // namespace

int PrintableYears(const BoundedTable<Currency> &table, qint64 wanted)
{
    const int held = std::max(0, table.colUpper() - 1);
    return int(std::clamp<qint64>(wanted, 0, held));
}

void PrintYears(Printout &p, const BoundedTable<Currency> &table, const Layout &layout, int years)
{
    for (int year = 1; year <= years; ++year) {
        const Currency number = layout.yearRow ? table(*layout.yearRow, year) : Currency::fromInt(year);
        p.printContinued({Tab{2}, RightAlignFigure(FormatPicture(number, QStringLiteral("###")), 3)});
        printFigures(p, table, layout, year, false);
    }
    // The total stays on the page of the last year.
    p.setKeepWithPrevious(true);
    p.print({Tab{2}, layout.rule});
    p.print();
    p.printContinued({Tab{2}, QStringLiteral("Total:")});
    printFigures(p, table, layout, std::max(years + 1, layout.firstTotalsColumn), true);
    p.setKeepWithPrevious(false);
}

} // namespace yeartable
