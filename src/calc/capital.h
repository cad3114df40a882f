#pragma once

#include "calc/calcstate.h"
#include "core/boxspec.h"
#include "core/message.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>

#include <optional>

class Printout;

// The capital-required calculator: the equal amount to invest at the start
// of every year so that a capital sum is reached after a number of years at
// one yearly rate, with the year-by-year build-up of that investment.
namespace capital {

// Where each input lives in InputVals.
inline constexpr int CapitalField = 1;
inline constexpr int RateField = 2;
inline constexpr int YearsField = 3;

QString Caption();

// The three input boxes, top to bottom: InLumpInv, InRate, InTerm.
QList<BoxSpec> Boxes();

GridSpec GridSetup();

// The help panel's text, lines joined by "\n".
QString HelpText();

// The chart title left in ChartTitle by a successful Calculate.
QString ChartTitle();

// Sizes the tables at form load: NumTable 0..5 x 0..101, InputVals 0..3.
void SizeTables(CalcState &state);

// Calculate after the help panel was closed and the results reset: sizes and
// empties the grid, checks the 100-year limit, computes the annual
// investment and each year's build-up into NumTable and the grid, and sets
// ChartRows and ChartTitle. Returns the message to show when it stops early;
// the grid then stays empty and ChartRows 0.
std::optional<Message> Calculate(CalcState &state, TextGrid &grid);

// The printed report of the inputs and of the results table as it stands.
void Report(const CalcState &state, Printout &printout);

} // namespace capital
