#pragma once

#include "core/message.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QIODevice;

// A block of a table's cells taken elsewhere: to the clipboard as tab-separated
// text and as an HTML table, or to a CSV file. A cell is its text as the grid
// shows it, without the blanks that only pad it into its column.
namespace tableexport {

using Cells = QList<QStringList>;

// The cells without the rows that hold nothing: the empty rows a grid keeps
// below its table for its look and those that only part a Total line.
Cells WithoutEmptyRows(Cells cells);

// A date as the grid shows it (the locale's short date format) in ISO form,
// yyyy-mm-dd; nothing for any other text.
std::optional<QString> IsoDate(const QString &cellText);

// The figure a cell shows as a plain number: a period for the decimals, no
// thousands separators, a leading minus sign, a whole part of at least one
// digit, and a percent figure as its number ("12.50%" is 12.50). Nothing for
// a text that is not a figure ("Total", "31/12/2026", "").
std::optional<QString> PlainNumber(const QString &cellText);

// Tab-separated lines, one per row, each ending in a line break; a tab or a
// line break inside a cell becomes a blank.
QString TabText(const Cells &cells);
// An HTML table of the same cells, the first row as headings when it is one.
QString HtmlTable(const Cells &cells, bool headingRow);
// CSV text in UTF-8: commas between fields, CRLF after every record, a field
// quoted (its quotes doubled) when it holds a comma, a quote or a line break;
// figures as plain numbers, dates as yyyy-mm-dd, texts as shown.
QByteArray CsvText(const Cells &cells);

// Writes the whole CSV to the device; false when the device takes less.
bool WriteCsv(QIODevice &device, const Cells &cells);


// A file name for the title: the characters a file name should not carry
// become blanks, and the suffix follows ("Mortgage Table.csv").
QString SuggestedFileName(const QString &title, const QString &suffix);

// What a failed save shows.
Message SaveFailed(const QString &path, const QString &reason);

} // namespace tableexport
