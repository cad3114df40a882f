// The figures over a set of records: shares, book value, average cost.
#include "portfolio/figures.h"

#include "portfolio/portfoliostate.h"
#include "core/dates.h"
#include "portfolio/entry.h"
#include "portfolio/tables.h"

#include <QList>

#include <algorithm>

namespace portfolio {

namespace {
// Adds up a portfolio's records, for one fund or for all of them, and derives what a fund holds on
// a date, what it can still sell and what a share cost on average. The sums are worked out afresh
// from records 1 to RecCount on each call, with nothing kept in between. SharesHeld is the base of
// the date rules: SharesFreeToSell takes its least value over later record dates, and
// FirstOversoldDate looks for the first negative one.
const Currency HalfCent = Currency::fromRaw(50);   // 0.005
}

Figures FiguresOf(const PortfolioState &state, int fund)
{
    Figures f;
    const Currency wanted = Currency::fromInt(fund);
    const bool all = fund == AllRecordsColumn;
    for (int i = 1; i <= state.RecCount; ++i) {
        if (!all && state.NumTable(field::Fund, i) != wanted)
            continue;
        f.shareBalance += state.NumTable(field::Shares, i);
        f.bookValue += state.NumTable(field::BookValue, i);
        f.commissions += state.NumTable(field::Commission, i);
        f.cashDividends += state.NumTable(field::CashDividend, i);
        // A code cell that holds none of the six letters compares unequal to Sold, so such a
        // record still counts towards the cost.
        if (RecordCode(state, i) != Code::Sold)
            f.cost += state.NumTable(field::BookValue, i);
    }
    return f;
}

namespace {

// The dates of the fund's records that can be read, from `from` on (all when
// `from` is null), each once.
QList<QDate> recordDates(const PortfolioState &state, int fund, const QDate &from)
{
    const Currency wanted = Currency::fromInt(fund);
    QList<QDate> out;
    for (int i = 1; i <= state.RecCount; ++i) {
        if (state.NumTable(field::Fund, i) != wanted)
            continue;
        const std::optional<QDate> d = dates::CellDate(state.RecVars(recvar::Date, i));
        if (d && (from.isNull() || *d >= from) && !out.contains(*d))
            out.append(*d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

Currency SharesHeld(const PortfolioState &state, int fund, const QDate &date, int except)
{
    const Currency wanted = Currency::fromInt(fund);
    Currency held;
    for (int i = 1; i <= state.RecCount; ++i) {
        if (i == except || state.NumTable(field::Fund, i) != wanted)
            continue;
        const std::optional<QDate> d = dates::CellDate(state.RecVars(recvar::Date, i));
        if (!d || *d <= date)
            held += state.NumTable(field::Shares, i);
    }
    return held;
}

Currency SharesFreeToSell(const PortfolioState &state, int fund, const QDate &date, int except)
{
    Currency least = SharesHeld(state, fund, date, except);
    // A holding changes on record dates alone, so testing those is enough: 100 shares bought on
    // the 1st and 40 sold on the 9th leave 60 free on the 5th.
    for (const QDate &d : recordDates(state, fund, date))
        least = std::min(least, SharesHeld(state, fund, d, except));
    return least;
}

std::optional<QDate> FirstOversoldDate(const PortfolioState &state, int fund)
{
    // The dates come in ascending order, so the first negative holding found is the earliest.
    for (const QDate &d : recordDates(state, fund, QDate()))
        if (SharesHeld(state, fund, d) < Currency())
            return d;
    return std::nullopt;
}

Currency AverageCost(Currency bookValue, Currency shareBalance)
{
    // Stops a division by zero, and by a tiny remainder that would blow the average up; a negative
    // balance gives 0 too.
    if (shareBalance <= HalfCent)
        return Currency();
    return Currency::fromDouble(bookValue.toDouble() / shareBalance.toDouble());
}

Currency CurrentTotal(Currency shareBalance, Currency price)
{
    return shareBalance * price;
}

Currency GainOrLoss(Currency currentTotal, Currency bookValue)
{
    return currentTotal - bookValue;
}

} // namespace portfolio
