// The portfolio's tables: funds, records and their sizes.
#include "portfolio/tables.h"

#include "portfolio/portfoliostate.h"
#include "portfolio/entry.h"

namespace portfolio {

void CreateTables(PortfolioState &state)
{
    // EmptyTables() builds the three tables at their full bounds, and they are moved into the
    // state, so nothing of the previous portfolio's cells survives.
    portfoliofile::Tables t = portfoliofile::EmptyTables();
    state.NumTable = std::move(t.NumTable);
    state.RecVars = std::move(t.RecVars);
    state.FundNames = std::move(t.FundNames);
    // The totals and the report text are not among the tables taken from EmptyTables(), so they
    // are sized separately.
    ClearFundTotals(state);
    state.ReportText.redim(0, 3);
}

void ReleaseTables(PortfolioState &state)
{
    state.FileChanged = 0;
    state.CurFileName.clear();
    state.CurFileOnDisk = {};
    state.CurFilePath.clear();
    // The counters fall to 0 together with the tables: loops such as those of the sorts run over
    // 1..RecCount and 1..FundCount and would otherwise index released tables.
    state.RecCount = 0;
    state.FundCount = 0;
    state.ReportText.release();
    state.FundNames.release();
    state.FundTotals.release();
    state.RecVars.release();
    state.NumTable.release();
}

void ClearFundTotals(PortfolioState &state)
{
    // Column numbers match those of FundNames, with the all-records column as the last one, so a
    // fund's column can be used here unchanged.
    state.FundTotals.redim(0, portfoliofile::TotalRows - 1, 0, AllRecordsColumn);
}

portfoliofile::Tables FileTables(const PortfolioState &state)
{
    portfoliofile::Tables t;
    t.RecCount = state.RecCount;
    // The file's tables call the fund count ItemCount.
    t.ItemCount = state.FundCount;
    t.NumTable = state.NumTable;
    t.RecVars = state.RecVars;
    t.FundNames = state.FundNames;
    return t;
}

QString NumberText(int value)
{
    // The blank stands where a minus sign would: 3 gives " 3" and -3 gives "-3".
    return value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value);
}

QString CodeOf(const PortfolioState &state, int record)
{
    return state.RecVars(recvar::Code, record).text();
}

bool CodeCellEmpty(const Cell &cell)
{
    return cell.isEmpty() || (cell.isText() && cell.text().isEmpty());
}

void SetTransLabel(PortfolioState &state)
{
    const int i = state.RowIdx;
    const Cell &cell = state.RecVars(recvar::Code, i);
    const QString code = cell.text();
    const Currency price = state.NumTable(field::Price, i);
    const Currency book = state.NumTable(field::BookValue, i);

    // The fallback is set first, and a rule below replaces it only when both code and figure fit:
    // a Fee with price 0 becomes "Fee Cash", while one with price 2 keeps its stored code. If
    // CodeFromLetter() finds no code, the optional is empty and equals none of the codes.
    QString label = code.isEmpty() ? QStringLiteral("?") : code;
    const std::optional<Code> c = CodeFromLetter(code);
    if (c == Code::Bought)
        label = QStringLiteral("Bought  ");
    if (c == Code::Sold)
        label = QStringLiteral("Sold    ");
    if (c == Code::Fee && price.isZero())
        label = QStringLiteral("Fee Cash");
    if (c == Code::UnitFee && price > Currency())
        label = QStringLiteral("Unit Fee");
    if (c == Code::CashDividend && price.isZero())
        label = QStringLiteral("Cash Div.");
    if (c == Code::DividendShares && book.isZero())
        label = QStringLiteral("Div. Shares");
    state.TransLabel = label;
}

} // namespace portfolio
