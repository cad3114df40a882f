// The records table of a fund (or of all records), its totals and average
// cost, the fund valued at a typed price, and the records printout.
#include "portfolio/recordstable.h"

#include "core/picture.h"
#include "core/printout.h"
#include "support/portfoliofixture.h"
#include "support/printedlines.h"

#include <QLocale>
#include <QtTest>

using fixture::Record;

namespace {

using Rows = QList<QPair<int, QStringList>>;

// A portfolio of the records given, every fund number up to the highest
// one added as a fund, and the fund chosen.
struct Portfolio {
    // Builds a fresh state for one test. The steps run in order: tables first, then funds, then
    // records, and last the choice of fund, so a test can still change the state before it calls
    // fill(). Nothing is filled or shown here.
    Portfolio(const QList<Record> &records, int selFund)
    {
        fixture::makeTables(state);
        // Starting from 0 leaves an empty record list with no funds. The highest number decides,
        // so records of fund 2 alone would still bring Fund A into being.
        int funds = 0;
        for (const Record &r : records)
            funds = qMax(funds, r.fund);
        // Fund numbers count from 1 and the letter follows the number: f = 1 gives 'A' + 0, "Fund
        // A", and f = 2 gives "Fund B". The expected captions rely on this naming.
        for (int f = 1; f <= funds; ++f)
            fixture::addFund(state, QStringLiteral("Fund %1").arg(QChar('A' + f - 1)));
        for (const Record &r : records)
            fixture::addRecord(state, r);
        // The number may also be that of All Records, 31 in the data below, which needs no fund of
        // its own.
        state.Portfolio.SelFund = qint16(selFund);
        state.AppMode = portfolio::DisplayMode;
    }

    // The table filled as the fund menu fills it.
    void fill()
    {
        // Besides returning the content, the fill leaves its results in the state: the tests read
        // AvgCost, RowIdx and FundTotals from there afterwards. Any change a test makes to the
        // records shows in the grid only after another fill().
        content = portfolio::FillRecordsTable(state.Portfolio);
        portfolio::ShowTable(grid, content);
    }

    // Row 0 holds the headings, so record n of the shown list stands in row n.
    QStringList row(int r) const { return fixture::rowTexts(grid, r); }

    // The state is the source, the content is what was computed from it, and the grid is what was
    // shown. They agree only right after fill().
    AppState state;
    MemoryGrid grid;
    portfolio::TableContent content;
};

// Yields n equal records, same date included, for tests where only the number of rows or printed
// lines matters.
QList<Record> repeated(const Record &r, int n)
{
    return QList<Record>(n, r);
}

// Seven cells fit the table of a single fund. All Records has a column more, so its empty rows
// need a list of eight.
const QStringList kEmptyRow(7, QString());

// The lines of the printed table down to the underline under its headings.
QStringList printedHeading(const QString &header, const QString &fund)
{
    // An empty header leaves its line empty.
    return {QString(), header.isEmpty() ? QString() : line({{2, header}}), QString(), line({{32, fund}}),
            QString(), QString(),
            line({{2, "Trans-           Trade      Share     Number      Comm  Cash Div         Book"}}),
            line({{2, "action            Date      Price     Shares      Fees     Total        Value"}}),
            QLatin1Char(' ') + QString(78, QLatin1Char('_')), QString()};
}

// Columns count from 1, and each figure is right-aligned in its field. The shares start at column
// 36 with width 10 and so end at 45; the book value starts at 69 with width 11 and ends at 79,
// where the underline of 78 signs that begins in column 2 ends too.
QString printedRecord(const QString &label, const QString &date, const QString &price, const QString &shares,
                      const QString &commission, const QString &dividend, const QString &book)
{
    return line({{2, label}, {14, date}, {25, RightAlign(price, 10)}, {36, RightAlign(shares, 10)},
                 {46, RightAlign(commission, 10)}, {56, RightAlign(dividend, 10)}, {69, RightAlign(book, 11)}});
}

// Sums may need more room than single records, so shares and book value get wider fields that
// start further left but keep the right edge: 34 with width 12 ends at 45, and 67 with width 13
// ends at 79, just as in printedRecord. Changing a width here means moving its start as well. The
// result is seven lines, a number the page-break test depends on.
QStringList printedTotals(const QString &shares, const QString &commissions, const QString &dividends,
                          const QString &book, const QString &avgCost)
{
    return {QLatin1Char(' ') + QString(78, QLatin1Char('_')), QString(), QString(),
            line({{2, "Total:"}, {34, RightAlign(shares, 12)}, {46, RightAlign(commissions, 10)},
                  {56, RightAlign(dividends, 10)}, {67, RightAlign(book, 13)}}),
            QString(), QString(), line({{2, "Average Cost per Share   =" + RightAlign(avgCost, 12)}})};
}

} // namespace

// Qt Test pairs each test with the function of the same name ending in _data and runs the test
// once for each row added there. Every run builds its own Portfolio, so no state passes from one
// to the next.
class TestRecordsTable : public QObject {
    Q_OBJECT

private slots:
    // The expected texts write the month before the day and group thousands with commas, as in
    // "1,050.00". Setting the default locale before the first test keeps them independent of the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void fillsTheFundsRecords_data();
    void fillsTheFundsRecords();
    void showsWhatAFileBrings();
    void marksTheOversoldSale_data();
    void marksTheOversoldSale();
    void valuesTheFund_data();
    void valuesTheFund();
    void failedValueLeavesNoReport();
    void printsTheRecords();
    void printsAcrossPageBreaks_data();
    void printsAcrossPageBreaks();
    void allRecordsOnPages();
};

// With n records shown, the totals stand in row n + 2 and the average cost in row n + 4. A case
// lists only the rows it wants checked. The cost differs from the total book value in that it
// leaves sales out: a purchase of 1,050.00 and a sale of -950.00 give a book value of 100.00 but a
// cost of 1,050.00. A cash dividend lowers both.
void TestRecordsTable::fillsTheFundsRecords_data()
{
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<int>("selFund");
    QTest::addColumn<int>("gridRows");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<double>("avgCost");
    QTest::addColumn<double>("cost");

    QTest::newRow("bought and sold: no shares, book value 100, no average cost")
        << QList<Record>{fixture::bought(1), fixture::sold(1)} << 1 << 22 << "Fund A"
        << Rows{{1, {"Bought  ", "1/15/1996", "10.0000", "100.0000", "50.00", ".00", "1,050.00"}},
                {2, {"Sold    ", "6/3/1996", "10.0000", "-100.0000", "50.00", ".00", "-950.00"}},
                {3, kEmptyRow},
                {4, {"Total:", "", "", ".0000", "100.00", ".00", "100.00"}},
                {6, {"Average Cost", " per Share: ", ".0000", "", "", "", ""}}}
        << 0.0 << 1050.0;
    // The average cost is the total book value over the shares held: (1,050.00 - 100.00) / 100 =
    // 9.50.
    QTest::newRow("bought with a cash dividend: 100 shares at 9.50")
        << QList<Record>{fixture::bought(1), fixture::cashDividend(1)} << 1 << 22 << "Fund A"
        << Rows{{2, {"Cash Div.", "3/1/1996", ".0000", ".0000", ".00", "100.00", "-100.00"}},
                {4, {"Total:", "", "", "100.0000", "50.00", "100.00", "950.00"}},
                {6, {"Average Cost", " per Share: ", "9.5000", "", "", "", ""}}}
        << 9.5 << 950.0;
    // The dividend shares add 10 shares and no book value, so the same 950.00 is spread over 110
    // shares: 8.63636..., kept as 8.6364.
    QTest::newRow("three records: total in row 5, average cost in row 7")
        << QList<Record>{fixture::bought(1), fixture::dividendShares(1), fixture::cashDividend(1)} << 1 << 22
        << "Fund A"
        << Rows{{3, {"Cash Div.", "3/1/1996", ".0000", ".0000", ".00", "100.00", "-100.00"}},
                {4, kEmptyRow},
                {5, {"Total:", "", "", "110.0000", "50.00", "100.00", "950.00"}},
                {7, {"Average Cost", " per Share: ", "8.6364", "", "", "", ""}},
                {21, kEmptyRow}}
        << 8.6364 << 950.0;
    // The shorter cases all get 22 rows; twelve records are the first case here that makes the
    // grid grow. The average is 12,600.00 / 1,200 = 10.50.
    QTest::newRow("twelve records: 23 rows")
        << repeated(fixture::bought(1), 12) << 1 << 23 << "Fund A"
        << Rows{{12, {"Bought  ", "1/15/1996", "10.0000", "100.0000", "50.00", ".00", "1,050.00"}},
                {14, {"Total:", "", "", "1,200.0000", "600.00", ".00", "12,600.00"}},
                {16, {"Average Cost", " per Share: ", "10.5000", "", "", "", ""}}}
        << 10.5 << 12600.0;
    // Records of fund 1 lie between those of fund 2, so table position and grid row differ: the
    // second and fourth records appear in rows 1 and 2. Fund B never bought shares, which is why
    // its sale carries the mark and its holding of -100 yields no average cost.
    QTest::newRow("one fund of two, in table order")
        << QList<Record>{fixture::bought(1), fixture::fee(2), fixture::unitFee(1), fixture::sold(2)} << 2 << 22
        << "Fund B"
        << Rows{{1, {"Fee Cash", "5/1/1996", ".0000", ".0000", "100.00", ".00", "100.00"}},
                {2, {"* Sold    ", "6/3/1996", "10.0000", "-100.0000", "50.00", ".00", "-950.00"}},
                {4, {"Total:", "", "", "-100.0000", "150.00", ".00", "-850.00"}}}
        << 0.0 << 100.0;
    // All Records names each record's fund in a first column and shows no
    // average cost over the shares of different funds.
    QTest::newRow("all records of both funds")
        << QList<Record>{fixture::bought(1), fixture::fee(2), fixture::unitFee(1), fixture::sold(2)} << 31 << 22
        << "All Records"
        << Rows{{1, {"Fund A", "Bought  ", "1/15/1996", "10.0000", "100.0000", "50.00", ".00", "1,050.00"}},
                {2, {"Fund B", "Fee Cash", "5/1/1996", ".0000", ".0000", "100.00", ".00", "100.00"}},
                {3, {"Fund A", "Unit Fee", "7/1/1996", "10.0000", "-5.0000", ".00", ".00", ".00"}},
                {4, {"Fund B", "* Sold    ", "6/3/1996", "10.0000", "-100.0000", "50.00", ".00", "-950.00"}},
                {6, {"Total:", "", "", "", "-5.0000", "200.00", ".00", "200.00"}},
                {8, QStringList(8, QString())}}
        << 0.0 << 1150.0;
}

void TestRecordsTable::fillsTheFundsRecords()
{
    QFETCH(QList<Record>, records);
    QFETCH(int, selFund);
    QFETCH(int, gridRows);
    QFETCH(QString, caption);
    QFETCH(Rows, rows);
    QFETCH(double, avgCost);
    QFETCH(double, cost);

    Portfolio p(records, selFund);
    // The state is checked together with the grid, because valuing and printing read from the
    // state what this fill leaves there.
    p.fill();
    QCOMPARE(p.grid.rows(), gridRows);
    QCOMPARE(p.content.caption, caption);
    QStringList headings{"Type of Transaction", "Date of Purchase", "Price of Each Share",
                         "Number of Shares", "Commission or Fees", "Cash Dividend", " Book   Value  "};
    // The additional first column moves every other column one to the right, labels included.
    if (selFund == portfolio::AllRecords)
        headings.prepend(QStringLiteral("Name of Fund"));
    QCOMPARE(p.row(0), headings);
    for (const auto &[r, texts] : rows)
        QCOMPARE(p.row(r), texts);
    // Both sides are compared as Currency, so the expected average is written with the four
    // decimals that are kept, not as the exact quotient.
    QCOMPARE(p.state.Portfolio.AvgCost, Currency::fromDouble(avgCost));
    // Slot 31 takes the cost of whatever is shown, a single fund as well as all records: the same
    // four records give 100.00 for fund 2 and 1,150.00 for All Records.
    QCOMPARE(p.state.Portfolio.FundTotals(2, 31), Currency::fromDouble(cost));
    // The value block goes two rows below the average cost.
    const int shown = portfolio::RecordsShown(p.state.Portfolio);
    // For two records this is row 6, the row of the average cost; the value block then starts in
    // row 8, as valuesTheFund expects.
    QCOMPARE(p.state.Portfolio.RowIdx, shown + 4);
}

// Holdings are followed by date, not by table order. In the case that buys back, 300 bought less
// 1000 sold is -700 on 6/3, and the sale of 10 on 7/1 makes it -710, so rows 2 and 5 are marked.
// The purchase of 1000 on 8/1 brings it to 290, and the sale of 50 on 9/1 in row 4 stays unmarked.
// The note names just the first of the marked sales.
void TestRecordsTable::marksTheOversoldSale_data()
{
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<int>("selFund");
    QTest::addColumn<QList<int>>("marked");   // the grid rows whose label is marked
    QTest::addColumn<QString>("named");       // what the note names; empty: no note

    // The record comes in by value, so the fixture's own record is untouched. Only the number of
    // shares changes; price and book value keep the fixture's figures.
    const auto shares = [](Record r, double n) {
        r.shares = n;
        return r;
    };
    const Record bought300 = shares(fixture::bought(1), 300);
    const Record sold1000 = shares(fixture::sold(1), -1000);

    QTest::newRow("300 held, 1000 sold") << QList<Record>{bought300, sold1000} << 1 << QList<int>{2}
                                         << "Fund A (6/3/1996)";
    // A holding of exactly zero is not oversold; the mark needs it to fall below zero.
    QTest::newRow("all that is held sold") << QList<Record>{fixture::bought(1), fixture::sold(1)} << 1
                                           << QList<int>{} << "";
    // Only the sales made while the fund holds less than nothing are
    // marked: not the purchase, nor a sale after shares were bought again.
    QTest::newRow("oversold, then bought back")
        << QList<Record>{bought300, sold1000, shares(fixture::bought(1, {1996, 8, 1}), 1000),
                         shares(fixture::sold(1, {1996, 9, 1}), -50), shares(fixture::sold(1, {1996, 7, 1}), -10)}
        << 1 << QList<int>{2, 5} << "Fund A (6/3/1996)";
    // A sale entered before the purchase of the same day sells shares held
    // at the end of that day.
    QTest::newRow("sold before the purchase of the same day")
        << QList<Record>{shares(fixture::sold(1, {1996, 1, 15}), -100), fixture::bought(1)} << 1 << QList<int>{}
        << "";
    // A fee paid in shares counts like a sale: 2 held less 5 leaves -3.
    QTest::newRow("a unit fee beyond the holding")
        << QList<Record>{shares(fixture::bought(1), 2), fixture::unitFee(1)} << 1 << QList<int>{2}
        << "Fund A (7/1/1996)";
    // Each fund is followed on its own. Were the holdings pooled, 400 bought less 1100 sold on the
    // same day would put a mark on Fund A's sale in row 2 too.
    QTest::newRow("all records: only the fund that oversells")
        << QList<Record>{fixture::bought(1), fixture::sold(1), shares(fixture::bought(2), 300),
                         shares(fixture::sold(2), -1000)}
        << 31 << QList<int>{4} << "Fund B (6/3/1996)";
}

void TestRecordsTable::marksTheOversoldSale()
{
    QFETCH(QList<Record>, records);
    QFETCH(int, selFund);
    QFETCH(QList<int>, marked);
    QFETCH(QString, named);

    Portfolio p(records, selFund);
    p.fill();
    // With All Records the fund's name takes column 0 and pushes the label to column 1.
    const int label = selFund == portfolio::AllRecords ? 1 : 0;
    // Record number and grid row agree because in each case all records belong to what is shown. A
    // case with records of a fund that is not shown would break this loop.
    for (int r = 1; r <= int(records.size()); ++r) {
        const QString text = p.grid.text(r, label);
        QCOMPARE(text.startsWith(QStringLiteral("* ")), marked.contains(r));
        // The mark stands before the label the record has otherwise.
        QVERIFY2(!text.mid(marked.contains(r) ? 2 : 0).startsWith(QLatin1Char('*')), qPrintable(text));
    }
    QCOMPARE(bool(p.content.note), !named.isEmpty());
    // The search text includes the colon before and the full stop after, so a note listing a
    // second sale behind the first would not match.
    if (p.content.note) {
        QCOMPARE(p.content.note->title, QStringLiteral("Warning"));
        QVERIFY2(p.content.note->text.contains(QStringLiteral(": ") + named + QLatin1Char('.')),
                 qPrintable(p.content.note->text));
    }
}

void TestRecordsTable::showsWhatAFileBrings()
{
    // Records from a file: a lower-case code, a cash dividend with a price,
    // dividend shares with a book value and a record without a code match
    // no label rule; each shows what it holds, not the label of the record
    // above it.
    Portfolio p({fixture::bought(1), fixture::cashDividend(1), fixture::dividendShares(1), fixture::fee(1),
                 fixture::bought(1), fixture::bought(1), fixture::bought(1), fixture::bought(1), fixture::unitFee(1),
                 fixture::sold(1)},
                1);
    // The second index is the record number, which is also the grid row here. In RecVars, 0 is the
    // transaction code and 1 the date; in NumTable, 1 is the price and 5 the book value.
    p.state.Portfolio.RecVars(0, 5) = Cell(QStringLiteral("b"));
    p.state.Portfolio.NumTable(1, 6) = Currency::fromInt(5);
    p.state.Portfolio.RecVars(0, 6) = Cell(QStringLiteral("C"));
    p.state.Portfolio.NumTable(5, 7) = Currency::fromInt(10);
    p.state.Portfolio.RecVars(0, 7) = Cell(QStringLiteral("D"));
    // An empty cell has no code to show, so its label becomes "?".
    p.state.Portfolio.RecVars(0, 8) = Cell();
    p.fill();
    QStringList labels;
    for (int r = 1; r <= 10; ++r)
        labels << p.grid.text(r, 0);
    // Rows 1 to 4 and 9 to 10 are ordinary records. Those after the odd ones show that a proper
    // label returns once a code matches again.
    QCOMPARE(labels, (QStringList{"Bought  ", "Cash Div.", "Div. Shares", "Fee Cash", "b", "C", "D", "?",
                                  "Unit Fee", "Sold    "}));

    // A date stored as text is shown as the date it reads as; one that
    // reads as none is shown as it stands.
    p.state.Portfolio.RecVars(1, 9) = Cell(QStringLiteral("07/04/1996"));
    p.state.Portfolio.RecVars(1, 10) = Cell(QStringLiteral("Tuesday"));
    // The grid still holds the texts of the first fill, so the changed dates need a second one.
    p.fill();
    QCOMPARE(p.grid.text(9, 1), QStringLiteral("7/4/1996"));
    QCOMPARE(p.grid.text(10, 1), QStringLiteral("Tuesday"));
}

void TestRecordsTable::valuesTheFund_data()
{
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<QString>("price");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("reportFigures");

    // The block's headings are split over two rows. After n records they stand in rows n + 6 and n
    // + 7, and the figures follow in row n + 9.
    const QStringList top{"", "", "Current   ", "Total      ", "Gain or   ", "Gain or   ", ""};
    const QStringList bottom{"", "", "Price    ", "Value     ", "Loss    ", "Loss %   ", ""};
    const QString gap = blanks(12);

    QTest::newRow("100 shares of book value 950 at 12.00: 26.32 %")
        << QList<Record>{fixture::bought(1), fixture::cashDividend(1)} << "12.00"
        << Rows{{8, top}, {9, bottom}, {11, {"", "", "12.00", "1,200.00", "250.00", "26.32", ""}}}
        << blanks(5) + "  12.0000" + gap + "    1,200.00" + gap + "    250.00" + gap + " 26.32";
    QTest::newRow("three records: the value in rows 9, 10 and 12")
        << QList<Record>{fixture::bought(1), fixture::dividendShares(1), fixture::cashDividend(1)} << "10"
        << Rows{{9, top}, {10, bottom}, {12, {"", "", "10.00", "1,100.00", "150.00", "15.79", ""}}}
        << blanks(5) + "  10.0000" + gap + "    1,100.00" + gap + "    150.00" + gap + " 15.79";
    // No shares are left, so the value is nothing and the 100.00 of remaining book value is the
    // loss. In the report six blanks hold the place of the percentage, which keeps the line's
    // width.
    QTest::newRow("all sold at a loss: no percentage")
        << QList<Record>{fixture::bought(1), fixture::sold(1)} << "12"
        << Rows{{11, {"", "", "12.00", ".00", "-100.00", "", ""}}}
        << blanks(5) + "  12.0000" + gap + "         .00" + gap + "   -100.00" + gap + "      ";
    // The sale has no commission and takes back 10.5 x 100 = 1,050.00, all that the purchase
    // brought, so the book value is zero and cannot be the divisor. The cost of 1,050.00 serves
    // instead and gives 0.00 %. The typed 12 appears nowhere; the price reads as zero in both
    // places.
    QTest::newRow("no book value left: measured against the cost, no price shown without a total")
        << QList<Record>{fixture::bought(1), Record{1, "S", {1996, 6, 3}, 10.5, -100, 0, 0, -1050}} << "12"
        << Rows{{11, {"", "", ".00", ".00", ".00", ".00", ""}}}
        << blanks(5) + "    .0000" + gap + "         .00" + gap + "       .00" + gap + "  0.00";
}

void TestRecordsTable::valuesTheFund()
{
    QFETCH(QList<Record>, records);
    QFETCH(QString, price);
    QFETCH(Rows, rows);
    QFETCH(QString, reportFigures);

    Portfolio p(records, 1);
    p.fill();
    // No message returned means success. The fill has to come first, since it supplies the totals
    // and the row the block is placed by.
    QCOMPARE(portfolio::ValueFund(p.state.Portfolio, p.grid, price), std::nullopt);
    for (const auto &[r, texts] : rows)
        QCOMPARE(p.row(r), texts);
    // The text opens with three empty lines and ends in a line break, which the split turns into
    // the last empty entry.
    const QStringList report = p.state.Portfolio.ReportText[1].split(QLatin1Char('\n'));
    QCOMPARE(report, (QStringList{"", "", "",
                                  " Current Price                   Value                Gain $            Gain %",
                                  QLatin1Char(' ') + QString(77, QLatin1Char('_')), "", reportFigures, ""}));
}

void TestRecordsTable::failedValueLeavesNoReport()
{
    // Dividend shares alone have neither a book value nor a cost to measure
    // a gain against, whatever the price; a price beyond every amount
    // cannot be valued either. The value block of an earlier price is gone.
    for (const auto &[records, price] :
         QList<QPair<QList<Record>, QString>>{{{fixture::dividendShares(1)}, "12"},
                                               {{fixture::dividendShares(1)}, "0"},
                                               {{fixture::bought(1)}, "99999999999999"}}) {
        Portfolio p(records, 1);
        p.fill();
        // A text is planted beforehand so that an empty one after the call proves that the failed
        // valuation cleared it, and that it was not merely never set.
        p.state.Portfolio.ReportText[1] = QStringLiteral("an earlier value");
        const MemoryGrid before = p.grid;
        QCOMPARE(portfolio::ValueFund(p.state.Portfolio, p.grid, price), portfolio::CannotCalculate());
        QCOMPARE(p.state.Portfolio.ReportText[1], QString());
        // Row 0 is left out, being the headings; every other row must read as it did before the
        // call.
        for (int r = 1; r < p.grid.rows(); ++r)
            QCOMPARE(p.row(r), fixture::rowTexts(before, r));
    }
    // The loop compares only with whatever CannotCalculate() returns, so the wording itself is
    // pinned here once.
    QCOMPARE(portfolio::CannotCalculate(), (Message{"Cannot calculate.", "Error"}));
}

void TestRecordsTable::printsTheRecords()
{
    // The fund's records with their totals, then the value computed for it.
    Portfolio p({fixture::bought(1), fixture::fee(2), fixture::cashDividend(1)}, 1);
    p.fill();
    // The valuation must come before printing, because it writes the report text that the printout
    // adds below the totals.
    QVERIFY(!portfolio::ValueFund(p.state.Portfolio, p.grid, "12"));
    const QString header = QStringLiteral("My portfolio");
    // Set to a known row so that the check at the end shows printing leaves it as it was. The mode
    // does change: it starts as DisplayMode and is 0 afterwards.
    p.state.Portfolio.RowIdx = 6;

    TextPrintDevice device;
    RunPrintout(device, p.state.Print, [&](Printout &out) { portfolio::TableReport(p.state.Portfolio, p.state, header, out); });

    QStringList expected = printedHeading("My portfolio", "Fund A");
    // Printed figures are formatted differently from the grid's: price 10.00 instead of 10.0000,
    // shares 100.000 instead of 100.0000, and zero as 0.00 instead of .00. The fee of fund 2 must
    // not appear.
    expected << printedRecord("Bought  ", "1/15/1996", "10.00", "100.000", "50.00", "0.00", "1,050.00")
             << printedRecord("Cash Div.", "3/1/1996", "0.00", "0.000", "0.00", "100.00", "-100.00");
    expected << printedTotals("100.000", "50.00", "100.00", "950.00", "9.5000");
    expected << p.state.Portfolio.ReportText[1].split(QLatin1Char('\n'));
    // All fits on one page, and the expected lines contain no page number.
    QCOMPARE(device.pages().size(), 1);
    QCOMPARE(device.lines(), expected);
    QVERIFY(device.ended());
    QCOMPARE(p.state.Portfolio.RowIdx, 6);
    QCOMPARE(p.state.AppMode, 0);
}

void TestRecordsTable::printsAcrossPageBreaks_data()
{
    QTest::addColumn<qint16>("fontMode");
    QTest::addColumn<QStringList>("pageTop");

    // 30 lines a page, 27 above the footer: the report's ten lines of head
    // and 17 records fill the first; the second starts with the header, the
    // title and the column headings.
    QTest::newRow("standard font") << qint16(printerfont::Standard) << QStringList{};
    // In Courier every page starts with the empty line of the font change.
    QTest::newRow("Courier") << qint16(printerfont::Courier) << QStringList{""};
}

void TestRecordsTable::printsAcrossPageBreaks()
{
    QFETCH(qint16, fontMode);
    QFETCH(QStringList, pageTop);

    // One record more than the standard font's first page can take, so a second page is certain.
    // No value is computed, so nothing follows the totals.
    Portfolio p(repeated(fixture::bought(1), 18), 1);
    p.fill();
    const QString header = QStringLiteral("Smith 2026");
    p.state.Print.PrinterFontMode = fontMode;
    p.state.Print.LinesPerPage = 30;
    TextPrintDevice device;
    device.courierTextHeightTwips = 15840.0 / 37;   // 30 lines in Courier as well

    RunPrintout(device, p.state.Print, [&](Printout &out) { portfolio::TableReport(p.state.Portfolio, p.state, header, out); });

    const QString record = printedRecord("Bought  ", "1/15/1996", "10.00", "100.000", "50.00", "0.00", "1,050.00");
    const QStringList heading = printedHeading("Smith 2026", "Fund A");
    QStringList first = pageTop;
    first << heading;
    // The standard font has ten lines of head and leaves 17 records; Courier's additional empty
    // line makes it eleven and leaves 16. Two empty lines and the page number then complete the
    // 30.
    const int firstRecords = 27 - int(first.size());
    first << QStringList(firstRecords, record) << "" << "" << line({{40, "Page 1 of 2"}});
    QStringList second = pageTop;
    // Later pages drop the empty line that opens the report, hence mid(1). One record is left in
    // the standard font and two in Courier. The totals cover all 18: 18 x 1,050.00 = 18,900.00,
    // and divided by 1,800 shares that is 10.50.
    second << heading.mid(1) << QStringList(18 - firstRecords, record)
           << printedTotals("1,800.000", "900.00", ".00", "18,900.00", "10.5000");
    // The last page is filled with empty lines so that its footer stands at the same height as on
    // a full page.
    while (second.size() < 27)
        second << QString();
    second << "" << "" << line({{40, "Page 2 of 2"}});

    QCOMPARE(device.pages().size(), 2);
    QCOMPARE(device.pages().at(0), first);
    QCOMPARE(device.pages().at(1), second);
}

// 1000 records of five funds as All Records: every page repeats the title
// and the column headings and ends in "Page n of m", the records keep their
// order, each run of one fund's records is headed by the fund's name, and
// the totals stand with the last records; no average cost over the funds.
void TestRecordsTable::allRecordsOnPages()
{
    QList<Record> records;
    for (int i = 0; i < 1000; ++i) {
        // The fund changes after every three records and starts over after the fifth: i = 0 to 2
        // is fund 1, 3 to 5 fund 2, and 15 is fund 1 again. The same fund thus returns in many
        // separate runs.
        Record r = fixture::bought(1 + (i / 3) % 5);
        r.date = QDate(1996, 1, 1).addDays(i);
        records << r;
    }
    Portfolio p(records, 5);
    // The choice must be changed before fill(), which reads it.
    p.state.Portfolio.SelFund = portfolio::AllRecords;
    p.fill();
    QCOMPARE(p.state.Portfolio.AvgCost, Currency());
    const QString header = QStringLiteral("All of it");
    p.state.Print.LinesPerPage = 59;
    TextPrintDevice device;
    RunPrintout(device, p.state.Print, [&](Printout &out) { portfolio::TableReport(p.state.Portfolio, p.state, header, out); });

    const QList<QStringList> &pages = device.pages();
    const int count = int(pages.size());
    // A loose lower bound: 1000 records at one line each need at least 17 pages of 59 lines, even
    // without headings.
    QVERIFY(count > 10);
    const QStringList head = printedHeading("All of it", "All Records").mid(1);
    int recordsSeen = 0;
    QString lastFund;
    for (int n = 0; n < count; ++n) {
        const QStringList &page = pages.at(n);
        QCOMPARE(page.size(), 59);
        // Only the first page opens with an empty line. Its heading is cut to the same nine lines
        // as the others, which leaves out the closing empty one.
        QCOMPARE(page.mid(0, head.size()), n == 0 ? printedHeading("All of it", "All Records").mid(0, head.size()) : head);
        QCOMPARE(page.last(), line({{40, QStringLiteral("Page %1 of %2").arg(n + 1).arg(count)}}));
        int here = 0;
        for (const QString &l : page) {
            // Column 2 is where both record labels and fund names start, so one leading blank
            // tells these lines from the centred title.
            if (l.startsWith(QLatin1String(" Bought")))
                ++here;
            else if (l.startsWith(QLatin1String(" Fund ")))
                lastFund = l;
        }
        recordsSeen += here;
        // This holds for the last page too, so the totals can never stand on a page without a
        // record.
        QVERIFY2(here > 0, qPrintable(QStringLiteral("page %1 holds no record").arg(n + 1)));
    }
    // The sum over all pages shows that no record is lost or printed twice at a page break.
    QCOMPARE(recordsSeen, 1000);
    QVERIFY(!lastFund.isEmpty());
    const QStringList &last = pages.last();
    QVERIFY(std::any_of(last.begin(), last.end(), [](const QString &l) { return l.startsWith(QLatin1String(" Total:")); }));
    QVERIFY(std::none_of(last.begin(), last.end(), [](const QString &l) { return l.contains(QLatin1String("Average Cost")); }));
}

QTEST_GUILESS_MAIN(TestRecordsTable)
#include "tst_recordstable.moc"
