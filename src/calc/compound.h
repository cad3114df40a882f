#pragma once

#include "calc/calcstate.h"
#include "core/modes.h"
#include "core/boxspec.h"
#include "core/message.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>

#include <optional>

class Printout;

// The compound growth finder: the yearly compound rate that turns what an
// investment cost into what it is (or will be) worth over a number of years.
// Each Calculate adds one line to a comparison table and to the report text,
// so that several investments can be set side by side.
namespace compound {

// The form's caption, also the title of its year-limit message.
QString Caption();

// The three number boxes, top to bottom: InCost, InValNow, InTerm. They are
// plain text boxes (no list) and start empty, with nothing preset.
QList<BoxSpec> Boxes();

// The optional name box: it takes every key, is read by Calculate as it
// stands and hands the focus to the Calculate button on Enter.
inline constexpr const char *NameBoxName = "NamInv";
inline constexpr const char *NameBoxSuccessor = "Calc1";

// The comparison grid as the form opens: 6 columns, 22 rows, the widths,
// alignments and headings. The first Calculate makes it 30 rows.
GridSpec GridSetup();
inline constexpr int RowsAtOpen = 22;
inline constexpr int RowsWithComparisons = 30;

// The help panel's text, lines joined by "\n"; it starts with a line break.
QString HelpText();

// The chart title that Show Graph leaves in ChartTitle.
QString ChartTitle();
inline constexpr qint16 ChartKind = chartkind::Compound;

// Sizes the finder's tables as the form opens: InputVals 0..3, NumTable
// 0..5 x 0..101 and ReportText 0..3, all zero or empty.
void SizeTables(CalcState &state);

// Calculate, after the help panel was closed: checks the 60-year limit and
// then that all three boxes hold figures; computes the yearly compound rate
// and the total gain from InputVals 1 to 3, writes each year's whole value
// into NumTable rows 1 and 4 and sets ChartRows; makes the grid 30 rows and
// empties it on the first comparison; raises comparisonCount and writes the
// comparison line with `name`; appends the line to ReportText 1. Returns the
// message to show when it stops; whatever it had done by then stays done
// (so a comparison that finds no grid row has already replaced the chart data).
std::optional<Message> Calculate(CalcState &state, TextGrid &grid, const QString &name,
                                 int &comparisonCount);

// The printout's own lines: the title, the column headings, the rule and the
// comparison lines collected in ReportText 1.
void Report(const CalcState &state, Printout &printout);

} // namespace compound
