#pragma once

#include "calc/calcstate.h"
#include "core/boxspec.h"
#include "core/message.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>

#include <optional>

class Printout;

// The retirement income calculator: a capital sum held at retirement pays an
// income year by year, either a fixed percentage of the value each year for
// a number of years, or a fixed cash amount each month until the capital is
// gone or 50 years have passed.
namespace retirement {

// The withdrawal choices, as the form's AppMode holds them.
inline constexpr int Percentage = 0;
inline constexpr int FixedAmount = 2;

// Where each input lives in InputVals.
inline constexpr int CapitalField = 1;
inline constexpr int RateField = 2;
inline constexpr int DrawnField = 3;  // a percentage, or the cash taken each month
inline constexpr int YearsField = 4;  // the Percentage choice only

QString Caption();

// The four input boxes, top to bottom: InInvest, InRate, InRateDrawn,
// InTerm. InRateDrawn's pattern, preset, list and successor and InTerm's
// list follow the withdrawal choice.
QList<BoxSpec> Boxes(int choice);

// The caption of the label above InRateDrawn in the choice.
QString DrawnLabel(int choice);

// The capital the Fixed Amount choice presets when it is chosen.
Currency FixedAmountCapital();

GridSpec GridSetup();

// The help panel's text for the choice, lines joined by "\n".
QString HelpText(int choice);

// The chart's kind and title after a successful Calculate in the choice.
qint16 ChartKind(int choice);
QString ChartTitle(int choice);

// Sizes the tables at form load: NumTable 0..5 x 0..362, InputVals 0..5.
void SizeTables(CalcState &state);

// Calculate after the help panel was closed and the results reset: checks
// the Percentage choice's 50-year limit, computes the years of the chosen
// method into NumTable, then sizes and fills the grid and sets ChartRows,
// ChartKind, ChartTitle and YearRowsText. Returns the message to show when it
// stops early; the grid is then left as it was and ChartRows stays 0.
std::optional<Message> Calculate(CalcState &state, TextGrid &grid, int choice);

// The printed report of the inputs and of whatever the results table holds,
// in the choice appMode holds (the years of the Percentage choice are field
// 4, those of the Fixed Amount choice are read back from YearRowsText).
void Report(const CalcState &state, qint16 appMode, Printout &printout);

} // namespace retirement
