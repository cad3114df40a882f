#pragma once

#include "core/dates.h"

#include "core/handover.h"
#include "portfolio/portfoliostate.h"
#include "core/message.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Printout;

// The table form: a fund's records (or all records) with their totals and
// the average cost per share, the fund valued at a typed price, and the
// printout of either kind of table.
namespace portfolio {

// TableKind: what the table form shows.
inline constexpr qint16 RecordsKind = 0;
inline constexpr qint16 ValueKind = 1;

// AppMode with which the fund menu opens the table form for a fund's records.
inline constexpr qint16 DisplayMode = 2;

// SelFund for every record.
inline constexpr int AllRecords = 31;

// The All Records table's first column, the fund's name: its width beside
// the grid's default, in twips.
inline constexpr int FundColumnWidthTwips = 1480;

// A filled table: the grid's size, alignments and headings (its widths are
// the form's), every row below the heading row, and the form's caption.
struct TableContent {
    GridSpec grid;
    QList<QStringList> body;   // rows 1 to the last, one text per column
    QString caption;
    std::optional<Message> note;   // shown once the table is: what its figures cannot be trusted for
};

// The table grid as the form opens: seven columns, RowIdx rows, the heading
// row 500 twips high, the widths of a fund's records with AppMode 2 and of
// the current value of all funds with any other mode.
GridSpec TableGridSetup(qint16 appMode, int rows);

// The records the table shows: those of fund SelFund, or all of them when
// the fund's number text is "31".
int RecordsShown(const PortfolioState &state);

// The label a record is shown with: its code's label, or the code as it is
// stored (a "?" when it holds none) when no label rule applies, so that a
// record never shows the label of the one shown before it. Sets RowIdx and
// TransLabel, as every use of the label does.
QString RecordLabel(PortfolioState &state, int record);

// A record's date in the short date format; a date text that cannot be read
// as a date is shown as it stands.
QString RecordDate(const Cell &date);
// The same, written by a writer kept for the whole table.
QString RecordDate(const Cell &date, const dates::DateWriter &writer);

// Lists the records of SelFund (or all records) with their totals and the
// average cost: sets FundTotals column 31 (rows 0, 1, 2, 4, 5), AvgCost and
// RowIdx (the average cost's row). All Records has the fund's name as its
// first column and no average cost, which over several funds means nothing.
// A sale or unit fee that takes shares its fund did not hold on that date is
// marked "* " before its label, and its fund named in the table's note.
TableContent FillRecordsTable(PortfolioState &state);

// Writes a filled table into a grid: its size and headings, then every row.
void ShowTable(TextGrid &grid, const TableContent &content);

// The message of a fund that cannot be valued.
Message CannotCalculate();

// Values the fund shown at the price typed (the number dialog's answer):
// the current total, the gain or loss and its percentage below the average
// cost in the grid, and the same figures as a block of report lines in
// ReportText 1. A division by zero or a figure out of range returns
// "Cannot calculate." with the grid untouched.
std::optional<Message> ValueFund(PortfolioState &state, TextGrid &grid, const QString &priceText);

// The print job's title.
QString PrintTitle(const PortfolioState &state);

// The printout of the table shown under the user's header: the records of
// the fund with their totals, average cost and value, page breaks
// included; or the current value report on one or two pages. Leaves
// AppMode 0.
void TableReport(PortfolioState &state, Handover &handover, const QString &header, Printout &printout);

} // namespace portfolio
