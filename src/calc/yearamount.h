#pragma once

#include "calc/calcstate.h"
#include "core/boxspec.h"
#include "core/currency.h"

#include <QList>
#include <QString>

#include <optional>

// Investments made several times within a year: what equal investments made
// at the start of each month, quarter or half-year amount to at the end of
// the year, at simple interest for the periods left in the year.
namespace yearamount {

// The dialog's caption.
QString Caption();

// The two input boxes, top to bottom: inDeposit (the amount of each
// investment, InputVals 8) and inRate (the annual rate, InputVals 7).
QList<BoxSpec> Boxes();

// The options in their order (Monthly, Quarterly, Semiannually) and the
// number of investments a year each stands for.
QStringList OptionCaptions();
int PeriodsPerYear(int option);

// The amount at the end of the year of `periods` investments of `deposit`
// at `ratePercent` a year, taken to whole cents with halves upwards; nothing
// when the rate is 0. Throws CurrencyOverflow when the amount cannot be held
// and WrongEntry for a negative deposit or rate, which no box lets through.
std::optional<Currency> CalcYearAmount(Currency deposit, Currency ratePercent, int periods);

// The same from the dialog's inputs in InputVals 8 and 7.
std::optional<Currency> CalcYearAmount(const CalcState &state, int periods);

// The result label's text for an amount.
QString ResultText(Currency yearAmount);

// Insert: the amount becomes the savings calculator's annual investment.
void Insert(CalcState &state, Currency yearAmount);

// Exit: the dialog's own inputs are cleared for the next time it opens.
void Exit(CalcState &state);

} // namespace yearamount
