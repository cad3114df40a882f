#pragma once

#include "core/bounded.h"
#include "core/cell.h"
#include "core/currency.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

// The portfolio file: line 1 holds the record count, the fund count and the
// names and number of the "All Records" column; then one line per fund (its
// name and its number text) and one per record (fund number, price, shares,
// commission, cash dividend, book value, the code and the date), all in the
// sequential text format.
namespace portfoliofile {

// The tables' bounds: funds in columns 1..30, column 31 for all records;
// records in columns 1..1000 of tables that reach to column 1002.
inline constexpr int MaxFunds = 30;
inline constexpr int AllRecordsColumn = 31;
inline constexpr int MaxRecords = 1000;
inline constexpr int RecordColumns = 1002;
inline constexpr int NumRows = 6;      // NumTable rows 0..5
inline constexpr int TotalRows = 7;    // FundTotals rows 0..6

// No portfolio file of 30 funds and 1000 records comes near this; a larger
// file is refused before it is read.
inline constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;

// What a file brings: the counters and the three tables it fills.
struct Tables {
    qint16 RecCount = 0;
    qint16 ItemCount = 0;
    BoundedTable<Currency> NumTable;   // 0..5 by 0..1002
    BoundedTable<Cell> RecVars;        // 0..1 by 0..1002
    BoundedTable<QString> FundNames;   // 0..1 by 0..31, column 31 "All Records", "31"
};

// Tables of the portfolio's bounds, empty but for column 31's names.
Tables EmptyTables();

// The longest text a field of the file may hold: longer than any name the
// forms show or print, far shorter than what would slow them down.
inline constexpr int MaxTextLength = 255;

// Reads a whole portfolio file. Nothing when the file cannot be read: a
// field that does not fit its cell, an early end, a count below 0 or above
// the limits (30 funds, 1000 records), a file over MaxFileBytes, or what a
// save could never write back (a text holding a double quotation mark) or
// the forms could not show (a text longer than MaxTextLength). Nothing is
// allocated for an announced count before it was checked. On a refusal,
// problem (when given) names the line and what is wrong with it.
std::optional<Tables> Read(QIODevice &device, QString *problem = nullptr);
std::optional<Tables> ReadFile(const QString &path, QString *problem = nullptr);

// What keeps a text from being saved in the file and loaded back, or an
// empty text when nothing does.
QString TextProblem(const QString &text);

// Writes a portfolio's tables, as Read returns them. False when a field
// cannot be written (a record date that is no date in the computer's order,
// a text holding a double quotation mark), a table is not sized for its
// counts, or the device refused a byte.
bool Write(QIODevice &device, const Tables &tables);

// Saves over the path through QSaveFile: the file is replaced only when
// every byte was written. `wrap`, for tests, puts a device between the writer
// and the file.
using DeviceWrap = std::function<std::unique_ptr<QIODevice>(QIODevice &file)>;
// On failure, error (when given) says why.
bool Save(const QString &path, const Tables &tables, const DeviceWrap &wrap = {}, QString *error = nullptr);

} // namespace portfoliofile
