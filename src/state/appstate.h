#pragma once

#include "calc/calcstate.h"
#include "core/handover.h"
#include "core/printsetup.h"
#include "networth/netsheet.h"
#include "portfolio/portfoliostate.h"

// The one record of state that the forms share for the whole run, owned by
// the shell: the part of each domain, the print settings, and at its top
// what one screen or dialog hands to the next. A form hands a domain
// routine that domain's part alone.
struct AppState : Handover {
    CalcState Calc;              // the open calculator's inputs, results and chart
    PortfolioState Portfolio;    // the investment manager's tables and position
    NetWorthState NetWorth;      // the net worth worksheet
    PrintSettings Print;         // the printer font and lines per page
};

// Releases what a calculator sized and resets the mode, the chart rows and
// the chart kind, as every calculator's exit does.
inline void ReleaseCalculatorState(AppState &state)
{
    ReleaseCalculatorTables(state.Calc);
    state.AppMode = 0;
}
