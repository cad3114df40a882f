#pragma once

#include "format/portfoliofile.h"

#include <QString>
#include <QtGlobal>

struct PortfolioState;
struct Cell;

// The portfolio's tables in its state: funds in columns 1..FundCount of
// FundNames, records in columns 1..RecCount of NumTable and RecVars.
namespace portfolio {

using portfoliofile::AllRecordsColumn;
using portfoliofile::MaxFunds;
using portfoliofile::MaxRecords;

// Rows of NumTable: a record's six figures.
namespace field {
enum : int { Fund = 0, Price = 1, Shares = 2, Commission = 3, CashDividend = 4, BookValue = 5 };
}
// Rows of RecVars.
namespace recvar {
enum : int { Code = 0, Date = 1 };
}

// Recreates NumTable, RecVars, FundTotals, FundNames and ReportText empty at
// the portfolio's bounds and writes column 31 ("All Records", "31"). The
// counters, CurFileName and FileChanged are left alone.
void CreateTables(PortfolioState &state);
// Clears the counters, CurFileName and FileChanged and releases the tables,
// as leaving the investment manager does.
void ReleaseTables(PortfolioState &state);
// FundTotals recreated empty: the current prices typed before are forgotten.
void ClearFundTotals(PortfolioState &state);

// The tables the portfolio file holds, copied from the state, for saving.
portfoliofile::Tables FileTables(const PortfolioState &state);

// A count as the forms show it: a leading blank for 0 and above (" 3").
QString NumberText(int value);

// The code text of a record's code cell: its text, or nothing for a cell
// that holds no text.
QString CodeOf(const PortfolioState &state, int record);
// True when the code cell is empty (nothing, or an empty text).
bool CodeCellEmpty(const Cell &cell);

// Sets TransLabel from the code of record RowIdx: "Bought  ", "Sold    ",
// "Fee Cash" (F, price 0), "Unit Fee" (U, price above 0), "Cash Div." (C,
// price 0), "Div. Shares" (D, book value 0); the last rule that applies wins.
// A record that no rule fits shows its code as stored (a "?" when the cell
// holds no text), never the label of the record shown before it.
void SetTransLabel(PortfolioState &state);

} // namespace portfolio
