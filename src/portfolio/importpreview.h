#pragma once

#include "core/message.h"
#include "core/textgrid.h"
#include "portfolio/importcsv.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the import preview shows and offers beside the plan: the captions of
// its drop-downs, the table of the file, and the changes a drop-down makes
// to the mapping. The preview computes nothing itself.
namespace portfolio::importpreview {

namespace ic = portfolio::importcsv;

// The file table shows the file's first rows, no more.
inline constexpr int PreviewRows = 200;

// "Read as UTF-8, fields separated by commas."
QString ReadingLine(const csvfile::Table &table);

// The roles a column can be given, in the drop-down's order (not used first).
QList<ic::Role> Roles();
// "(not used)", "Date", "Transaction type", "Fund name", ...
QString RoleCaption(ic::Role role);

// The codes a type value can be given, in the drop-down's order: unknown
// (an empty text) first, then B, S, D, C, F and U.
QStringList Codes();
// "B  Bought", ..., and "unknown: rows skipped" for the empty code.
QString CodeCaption(const QString &code);

// Whether a column of the role holds figures (shares, price, fee, amount,
// dividend), which are read with a decimal point or a decimal comma.
bool HoldsFigures(ic::Role role);
// How the column's figures are read, as the mapping lists show it: the
// decimal caption for a column of figures, nothing for any other.
QString FiguresText(const ic::Mapping &mapping, int column);
// "point (1,234.56)" and "comma (1.234,56)".
QString DecimalCaption(ic::Decimal style);
// The orders a date column can be read in, in the drop-down's order, and
// their captions ("day/month/year (31/12/2024)").
QList<dates::Order> DateOrders();
QString DateOrderCaption(dates::Order order);

// The heading of a column in the file table: its number and its role
// ("3: Fund name"), or its number alone while it is not used.
QString ColumnHeading(const ic::Mapping &mapping, int column);
// The column's name in the mapping lists: the header's text, or
// "Column 3" for a file without a header.
QString ColumnName(const csvfile::Table &table, const ic::Mapping &mapping, int column);
// The first value below the header in the column, for the user to
// recognise it by.
QString FirstValue(const csvfile::Table &table, const ic::Mapping &mapping, int column);

// The file table's rows: the line number, then the fields; the first
// PreviewRows rows of the file.
QList<QStringList> TableRows(const csvfile::Table &table);
// The file table: the line numbers in a fixed first column, one column per
// column of the file headed by ColumnHeading, room for TableRows.
GridSpec FileGridSetup(const csvfile::Table &table, const ic::Mapping &mapping);

// The type column's distinct values (blanks at the ends dropped) in the
// order they first appear; none without a type column.
QStringList TypeValues(const csvfile::Table &table, const ic::Mapping &mapping);
// What the type table says when there is no type column.
QString NoTypeColumnText();

// Gives a column a role, as its drop-down does: the role leaves any other
// column; a new type column's values get their default codes (choices made
// for a value before are kept); a new date column is read in the order
// its dates show, or, when they leave it open, in the order chosen before
// (the locale's when that was year/month/day).
void ChooseRole(const csvfile::Table &table, ic::Mapping &mapping, int column, ic::Role role);
// Whether the date column's dates could be read in either order (every
// day 12 or less), so that the preview asks.
bool DatesOpen(const csvfile::Table &table, const ic::Mapping &mapping);

// The key of a remembered mapping: the header line, or nothing for a file
// without one (its first row is data, and no other file shares it).
QString RememberKey(const csvfile::Table &table, const ic::Mapping &guessed);

// Whether the plan has anything for Import to do.
bool HasWork(const ic::Plan &plan);

// The messages of the fund menu's import and export.
inline const QString ImportTitle = QStringLiteral("Import Transactions");
Message RefusedMessage(csvfile::Refusal refusal);
Message ImportFailedMessage();
Message NothingToExportMessage();
// What "Export records as CSV" suggests the file be called (before
// ".csv"): the portfolio file's name without its extension, or "Records"
// while the portfolio has no file.
QString ExportTitle(const QString &curFileName);

} // namespace portfolio::importpreview
