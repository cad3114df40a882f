// The records table: a fund's records with their totals, valued at a price.
#include "portfolio/recordstable.h"

#include "portfolio/currentvalue.h"
#include "portfolio/figures.h"
#include "portfolio/tables.h"

#include "core/dates.h"
#include "core/picture.h"
#include "core/printout.h"

#include <QHash>

#include <cmath>
#include <stdexcept>

namespace portfolio {

namespace {

// Half a cent: figures below it count as none.
constexpr Currency kHalfCent = Currency::fromRaw(50);

const QString kShares = QStringLiteral("####,,###.0000");
const QString kAmount = QStringLiteral("####,,###.00");

// A division whose divisor is zero cannot be calculated.
class DivisionByZero : public std::domain_error {
public:
    DivisionByZero() : std::domain_error("division by zero") {}
};

double divide(double dividend, Currency divisor)
{
    if (divisor.isZero())
        throw DivisionByZero();
    return dividend / divisor.toDouble();
}

bool belongs(const PortfolioState &state, int record, bool all)
{
    return all || state.NumTable(field::Fund, record) == Currency::fromInt(state.SelFund);
}

bool showsAll(const PortfolioState &state)
{
    return state.FundNames(1, state.SelFund) == QLatin1String("31");
}

// Column 31 of FundTotals: what the records shown add up to.
enum TotalRow { SharesRow = 0, BookRow = 1, CostRow = 2, CommissionRow = 4, DividendRow = 5 };

// The figures of the records shown into column 31 (the cost only when the
// table is filled; the printout leaves it as the table left it).
Figures setTotals(PortfolioState &state, bool all, bool withCost)
{
    const Figures figures = FiguresOf(state, all ? int(AllRecords) : int(state.SelFund));
    state.FundTotals(SharesRow, AllRecords) = figures.shareBalance;
    state.FundTotals(BookRow, AllRecords) = figures.bookValue;
    state.FundTotals(CommissionRow, AllRecords) = figures.commissions;
    state.FundTotals(DividendRow, AllRecords) = figures.cashDividends;
    if (withCost)
        state.FundTotals(CostRow, AllRecords) = figures.cost;
    return figures;
}

// A record's figures as the grid shows them, after its label and date.
QStringList shownRecord(PortfolioState &state, int i, const dates::DateWriter &writer)
{
    return {RecordLabel(state, i),
            RecordDate(state.RecVars(recvar::Date, i), writer),
            FormatPicture(state.NumTable(field::Price, i), kShares),
            FormatPicture(state.NumTable(field::Shares, i), kShares),
            FormatPicture(state.NumTable(field::Commission, i), kAmount),
            FormatPicture(state.NumTable(field::CashDividend, i), kAmount),
            FormatPicture(state.NumTable(field::BookValue, i), kAmount)};
}

// The name of the fund a record belongs to.
QString fundNameOf(const PortfolioState &state, int record)
{
    const int fund = int(state.NumTable(field::Fund, record).toDouble());
    return fund >= 1 && fund <= 30 ? state.FundNames(0, fund) : QString();
}

// The records that take shares their fund did not hold: a sale or unit fee
// dated on a day at whose end the fund holds fewer than no shares. Each
// fund's first such day is worked out once; a fund that never oversells
// costs nothing more.
class Oversold {
public:
    explicit Oversold(const PortfolioState &state) : m_state(state) {}

    bool marks(int record)
    {
        if (m_state.NumTable(field::Shares, record) >= Currency())
            return false;
        const int fund = int(m_state.NumTable(field::Fund, record).toDouble());
        const std::optional<QDate> first = firstOf(fund);
        const std::optional<QDate> date = dates::CellDate(m_state.RecVars(recvar::Date, record));
        if (!first || !date || *date < *first || SharesHeld(m_state, fund, *date) >= Currency())
            return false;
        if (!m_named.contains(fund)) {
            m_named.append(fund);
            const QString name = fund >= 1 && fund <= 30 ? m_state.FundNames(0, fund) : QString::number(fund);
            m_funds.append(name + QStringLiteral(" (") + dates::ShowDate(*first) + QLatin1Char(')'));
        }
        return true;
    }

    // The funds marked, each with its first oversold day, in the order met.
    const QStringList &funds() const { return m_funds; }

private:
    std::optional<QDate> firstOf(int fund)
    {
        const auto found = m_first.constFind(fund);
        if (found != m_first.cend())
            return *found;
        return *m_first.insert(fund, FirstOversoldDate(m_state, fund));
    }

    const PortfolioState &m_state;
    QHash<int, std::optional<QDate>> m_first;
    QList<int> m_named;
    QStringList m_funds;
};

QString underline(int n, int lead)
{
    return QString(lead, QLatin1Char(' ')) + QString(n, QLatin1Char('_'));
}

} // namespace

GridSpec TableGridSetup(qint16 appMode, int rows)
{
    GridSpec gridSpec;
    gridSpec.cols = 7;
    gridSpec.rows = rows;
    gridSpec.headingRowHeightTwips = 500;
    if (appMode == DisplayMode)
        gridSpec.widthDeltaTwips = {630, 630, 630, 630, 630, 560, 728};
    else
        gridSpec.widthDeltaTwips = {1757, 595, 525, 350, 595, 420, 189};
    return gridSpec;
}

int RecordsShown(const PortfolioState &state)
{
    if (showsAll(state))
        return state.RecCount;
    int n = 0;
    for (int i = 1; i <= state.RecCount; ++i)
        if (belongs(state, i, false))
            ++n;
    return n;
}

QString RecordLabel(PortfolioState &state, int record)
{
    state.RowIdx = qint16(record);
    SetTransLabel(state);
    return state.TransLabel;
}

QString RecordDate(const Cell &date)
{
    if (const std::optional<QDate> read = dates::CellDate(date))
        return dates::ShowDate(*read);
    return date.text();
}

QString RecordDate(const Cell &date, const dates::DateWriter &writer)
{
    if (const std::optional<QDate> read = dates::CellDate(date))
        return writer.show(*read);
    return date.text();
}

TableContent FillRecordsTable(PortfolioState &state)
{
    const bool all = showsAll(state);
    const int n = RecordsShown(state);

    TableContent content;
    GridSpec &gridSpec = content.grid;
    gridSpec.rows = n > 10 ? n + 11 : 22;
    gridSpec.cols = 7;
    gridSpec.columnAlign = {Align::Left, Align::Center, Align::Right, Align::Right,
                        Align::Right, Align::Right, Align::Right};
    gridSpec.headingAlign.assign(7, Align::Center);
    gridSpec.headings = {QStringLiteral("Type of Transaction"), QStringLiteral("Date of Purchase"),
                     QStringLiteral("Price of Each Share"), QStringLiteral("Number of Shares"),
                     QStringLiteral("Commission or Fees"), QStringLiteral("Cash Dividend"),
                     QStringLiteral(" Book   Value  ")};
    // The records of every fund are told apart by a first column with the
    // fund's name.
    if (all) {
        gridSpec.cols = 8;
        gridSpec.columnAlign.insert(gridSpec.columnAlign.begin(), Align::Left);
        gridSpec.headingAlign.insert(gridSpec.headingAlign.begin(), Align::Center);
        gridSpec.headings.prepend(QStringLiteral("Name of Fund"));
        gridSpec.widthDeltaTwips = {FundColumnWidthTwips, 630, 630, 630, 630, 630, 560, 728};
    }

    content.caption = state.FundNames(0, state.SelFund);
    const Figures figures = setTotals(state, all, true);

    content.body.reserve(gridSpec.rows - 1);
    // A record that sells shares the fund did not hold is marked, as the
    // current value table marks its fund, and named in the table's note.
    Oversold oversold(state);
    const dates::DateWriter dateWriter;
    for (int i = 1; i <= state.RecCount; ++i)
        if (belongs(state, i, all)) {
            QStringList row = shownRecord(state, i, dateWriter);
            if (oversold.marks(i))
                row[0] = OversoldMark() + row[0];
            if (all)
                row.prepend(fundNameOf(state, i));
            content.body.append(row);
        }

    const Currency shares = figures.shareBalance;
    const Currency book = figures.bookValue;
    // No average cost either without a book value; and none over the shares
    // of different funds, which is no figure at all.
    state.AvgCost = book < kHalfCent || all ? Currency() : AverageCost(book, shares);

    const QStringList empty(gridSpec.cols, QString());
    while (content.body.size() < gridSpec.rows - 1)
        content.body.append(empty);
    QStringList total = {QStringLiteral("Total:"), QString(), QString(), FormatPicture(shares, kShares),
                         FormatPicture(state.FundTotals(CommissionRow, AllRecords), QStringLiteral("###,,###.00")),
                         FormatPicture(state.FundTotals(DividendRow, AllRecords), QStringLiteral("###,,###.00")),
                         FormatPicture(book, kAmount)};
    if (all)
        total.insert(1, QString());
    content.body[n + 1] = total;
    if (!all)
        content.body[n + 3] = {QStringLiteral("Average Cost"), QStringLiteral(" per Share: "),
                               FormatPicture(state.AvgCost, kShares), QString(), QString(), QString(), QString()};
    state.RowIdx = qint16(n + 4);
    content.note = OversoldNote(oversold.funds());
    return content;
}

void ShowTable(TextGrid &grid, const TableContent &content)
{
    grid.applyTexts(content.grid);
    grid.setRowTexts(1, content.body);
}

Message CannotCalculate()
{
    return {QStringLiteral("Cannot calculate."), QStringLiteral("Error")};
}

std::optional<Message> ValueFund(PortfolioState &state, TextGrid &grid, const QString &priceText)
{
    state.ReportText[1] = QString();
    try {
        Currency price = Currency::fromText(priceText);
        const Currency shares = state.FundTotals(SharesRow, AllRecords);
        const Currency book = state.FundTotals(BookRow, AllRecords);
        const Currency cost = state.FundTotals(CostRow, AllRecords);
        const Currency total = CurrentTotal(shares, price);
        const Currency gain = GainOrLoss(total, book);

        std::optional<double> percent;
        const int holds = int(!gain.isZero()) + int(shares.isZero()) + int(book.isZero());
        if (holds % 2 == 1)
            percent = divide(100 * gain.toDouble(), book);
        if (book < kHalfCent) {
            percent = divide(100 * gain.toDouble(), cost);
            if (total.isZero())
                price = Currency();
        }
        const QString shownPercent = percent ? FormatPicture(*percent, QStringLiteral("###.00")) : QString();
        const QString reportPercent = percent ? FormatPicture(*percent, QStringLiteral("##0.00")) : QString();

        const int r = state.RowIdx;
        // Every cell is reached before one is written, so a grid too small
        // for the block is refused with the grid as it was.
        (void)grid.text(r + 5, 5);
        const QStringList top = {QStringLiteral("Current   "), QStringLiteral("Total      "),
                                 QStringLiteral("Gain or   "), QStringLiteral("Gain or   ")};
        const QStringList bottom = {QStringLiteral("Price    "), QStringLiteral("Value     "),
                                    QStringLiteral("Loss    "), QStringLiteral("Loss %   ")};
        const QStringList figures = {FormatPicture(price, kAmount), FormatPicture(total, kAmount),
                                     FormatPicture(gain, kAmount), shownPercent};
        for (int c = 0; c < 4; ++c) {
            grid.setText(r + 2, c + 2, top.at(c));
            grid.setText(r + 3, c + 2, bottom.at(c));
            grid.setText(r + 5, c + 2, figures.at(c));
        }

        const QString gap(12, QLatin1Char(' '));
        state.ReportText[1] =
            QStringLiteral("\n\n\n")
            + QStringLiteral(" Current Price                   Value                Gain $            Gain %\n")
            + underline(77, 1) + QStringLiteral("\n\n") + QString(5, QLatin1Char(' '))
            + RightAlignFigure(FormatPicture(price, QStringLiteral("#,,###.0000")), 9) + gap
            + RightAlignFigure(FormatPicture(total, kAmount), 12) + gap
            + RightAlignFigure(FormatPicture(gain, QStringLiteral("###,,###.00")), 10) + gap
            + RightAlignFigure(reportPercent, 6) + QStringLiteral("\n");
        return std::nullopt;
    } catch (const DivisionByZero &) {
    } catch (const CurrencyOverflow &) {
    } catch (const IndexOutOfRange &) {
    }
    return CannotCalculate();
}

QString PrintTitle(const PortfolioState &state)
{
    return state.TableKind == ValueKind ? QStringLiteral("Current Value of all Funds")
                                        : state.FundNames(0, state.SelFund);
}

namespace {

// The value report's lines, ReportText 1 and then 2, on pages: the title
// and the column headings (the first six lines) repeat on every page, each
// fund's lines stay together and the totals stay with the last fund.
void printValueReport(PortfolioState &state, Printout &p)
{
    QString text = state.ReportText[1];
    if (!state.ReportText[2].isEmpty())
        text += state.ReportText[2];
    const QStringList lines = text.split(QLatin1Char('\n'));
    constexpr int kHeadLines = 6;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        p.setRunningHead(i < kHeadLines);
        // A fund's name begins a block; its figures, the empty lines and
        // the totals go with what stands above them.
        const bool begins = i < kHeadLines
            || (line.startsWith(QLatin1String("  ")) && line.size() > 2 && !line.at(2).isSpace()
                && !line.startsWith(QLatin1String("  _")) && !line.startsWith(QLatin1String("  Total:")));
        p.setKeepWithPrevious(!begins);
        p.print({line});
    }
    p.setRunningHead(false);
    p.setKeepWithPrevious(false);
}

// The room a record's date has on its line: the printout's eleven characters,
// or the locale's longest short date and a blank when that is longer.
int dateFieldWidth()
{
    return qMax(11, dates::LongestShortDate() + 1);
}

void printRecords(PortfolioState &state, Printout &p)
{
    const qint16 rowIdx = state.RowIdx;
    const bool all = showsAll(state);
    // What a date longer than its field moves the columns after it by.
    const int shift = dateFieldWidth() - 11;
    const dates::DateWriter dateWriter;
    const auto widened = [shift](QString heading) { return heading.insert(17, QString(shift, QLatin1Char(' '))); };

    p.setRunningHead(true);
    p.print({Tab{32}, state.FundNames(0, state.SelFund)});
    p.print();
    p.print();
    p.print({Tab{2}, widened(QStringLiteral("Trans-           Trade      Share     Number      Comm  Cash Div         Book"))});
    p.print({Tab{2}, widened(QStringLiteral("action            Date      Price     Shares      Fees     Total        Value"))});
    const QString rule = underline(78 + shift, 1);
    p.print({rule});
    p.print();
    p.setRunningHead(false);

    const Figures figures = setTotals(state, all, false);
    int shownFund = 0;
    for (int i = 1; i <= state.RecCount; ++i) {
        if (!belongs(state, i, all))
            continue;
        // All Records names the fund above each run of its records.
        if (all) {
            const int fund = int(state.NumTable(field::Fund, i).toDouble());
            if (fund != shownFund) {
                p.print({Tab{2}, fundNameOf(state, i)});
                p.setKeepWithPrevious(true);
                shownFund = fund;
            }
        }
        p.print({Tab{2}, RecordLabel(state, i), Tab{14}, RecordDate(state.RecVars(recvar::Date, i), dateWriter),
                 Tab{25 + shift}, RightAlignFigure(FormatPicture(state.NumTable(field::Price, i), QStringLiteral("##,,##0.00")), 10),
                 Tab{36 + shift}, RightAlignFigure(FormatPicture(state.NumTable(field::Shares, i), QStringLiteral("##,,##0.000")), 10),
                 Tab{46 + shift}, RightAlignFigure(FormatPicture(state.NumTable(field::Commission, i), QStringLiteral("##,,##0.00")), 10),
                 Tab{56 + shift}, RightAlignFigure(FormatPicture(state.NumTable(field::CashDividend, i), QStringLiteral("#,,##0.00")), 10),
                 Tab{69 + shift}, RightAlignFigure(FormatPicture(state.NumTable(field::BookValue, i), QStringLiteral("###,,##0.00")), 11)});
        p.setKeepWithPrevious(false);
    }
    // Unlike the grid's, the printed average cost is kept when the book
    // value is below half a cent.
    state.AvgCost = all ? Currency() : AverageCost(figures.bookValue, figures.shareBalance);

    // The totals stay on the page of the last record.
    p.setKeepWithPrevious(true);
    p.print({rule});
    p.print();
    p.print();
    const QString sums = QStringLiteral("###,,###.00");
    p.print({Tab{2}, QStringLiteral("Total:"),
             Tab{34 + shift}, RightAlignFigure(FormatPicture(state.FundTotals(SharesRow, AllRecords), QStringLiteral("###,,###.000")), 12),
             Tab{46 + shift}, RightAlignFigure(FormatPicture(state.FundTotals(CommissionRow, AllRecords), sums), 10),
             Tab{56 + shift}, RightAlignFigure(FormatPicture(state.FundTotals(DividendRow, AllRecords), sums), 10),
             Tab{67 + shift}, RightAlignFigure(FormatPicture(state.FundTotals(BookRow, AllRecords), sums), 13)});
    // Over the records of several funds an average cost means nothing.
    if (!all) {
        p.print();
        p.print();
        p.print({Tab{2}, QStringLiteral("Average Cost per Share   =")
                             + RightAlignFigure(FormatPicture(state.AvgCost, QStringLiteral("##,,###.0000")), 12)});
    }

    state.RowIdx = rowIdx;
    if (!state.ReportText[1].isEmpty())
        p.print({state.ReportText[1]});
    p.setKeepWithPrevious(false);
}

} // namespace

void TableReport(PortfolioState &state, Handover &handover, const QString &header, Printout &printout)
{
    printout.print();
    // The user's header heads every page with the report's title.
    printout.setRunningHead(true);
    printout.print({Tab{2}, header});
    printout.print();
    printout.setRunningHead(false);
    if (state.TableKind == ValueKind)
        printValueReport(state, printout);
    else
        printRecords(state, printout);
    handover.AppMode = 0;
}

} // namespace portfolio
