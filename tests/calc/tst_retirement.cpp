// The retirement income calculator: both withdrawal choices and the report.
#include "state/appstate.h"
#include "calc/retirement.h"
#include "core/printout.h"
#include "support/printedlines.h"

#include <QtTest>

#include <optional>

namespace {

// The inputs in field order: capital, rate, withdrawn (a percentage or the
// cash taken each month), years.
using Inputs = QList<double>;

using HelpMap = QMap<int, QString>;

// Four empty cells, compared with a whole row of the grid. Since string lists of different length
// are unequal, a match also means that the row has exactly four columns.
const QStringList E4 = {QString(), QString(), QString(), QString()};

// One retirement income form: its state and its grid as set up at load.
struct Form {
    // The same choice goes two ways: as an int to Calculate through the member, and as a 16-bit
    // AppMode to the report. The tables are sized before set(), Calculate or Report touch
    // state.Calc.
    explicit Form(int choice) : choice(choice)
    {
        retirement::SizeTables(state.Calc);
        state.AppMode = qint16(choice);
        grid.applyTexts(retirement::GridSetup());
    }

    // Fields count from 1 and the list from 0, so in.at(0), the capital, lands in field 1. A list
    // shorter than four leaves the later fields as they were: Inputs{120, 10, 10} writes fields 1
    // to 3 and does not touch the years in field 4.
    void set(const Inputs &in)
    {
        for (int i = 0; i < in.size(); ++i)
            state.Calc.InputVals[i + 1] = Currency::fromDouble(in.at(i));
    }

    // An empty result means that the calculation went through; a Message is a refusal with its
    // text and title. Results arrive in state.Calc and in the grid, so both are checked after the
    // call.
    std::optional<Message> calculate() { return retirement::Calculate(state.Calc, grid, choice); }

    // Reads as many cells as the grid has columns, so a comparison with an expected list checks
    // the column count too.
    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.text(r, c);
        return texts;
    }

    // Starts at row 1 because row 0 is not part of the body and keeps its texts when a calculation
    // is refused.
    bool bodyEmpty() const
    {
        for (int r = 1; r < grid.rows(); ++r)
            if (row(r) != E4)
                return false;
        return true;
    }

    // Prints from a copy of the state, which keeps this method const and the form unchanged
    // whatever printing does to its settings. The choice comes from AppMode here, not from the
    // member. The lambda captures by reference, so copy has to outlive RunPrintout.
    QStringList report() const
    {
        TextPrintDevice dev;
        AppState copy = state;
        RunPrintout(dev, copy.Print, [&](Printout &p) { retirement::Report(copy.Calc, copy.AppMode, p); });
        return dev.lines();
    }

    int choice;
    AppState state;
    MemoryGrid grid;
};

// Printed from column 2, 72 characters reach column 73, the column where the last figure of each
// year line ends.
const QString kRule = QString(72, QLatin1Char('_'));
const QString kCaption = QStringLiteral("Retirement Income Calculation");

} // namespace

// Qt Test runs the private slots as tests. A slot named like another with _data added fills the
// table for it, and the test then runs once per table row on a new Form, so no case sees results
// of an earlier one.
class TestRetirement : public QObject {
    Q_OBJECT

private slots:
    void yearlyRows_data();
    void yearlyRows();
    void fixedAmountStopsAtFiftyYears();
    void gridRowsFollowYears_data();
    void gridRowsFollowYears();
    void refusals_data();
    void refusals();
    void chartData_data();
    void chartData();
    void percentageReport();
    void fixedAmountReport();
    void reportStaysInsideTheTable_data();
    void reportStaysInsideTheTable();
    void helpLines_data();
    void helpLines();
};

// Every body row of the grid up to and including the Total line; the rows
// below it stay empty.
void TestRetirement::yearlyRows_data()
{
    // QFETCH finds a column by its name and type, so renaming or retyping one here needs the same
    // change in yearlyRows().
    QTest::addColumn<int>("choice");
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QList<QStringList>>("rows");

    const int pct = retirement::Percentage;
    const int fixed = retirement::FixedAmount;
    // Income and value grow by 5 % a year.
    QTest::newRow("percentage") << pct << Inputs{100, 20, 15, 2}
        << QList<QStringList>{{"1", "20.00", "15.00", "105.00"},
                              {"2", "21.00", "15.75", "110.25"},
                              E4,
                              {"Total:", "41.00", "30.75", "110.25"}};
    // Without years there are no year rows: the empty row comes first and the Total line stands in
    // row 2. Its value is 0.00, not the capital of 100.
    QTest::newRow("percentage, 0 years") << pct << Inputs{100, 20, 15, 0}
        << QList<QStringList>{E4, {"Total:", "0.00", "0.00", "0.00"}};
    // The rate is single precision: 0.7 is held as 0.69999999, so the grown
    // value cut to cents is 169.99; the interest uses the rate to four
    // decimals, 0.7000.
    QTest::newRow("percentage, single-precision rate") << pct << Inputs{100, 70, 0, 1}
        << QList<QStringList>{{"1", "70.00", ".00", "169.99"},
                              E4,
                              {"Total:", "70.00", "0.00", "169.99"}};
    // Twelve withdrawals equal to the capital are accepted; the last year has
    // no whole month left and pays out the rest.
    QTest::newRow("fixed amount") << fixed << Inputs{120, 10, 10}
        << QList<QStringList>{{"1", "6.62", "120.00", "6.62"},
                              {"2", ".00", "6.62", ".00"},
                              E4,
                              {"Total:", "6.62", "126.62", "0.00"}};
    // 1.4687 to the power 1/12 in single precision gives a monthly rate of
    // 0.0325 (0.0326 in double precision); the last year pays 3 whole months.
    QTest::newRow("fixed amount, single-precision monthly rate") << fixed << Inputs{1200, 46.87, 100}
        << QList<QStringList>{{"1", "321.89", "1,200.00", "321.89"},
                              {"2", "22.56", "344.45", ".00"},
                              E4,
                              {"Total:", "344.45", "1,544.45", "0.00"}};
}

// The Total line adds up interest and income but repeats the last closing value. In the first case
// interest is 20.00 + 21.00 = 41.00 and income 15.00 + 15.75 = 30.75, while the value stays at
// 110.25.
void TestRetirement::yearlyRows()
{
    QFETCH(int, choice);
    QFETCH(Inputs, inputs);
    QFETCH(QList<QStringList>, rows);

    Form form(choice);
    form.set(inputs);
    QCOMPARE(form.calculate(), std::nullopt);
    // These cases cover at most two years, so the grid keeps the 24 rows it also has after a
    // refusal.
    QCOMPARE(form.grid.rows(), 24);
    // The expected list starts at grid row 1, hence the shift by one.
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(form.row(r + 1), rows.at(r));
    // With four expected rows this covers rows 5 to 23, so a stray text below the Total line fails
    // the test.
    for (int r = int(rows.size()) + 1; r < form.grid.rows(); ++r)
        QCOMPARE(form.row(r), E4);
    // The year rows are all rows but the empty one and the Total line.
    QCOMPARE(int(form.state.Calc.ChartRows), int(rows.size()) - 2);
}

// Withdrawals below the interest earned: 50 years and no last partial year.
void TestRetirement::fixedAmountStopsAtFiftyYears()
{
    Form form(retirement::FixedAmount);
    // Twelve withdrawals of 100 take 1,200 a year, against 9,979.64 interest in the first year.
    // The capital keeps growing, and the limit ends the calculation instead of an empty account.
    // No years are given, as the calculation finds them itself.
    form.set({100000, 10, 100});
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(form.state.Calc.ChartRows, qint16(50));
    // Row 0, 50 year rows, the empty row 51, the Total line in row 52 and one more row make 54.
    QCOMPARE(form.grid.rows(), 54);
    QCOMPARE(form.row(1).mid(0, 3), (QStringList{"1", "9,979.64", "1,200.00"}));
    QCOMPARE(form.grid.text(50, 0), QStringLiteral("50"));
    QCOMPARE(form.row(51), E4);
    QCOMPARE(form.grid.text(52, 0), QStringLiteral("Total:"));
    // 50 years of 12 withdrawals of 100 each: 50 x 1,200 = 60,000.
    QCOMPARE(form.grid.text(52, 2), QStringLiteral("60,000.00"));
    // The Total line's value is the closing value of year 50, not 0.
    QCOMPARE(form.grid.text(52, 3), form.grid.text(50, 3));
    // The first index of NumTable picks the figure, 4 being the value, and the second the year.
    // The closing value lies above the capital because less was taken than earned.
    QVERIFY(form.state.Calc.NumTable(4, 50) > Currency::fromInt(100000));
    // The report of this choice takes its number of years from this text, so it has to match
    // ChartRows.
    QCOMPARE(form.state.Calc.YearRowsText, QStringLiteral(" 50"));
}

// The cases sit on both sides of the point where the row count starts to follow the years.
void TestRetirement::gridRowsFollowYears_data()
{
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("gridRows");
    QTest::addColumn<int>("totalRow");
    // The Total line stands two rows below the last year, here 17 + 2 = 19, and rows 20 to 23 are
    // left over.
    QTest::newRow("17 years") << 17 << 24 << 19;
    // From here the grid has four rows more than there are years, so 18 years give 22 rows, fewer
    // than the 24 for 17 years.
    QTest::newRow("18 years") << 18 << 22 << 20;
    QTest::newRow("50 years") << 50 << 54 << 52;
}

void TestRetirement::gridRowsFollowYears()
{
    QFETCH(int, years);
    QFETCH(int, gridRows);
    QFETCH(int, totalRow);
    Form form(retirement::Percentage);
    // The conversion is needed because a braced list of doubles does not accept an int variable.
    form.set({500000, 10, 8, double(years)});
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(form.grid.rows(), gridRows);
    QCOMPARE(form.grid.text(totalRow, 0), QStringLiteral("Total:"));
    // The last year row carries its own number, which shows that row and year stay in step over
    // the whole grid.
    QCOMPARE(form.grid.text(years, 0), QString::number(years));
    QCOMPARE(form.row(years + 1), E4);
}

void TestRetirement::refusals_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // Both choices refuse with the same sentence, although one takes a percentage and the other a
    // monthly amount.
    const QString cannot = QStringLiteral("Cannot withdraw Annually more than you have in Savings.");
    QTest::newRow("51 years") << retirement::Percentage << Inputs{500000, 10, 8, 51}
                              << QStringLiteral("Wrong entry, 50 Years limit.") << kCaption;
    // The first income is 0.0005, more than nothing.
    QTest::newRow("percentage, no capital") << retirement::Percentage << Inputs{0, 10, 8, 1}
                                            << cannot << kCaption;
    // 150 % of 1,000 is 1,500, more than the capital.
    QTest::newRow("percentage over 100 %") << retirement::Percentage << Inputs{1000, 10, 150, 5}
                                           << cannot << kCaption;
    // 12 x 10.01 = 120.12 is more than 120, while 12 x 10 = 120 is still accepted in yearlyRows().
    QTest::newRow("fixed amount a cent too high") << retirement::FixedAmount << Inputs{120, 10, 10.01}
                                                  << cannot << kCaption;
    // The capital itself can still be held as a Currency; the interest at 1000 % a year is what
    // leaves the range. A year's withdrawals are just 12, so the check against the savings does
    // not step in first.
    QTest::newRow("fixed amount beyond the range") << retirement::FixedAmount << Inputs{9e14, 1000, 1}
                                                   << QStringLiteral("Wrong entry, try again")
                                                   << QStringLiteral("Help");
    // The 50 years are within the limit and 1 % is a small withdrawal, so growth out of range is
    // the one reason left for the refusal.
    QTest::newRow("percentage beyond the range") << retirement::Percentage << Inputs{9e14, 1000, 1, 50}
                                                 << QStringLiteral("Wrong entry, try again")
                                                 << QStringLiteral("Help");
}

// After a refusal there must be nothing to chart and nothing to read in the body, whichever check
// stopped the calculation. The grid stays at 24 rows even for 51 years.
void TestRetirement::refusals()
{
    QFETCH(int, choice);
    QFETCH(Inputs, inputs);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Form form(choice);
    form.set(inputs);
    // The extra parentheses keep the comma between the braces from being read by the preprocessor
    // as the start of another macro argument.
    QCOMPARE(form.calculate(), (Message{text, title}));
    QCOMPARE(form.state.Calc.ChartRows, qint16(0));
    QVERIFY(form.bodyEmpty());
    QCOMPARE(form.grid.rows(), 24);
}

// What the chart form reads: the years in row 1, the values in row 4, the
// count, the kind and the title; kind 3 starts from the capital in field 1
// and needs the column after the last year.
void TestRetirement::chartData_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<double>>("values");
    // The table keeps four decimals where the grid shows cents: 105.0005 appears there as 105.00
    // and 110.2505 as 110.25.
    QTest::newRow("percentage") << retirement::Percentage << Inputs{100, 20, 15, 2} << 2
                                << QStringLiteral("Retirement value at end of each Year")
                                << QList<double>{105.0005, 110.2505};
    // The year 1 value of 6.6173 is what the grid shows as 6.62. Year 2 pays out the rest and ends
    // at 0.
    QTest::newRow("fixed amount") << retirement::FixedAmount << Inputs{120, 10, 10} << 3
                                  << QStringLiteral("Retirement value at start of each Year")
                                  << QList<double>{6.6173, 0};
}

void TestRetirement::chartData()
{
    QFETCH(int, choice);
    QFETCH(Inputs, inputs);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QList<double>, values);
    Form form(choice);
    form.set(inputs);
    QCOMPARE(form.calculate(), std::nullopt);
    QCOMPARE(int(form.state.Calc.ChartKind), kind);
    QCOMPARE(form.state.Calc.ChartTitle, title);
    QCOMPARE(int(form.state.Calc.ChartRows), int(values.size()));
    // The text is one blank and the number, for example " 2", and is set for both choices.
    QCOMPARE(form.state.Calc.YearRowsText, QLatin1Char(' ') + QString::number(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        // Row 1 must hold the plain year numbers from column 1 on, since the values in row 4 are
        // matched to them by column.
        QCOMPARE(form.state.Calc.NumTable(1, i + 1), Currency::fromInt(i + 1));
        QCOMPARE(form.state.Calc.NumTable(4, i + 1), Currency::fromDouble(values.at(i)));
    }
    // The calculation must not use up the capital in its input field, because a chart of kind 3
    // starts from it.
    QCOMPARE(form.state.Calc.InputVals[1], Currency::fromDouble(inputs.at(0)));
}

void TestRetirement::percentageReport()
{
    Form form(retirement::Percentage);
    form.set({100, 20, 15, 2});
    QCOMPARE(form.calculate(), std::nullopt);
    // The numbers are print columns counted from 1. Amounts and percentages start one column apart
    // so that their last digits meet in column 64: 51 + 14 characters for the amount, 52 + 14 for
    // the percentage with its sign in column 65.
    const QStringList expected = {
        QString(),
        line({{27, kCaption}}),
        QString(),
        QString(),
        line({{2, "Current Value of your Investments on Retirement"}, {51, blanks(8) + "100.00"}}),
        QString(),
        line({{2, "Annual Interest/Growth Rate (%)"}, {52, blanks(8) + "20.00%"}}),
        QString(),
        line({{2, "Annual Income Withdrawn as a (%) of Current Value"}, {52, blanks(8) + "15.00%"}}),
        QString(),
        line({{2, "Time in Years"}, {51, blanks(13) + "2"}}),
        QString(),
        QString(),
        line({{2, "Year         Interest/Growth         Annual Income         Current Value"}}),
        line({{2, kRule}}),
        QString(),
        line({{2, "  1"}, {17, blanks(8) + "20.00"}, {39, blanks(9) + "15.00"}, {61, blanks(7) + "105.00"}}),
        line({{2, "  2"}, {17, blanks(8) + "21.00"}, {39, blanks(9) + "15.75"}, {61, blanks(7) + "110.25"}}),
        line({{2, kRule}}),
        QString(),
        line({{2, "Total:"}, {17, blanks(8) + "41.00"}, {39, blanks(9) + "30.75"}, {61, blanks(7) + "110.25"}}),
    };
    QCOMPARE(form.report(), expected);
}

// The years come back from YearRowsText; the last partial year is printed.
void TestRetirement::fixedAmountReport()
{
    Form form(retirement::FixedAmount);
    // The 20 years typed here must have no effect. Year 1 takes 12 x 10 = 120.00 and leaves 6.62;
    // year 2 pays that out, so the report shows two years and has no line for the time.
    form.set({120, 10, 10, 20});
    QCOMPARE(form.calculate(), std::nullopt);
    // The printed Total line hides a zero whole part and shows .00 where the grid shows 0.00.
    const QStringList expected = {
        QString(),
        line({{27, kCaption}}),
        QString(),
        QString(),
        line({{2, "Current Value of your Investments on Retirement"}, {51, blanks(8) + "120.00"}}),
        QString(),
        line({{2, "Annual Interest/Growth Rate (%)"}, {52, blanks(8) + "10.00%"}}),
        QString(),
        line({{2, "Monthly Amount of Cash Withdrawn"}, {51, blanks(9) + "10.00"}}),
        QString(),
        QString(),
        line({{2, "Year         Interest/Growth         Annual Income         Current Value"}}),
        line({{2, kRule}}),
        QString(),
        line({{2, "  1"}, {17, blanks(9) + "6.62"}, {39, blanks(8) + "120.00"}, {61, blanks(9) + "6.62"}}),
        line({{2, "  2"}, {17, blanks(10) + ".00"}, {39, blanks(10) + "6.62"}, {61, blanks(10) + ".00"}}),
        line({{2, kRule}}),
        QString(),
        line({{2, "Total:"}, {17, blanks(9) + "6.62"}, {39, blanks(8) + "126.62"}, {61, blanks(10) + ".00"}}),
    };
    QCOMPARE(form.report(), expected);
}

// A years figure beyond the table (left after the limit message, or a
// YearRowsText from elsewhere) prints the 361 years the table holds and the
// totals column after them.
void TestRetirement::reportStaysInsideTheTable_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<double>("years");
    QTest::addColumn<QString>("promptText");
    QTest::addColumn<int>("yearLines");
    // With a percentage the count comes from the years field, here 400 cut to 361.
    QTest::newRow("percentage, 400 years") << retirement::Percentage << 400.0 << QString() << 361;
    // The years field is 0, so the 361 lines can come from the text alone.
    QTest::newRow("fixed amount, 999 years") << retirement::FixedAmount << 0.0 << QStringLiteral(" 999") << 361;
    // The leading digit counts and the rest is ignored, which gives one year line.
    QTest::newRow("fixed amount, no number") << retirement::FixedAmount << 0.0 << QStringLiteral("1x") << 1;
    QTest::newRow("fixed amount, empty") << retirement::FixedAmount << 0.0 << QString() << 0;
}

// Calculate is not run, so the report works on the tables as SizeTables left them and on a year
// count set by hand.
void TestRetirement::reportStaysInsideTheTable()
{
    QFETCH(int, choice);
    QFETCH(double, years);
    QFETCH(QString, promptText);
    QFETCH(int, yearLines);
    Form form(choice);
    form.set({500000, 10, 8, years});
    form.state.Calc.YearRowsText = promptText;
    // The report's lines as they flow, without the layout of pages.
    form.state.Print.LinesPerPage = 0;
    const QStringList lines = form.report();
    // One empty line separates the rule from the first year, hence the 2. In percentageReport()
    // the rule has index 14 and year 1 index 16.
    const int firstYear = lines.indexOf(line({{2, kRule}})) + 2;
    // The closing rule follows the last year line directly, so the difference of the two positions
    // is the number of years printed: 18 - 16 = 2 in percentageReport().
    const int secondRule = lines.lastIndexOf(line({{2, kRule}}));
    QCOMPARE(secondRule - firstYear, yearLines);
    QVERIFY(lines.last().startsWith(QStringLiteral(" Total:")));
}

void TestRetirement::helpLines_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<HelpMap>("lines");
    QTest::addColumn<int>("lineCount");

    const QString end = blanks(50) + QStringLiteral("End");
    // The keys are line positions counted from 0. Most entries are the first line of a paragraph;
    // the rest of a paragraph is not compared word for word.
    QTest::newRow("percentage") << retirement::Percentage
        << HelpMap{{0, "                With Percentage Option highlighted."},
                              {3, "100,000.00"},
                              {7, "         20%"},
                              {11, "        15%"},
                              {16, "          25"},
                              {19, " Shows 100,000.00 lump sum invested on retirement at 20% "},
                              {22, " at the start of Year."},
                              {25, " Notice that both the Annual Income and the Current Value"},
                              {28, " Annual Amount Withdrawn is defined as being made up of"},
                              {30, " investments if neccessary to give the income you require."},
                              {46, end}}
        << 47;
    QTest::newRow("fixed amount") << retirement::FixedAmount
        << HelpMap{{0, "                With Fixed Amount Option highlighted."},
                              {3, "100,000.00"},
                              {7, "        10%"},
                              {11, "  1,000.00"},
                              {15, " Shows taking out a fixed amount monthly."},
                              {17, " If you are taking out more cash annually than is being"},
                              {19, " before Capital is gone."},
                              {21, " If the Annual Income is less than the Interest/Growth rate then"},
                              {24, " Table shows annual totals based on monthly calculation"},
                              {27, " Annual Amount of Cash Withdrawn is defined as being made up"},
                              {31, " See 'How to use the Program' for more complex retirement"},
                              {32, " planning."},
                              {46, end}}
        << 47;
}

// The named lines at their places; every other line is empty.
void TestRetirement::helpLines()
{
    QFETCH(int, choice);
    QFETCH(HelpMap, lines);
    QFETCH(int, lineCount);
    // Empty lines are kept by split(), so positions in the list are line numbers of the text.
    const QStringList text = retirement::HelpText(choice).split(QLatin1Char('\n'));
    QCOMPARE(text.size(), lineCount);
    // The lines that follow a named one without a gap are its paragraph.
    for (int i = 0; i < text.size(); ++i) {
        // A named line must match exactly and an empty one passes. Other text is accepted when the
        // line above it is not empty, so a paragraph that starts at an unexpected place fails. The
        // check i > 0 keeps at() from reading before the first line.
        if (lines.contains(i))
            QCOMPARE(text.at(i), lines.value(i));
        else if (text.at(i).isEmpty())
            continue;
        else
            QVERIFY2(i > 0 && !text.at(i - 1).isEmpty(), qPrintable(QStringLiteral("line %1").arg(i)));
    }
}

// Starts the tests without a GUI application, which is enough because grid and printer are
// replaced by objects in memory. The moc output is included below because the class with Q_OBJECT
// is declared in this source file.
QTEST_GUILESS_MAIN(TestRetirement)
#include "tst_retirement.moc"
