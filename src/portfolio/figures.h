#pragma once

#include "core/currency.h"

#include <QtGlobal>

struct AppState;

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
Figures FiguresOf(const AppState &state, int fund);

// Book value / share balance in floating point, rounded to four decimals,
// when the share balance is above 0.005; otherwise 0.
Currency AverageCost(Currency bookValue, Currency shareBalance);

// Share balance x current price per share.
Currency CurrentTotal(Currency shareBalance, Currency price);
// Current total - book value.
Currency GainOrLoss(Currency currentTotal, Currency bookValue);

} // namespace portfolio
