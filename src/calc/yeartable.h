#pragma once

#include "core/bounded.h"
#include "core/currency.h"

#include <QList>
#include <QString>

#include <optional>

class Printout;

// The yearly table that closes the calculators' printouts: one line per year
// from the results table, the underline, an empty line and the Total line.
namespace yeartable {

// One figure of a year line: the NumTable row it shows, the print column it
// starts at and the width it is right-aligned in.
struct Figure {
    int row;
    int tab;
    int width;
    bool onTotalLine = true;  // false: the Total line leaves its place empty
};

struct Layout {
    // The NumTable row that holds each year's number; none: the year is the
    // line's own count.
    std::optional<int> yearRow;
    QList<Figure> figures;
    // The underline below the year lines, printed at column 2.
    QString rule;
    // The totals never stand left of this column (a table whose totals go
    // to column 2 even for no year or one year).
    int firstTotalsColumn = 1;
};

// How many years a report prints: the years asked for, none below zero and
// never more than the table holds with its totals column after them.
int PrintableYears(const BoundedTable<Currency> &table, qint64 wanted);

// The lines of years 1 to `years` (a count from PrintableYears), the rule,
// an empty line and "Total:" with the figures of the column after the last
// year.
void PrintYears(Printout &printout, const BoundedTable<Currency> &table, const Layout &layout, int years);

} // namespace yeartable
