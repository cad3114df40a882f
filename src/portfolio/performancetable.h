#pragma once

#include "core/message.h"
#include "core/textgrid.h"
#include "portfolio/currentvalue.h"
#include "portfolio/performance.h"
#include "portfolio/portfoliostate.h"

#include <QList>
#include <QString>
#include <QStringList>

struct PortfolioState;

// The performance report as its form shows it: a grid of one row per fund
// with records and the total row, a price column the user types into (the
// prices the current prices form keeps), a status line with the reasons of
// every "n/a", and the figures its chart plots.
namespace portfolio {

// The grid's columns: the report's headings in their order.
inline constexpr int PerformanceNameCol = 0;
inline constexpr int PerformancePriceCol = 4;

// The prices kept for the portfolio in memory (FundTotals row 2, which the
// current prices form types too), by fund column; 0 is no price.
Prices TypedPrices(const PortfolioState &state);

// The report at the prices kept, on the valuation date.
PerformanceReport PerformanceAtTypedPrices(const PortfolioState &state, const QDate &valuationDate);

struct PerformanceTable {
    GridSpec grid;
    QList<QStringList> body;   // rows 1 to the last, one text per column
    QList<int> fundOfRow;      // the fund column of body row r at index r - 1; 0 for the other rows
    QString status;            // the status line
};

// The grid of the report: the funds' rows, an empty row, the total row; the
// figures right-aligned, the headings centred.
PerformanceTable PerformanceTableOf(const PerformanceReport &report);

// The status line: every note of the report, one after the other; when
// there is none, how to type a missing price or that every figure is there.
QString PerformanceStatus(const PerformanceReport &report);

// A cell of the grid selected: typing starts afresh there. Only a fund's
// price cell takes keys; the entry then names the fund's column.
void PerformanceCellSelected(const PerformanceTable &table, PriceEntry &entry, int row, int col);

// The performance chart's points: each fund whose total return is known,
// with its total return and its value.
PerformanceChartData PerformanceChartPoints(const PerformanceReport &report);

// The report's caption and the title of its printout and CSV file.
QString PerformanceCaption();

// The form's help (OK button only, title "Help").
Message PerformanceHelp();

// The prices could not be written to the file that remembers them.
Message PricesNotRememberedMessage(const QString &path);

} // namespace portfolio
