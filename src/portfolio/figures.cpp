#include "portfolio/figures.h"

#include "core/appstate.h"
#include "portfolio/tables.h"

namespace portfolio {

namespace {
const Currency HalfCent = Currency::fromRaw(50);   // 0.005
}

Figures FiguresOf(const AppState &state, int fund)
{
    Figures f;
    const Currency wanted = Currency::fromInt(fund);
    const bool all = fund == AllRecordsColumn;
    for (int i = 1; i <= state.RecCount; ++i) {
        if (!all && state.NumTable(field::Fund, i) != wanted)
            continue;
        f.shareBalance += state.NumTable(field::Shares, i);
        f.bookValue += state.NumTable(field::BookValue, i);
        f.commissions += state.NumTable(field::Commission, i);
        f.cashDividends += state.NumTable(field::CashDividend, i);
        if (CodeOf(state, i) != QLatin1String("S"))
            f.cost += state.NumTable(field::BookValue, i);
    }
    return f;
}

Currency AverageCost(Currency bookValue, Currency shareBalance)
{
    if (shareBalance <= HalfCent)
        return Currency();
    return Currency::fromDouble(bookValue.toDouble() / shareBalance.toDouble());
}

Currency CurrentTotal(Currency shareBalance, Currency price)
{
    return shareBalance * price;
}

Currency GainOrLoss(Currency currentTotal, Currency bookValue)
{
    return currentTotal - bookValue;
}

} // namespace portfolio
