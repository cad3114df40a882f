// The shared state: sizing and releasing its tables.
#include "core/appstate.h"

#include <string>

namespace bounded_detail {
void fail(const char *what, long index, long lower, long upper)
{
    throw IndexOutOfRange(std::string(what) + " index " + std::to_string(index) + " outside "
                          + std::to_string(lower) + ".." + std::to_string(upper));
}
} // namespace bounded_detail

void ReleaseCalculatorState(AppState &state)
{
    // The portfolio's tables (RecVars, FundTotals, FundNames) stay sized. Indexing the three
    // containers released here throws IndexOutOfRange until a form sizes them again, so results
    // must be taken out before this call.
    state.ReportText.release();
    state.InputVals.release();
    state.NumTable.release();
    state.AppMode = 0;
    state.ItemCount = 0;
    state.ChartKind = chartkind::Portfolio;
}
