// The savings growth calculator: calculations, comparisons and the report.
#include "state/appstate.h"
#include "calc/savings.h"
#include "core/picture.h"
#include "core/printout.h"
#include "support/printedlines.h"

#include <QtTest>

#include <optional>

namespace {

// The inputs in the order L, A, G, R, N, F (lump sum, annual investment,
// increase rate, growth rate, years, inflation rate).
using Inputs = QList<double>;

// One savings form: its state, its grid as set up at load and its
// comparison counter.
struct Form {
    // The mode picks the grid, four columns for calculations and eight for comparisons. AppMode is
    // not set here, so a test that prints has to set it before calling printed().
    explicit Form(int mode) : mode(mode)
    {
        savings::SizeTables(state.Calc);
        grid.applyTexts(savings::GridSetup(mode));
    }

    void set(const Inputs &in)
    {
        // The inputs are not in field order: the increase rate comes third in the list but belongs
        // in field 6, which moves growth rate, years and inflation to fields 3, 4 and 5. {0, 100,
        // 10, 20, 2, 5} puts 10 in field 6, 20 in field 3, 2 in field 4 and 5 in field 5.
        static const int fields[] = {1, 2, 6, 3, 4, 5};
        // Six values are read whatever the length of the list, so a test has to give all of them.
        for (int i = 0; i < 6; ++i)
            state.Calc.InputVals[fields[i]] = Currency::fromDouble(in.at(i));
    }

    // Calculate advances the counter in comparisons mode, and the counter decides which grid row
    // the next result goes to. The form must therefore live on between the calls that are to add
    // up.
    std::optional<Message> calculate() { return savings::Calculate(state.Calc, grid, mode, comparisons); }

    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.text(r, c);
        return texts;
    }

    // Works for both grids, where a comparison with E4 would fit just the one with four columns.
    bool rowEmpty(int r) const
    {
        for (const QString &t : row(r))
            if (!t.isEmpty())
                return false;
        return true;
    }

    // The first non-empty body row from `from` on, or -1.
    int firstFilledRow(int from) const
    {
        // A start beyond the last row skips the loop and gives -1, the same answer as for rows
        // that are all empty.
        for (int r = from; r < grid.rows(); ++r)
            if (!rowEmpty(r))
                return r;
        return -1;
    }

    int mode;
    AppState state;
    MemoryGrid grid;
    // Starts at 0 and counts from there, so the first comparison is written to row 1, below the
    // headings.
    int comparisons = 0;
};

// The one answer to three different failures: a value out of range, a year count too large for 16
// bits and a full comparison grid. Its title is Help, not the form's caption.
const Message kWrongEntry{QStringLiteral("Wrong entry, try again"), QStringLiteral("Help")};

const QStringList E4 = {QString(), QString(), QString(), QString()};

} // namespace

// Qt Test runs these slots, each _data slot filling the table for its namesake. The last three
// tests and their data slot have their bodies below the main macro.
class TestSavings : public QObject {
    Q_OBJECT

private slots:
    void yearlyRows_data();
    void yearlyRows();
    void presets();
    void gridRowsFollowYears_data();
    void gridRowsFollowYears();
    void yearLimit_data();
    void yearLimit();
    void yearsBeyondSixteenBitsLeaveGridAlone();
    void overflowIsWrongEntry_data();
    void overflowIsWrongEntry();
    void comparisonRowsAccumulate();
    void comparisonReportText();
    void comparisonGridFull();
    void helpLines_data();
    void helpLines();
    void helpEndings();
    void gridSetupColumnsAgree_data();
    void gridSetupColumnsAgree();
    void boxesAtLoad();
    void calculationsPrintout_data();
    void calculationsPrintout();
    void printoutFollowsTypedYears();
    void comparisonsPrintout();
};

// Every body row of the calculations grid, up to and including the Total line;
// the rows below it must stay empty.
void TestSavings::yearlyRows_data()
{
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("itemCount");

    // Each year's investment earns interest for that same year: year 2 starts with 110 + 100 = 210
    // and earns 21.00, which gives 231.00.
    QTest::newRow("annual investment only") << Inputs{0, 100, 0, 10, 2, 0}
        << QList<QStringList>{{"1", "100.00", "10.00", "110.00"},
                              {"2", "100.00", "21.00", "231.00"},
                              E4,
                              {"Total:", "200.00", "31.00", "231.00"}}
        << 2;
    // The increase applies from year 2 on: 100 plus 10 % is 110, and (110 + 110) x 1.1 = 242.00.
    QTest::newRow("rising investment") << Inputs{0, 100, 10, 10, 2, 0}
        << QList<QStringList>{{"1", "100.00", "10.00", "110.00"},
                              {"2", "110.00", "22.00", "242.00"},
                              E4,
                              {"Total:", "210.00", "32.00", "242.00"}}
        << 2;
    // The lump sum is counted in the investment column of year 1, so that row shows 100 + 100 =
    // 200.00.
    QTest::newRow("lump sum and investment") << Inputs{100, 100, 0, 10, 1, 0}
        << QList<QStringList>{{"1", "200.00", "20.00", "220.00"},
                              E4,
                              {"Total:", "200.00", "20.00", "220.00"}}
        << 1;
    // Inflation reduces the closing value and is not shown as interest in the year rows: 100 less
    // 5 % is 95.00, less 5 % again 90.25. The Total line takes interest as value less investment,
    // 90.25 - 100.00 = -9.75.
    QTest::newRow("inflation") << Inputs{100, 0, 0, 0, 2, 5}
        << QList<QStringList>{{"1", "100.00", ".00", "95.00"},
                              {"2", ".00", ".00", "90.25"},
                              E4,
                              {"Total:", "100.00", "-9.75", "90.25"}}
        << 2;
    // A negative rate raises the value instead, 100 x 1.05 x 1.05 = 110.25, and the gain of 10.25
    // again appears in the Total line alone.
    QTest::newRow("negative inflation") << Inputs{100, 0, 0, 0, 2, -5}
        << QList<QStringList>{{"1", "100.00", ".00", "105.00"},
                              {"2", ".00", ".00", "110.25"},
                              E4,
                              {"Total:", "100.00", "10.25", "110.25"}}
        << 2;
    // Year 1 is computed all the same, but there is nothing to chart.
    QTest::newRow("zero years") << Inputs{0, 100, 0, 10, 0, 0}
        << QList<QStringList>{{"1", "100.00", "10.00", "110.00"},
                              E4,
                              {"Total:", "100.00", "10.00", "110.00"}}
        << 0;
    // The year rows hide a zero whole part, the Total line shows it.
    QTest::newRow("nothing invested") << Inputs{0, 0, 0, 10, 1, 0}
        << QList<QStringList>{{"1", ".00", ".00", ".00"},
                              E4,
                              {"Total:", "0.00", "0.00", "0.00"}}
        << 1;
    // r = 10.004 / 100 = 0.10004 is kept as 0.1000: 1,000 earns 100.00, not 100.04.
    QTest::newRow("rate decimals cut") << Inputs{0, 1000, 0, 10.004, 1, 0}
        << QList<QStringList>{{"1", "1,000.00", "100.00", "1,100.00"},
                              E4,
                              {"Total:", "1,000.00", "100.00", "1,100.00"}}
        << 1;
    // r = 0.10456 is kept as 0.1046: 1,000 earns 104.60, not 104.56.
    QTest::newRow("rate decimals rounded up") << Inputs{0, 1000, 0, 10.456, 1, 0}
        << QList<QStringList>{{"1", "1,000.00", "104.60", "1,104.60"},
                              E4,
                              {"Total:", "1,000.00", "104.60", "1,104.60"}}
        << 1;
    // The years round halves to even: 2.5 and 1.5 are both 2 years.
    QTest::newRow("years 2.5") << Inputs{0, 100, 0, 10, 2.5, 0}
        << QList<QStringList>{{"1", "100.00", "10.00", "110.00"},
                              {"2", "100.00", "21.00", "231.00"},
                              E4,
                              {"Total:", "200.00", "31.00", "231.00"}}
        << 2;
    QTest::newRow("years 1.5") << Inputs{0, 100, 0, 10, 1.5, 0}
        << QList<QStringList>{{"1", "100.00", "10.00", "110.00"},
                              {"2", "100.00", "21.00", "231.00"},
                              E4,
                              {"Total:", "200.00", "31.00", "231.00"}}
        << 2;
}

// Each case checks the whole grid body, filled and empty, and then what the chart form reads.
void TestSavings::yearlyRows()
{
    QFETCH(Inputs, inputs);
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, itemCount);

    Form form(savings::CalculationsMode);
    form.set(inputs);
    form.state.Calc.ChartRows = 7; // left over from an earlier calculation
    QCOMPARE(form.calculate(), std::nullopt);

    // The grid is set up with 24 rows and has 25 after a calculation of a few years.
    QCOMPARE(form.grid.rows(), 25);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(form.row(i + 1), rows.at(i));
    // The expected rows fill the grid from row 1, so the first row below the Total line is
    // rows.size() + 1.
    QCOMPARE(form.firstFilledRow(rows.size() + 1), -1);
    // The 7 from before must be replaced, also by 0 in the case of zero years.
    QCOMPARE(form.state.Calc.ChartRows, qint16(itemCount));
    QCOMPARE(form.state.Calc.ChartTitle, QStringLiteral("Investment value at end of each Year"));
    // Calculations mode must leave the comparison counter alone.
    QCOMPARE(form.comparisons, 0);
}

// The form's own presets: 1,000 a year for 25 years at 20 %. The closed form
// 6000 x (1.2^25 - 1) = 566,377.2999 agrees with the four-decimal steps'
// 566,377.3010 to the cent.
void TestSavings::presets()
{
    Form form(savings::CalculationsMode);
    // The presets go in through the field number of each box, not through set(), so this also
    // checks that the boxes feed the fields the calculation reads.
    for (const BoxSpec &box : savings::Boxes())
        form.state.Calc.InputVals[box.field] = box.preset;
    QCOMPARE(form.calculate(), std::nullopt);

    // 25 year rows and four more: the headings, the empty row 26, the Total line in row 27 and the
    // empty row 28.
    QCOMPARE(form.grid.rows(), 29);
    QCOMPARE(form.row(1), (QStringList{"1", "1,000.00", "200.00", "1,200.00"}));
    // The last year's interest is a fifth of the sum after that year's 1,000 is paid in:
    // 471,981.08 x 0.2 = 94,396.22.
    QCOMPARE(form.row(25), (QStringList{"25", "1,000.00", "94,396.22", "566,377.30"}));
    QVERIFY(form.rowEmpty(26));
    // Interest over the whole time is the closing value less what was paid in: 566,377.30 -
    // 25,000.00 = 541,377.30.
    QCOMPARE(form.row(27), (QStringList{"Total:", "25,000.00", "541,377.30", "566,377.30"}));
    QVERIFY(form.rowEmpty(28));

    // What the chart reads: the years and the end-of-year values.
    QCOMPARE(form.state.Calc.ChartRows, qint16(25));
    QCOMPARE(form.state.Calc.NumTable(1, 25), Currency::fromInt(25));
    // fromRaw() takes ten-thousandths, so 5663773010 is 566,377.3010. Comparing this way checks
    // the two decimals that the grid does not show.
    QCOMPARE(form.state.Calc.NumTable(4, 25), Currency::fromRaw(5663773010));
    // The column after the last year holds the totals that the report prints. Its first figure is
    // the number of years, not 26.
    QCOMPARE(form.state.Calc.NumTable(1, 26), Currency::fromInt(25));
    QCOMPARE(form.state.Calc.NumTable(3, 26), Currency::fromRaw(5413773010));
}

void TestSavings::gridRowsFollowYears_data()
{
    QTest::addColumn<double>("years");
    QTest::addColumn<int>("gridRows");

    QTest::newRow("17 years") << 17.0 << 25;
    // From 18 years on there are four rows more than years. At 17 the grid still has its 25 rows,
    // so one more year makes it smaller.
    QTest::newRow("18 years") << 18.0 << 22;
    QTest::newRow("50 years") << 50.0 << 54;
}

void TestSavings::gridRowsFollowYears()
{
    QFETCH(double, years);
    QFETCH(int, gridRows);

    Form form(savings::CalculationsMode);
    form.set({0, 100, 0, 10, years, 0});
    QCOMPARE(form.calculate(), std::nullopt);

    // The layout follows from n alone: years up to row n, an empty row, the Total line in row n +
    // 2 and nothing below it. For 17 years the Total line is in row 19 and rows 20 to 24 stay
    // empty.
    const int n = int(years);
    QCOMPARE(form.grid.rows(), gridRows);
    QCOMPARE(form.grid.text(n, 0), QString::number(n));
    QVERIFY(form.rowEmpty(n + 1));
    QCOMPARE(form.grid.text(n + 2, 0), QStringLiteral("Total:"));
    QCOMPARE(form.firstFilledRow(n + 3), -1);
    QCOMPARE(form.state.Calc.ChartRows, qint16(n));
}

// 51 years: the grid is sized and emptied, then the limit stops everything.
void TestSavings::yearLimit_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("gridRows");
    QTest::addColumn<QString>("title");

    // 51 years and four more rows make 55, the size the grid already has when the limit stops the
    // calculation.
    QTest::newRow("calculations") << savings::CalculationsMode << 55
                                  << QStringLiteral("Investment Growth Calculations");
    // The comparison grid has one row for each comparison, so the year count does not change its
    // 24 rows.
    QTest::newRow("comparisons") << savings::ComparisonsMode << 24
                                 << QStringLiteral("Investment Growth Comparisons");
}

void TestSavings::yearLimit()
{
    QFETCH(int, mode);
    QFETCH(int, gridRows);
    QFETCH(QString, title);

    Form form(mode);
    // Without a text to remove, an empty grid at the end would not show that Calculate empties it.
    form.grid.setText(5, 1, QStringLiteral("stale"));
    form.set({0, 100, 0, 10, 51, 0});
    // A count left from an earlier result must go back to 0, or the chart would still have
    // something to draw.
    form.state.Calc.ChartRows = 3;

    QCOMPARE(form.calculate(), (Message{QStringLiteral("Wrong entry, 50 Years limit."), title}));
    QCOMPARE(form.grid.rows(), gridRows);
    QCOMPARE(form.firstFilledRow(1), -1);
    QCOMPARE(form.state.Calc.ChartRows, qint16(0));
    // A comparison refused by the limit takes no row and does not count, unlike one refused
    // because the grid is full.
    QCOMPARE(form.comparisons, 0);
    QVERIFY(form.state.Calc.ReportText[1].isEmpty());
    // The message title and the caption must be the same text in both modes.
    QCOMPARE(savings::Caption(mode), title);
}

// A year count that a 16-bit integer cannot hold is refused before the grid
// is resized to it.
void TestSavings::yearsBeyondSixteenBitsLeaveGridAlone()
{
    Form form(savings::CalculationsMode);
    form.grid.setText(5, 1, QStringLiteral("stale"));
    // 40000 is above 32767, the largest signed 16-bit value.
    form.set({0, 100, 0, 10, 40000, 0});

    QCOMPARE(form.calculate(), kWrongEntry);
    QCOMPARE(form.grid.rows(), 24);
    // The old text staying in place shows that the refusal comes before the grid is emptied. With
    // 51 years, in yearLimit(), the same text is gone.
    QCOMPARE(form.grid.text(5, 1), QStringLiteral("stale"));
    QCOMPARE(form.state.Calc.ChartRows, qint16(0));
}

// A value beyond the currency range ends Calculate with the wrong-entry
// message and nothing to chart.
void TestSavings::overflowIsWrongEntry_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Inputs>("inputs");

    // 900,000,000,000,000 plus 10 % is past the range in year 1.
    QTest::newRow("year 1, calculations") << savings::CalculationsMode
                                          << Inputs{900000000000000.0, 0, 0, 10, 1, 0};
    // The comparison has no year rows to fill, but it must neither write its result row nor add a
    // block to the report text.
    QTest::newRow("year 1, comparisons") << savings::ComparisonsMode
                                         << Inputs{900000000000000.0, 0, 0, 10, 1, 0};
    // A tenfold increase of the yearly amount runs out of range after some years.
    QTest::newRow("growing investment") << savings::CalculationsMode
                                        << Inputs{0, 1000, 900, 0, 20, 0};
}

void TestSavings::overflowIsWrongEntry()
{
    QFETCH(int, mode);
    QFETCH(Inputs, inputs);

    // An increase of 900 % multiplies the yearly 1,000 by ten, which makes 10^15 in year 13 and
    // leaves the range. Twelve years have gone well by then, and the checks below require that no
    // trace of them is left in the grid.
    Form form(mode);
    form.set(inputs);
    form.state.Calc.ChartRows = 4;

    QCOMPARE(form.calculate(), kWrongEntry);
    QCOMPARE(form.state.Calc.ChartRows, qint16(0));
    QCOMPARE(form.firstFilledRow(1), -1);
    // The failed calculation must not use up a comparison row.
    QCOMPARE(form.comparisons, 0);
    QVERIFY(form.state.Calc.ReportText[1].isEmpty());
}

// Uses one form for both calculations, since the counter and the earlier row have to survive from
// one to the next.
void TestSavings::comparisonRowsAccumulate()
{
    Form form(savings::ComparisonsMode);
    form.set({0, 100, 0, 10, 2, 0});
    QCOMPARE(form.calculate(), std::nullopt);

    // The columns are years, lump sum, annual investment, growth, increase, inflation, total
    // invested and value. The value is (110 + 100) x 1.1 = 231.00.
    const QStringList first = {"2", ".00", "100.00", "10.00%", ".00%", ".00%", "200.00", "231.00"};
    QCOMPARE(form.comparisons, 1);
    QCOMPARE(form.row(1), first);
    // The count is the years of the latest comparison, not the number of comparisons made.
    QCOMPARE(form.state.Calc.ChartRows, qint16(2));

    // A later set of inputs goes into the next row; the increase rate shows its sign.
    form.set({1500, 200, -2.5, 10, 2, 0});
    // Total invested adds the lump sum and both yearly amounts: 1,500 + 200 + 195 = 1,895.00.
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(form.comparisons, 2);
    // Comparing row 1 again shows that a later comparison leaves the earlier ones as they were.
    QCOMPARE(form.row(1), first);
    // Year 1: 1,700 x 1.1 = 1,870. Year 2: 200 less 2.5 % is 195, 2,065 x 1.1 = 2,271.50.
    QCOMPARE(form.row(2),
             (QStringList{"2", "1,500.00", "200.00", "10.00%", "-2.50%", ".00%", "1,895.00", "2,271.50"}));
    QVERIFY(form.rowEmpty(3));
    QCOMPARE(form.grid.rows(), 24);
}

void TestSavings::comparisonReportText()
{
    Form form(savings::ComparisonsMode);
    form.set({0, 100, 0, 10, 2, 0});
    QCOMPARE(form.calculate(), std::nullopt);

    // The figures are right-aligned in fields of 3, 12, 12, 8, 8, 8, 13 and 14 characters, 78 in
    // all. A change to one width moves every figure after it.
    const QString figures = blanks(2) + "2" + blanks(9) + ".00" + blanks(6) + "100.00"
        + blanks(2) + "10.00%" + blanks(4) + ".00%" + blanks(4) + ".00%"
        + blanks(7) + "200.00" + blanks(8) + "231.00";
    // One blank and 77 underscores are as wide as the figures line. The two line ends close the
    // rule and add an empty line, so the next block can be appended as it is.
    const QString block = figures + "\n " + QString(77, QLatin1Char('_')) + "\n\n";
    QCOMPARE(form.state.Calc.ReportText[1], block);

    // A second comparison appends its own block.
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(form.state.Calc.ReportText[1], block + block);
    // The blocks go to entry 1 alone; its neighbours must stay empty.
    QVERIFY(form.state.Calc.ReportText[0].isEmpty());
    QVERIFY(form.state.Calc.ReportText[2].isEmpty());
}

// 23 comparison rows fit the 24-row grid; every Calculate after that is a
// wrong entry that still counts.
void TestSavings::comparisonGridFull()
{
    Form form(savings::ComparisonsMode);
    form.set({0, 100, 0, 10, 2, 0});
    // Row 0 holds the headings, which leaves rows 1 to 23. Each Calculate takes the next one even
    // when the inputs are the same.
    for (int i = 1; i <= 23; ++i)
        QCOMPARE(form.calculate(), std::nullopt);
    // The 23rd comparison has to reach the last row, with its value in the last column.
    QCOMPARE(form.grid.text(23, 7), QStringLiteral("231.00"));
    // Kept to show that the refused comparisons below add nothing to the report text.
    const QString report = form.state.Calc.ReportText[1];

    // The 24th comparison would need row 24, but the last row is 23. The grid is not made larger
    // for it.
    QCOMPARE(form.calculate(), kWrongEntry);
    QCOMPARE(form.comparisons, 24);
    QCOMPARE(form.state.Calc.ChartRows, qint16(0));
    QCOMPARE(form.grid.rows(), 24);
    QCOMPARE(form.state.Calc.ReportText[1], report);

    // The counter has moved past the end and does not come back, so further attempts on this form
    // fail as well, while the earlier rows stay readable.
    QCOMPARE(form.calculate(), kWrongEntry);
    QCOMPARE(form.comparisons, 25);
    QCOMPARE(form.grid.text(1, 0), QStringLiteral("2"));
}

// Lines of the help text by index, counting the first line as 0.
void TestSavings::helpLines_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");

    const int calc = savings::CalculationsMode;
    const int comp = savings::ComparisonsMode;
    QTest::newRow("calc first") << calc << 0
        << " Always PgDn to End to read all text. For results click Calculate.";
    QTest::newRow("comp first") << comp << 0
        << " Change entries in any Input Box and Calculate for comparisions.";
    QTest::newRow("calc second") << calc << 1 << " Click any yellow box and type in your own figures.";
    QTest::newRow("comp second") << comp << 1 << " Click any yellow box and type in your own figures.";
    QTest::newRow("after one empty") << calc << 3 << "      0";
    QTest::newRow("after three empty") << calc << 7 << "1,000.00";
    QTest::newRow("first explanation") << calc << 27
        << " Shows the future value of 1,000.00 invested each year for";
    QTest::newRow("no gap before") << comp << 83 << "       0%";
    QTest::newRow("no gap after") << comp << 84
        << " Shows the future value of 1,000.00 invested the first year and";
    QTest::newRow("annnual") << calc << 113 << " Shows you the future value of 30,000.00 at a 5% annnual";
    QTest::newRow("calc last example") << calc << 144
        << " as today. Minus factor should be used only in this one calculation.";
    // Both texts have this sentence at index 144. Comparisons then ends at 145, while calculations
    // goes on with its advice up to 174.
    QTest::newRow("comp last example") << comp << 144
        << " as today. Minus factor should be used only in this one calculation.";
    QTest::newRow("gap before advice") << calc << 146 << "";
    QTest::newRow("advice") << calc << 147
        << " As the program is very flexible you can tailor it to meet any";
    QTest::newRow("leading blank") << calc << 157
        << " 10,000.00, enter this figure in ' Amount of Lump Sum Invested";
    QTest::newRow("joined line") << calc << 168
        << " to select Option. Insert this Amount as your Annual Investment.";
    QTest::newRow("calc end") << calc << 174 << blanks(50) + "End";
    QTest::newRow("comp end") << comp << 145 << blanks(50) + "End";
}

void TestSavings::helpLines()
{
    QFETCH(int, mode);
    QFETCH(int, index);
    QFETCH(QString, line);

    // split() keeps empty parts, so an index counts the empty lines too.
    const QStringList lines = savings::HelpText(mode).split(QLatin1Char('\n'));
    // Ends the test with a plain failure before at() is asked for a line the text does not have.
    QVERIFY(index < lines.size());
    QCOMPARE(lines.at(index), line);
}

void TestSavings::helpEndings()
{
    const QString end = blanks(50) + "End";

    const QString calc = savings::HelpText(savings::CalculationsMode);
    // 175 lines put the last one at index 174, the place of the End line in helpLines_data().
    QCOMPARE(calc.split(QLatin1Char('\n')).size(), 175);
    // Six line ends in a row make five empty lines, from index 169 to 173.
    QVERIFY(calc.endsWith(" to select Option. Insert this Amount as your Annual Investment.\n\n\n\n\n\n" + end));

    const QString comp = savings::HelpText(savings::ComparisonsMode);
    QCOMPARE(comp.split(QLatin1Char('\n')).size(), 146);
    // Here a single line end stands before the End line, with no gap.
    QVERIFY(comp.endsWith(" as today. Minus factor should be used only in this one calculation.\n" + end));
    // The advice and the hint about paging belong to the calculations text and must not slip into
    // this one.
    QVERIFY(!comp.contains("As the program is very flexible"));
    QVERIFY(!comp.contains("Always PgDn"));
}

// The grid widget reads one width, alignment and heading per column.
void TestSavings::gridSetupColumnsAgree_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("headingHeight");
    QTest::newRow("calculations") << savings::CalculationsMode
        << QStringList{" Year", "Annual Investment", "Interest/Growth", "Current Value"}
        << QList<int>{92, 1340, 1340, 1340} << 0.0 << 0;
    QTest::newRow("comparisons") << savings::ComparisonsMode
        << QStringList{"End Year", "Lump Sum Investment", "Annual Investment", "Interest Growth",
                       "Increase Rate", "Inflation Rate", "Total Invested", "Current Value"}
        << QList<int>{-80, 410, 400, 225, 225, 225, 500, 640} << 8.25 << 420;
}

// The headings, widths and alignments of both grids; column 0 is centred,
// the others right-aligned, every heading centred.
void TestSavings::gridSetupColumnsAgree()
{
    QFETCH(int, mode);
    QFETCH(QStringList, headings);
    QFETCH(QList<int>, widths);
    QFETCH(double, points);
    QFETCH(int, headingHeight);

    // GridSetup() returns the description that the Form constructor applies, so it can be checked
    // here without a grid.
    const GridSpec gridSpec = savings::GridSetup(mode);
    QCOMPARE(gridSpec.cols, int(headings.size()));
    QCOMPARE(gridSpec.rows, 24);
    QCOMPARE(gridSpec.fixedCols, 1);
    QCOMPARE(gridSpec.headings, headings);
    // The widths are copied into a QList so that both sides of the comparison have the same type.
    // The values are differences and can be negative, as the -80 for the first comparison column.
    QCOMPARE(QList<int>(gridSpec.widthDeltaTwips.begin(), gridSpec.widthDeltaTwips.end()), widths);
    QCOMPARE(gridSpec.fontPoints, points);
    QCOMPARE(gridSpec.headingRowHeightTwips, headingHeight);
    for (int c = 0; c < gridSpec.cols; ++c) {
        // The cast is there because at() takes an unsigned size while the column counter is an
        // int.
        QCOMPARE(gridSpec.columnAlign.at(std::size_t(c)), c == 0 ? Align::Center : Align::Right);
        QCOMPARE(gridSpec.headingAlign.at(std::size_t(c)), Align::Center);
    }
}

// After loading, the boxes show .00, 1,000.00, .00%, 20.00%, 25 and .00%,
// right-aligned; Enter leads from box to box down to Calculate.
void TestSavings::boxesAtLoad()
{
    const QList<BoxSpec> boxes = savings::Boxes();
    // The blanks in front are part of the comparison, since they are what places the text at the
    // right of its box.
    const QStringList shown = {blanks(15) + ".00",     blanks(10) + "1,000.00", blanks(15) + ".00%",
                               blanks(13) + "20.00%", blanks(19) + "25",       blanks(15) + ".00%"};
    // One list for each box, in the same order as the texts above.
    const QList<QStringList> lists = {{"10000", "15000", "20000", "25000", "30000", "35000"},
                                      {"1000", "1500", "2000", "2500", "3000", "3500"},
                                      {"3", "4", "5", "6", "7"},
                                      {"10", "12.5", "15", "17.5", "20"},
                                      {"5", "10", "15", "20", "25", "30"},
                                      {"3", "4", "5", "6", "7"}};
    // Checked before the loop, because shown and lists are read with the index of the box.
    QCOMPARE(boxes.size(), shown.size());
    for (int i = 0; i < boxes.size(); ++i) {
        const BoxSpec &b = boxes.at(i);
        QCOMPARE(FormatBoxText(b.preset, b.loadPattern, b.width, b.suffix), shown.at(i));
        // The pattern used on leaving shows the preset the same way.
        QCOMPARE(FormatBoxText(b.preset, b.leavePattern, b.width, b.suffix), shown.at(i));
        // Each box must name the one after it in the list, and the last one names the button.
        // Moving a box therefore means changing its neighbour's successor too.
        QCOMPARE(b.successor, i + 1 < boxes.size() ? boxes.at(i + 1).name : QStringLiteral("Calc"));
        QCOMPARE(b.listItems, lists.at(i));
    }
}

// The tests below this line are part of the run as well: the class declares their slots, and their
// bodies need only be in the same program.
QTEST_GUILESS_MAIN(TestSavings)
#include "tst_savings.moc"

namespace {

// Prints the caller's state itself, not a copy. The report goes by state.AppMode, so a test sets
// that first; the lines come back as the device collected them.
QStringList printed(AppState &state)
{
    TextPrintDevice device;
    RunPrintout(device, state.Print, [&](Printout &p) { savings::Report(state.Calc, state.AppMode, p); });
    return device.lines();
}

// With the one blank put before it, the rule covers columns 2 to 73, and the last figures of the
// year lines end in column 73.
const QString kUnderline72 = QString(72, QLatin1Char('_'));

} // namespace

void TestSavings::calculationsPrintout_data()
{
    QTest::addColumn<int>("fontMode");
    QTest::newRow("standard font") << 0;
    QTest::newRow("Courier") << 6;
}

void TestSavings::calculationsPrintout()
{
    QFETCH(int, fontMode);
    Form form(savings::CalculationsMode);
    // Year 1 is 1,500 + 100 = 1,600.00 plus 160.00. Year 2 adds 110.00 to 1,760.00 and earns
    // 187.00, which gives 2,057.00 and a total interest of 347.00.
    form.set({1500, 100, 10, 10, 2, 0});
    QCOMPARE(form.calculate(), std::nullopt);
    // The form does not set AppMode from its mode, and the report would otherwise not be told
    // which of its two layouts to print.
    form.state.AppMode = savings::CalculationsMode;
    form.state.Print.PrinterFontMode = qint16(fontMode);

    // These are the lines for the standard font. Amounts, rates and years start in column 52 and
    // end their digits in column 65; the percent sign stands in column 66. The printed title is in
    // the singular, unlike the caption.
    QStringList expected = {
        "",
        blanks(24) + "Investment Growth Calculation",
        "",
        "",
        line({{2, "Amount of Lump Sum Invested at Start"}, {52, blanks(6) + "1,500.00"}}),
        "",
        line({{2, "Annual Amount Invested each Year"}, {52, blanks(8) + "100.00"}}),
        "",
        line({{2, "Increase the annual Investment Rate by"}, {52, blanks(9) + "10.00%"}}),
        "",
        line({{2, "Annual Interest/Growth Rate(%)"}, {52, blanks(9) + "10.00%"}}),
        "",
        line({{2, "Time in Years"}, {52, blanks(13) + "2"}}),
        "",
        line({{2, "Adjust for Annual Inflation Rate(%)"}, {52, blanks(11) + ".00%"}}),
        "",
        "",
        " Year        Annual Investment      Interest/Growth         Current Value",
        " " + kUnderline72,
        "",
        line({{2, "  1"}, {17, blanks(6) + "1,600.00"}, {39, blanks(7) + "160.00"}, {61, blanks(5) + "1,760.00"}}),
        line({{2, "  2"}, {17, blanks(8) + "110.00"}, {39, blanks(7) + "187.00"}, {61, blanks(5) + "2,057.00"}}),
        " " + kUnderline72,
        "",
        line({{2, "Total:"}, {17, blanks(6) + "1,710.00"}, {39, blanks(7) + "347.00"}, {61, blanks(5) + "2,057.00"}}),
    };
    // With font mode 6 one more empty line comes first and the rest is unchanged, so both cases
    // share the list.
    if (fontMode == 6)
        expected.prepend(QString());
    QCOMPARE(printed(form.state), expected);
}

// Inputs changed after the last Calculate: the inputs print as they stand
// and the table for as many years as the box now holds, never past the
// table's last column.
void TestSavings::printoutFollowsTypedYears()
{
    Form form(savings::CalculationsMode);
    form.set({0, 100, 0, 10, 2, 0});
    QCOMPARE(form.calculate(), std::nullopt);
    form.state.AppMode = savings::CalculationsMode;
    // The report's lines as they flow, without the layout of pages.
    form.state.Print.LinesPerPage = 0;

    // Field 4 holds the years. The table still has two calculated years, so with 1 in the box the
    // Total line reads the column of year 2 and prints its 100.00, 21.00 and 231.00.
    form.state.Calc.InputVals[4] = Currency::fromInt(1);
    QStringList lines = printed(form.state);
    QCOMPARE(lines.at(12), line({{2, "Time in Years"}, {52, blanks(13) + "1"}}));
    // Twenty lines come before the first year, indexes 0 to 19: the title, the six inputs, the
    // headings and the rule with their empty lines.
    QCOMPARE(lines.at(20), line({{2, "  1"}, {17, blanks(8) + "100.00"}, {39, blanks(8) + "10.00"}, {61, blanks(7) + "110.00"}}));
    // The rule directly after year 1 shows that the second calculated year is not printed.
    QCOMPARE(lines.at(21), " " + kUnderline72);
    // The Total line takes the column after the last printed year.
    QCOMPARE(lines.at(23), line({{2, "Total:"}, {17, blanks(8) + "100.00"}, {39, blanks(8) + "21.00"}, {61, blanks(7) + "231.00"}}));

    form.state.Calc.InputVals[4] = Currency::fromInt(5000);
    lines = printed(form.state);
    // 20 lines before the years, 100 year lines instead of 5000, then the rule, an empty line and
    // the Total line.
    QCOMPARE(lines.size(), 20 + 100 + 3);
    // Years never calculated have no number and nothing in them.
    QCOMPARE(lines.at(20 + 99), line({{2, blanks(3)}, {17, blanks(11) + ".00"}, {39, blanks(10) + ".00"}, {61, blanks(10) + ".00"}}));

    // A negative count prints no year lines, the same as zero would.
    form.state.Calc.InputVals[4] = Currency::fromInt(-3);
    lines = printed(form.state);
    QCOMPARE(lines.size(), 20 + 3);
    QCOMPARE(lines.at(22).left(7), QStringLiteral(" Total:"));
}

void TestSavings::comparisonsPrintout()
{
    Form form(savings::ComparisonsMode);
    form.set({0, 100, 0, 10, 2, 0});
    // Two equal calculations give two equal blocks in the report text, which makes the repeat easy
    // to follow on paper.
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(form.calculate(), std::nullopt);
    form.state.AppMode = savings::ComparisonsMode;
    form.state.Print.PrinterFontMode = 6;

    // The same figures line that comparisonReportText() expects in ReportText: the report prints
    // the stored text and does not lay the figures out again.
    const QString row = blanks(2) + "2" + blanks(9) + ".00" + blanks(6) + "100.00" + blanks(2) + "10.00%"
        + blanks(4) + ".00%" + blanks(4) + ".00%" + blanks(7) + "200.00" + blanks(8) + "231.00";
    const QString underline77 = " " + QString(77, QLatin1Char('_'));
    // The first of the two empty lines on top belongs to font mode 6, as in
    // calculationsPrintout().
    const QStringList head = {
        "",
        "",
        blanks(29) + "Investment Growth Comparisons",
        "",
        "",
        " Year Lump Sum   Annual     Interest Salary   Inflation   Total       Current",
        " End  Investment Investment /Growth  Increase Rate(%)     Invested    Value",
        underline77,
        "",
    };
    // The stored text ends with two line ends, which print as two empty lines after the last rule;
    // between the blocks there is one.
    QCOMPARE(printed(form.state), (head + QStringList{row, underline77, "", row, underline77, "", ""}));

    // With the text cleared the headings still print, followed by one empty line. The grid still
    // has its two rows, so the report does not take its figures from there.
    form.state.Calc.ReportText[1].clear();
    QCOMPARE(printed(form.state), (head + QStringList{""}));
}
