// The performance report as its form shows it: grid, status line, chart points.
#include "portfolio/performancetable.h"

#include "portfolio/portfoliostate.h"

namespace portfolio {

namespace {

// FundTotals row of the prices the current prices form keeps.
constexpr int PriceRow = 2;

} // namespace

Prices TypedPrices(const PortfolioState &state)
{
    Prices prices;
    for (int f = 1; f <= state.FundCount; ++f) {
        const Currency price = state.FundTotals(PriceRow, f);
        // A stored price of 0 or less counts as none typed, so the fund gets no entry and its
        // shares are not valued at 0.
        if (price > Currency())
            prices[f] = price;
    }
    return prices;
}

PerformanceReport PerformanceAtTypedPrices(const PortfolioState &state, const QDate &valuationDate)
{
    // The prices are read from the state at each call, so a report made after typing includes the
    // new price. A CurrencyOverflow passes on to the caller.
    return ComputePerformance(state, TypedPrices(state), valuationDate);
}

PerformanceTable PerformanceTableOf(const PerformanceReport &report)
{
    PerformanceTable table;
    GridSpec &g = table.grid;
    const QStringList headings = PerformanceHeadings();
    g.cols = int(headings.size());
    // The funds, an empty row and the total; at least a screenful of rows.
    g.rows = qMax(int(report.funds.size()) + 3, 17);
    g.headingRowHeightTwips = 500;
    // One entry for each of the 13 headings; a new column needs one here too.
    g.widthDeltaTwips = {2080, 600, 600, 600, 500, 600, 160, 600, 600, 500, 400, 600, 420};
    g.columnAlign.assign(std::size_t(g.cols), Align::Right);
    g.columnAlign[PerformanceNameCol] = Align::Left;
    g.headingAlign.assign(std::size_t(g.cols), Align::Center);
    g.headings = headings;

    for (const PerformanceRow &row : report.funds) {
        table.body << PerformanceCells(row, report);
        table.fundOfRow << row.fund;
    }
    // body and fundOfRow grow together, so one index fits both. The empty row and the total get
    // fund 0, which marks them as taking no price.
    table.body << QStringList();
    table.fundOfRow << 0;
    table.body << PerformanceCells(report.total, report);
    table.fundOfRow << 0;
    table.status = PerformanceStatus(report);
    return table;
}

QString PerformanceStatus(const PerformanceReport &report)
{
    QStringList parts = report.notes;
    // The hint follows the notes that name what is missing. The closing sentence appears only when
    // there is neither a note nor an unpriced fund.
    if (report.unpriced > 0)
        parts << QStringLiteral("Type a missing price into the fund's Price cell.");
    if (parts.isEmpty())
        parts << QStringLiteral("Every figure is there.");
    return parts.join(u' ');
}

void PerformanceCellSelected(const PerformanceTable &table, PriceEntry &entry, int row, int col)
{
    // Grid row 0 holds the headings, so row 3 is entry 2. Rows outside the list, such as the blank
    // ones that fill up a short grid, give fund 0.
    const int fund = row >= 1 && row <= table.fundOfRow.size() ? table.fundOfRow.at(row - 1) : 0;
    // The shared price typing takes keys in a fund's column when the column
    // is not 0; every other cell of this grid takes none.
    entry.PriceRow = fund;
    entry.PriceCol = fund > 0 && col == PerformancePriceCol ? 1 : 0;
    // Drops what was typed in the cell left behind, so it cannot run into the next price.
    entry.TypedPrice.clear();
}

PerformanceChartData PerformanceChartPoints(const PerformanceReport &report)
{
    PerformanceChartData points;
    for (const PerformanceRow &row : report.funds) {
        // Funds without a value are left out of all three lists, so one index means the same fund
        // in each. The total row is not charted.
        if (!row.totalReturn || !row.value)
            continue;
        points.names << row.name;
        points.totalReturns << *row.totalReturn;
        points.values << *row.value;
    }
    return points;
}

QString PerformanceCaption()
{
    // The same words as the title PrintPerformance prints.
    return QStringLiteral("Performance of the Portfolio");
}

Message PerformanceHelp()
{
    return {QStringLiteral("Each fund with records, and the whole portfolio, valued on the date in the Valued on box "
                           "(type another date and press Enter). Records dated later count nowhere.\n\n"
                           "Select a fund's Price cell and type its current price; Backspace or Delete removes it. "
                           "A fund without a price shows n/a where its value is needed. The prices are those of "
                           "Compute Current Value and are kept while the portfolio is in memory.\n\n"
                           "The line below the table says why a figure is n/a. Right click the table to copy it or "
                           "save it as CSV."),
            QStringLiteral("Help")};
}

Message PricesNotRememberedMessage(const QString &path)
{
    return {QStringLiteral("The prices could not be remembered for the next start: ") + path
                + QStringLiteral(" cannot be written."),
            QStringLiteral("Remembered Prices")};
}

} // namespace portfolio
