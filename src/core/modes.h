#pragma once

#include <QtGlobal>

// The codes that one screen hands to the next through AppState, by name.

// AppMode for the two forms with two modes, and for the number dialog.
namespace appmode {
enum : qint16 {
    SavingsCalculations = 1,   // one row per year and a Total line
    SavingsComparisons = 2,    // one summary row per Calculate
    Mortgage = 1,              // one line per year, the term in years
    Loan = 2,                  // one line per month, the term in months
    InsertAssetLine = 1,       // the number dialog asks where a blank asset line goes
    InsertLiabilityLine = 2,   // ... and where a blank liability line goes
};
} // namespace appmode

// ChartKind: which chart the chart form draws and which form it returns to.
namespace chartkind {
enum : qint16 {
    Portfolio = 0,          // the funds' gain or loss and values
    Savings = 1,
    RetirementPercent = 2,  // retirement income, percentage withdrawals
    RetirementFixed = 3,    // retirement income, a fixed monthly amount
    Mortgage = 4,
    Capital = 5,
    Compound = 6,
    Plan401k = 7,
    Performance = 8,        // the performance report's total returns and values
};
} // namespace chartkind

// What a calculator's chart plots from NumTable row 4.
enum class ChartSeries {
    None,              // no calculator series (the portfolio charts)
    EndOfEachYear,     // point i is the value at the end of year i
    StartOfEachYear,   // InputVals 1 first, then the end of year i - 1
};

// PrinterFontMode: the font every printout is printed in.
namespace printerfont {
enum : qint16 {
    Standard = 0,   // the printer's standard font
    Courier = 6,    // Courier New 11 point bold
};
} // namespace printerfont
