#pragma once

#include "calc/calcstate.h"
#include "core/modes.h"
#include "core/boxspec.h"
#include "core/message.h"
#include "core/printout.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>

#include <optional>

// The savings growth calculator: a lump sum and a yearly investment that may
// rise each year, growing at one rate and reduced by inflation.
namespace savings {

inline constexpr int CalculationsMode = appmode::SavingsCalculations;
inline constexpr int ComparisonsMode = appmode::SavingsComparisons;

// The form's caption in the mode.
QString Caption(int mode);

// The six input boxes, top to bottom: InLumpInv, InInvest, InIncrRate,
// InRate, InTerm, inInflatRate.
QList<BoxSpec> Boxes();

// The grid's size, widths, alignments and headings in the mode.
GridSpec GridSetup(int mode);

// The help panel's text in the mode, lines joined by "\n".
QString HelpText(int mode);

// The chart title left in ChartTitle by a successful Calculate.
QString ChartTitle();

// Sizes the calculator's tables at form load: NumTable 0..5 x 0..101,
// InputVals 0..8, ReportText 0..3, all empty or zero.
void SizeTables(CalcState &state);

// Calculate after the help panel was closed and the results reset: sizes and
// empties the grid while there are no comparison rows, checks the 50-year
// limit, computes NumTable from InputVals 1 to 6, writes the grid (the yearly
// rows and the Total line, or one comparison row with its report text) and
// sets ChartRows and ChartTitle. Returns the message to show when it stops
// early; whatever it had written by then stays.
std::optional<Message> Calculate(CalcState &state, TextGrid &grid, int mode, int &comparisonCount);

// The report's title, also the name a PDF of it is offered under.
QString ReportTitle(int mode);

// The printout's own lines: in calculations mode the inputs as they stand
// and the yearly rows of NumTable for the years the box now holds (as far as
// the table goes) with the Total line; in comparisons mode the headings and
// the comparison rows collected in ReportText element 1. appMode is the
// mode the form was opened in.
void Report(const CalcState &state, qint16 appMode, Printout &printout);

} // namespace savings
