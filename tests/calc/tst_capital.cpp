// The capital-required calculator: its figures and report lines.
#include "state/appstate.h"
#include "calc/capital.h"
#include "core/picture.h"
#include "core/printout.h"
#include "support/printedlines.h"

#include <QtTest>

#include <optional>

namespace {

// The inputs in field order: capital, rate, years.
using Inputs = QList<double>;

// A blank grid row. Lists compare by length as well, so this also holds the grid to four columns.
const QStringList E4 = {QString(), QString(), QString(), QString()};

// What a calculator form holds, without the window: the state and the grid. Each test makes its
// own, so no figures carry over from one calculation to the next.
struct Form {
    Form()
    {
        // The tables get their size here, before Calculate has anything to store in them.
        capital::SizeTables(state.Calc);
        grid.applyTexts(capital::GridSetup());
    }

    // The inputs count from 1 in InputVals: {231, 10, 2} puts 231 in InputVals[1], the rate 10 in
    // InputVals[2] and the 2 years in InputVals[3].
    void set(const Inputs &in)
    {
        for (int i = 0; i < in.size(); ++i)
            state.Calc.InputVals[i + 1] = Currency::fromDouble(in.at(i));
    }

    // Empty when the calculation went through, otherwise the message for the user.
    std::optional<Message> calculate() { return capital::Calculate(state.Calc, grid); }

    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.text(r, c);
        return texts;
    }

    // Row 0 is left out, since it holds the headings and keeps its texts after a refusal.
    bool bodyEmpty() const
    {
        for (int r = 1; r < grid.rows(); ++r)
            if (row(r) != E4)
                return false;
        return true;
    }

    // Prints from the state alone, so calculate() has to come first. The page layout follows
    // state.Print, which a test may change before the call.
    QStringList report()
    {
        TextPrintDevice dev;
        RunPrintout(dev, state.Print, [&](Printout &p) { capital::Report(state.Calc, p); });
        return dev.lines();
    }

    // Carries the inputs to Calculate and brings back NumTable, ChartRows and ChartTitle, which
    // the report and the chart checks read.
    AppState state;
    MemoryGrid grid;
};

const QString kRule = QString(72, QLatin1Char('_'));
// Serves twice: as the title of the report and as the second string of the limit message.
const QString kCaption = QStringLiteral("Amount of Annual Investment Required");
const Message kWrongEntry{QStringLiteral("Wrong entry, try again"), QStringLiteral("Help")};

} // namespace

// Most tests fill a Form, calculate, and then look at the grid, at the tables behind it or at the
// printed lines. The data functions hold the worked cases, and a change in rounding or in the
// grid's size shows up there first.
class TestCapital : public QObject {
    Q_OBJECT

private slots:
    void yearlyRows_data();
    void yearlyRows();
    void presetsReachTheCapital();
    void gridRowsFollowYears_data();
    void gridRowsFollowYears();
    void refusals_data();
    void refusals();
    void report();
    void reportStaysInsideTheTable();
    void helpLines();
};

// Each investment earns interest from the start of its year. With 100.00 a year at 10%, year 1
// ends at 110.00, and year 2 earns 21.00 on 210.00 and ends at 231.00. Total interest is the final
// value less the investments: in the three-year case 1,000.00 - 823.95 = 176.05, although the
// interest as shown adds up to 176.06.
void TestCapital::yearlyRows_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QList<QStringList>>("rows");

    QTest::newRow("two years") << Inputs{231, 10, 2}
        << QList<QStringList>{{"1", "100.00", "10.00", "110.00"},
                              {"2", "100.00", "21.00", "231.00"},
                              E4,
                              {"Total:", "200.00", "31.00", "231.00"}};
    QTest::newRow("one year") << Inputs{110, 10, 1}
        << QList<QStringList>{{"1", "100.00", "10.00", "110.00"},
                              E4,
                              {"Total:", "100.00", "10.00", "110.00"}};
    // A capital of zero is accepted, unlike a rate or a term of zero. The yearly rows show .00 but
    // the totals 0.00, so the two are formatted differently.
    QTest::newRow("no capital") << Inputs{0, 10, 2}
        << QList<QStringList>{{"1", ".00", ".00", ".00"},
                              {"2", ".00", ".00", ".00"},
                              E4,
                              {"Total:", "0.00", "0.00", "0.00"}};
    // The first year's interest is shown unrounded (27.4650 shows 27.47;
    // cut to cents first it would be 27.46); later years show whole cents.
    QTest::newRow("interest shown") << Inputs{1000, 10, 3}
        << QList<QStringList>{{"1", "274.65", "27.47", "302.11"},
                              {"2", "274.65", "57.68", "634.44"},
                              {"3", "274.65", "90.91", "1,000.00"},
                              E4,
                              {"Total:", "823.95", "176.05", "1,000.00"}};
}

void TestCapital::yearlyRows()
{
    QFETCH(Inputs, inputs);
    QFETCH(QList<QStringList>, rows);
    Form form;
    form.set(inputs);
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(form.grid.rows(), 25);
    // Grid row 0 holds the headings, so the expected rows start at grid row 1.
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(form.row(r + 1), rows.at(r));
    // The rows below the totals have to be blank up to the end of the grid.
    for (int r = int(rows.size()) + 1; r < form.grid.rows(); ++r)
        QCOMPARE(form.row(r), E4);
    const int n = int(inputs.at(2));
    // Only the years are charted, not the blank row or the totals.
    QCOMPARE(int(form.state.Calc.ChartRows), n);
    QCOMPARE(form.state.Calc.ChartTitle, QStringLiteral("Investment value at end of each Year"));
    // The chart's data: years in row 1, values in row 4.
    for (int y = 1; y <= n; ++y) {
        QCOMPARE(form.state.Calc.NumTable(1, y), Currency::fromInt(y));
        // The table's value, put through the picture, has to give the text in the last cell of the
        // same year's row.
        QCOMPARE(FormatPicture(form.state.Calc.NumTable(4, y), QStringLiteral("####,,###.00")), rows.at(y - 1).at(3));
    }
}

// The help's example: the last value is the capital and the total interest
// is the capital less the 25 annual investments.
void TestCapital::presetsReachTheCapital()
{
    Form form;
    form.set({100000, 20, 25});
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(form.grid.rows(), 29);
    QCOMPARE(form.row(1), (QStringList{"1", "176.56", "35.31", "211.87"}));
    QCOMPARE(form.row(25), (QStringList{"25", "176.56", "16,666.67", "100,000.00"}));
    QCOMPARE(form.row(26), E4);
    QCOMPARE(form.row(27), (QStringList{"Total:", "4,414.02", "95,585.98", "100,000.00"}));
    // The table keeps more decimals than the grid shows: 25 x 176.56 would be 4,414.00, but the
    // total reads 4,414.02. The check therefore works on the stored values, with the totals in
    // column 26, just after the 25 years.
    const Currency payment = form.state.Calc.NumTable(2, 1);
    const Currency rest = form.state.Calc.NumTable(4, 26) - Currency::fromInt(25) * payment;
    // Allows one raw unit of rounding for each of the 25 investments.
    QVERIFY(qAbs((rest - form.state.Calc.NumTable(3, 26)).raw()) <= 25);
}

// Up to 18 years the grid keeps 25 rows; from 19 on it has the years plus 4, so 19 years give 23
// rows, fewer than 18 years do.
void TestCapital::gridRowsFollowYears_data()
{
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("gridRows");
    QTest::newRow("18 years") << 18 << 25;
    QTest::newRow("19 years") << 19 << 23;
    QTest::newRow("100 years") << 100 << 104;
}

void TestCapital::gridRowsFollowYears()
{
    QFETCH(int, years);
    QFETCH(int, gridRows);
    Form form;
    form.set({100000, 10, double(years)});
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(form.grid.rows(), gridRows);
    // The last year stands in the row of its own number, followed by a blank row and then the
    // totals, whatever the size of the grid.
    QCOMPARE(form.grid.text(years, 0), QString::number(years));
    QCOMPARE(form.row(years + 1), E4);
    QCOMPARE(form.grid.text(years + 2, 0), QStringLiteral("Total:"));
    QCOMPARE(form.grid.text(years + 2, 3), QStringLiteral("100,000.00"));
}

// The row counts tell how far Calculate got before it refused. 101 years leave 105 rows and a rate
// of 0 with 25 years leaves 29, so in both cases the grid had already been sized.
void TestCapital::refusals_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<Message>("message");
    QTest::addColumn<int>("gridRows");
    QTest::newRow("101 years") << Inputs{100000, 20, 101}
                               << Message{QStringLiteral("Wrong entry, 100 Years limit."), kCaption} << 105;
    QTest::newRow("rate 0") << Inputs{100000, 0, 25} << kWrongEntry << 29;
    QTest::newRow("0 years") << Inputs{100000, 20, 0} << kWrongEntry << 25;
    QTest::newRow("nothing at all") << Inputs{0, 0, 0} << kWrongEntry << 25;
    // Years beyond a 16-bit count are refused before the grid is sized.
    QTest::newRow("years beyond 16 bits") << Inputs{100000, 20, 100000} << kWrongEntry << 24;
}

void TestCapital::refusals()
{
    QFETCH(Inputs, inputs);
    QFETCH(Message, message);
    QFETCH(int, gridRows);
    Form form;
    form.set(inputs);
    // The optional equals the message only when it holds one, so a calculation that goes through
    // fails here too.
    QCOMPARE(form.calculate(), message);
    // With no chart rows a refused calculation leaves nothing to plot.
    QCOMPARE(form.state.Calc.ChartRows, qint16(0));
    QCOMPARE(form.grid.rows(), gridRows);
    QVERIFY(form.bodyEmpty());
}

void TestCapital::report()
{
    Form form;
    form.set({231, 10, 2});
    QCOMPARE(form.calculate(), std::nullopt);
    // Columns count from 1, so a text at column 2 has one space before it. The three inputs end
    // their last digit in the same column: 231.00 and 2 start from 52, while 10.00% starts from 53
    // to leave its percent sign one column further right.
    const QStringList expected = {
        QString(),
        line({{22, kCaption}}),
        QString(),
        QString(),
        line({{2, "Amount of Capital I want on Retirement."}, {52, blanks(8) + "231.00"}}),
        QString(),
        line({{2, "Annual Interest/Growth Rate(%)."}, {53, blanks(8) + "10.00%"}}),
        QString(),
        line({{2, "At the end of how many Years."}, {52, blanks(13) + "2"}}),
        QString(),
        QString(),
        QString(),
        line({{2, "Year        Annual Investment      Interest/Growth         Current Value"}}),
        line({{2, kRule}}),
        QString(),
        line({{2, "  1"}, {17, blanks(8) + "100.00"}, {39, blanks(8) + "10.00"}, {61, blanks(7) + "110.00"}}),
        line({{2, "  2"}, {17, blanks(8) + "100.00"}, {39, blanks(8) + "21.00"}, {61, blanks(7) + "231.00"}}),
        line({{2, kRule}}),
        QString(),
        line({{2, "Total:"}, {17, blanks(8) + "200.00"}, {39, blanks(8) + "31.00"}, {61, blanks(7) + "231.00"}}),
    };
    QCOMPARE(form.report(), expected);
}

// More years in the box than the table holds (after the limit message):
// the 100 years of the table and its totals column.
void TestCapital::reportStaysInsideTheTable()
{
    Form form;
    form.set({100000, 20, 150});
    QCOMPARE(form.calculate(), (Message{QStringLiteral("Wrong entry, 100 Years limit."), kCaption}));
    // The report's lines as they flow, without the layout of pages.
    form.state.Print.LinesPerPage = 0;
    const QStringList lines = form.report();
    // A blank line follows the first rule, so year 1 is two lines below it. The second rule closes
    // the years, which makes the distance between them the number of years printed; in the
    // two-year report above that is 17 - 15 = 2.
    const int firstYear = lines.indexOf(line({{2, kRule}})) + 2;
    QCOMPARE(lines.lastIndexOf(line({{2, kRule}})) - firstYear, 100);
    QVERIFY(lines.last().startsWith(QStringLiteral(" Total:")));
}

void TestCapital::helpLines()
{
    // The example uses the same 100,000, 20% and 25 years that presetsReachTheCapital calculates
    // with, so the two belong together.
    const QStringList expected = {
        QString(), QString(), QString(),
        QStringLiteral("100,000.00"), QString(), QString(), QString(),
        QStringLiteral("           20%"), QString(), QString(), QString(),
        QStringLiteral("            25"), QString(), QString(),
        QStringLiteral(" Example. Will show how much annual savings are required to"),
        QStringLiteral(" build your Capital to 100,000.00 at 20% compounded over 25"),
        QStringLiteral(" Years."), QString(),
        blanks(50) + QStringLiteral("End"),
    };
    // Every line break counts: one more at the end of the text would add an empty element and fail
    // the comparison.
    QCOMPARE(capital::HelpText().split(QLatin1Char('\n')), expected);
}

// The calculator works on a grid in memory, so the test needs no display.
QTEST_GUILESS_MAIN(TestCapital)
#include "tst_capital.moc"
