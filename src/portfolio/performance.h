#pragma once

#include "core/currency.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct PortfolioState;
class Printout;

// How each fund did up to a valuation date: the shares and their cost by the
// average-cost method, the value at a current price, the gains realised by
// sales, the income, the fees, the total return and the money-weighted
// yearly rate; and the same for the whole portfolio.
namespace portfolio {

// One cash flow of the money-weighted rate: money in (negative, paid by the
// investor) or out (positive, received), on a date.
struct CashFlow {
    QDate date;
    double amount = 0;
};

// Why a yearly rate does not exist.
enum class RateProblem {
    None,
    NoValue,          // the fund's value cannot be known (no price, unreadable records)
    OneSign,          // all flows have one sign
    NoFlowBefore,     // no flow before the valuation date
    UnderOneDay,      // the holding lasted less than one day
    NoRoot,           // no rate between -99.99 % and 100,000 % solves it
};

struct Rate {
    std::optional<double> rate;   // a fraction: 0.05 is 5 % a year
    RateProblem problem = RateProblem::None;
};

// The lowest and the highest yearly rate searched.
inline constexpr double LowestRate = -0.9999;
inline constexpr double HighestRate = 1000.0;

// The yearly rate r at which the flows, discounted as flow x (1 + r)^(-days /
// 365) from the first flow's date, add up to 0 (the convention of a
// spreadsheet's XIRR), to 1e-10; of several, the one nearest 0. Flows of one
// date are added together first. `valuationDate` is the date of the last flow
// (the value); a rate needs a flow before it.
Rate MoneyWeightedRate(QList<CashFlow> flows, const QDate &valuationDate);

// The text of a problem for the status line: "all flows have one sign", ...
QString RateProblemText(RateProblem problem);

// A fund's row, or the total row.
struct PerformanceRow {
    int fund = 0;                      // the fund's column; 0 for the total row
    QString name;
    bool figuresKnown = true;          // false: a record cannot be used, every figure is n/a
    Currency shares;                   // shares held
    std::optional<Currency> averageCost;   // nothing when no shares are held
    Currency cost;
    std::optional<Currency> price;     // as typed; nothing when none was
    std::optional<Currency> value;     // nothing without a price (for shares held)
    std::optional<Currency> weight;    // percent, two decimals
    std::optional<Currency> unrealised;
    Currency realised;
    Currency income;
    Currency fees;
    std::optional<Currency> totalReturn;
    Rate rate;
    bool oversold = false;             // a sale took more shares than the fund held
    QDate oversoldDate;                // the first such sale's date
    QList<CashFlow> flows;             // the rate's flows, the value last
};

struct PerformanceReport {
    QDate valuationDate;
    QList<PerformanceRow> funds;       // the funds with records, in column order
    PerformanceRow total;
    int unpriced = 0;                  // funds with figures but no price for the shares they hold
    int unknown = 0;                   // funds whose records cannot be used (left out of the total)
    QStringList notes;                 // for the status line, in order
};

// The prices typed, by fund column; a fund without an entry has none.
using Prices = QMap<int, Currency>;

// The report of the portfolio in memory at the valuation date. Records are
// taken in date order (one date's in table order); those dated after the
// valuation date count nowhere. Throws CurrencyOverflow when a figure leaves
// the Currency range.
PerformanceReport ComputePerformance(const PortfolioState &state, const Prices &prices, const QDate &valuationDate);

// The column headings, in order.
QStringList PerformanceHeadings();

// The texts of a row's cells as the table and the printout show them, in the
// order of the headings: "n/a" where a figure does not exist, empty where it
// has no meaning. `plain` writes the figures with a decimal point and no
// thousands separator (for CSV) and leaves the fund's name unmarked.
QStringList PerformanceCells(const PerformanceRow &row, const PerformanceReport &report, bool plain = false);

// The mark before the name of a fund that sold more shares than it held.
QString PerformanceOversoldMark();

// The whole report as CSV: the heading line, one line per fund, the total
// line (its first cell "Total"), CRLF line ends, a cell quoted when it holds
// a comma, a quotation mark or a line break.
QByteArray PerformanceCsv(const PerformanceReport &report);

// The printed report: the header typed (none when `header` is null), the
// title, the file and the valuation date, two lines per fund, the total, and
// the notes; page breaks at LinesPerPage.
void PrintPerformance(const PerformanceReport &report, const QString &fileName, const QString &header,
                      Printout &printout);

} // namespace portfolio
