#pragma once

#include "calc/calcstate.h"
#include "core/boxspec.h"
#include "core/message.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>

#include <optional>

class Printout;

// The 401(k) planner: an opening balance and yearly contributions of a rate
// of a salary that rises each year, growing at one rate of return and
// optionally reduced by inflation, year by year until retirement.
namespace planner401k {

// The form's caption, also the title of its limit message.
QString Caption();

// The eight input boxes, top to bottom: InCurrBal, InCurrSal, InCntrbRate,
// InCompRate, InAnnSalRaise, InRetnRate, InInflRate, InNumYears.
QList<BoxSpec> Boxes();

// The grid's size, widths, alignments and headings at load.
GridSpec GridSetup();

// The help panel's text, lines joined by "\n".
QString HelpText();

// The chart title left in ChartTitle by a successful Calculate.
QString ChartTitle();

// Sizes the planner's tables at form load: NumTable 0..5 x 0..101 and
// InputVals 0..8, all zero.
void SizeTables(CalcState &state);

// Calculate after the help panel was closed and the results reset: sizes
// and empties the grid, checks the 50-year limit, computes NumTable from
// InputVals 1 to 8, fills the grid (the opening balance, the yearly rows and
// the Total line) and sets ChartRows and ChartTitle. Returns the message to
// show when it stops early; whatever it had written by then stays.
std::optional<Message> Calculate(CalcState &state, TextGrid &grid);

// The printed report's own lines, from the inputs and results table as they
// stand (no calculation is needed first).
void Report(const CalcState &state, Printout &printout);

} // namespace planner401k
