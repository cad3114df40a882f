#pragma once

#include "core/bounded.h"
#include "core/cell.h"
#include "core/currency.h"
#include "core/modes.h"
#include "core/netsheet.h"
#include "core/savewhole.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// A fund as the performance chart plots it: its total return and its value.
struct FundPoint {
    QString name;
    Currency totalReturn;
    Currency value;
};

// The one record of state that the forms share for the whole run. Tables are
// sized by the form that uses them (inclusive bounds) and released when it
// leaves; an index outside the bounds throws IndexOutOfRange.
struct AppState {
    qint16 AppMode = 0;          // mode handed to the next form or dialog
    int EntryChanged = 0;        // 1 from the first key typed into a box until it is read
    int HelpOpen = 0;            // 1 while the current calculator's help panel is shown

    BoundedArray<Currency> InputVals;   // the current form's numeric inputs by field number
    BoundedTable<Currency> NumTable;    // results: rows 0..5, one column per year or month
    BoundedTable<Cell> RecVars;         // each portfolio record's code letter and date
    BoundedTable<Currency> FundTotals;  // per-fund figures, totals in column 31
    BoundedTable<QString> FundNames;    // each fund's name and number text

    qint16 RecCount = 0;         // portfolio records, 0..1000
    qint16 ItemCount = 0;        // rows a chart can plot (0 = nothing to chart); funds in the manager
    qint16 ChartKind = chartkind::Portfolio;        // which chart the chart form draws and where it returns, 0..8
    qint16 SelFund = 0;          // 1..30 a fund, 31 all records, 0 none

    QString ChartTitle;          // the title of a calculator's chart
    QString YearRowsText;        // the retirement Fixed Amount's year rows as text, which its printout reads back
    QString CurFileName;         // the portfolio file in memory
    QString CurFilePath;         // its whole path, once it was loaded or saved
    int FileChanged = 0;         // the portfolio changed since it was last saved
    FileOnDisk CurFileOnDisk;    // the portfolio file in memory on disk, as last loaded or saved

    BoundedArray<QString> ReportText;   // report text built while calculating, 0..3

    qint16 PrinterFontMode = printerfont::Standard;  // 0 the printer's standard font, 6 Courier New 11 point bold
    qint16 LinesPerPage = 59;    // text lines per printed page

    qint16 BrowseFund = 0;       // position of the record entry form
    qint16 CurRec = 0;
    qint16 ShownRec = 0;
    QString TransLabel;          // display label of a record's code
    qint16 RowIdx = 0;           // shared record or row index of the portfolio routines
    qint16 TableKind = 0;        // what the table form shows
    Currency AvgCost;            // the average cost per share shown
    QString DateSample;          // today's date in the short date format

    NetSheet Worksheet;          // the net worth worksheet, kept for the whole run

    QList<FundPoint> PerformanceChart;  // the performance report's funds, for its chart
};

// Releases what a calculator sized (its inputs, results and report text) and
// resets the mode, chart rows and chart kind, as every calculator's exit does.
void ReleaseCalculatorState(AppState &state);
