#pragma once

#include "core/bounded.h"
#include "core/boxspec.h"
#include "core/cell.h"
#include "core/currency.h"
#include "core/savewhole.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the performance report hands to its chart: each fund whose total
// return is known, with its total return and its value.
struct PerformanceChartData {
    QStringList names;
    QList<Currency> totalReturns;
    QList<Currency> values;
};

// The investment manager's state for the whole run: the portfolio's tables,
// the file they came from and where the forms stand in them. The tables are
// sized when the fund menu opens (inclusive bounds) and released when it
// closes; an index outside the bounds throws IndexOutOfRange.
// Its InputVals and EntryChanged are the record entry form's figure boxes.
struct PortfolioState : TypedInputs {
    BoundedTable<Currency> NumTable;    // each record's six figures, one column per record
    BoundedTable<Cell> RecVars;         // each record's code letter and date
    BoundedTable<Currency> FundTotals;  // per-fund figures, totals in column 31
    BoundedTable<QString> FundNames;    // each fund's name and number text
    BoundedArray<QString> ReportText;   // report text built with the records table, 0..3

    qint16 RecCount = 0;         // records, 0..1000
    qint16 FundCount = 0;        // funds, 0..30
    qint16 SelFund = 0;          // 1..30 a fund, 31 all records, 0 none

    QString CurFileName;         // the portfolio file in memory
    QString CurFilePath;         // its whole path, once it was loaded or saved
    int FileChanged = 0;         // the portfolio changed since it was last saved
    FileOnDisk CurFileOnDisk;    // the portfolio file in memory on disk, as last loaded or saved

    qint16 BrowseFund = 0;       // position of the record entry form
    qint16 CurRec = 0;
    qint16 ShownRec = 0;
    QString TransLabel;          // display label of a record's code
    qint16 RowIdx = 0;           // shared record or row index of the portfolio routines
    qint16 TableKind = 0;        // what the table form shows
    Currency AvgCost;            // the average cost per share shown
    QString DateSample;          // today's date in the short date format

    PerformanceChartData PerformanceChart;  // the performance report's funds, for its chart
};
