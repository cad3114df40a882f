#pragma once

#include "core/celltyping.h"
#include "core/message.h"
#include "networth/netsheet.h"
#include "core/textgrid.h"

#include <QChar>
#include <QString>

#include <optional>

// The net worth worksheet's rules: two lists of up to 30 named amounts,
// assets and liabilities, typed cell by cell, tidied and totalled by
// RecalcSheet, with "Sub Total" lines that sum the lines above them.
namespace networth {

enum class Side { Assets, Liabilities };

BoundedTable<Cell> &Table(NetSheet &sheet, Side side);
const BoundedTable<Cell> &Table(const NetSheet &sheet, Side side);
qint16 Count(const NetSheet &sheet, Side side);
Currency Total(const NetSheet &sheet, Side side);
NetEdit &Edit(NetSheet &sheet, Side side);
const NetEdit &Edit(const NetSheet &sheet, Side side);

// The worksheet's texts.
QString Caption();
QString Heading(Side side);          // " Assets", " Liabilities"
QString TotalName(Side side);        // "Total Assets", "Total Liabilities"
QString NetWorthCaption();           // " Net Worth  ="
QString ChangedNotice();             // "Changes made, Calculate"
QString BlankLineName();             // "BlankLine"
QString HelpText();
// "30 Row limit."
Message RowLimitMessage();
// An amount or a total beyond the Currency range.
Message TooLargeMessage();

// The grids: 35 rows once shown, every line at its own row, the total two
// rows below the last line.
inline constexpr int GridRows = 35;
inline constexpr int GridCols = 2;
// The grids' columns and headings, as opening sets them up (2 rows).
GridSpec SheetGridSpec(Side side);

// True for a name that makes a sub-total line: the two words "Sub Total",
// with one blank between them, in any letter case.
bool IsSubTotal(const Cell &name);
// The text a name cell shows and prints: a text as it stands, a number (an
// unquoted name in a file written elsewhere) as the file writes it, "123"
// or "2.5"; empty for an empty cell.
QString NameText(const Cell &name);

// Opening the worksheet: both tables emptied, typing set to start at the
// first line's name, and the sheet recalculated (two empty lists).
// NetChanged and NetFileName stay as they were.
void OpenSheet(NetSheet &sheet);

// Tidies both lists (rows with neither a name nor an amount dropped, the
// gaps closed; an amount without a name keeps its line),
// recounts them, fills every "Sub Total" line with the sum of the lines
// since the previous one and totals both sides and the net worth. An amount,
// sub-total or total beyond the Currency range ends it with TooLargeMessage
// and leaves the sheet as it was.
std::optional<Message> RecalcSheet(NetSheet &sheet);

// Writes a side's grid from its table (ShowSheet, one grid): 35 rows, the
// heading, each line's name and its amount when above zero, and the total
// line at row count + 3.
void ShowSide(const NetSheet &sheet, Side side, TextGrid &grid);
// The net worth as its label shows it.
QString NetWorthText(const NetSheet &sheet);

// What the form does after a key typed into a grid: the shared outcome;
// `changed` makes the "Changes made" notice show.
using KeyOutcome = celltyping::KeyOutcome;

// The grid row where a side's total line stands: two rows below its last
// line, counted or only typed.
int TotalRow(const NetSheet &sheet, Side side);

// The grid's current cell moved and is selected: it becomes the edit cell,
// with an empty buffer.
void MoveEditCell(NetSheet &sheet, Side side, int row, int col);
// A character typed into a grid ("\r" for Enter, "\b" for Backspace): the
// worksheet's own typing, which writes the edit cell of the grid and of the
// table. A name takes every character, up to the file's longest name
// (networthfile::MaxNameLength), but the double quotation mark, which a
// file cannot hold; an amount takes digits and one decimal separator (the
// shared key filter's) with at most two characters after it, and no figure
// beyond the Currency range. Typing on or below the total line moves the
// total two rows below the typed line.
KeyOutcome TypeKey(NetSheet &sheet, Side side, QChar key, TextGrid &grid);
// The Delete key: the edit cell emptied in the grid and in the table; on
// the total line it only beeps.
KeyOutcome DeleteKey(NetSheet &sheet, Side side, TextGrid &grid);

// The line number an answer of the number dialog asks for: its leading
// number rounded to a whole number, halves to even (0 for none).
int InsertLineNumber(const QString &answer);
// Inserts a blank line ("BlankLine"; an empty amount on the assets side, 0
// on the liabilities side) at line n, moving every line from n on one row
// down. Nothing happens for n below 1 or from 29 on, when the side holds 30
// lines, or when the move would push a line past row 30: no line, counted
// or only typed, is lost. True when the line was inserted; the caller then
// recalculates.
bool InsertBlankLine(NetSheet &sheet, Side side, int n);

// Leaving the worksheet.
enum class LeaveStep {
    CloseAsIs,        // nothing to lose: close without clearing anything
    Ask,              // ask LeaveQuestion: Save, Discard (clear and close) or Cancel (stay)
    ClearAndClose,
};
LeaveStep Leaving(const NetSheet &sheet);
// The sheet's name in the unsaved-changes questions: NetFileName and
// " file", or "The statement" while it has no file name.
QString InMemorySubject(const NetSheet &sheet);
// InMemorySubject followed by " in memory will be erased. ...".
Message LeaveQuestion(const NetSheet &sheet);
// Step 2 of leaving: the changes forgotten, both lists emptied.
void ClearOnLeaving(NetSheet &sheet);

} // namespace networth
