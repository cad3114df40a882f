#pragma once

#include "core/bounded.h"
#include "core/boxspec.h"
#include "core/currency.h"
#include "core/modes.h"

#include <QString>
#include <QtGlobal>

// What the open calculator works on: its inputs, its results and report
// text, and what it hands to the chart form. Tables are sized by the form
// that uses them (inclusive bounds) and released when it leaves.
// Its InputVals and EntryChanged are the typed inputs of its boxes.
struct CalcState : TypedInputs {
    int HelpOpen = 0;            // 1 while the current calculator's help panel is shown

    BoundedTable<Currency> NumTable;    // results: rows 0..5, one column per year or month
    BoundedArray<QString> ReportText;   // report text built while calculating, 0..3

    qint16 ChartRows = 0;        // rows the chart can plot (0 = nothing to chart)
    qint16 ChartKind = chartkind::Portfolio;  // which chart the chart form draws and where it returns, 0..8
    QString ChartTitle;          // the title of a calculator's chart
    QString YearRowsText;        // the retirement Fixed Amount's year rows as text, which its printout reads back
};

// Releases what a calculator sized (its inputs, results and report text) and
// resets the chart rows and chart kind, as every calculator's exit does.
inline void ReleaseCalculatorTables(CalcState &state)
{
    state.ReportText.release();
    state.InputVals.release();
    state.NumTable.release();
    state.ChartRows = 0;
    state.ChartKind = chartkind::Portfolio;
}
