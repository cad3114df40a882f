#pragma once

#include "core/currency.h"

#include <QDate>
#include <QtGlobal>

#include <optional>

struct PortfolioState;

// The figures over a set of records: the records of one fund, or all of them.
namespace portfolio {

struct Figures {
    Currency shareBalance;   // sum of the signed shares
    Currency bookValue;      // sum of the book values
    Currency commissions;    // sum of the commissions
    Currency cashDividends;  // sum of the cash dividends
    Currency cost;           // sum of the book values of the records whose code is not S
};

// The figures of the records of fund `fund` (its number), or of every record
// when `fund` is the all-records column 31. Throws CurrencyOverflow when a
// sum leaves the Currency range.
Figures FiguresOf(const PortfolioState &state, int fund);

// Book value / share balance in floating point, rounded to four decimals,
// when the share balance is above 0.005; otherwise 0.
Currency AverageCost(Currency bookValue, Currency shareBalance);

// The shares fund `fund` (its number) holds at the end of `date`: the sum
// of the signed shares of its records dated on or before it, leaving out
// record `except` (0: none). A record whose date cannot be read counts, so
// that no holding is understated.
Currency SharesHeld(const PortfolioState &state, int fund, const QDate &date, int except = 0);

// The shares a sale dated `date` can take from the fund without its holding
// falling below 0 on that date or any later one: the least holding from
// that date on, leaving out record `except`.
Currency SharesFreeToSell(const PortfolioState &state, int fund, const QDate &date, int except = 0);

// The first date on which the fund's records leave it holding fewer than 0
// shares (more were sold than it held); nothing when they never do.
std::optional<QDate> FirstOversoldDate(const PortfolioState &state, int fund);

// Share balance x current price per share.
Currency CurrentTotal(Currency shareBalance, Currency price);
// Current total - book value.
Currency GainOrLoss(Currency currentTotal, Currency bookValue);

} // namespace portfolio
