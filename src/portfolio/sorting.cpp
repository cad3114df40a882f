// The fund and record sorts.
#include "portfolio/sorting.h"

#include "portfolio/portfoliostate.h"
#include "core/dates.h"
#include "portfolio/tables.h"

#include <utility>
#include <vector>

namespace portfolio {

namespace {

// The exchange sort over entries 1..n: greater(j, k) compares entry j with
// entry k, exchange(j, k) swaps them. False when greater() gave up.
template <typename Greater, typename Exchange>
bool ShellSort(int n, Greater greater, Exchange exchange)
{
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i <= n - 1; ++i) {
            for (int j = i - gap + 1; j > 0; j -= gap) {
                const std::optional<bool> g = greater(j, j + gap);
                if (!g)
                    return false;
                if (!*g)
                    break;
                exchange(j, j + gap);
            }
        }
    }
    return true;
}

} // namespace

std::optional<Message> SortFunds(PortfolioState &state)
{
    const int n = state.FundCount;
    // Every fund's number is read before anything moves: a number text that
    // is no figure in range stops the sort with the portfolio as it was.
    std::vector<Currency> numbers(std::size_t(n) + 1);
    for (int column = 1; column <= n; ++column) {
        try {
            numbers[std::size_t(column)] = Currency::fromText(state.FundNames(1, column));
        } catch (const CurrencyOverflow &) {
            return SortFundNumberMessage(state.FundNames(1, column));
        }
    }

    ShellSort(
        n,
        [&](int j, int k) -> std::optional<bool> {
            return QString::compare(state.FundNames(0, j), state.FundNames(0, k), Qt::CaseSensitive) > 0;
        },
        [&](int j, int k) {
            const Currency a = numbers[std::size_t(j)];
            const Currency b = numbers[std::size_t(k)];
            for (int i = 1; i <= state.RecCount; ++i) {
                Currency &fund = state.NumTable(field::Fund, i);
                if (fund == a)
                    fund = b;
                else if (fund == b)
                    fund = a;
            }
            std::swap(state.FundNames(0, j), state.FundNames(0, k));
        });
    return std::nullopt;
}

Message SortFundNumberMessage(const QString &numberText)
{
    return Message{QStringLiteral("Cannot sort file as a fund number cannot be read: ") + numberText,
                   QStringLiteral("Help")};
}

std::optional<Message> SortRecords(PortfolioState &state)
{
    const int n = state.RecCount;
    // Each date read once and kept beside its record; reading a cell is the
    // same every time, so this gives the order and the stop of reading it at
    // every comparison.
    std::vector<std::optional<std::optional<QDate>>> read(std::size_t(n) + 1);
    auto dateOf = [&](int i) -> std::optional<QDate> {
        auto &slot = read[std::size_t(i)];
        if (!slot)
            slot = dates::CellDate(state.RecVars(recvar::Date, i));
        return *slot;
    };

    const bool finished = ShellSort(
        n,
        [&](int j, int k) -> std::optional<bool> {
            const std::optional<QDate> a = dateOf(j);
            if (!a)
                return std::nullopt;
            const std::optional<QDate> b = dateOf(k);
            if (!b)
                return std::nullopt;
            return *a > *b;
        },
        [&](int j, int k) {
            for (int row = 0; row < portfoliofile::NumRows; ++row)
                std::swap(state.NumTable(row, j), state.NumTable(row, k));
            std::swap(state.RecVars(recvar::Code, j), state.RecVars(recvar::Code, k));
            // Both dates were read by the comparison; they move as dates.
            state.RecVars(recvar::Date, j) = Cell(*dateOf(k));
            state.RecVars(recvar::Date, k) = Cell(*dateOf(j));
            std::swap(read[std::size_t(j)], read[std::size_t(k)]);
        });
    if (!finished)
        return SortDateMessage();
    return std::nullopt;
}

Message SortDateMessage()
{
    return Message{QStringLiteral("Cannot sort file as dates are different format. Should be ")
                       + dates::DateSample(),
                   QStringLiteral("Help")};
}

} // namespace portfolio
