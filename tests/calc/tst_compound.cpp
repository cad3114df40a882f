// The compound growth finder: its rates, comparisons and report lines.
#include "state/appstate.h"
#include "calc/compound.h"
#include "core/picture.h"
#include "core/printout.h"
#include "support/printedlines.h"

#include <QtTest>

#include <limits>
#include <optional>

namespace {

// The rule that closes a report block is 80 characters wide: a blank, 78 underscores and a blank.
// The rule under the printed column headings has no trailing blank, so the printout tests spell
// that one out.
const QString kRule = QLatin1Char(' ') + QString(78, QLatin1Char('_')) + QLatin1Char(' ');

// The finder as the form holds it: its state, its grid as set up when the
// form opens and its count of comparison lines.
struct Finder {
    // The tables are sized first because NumTable is then filled and read by index. GridSetup puts
    // the headings into row 0, so the first comparison goes to row 1.
    Finder()
    {
        compound::SizeTables(state.Calc);
        grid.applyTexts(compound::GridSetup());
    }

    // Cost, value and term, as the boxes store them.
    void set(double cost, double value, double term)
    {
        // Slots 1 to 3 hold cost, value and term in that order. A 0 stands for a box without a
        // figure, which is how the refusal rows ask for a missing entry.
        state.Calc.InputVals[1] = Currency::fromDouble(cost);
        state.Calc.InputVals[2] = Currency::fromDouble(value);
        state.Calc.InputVals[3] = Currency::fromDouble(term);
    }

    // No value back means the comparison was accepted, otherwise the Message is the refusal. The
    // running count goes in and comes back changed, so successive calls on one Finder add to the
    // same grid and report.
    std::optional<Message> calculate(const QString &name = QString())
    {
        return compound::Calculate(state.Calc, grid, name, comparisons);
    }

    // Columns 0 to 5 are name, term, cost, value, rate and gain, the order the expected lists
    // follow.
    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.text(r, c);
        return texts;
    }

    qint64 yearValue(int year) const { return state.Calc.NumTable(4, year).truncateToWhole(); }

    AppState state;
    MemoryGrid grid;
    // Comparison n is written to grid row n. Past the last grid row the count still goes up, so it
    // can exceed the number of lines shown.
    int comparisons = 0;
};

// Calculate answers with this message both for an amount beyond the currency range and for a full
// grid. The state left behind differs: the first keeps the earlier chart data and count, the
// second has already replaced them.
const Message kWrongEntry{QStringLiteral("Wrong entry, try again"), QStringLiteral("Help")};
const Message kYearLimit{QStringLiteral("Wrong entry, 60 Years limit."),
                         QStringLiteral("Find Annual Compound Rate")};
const Message kNeedsFigures{QStringLiteral("All three boxes must contain figures"),
                            QStringLiteral("Help")};

// The figures line of the first help example: the term in 5, the cost and
// the value in 14, the rate and the gain in 12, with their gaps.
const QString kExampleOneLine = blanks(4) + "5" + blanks(6) + blanks(6) + "1,000.00" + blanks(5)
    + blanks(6) + "2,000.00" + blanks(7) + blanks(4) + "14.8698%" + blanks(4) + blanks(3)
    + "100.0000%";

} // namespace

// Qt Test calls a test slot once for each row of its _data slot. The tests build their own Finder,
// so no count, grid line or chart data passes from one row or test to the next.
class TestCompound : public QObject {
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void yearValuesAreCutToWholeUnits();
    void shorterTermLeavesLaterColumns();
    void refusals_data();
    void refusals();
    void valueBeyondRangeIsWrongEntry();
    void comparisonsAccumulate();
    void gridHoldsTwentyNineComparisons();
    void helpText();
    void printout_data();
    void printout();
    void printoutBeforeAnyCalculate();
};

// The grid line and the report's figures of one comparison.
void TestCompound::figures_data()
{
    // Rate and gain are expected twice because the grid shows fewer decimals than the report:
    // three against four for the rate, two against four for the gain.
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("term");
    QTest::addColumn<QStringList>("gridLine");
    QTest::addColumn<QString>("reportRate");
    QTest::addColumn<QString>("reportGain");

    // The rate is (2,000 / 1,000)^(1/5) - 1 = .148698, shown as 14.870% and 14.8698%. The gain is
    // (2,000 - 1,000) / 1,000 = 100 %.
    QTest::newRow("mutual fund") << 1000.0 << 2000.0 << 5
        << QStringList{"", "5", "1,000.00", "2,000.00", "14.870%", "100.00%"} << "14.8698%" << "100.0000%";
    QTest::newRow("house") << 25000.0 << 200000.0 << 20
        << QStringList{"", "20", "25,000.00", "200,000.00", "10.957%", "700.00%"} << "10.9569%" << "700.0000%";
    QTest::newRow("stripped bond") << 500.0 << 1000.0 << 6
        << QStringList{"", "6", "500.00", "1,000.00", "12.246%", "100.00%"} << "12.2462%" << "100.0000%";
    // A fall in value is no error: (500 / 1,000)^(1/4) - 1 = -.159104.
    QTest::newRow("loss") << 1000.0 << 500.0 << 4
        << QStringList{"", "4", "1,000.00", "500.00", "-15.910%", "-50.00%"} << "-15.9104%" << "-50.0000%";
    QTest::newRow("no change") << 100.0 << 100.0 << 3
        << QStringList{"", "3", "100.00", "100.00", ".000%", ".00%"} << ".0000%" << ".0000%";
    // The longest term accepted. 1,000,000^(1/60) is 1.258925, and the gain is 999,999 times the
    // cost, whose 16 characters do not fit the report's field of 12.
    QTest::newRow("sixty years") << 1.0 << 1000000.0 << 60
        << QStringList{"", "60", "1.00", "1,000,000.00", "25.893%", "99,999,900.00%"} << "25.8925%" << "99,999,900.0000%";
}

void TestCompound::figures()
{
    QFETCH(double, cost);
    QFETCH(double, value);
    QFETCH(int, term);
    QFETCH(QStringList, gridLine);
    QFETCH(QString, reportRate);
    QFETCH(QString, reportGain);

    Finder f;
    f.set(cost, value, term);
    QCOMPARE(f.calculate(), std::nullopt);
    QCOMPARE(f.comparisons, 1);
    QCOMPARE(f.row(1), gridLine);
    QCOMPARE(f.state.Calc.ChartRows, qint16(term));

    // A block begins and ends with a line break, so the split gives an empty text, the figures, an
    // empty line, the rule and another empty text. A name would make it six.
    const QStringList lines = f.state.Calc.ReportText[1].split(u'\n');
    QCOMPARE(lines.size(), 5);
    const QString figures = lines.at(1);
    // A gain too wide for its field is printed whole, after one blank.
    const qsizetype overflow = qMax<qsizetype>(0, reportGain.size() + 1 - 12);
    // Fields and gaps add up to 5 + 6 + 14 + 5 + 14 + 7 + 12 + 4 + 12 = 79. For the 16-character
    // gain the overflow is 16 + 1 - 12 = 5, so that line has 84.
    QCOMPARE(figures.size(), 79 + overflow);
    QCOMPARE(figures.left(5), RightAlign(QString::number(term), 5));
    // The value starts after 5 + 6 + 14 + 5 = 30 characters and the rate after 30 + 14 + 7 = 51. A
    // wide gain comes last in the line and so does not move them.
    QCOMPARE(figures.mid(30, 14), RightAlign(gridLine.at(3), 14));
    QCOMPARE(figures.mid(51, 12), RightAlign(reportRate, 12));
    QCOMPARE(figures.right(12 + overflow), RightAlignFigure(reportGain, 12));
}

// 1,000.00 doubling in 5 years at 14.8698 %: 1,148.70, 1,319.51, 1,515.72,
// 1,741.10 and 2,000.00, of which only the whole units are kept.
void TestCompound::yearValuesAreCutToWholeUnits()
{
    Finder f;
    f.set(1000, 2000, 5);
    QCOMPARE(f.calculate(), std::nullopt);
    const qint64 expected[] = {1148, 1319, 1515, 1741, 2000};
    for (int year = 1; year <= 5; ++year) {
        QCOMPARE(f.state.Calc.NumTable(1, year), Currency::fromInt(year));
        QCOMPARE(f.state.Calc.NumTable(4, year), Currency::fromInt(expected[year - 1]));
    }
    // No longer term has been calculated in this Finder yet, so column 6 still holds zero.
    QCOMPARE(f.state.Calc.NumTable(4, 6), Currency());
    QCOMPARE(f.state.Calc.ChartRows, qint16(5));

    // The last year is the value typed, though the repeated growth leaves it a
    // hair below (1,999.9999999999998 and 499.9999999999999 in doubles).
    f.set(1000, 2000, 10);
    QCOMPARE(f.calculate(), std::nullopt);
    // 1,000 x 2^(9/10) = 1,866.07 is cut to 1,866. The last year cannot be cut from the repeated
    // product in the same way, or it would read 1,999.
    QCOMPARE(f.state.Calc.NumTable(4, 9), Currency::fromInt(1866));
    QCOMPARE(f.state.Calc.NumTable(4, 10), Currency::fromInt(2000));
    f.set(1000, 500, 4);
    QCOMPARE(f.calculate(), std::nullopt);
    // 1,000 x .840896^3 = 594.60, so rounding instead of cutting would give 595.
    QCOMPARE(f.state.Calc.NumTable(4, 3), Currency::fromInt(594));
    QCOMPARE(f.state.Calc.NumTable(4, 4), Currency::fromInt(500));

    // One year: a single value, the whole of the end value.
    f.set(500, 612.5, 1);
    QCOMPARE(f.calculate(), std::nullopt);
    QCOMPARE(f.state.Calc.ChartRows, qint16(1));
    QCOMPARE(f.state.Calc.NumTable(4, 1), Currency::fromInt(612));
    // This is the fourth accepted comparison of the Finder, hence row 4. The rate is 612.50 / 500
    // - 1 = .225, taken from the full value and not from the 612 kept for the chart.
    QCOMPARE(f.row(4).at(4), QStringLiteral("22.500%"));
}

// A calculation overwrites the columns of its own term and clears nothing behind them. ChartRows
// is what tells a reader where the current data ends: after the second run it is 5, while columns
// 6 to 10 still hold the ten-year figures.
void TestCompound::shorterTermLeavesLaterColumns()
{
    Finder f;
    f.set(1000, 2000, 10);
    QCOMPARE(f.calculate(), std::nullopt);
    const Currency tenthYear = f.state.Calc.NumTable(4, 10);
    QCOMPARE(tenthYear, Currency::fromInt(2000));
    const Currency sixthYear = f.state.Calc.NumTable(4, 6);

    f.set(1000, 2000, 5);
    QCOMPARE(f.calculate(), std::nullopt);
    QCOMPARE(f.state.Calc.ChartRows, qint16(5));
    QCOMPARE(f.state.Calc.NumTable(4, 5), Currency::fromInt(2000));
    QCOMPARE(f.state.Calc.NumTable(4, 6), sixthYear);
    QCOMPARE(f.state.Calc.NumTable(4, 10), tenthYear);
    QCOMPARE(f.state.Calc.NumTable(1, 10), Currency::fromInt(10));
}

// The limit and the missing figures stop Calculate before anything changes.
void TestCompound::refusals_data()
{
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("term");
    QTest::addColumn<Message>("message");

    QTest::newRow("61 years") << 1000.0 << 2000.0 << 61.0 << kYearLimit;
    // Two rules are broken at once here, and the message shows which is checked first: the year
    // limit comes before the test for missing figures.
    QTest::newRow("61 years, no cost") << 0.0 << 2000.0 << 61.0 << kYearLimit;
    QTest::newRow("limit before empty boxes") << 0.0 << 0.0 << 999.0 << kYearLimit;
    QTest::newRow("no cost") << 0.0 << 2000.0 << 5.0 << kNeedsFigures;
    QTest::newRow("no value") << 1000.0 << 0.0 << 5.0 << kNeedsFigures;
    QTest::newRow("no term") << 1000.0 << 2000.0 << 0.0 << kNeedsFigures;
}

void TestCompound::refusals()
{
    QFETCH(double, cost);
    QFETCH(double, value);
    QFETCH(double, term);
    QFETCH(Message, message);

    Finder f;
    // An accepted comparison comes first, so that there is a count, a chart and a report which the
    // refused one could spoil.
    f.set(100, 200, 3);
    QCOMPARE(f.calculate(QStringLiteral("first")), std::nullopt);
    const QString report = f.state.Calc.ReportText[1];
    const Currency thirdYear = f.state.Calc.NumTable(4, 3);

    f.set(cost, value, term);
    QCOMPARE(f.calculate(QStringLiteral("second")), message);
    QCOMPARE(f.comparisons, 1);
    QCOMPARE(f.state.Calc.ChartRows, qint16(3));
    QCOMPARE(f.state.Calc.NumTable(4, 3), thirdYear);
    QCOMPARE(f.state.Calc.NumTable(4, 4), Currency());
    QCOMPARE(f.state.Calc.ReportText[1], report);
    // Not even the name "second" may reach the grid, so the whole row is joined and must be empty.
    QVERIFY(f.row(2).join(QString()).isEmpty());
}

// 3.00 grown to the largest amount in one year lands a few units past the
// range; the earlier comparison and its chart data stay.
void TestCompound::valueBeyondRangeIsWrongEntry()
{
    Finder f;
    f.set(100, 200, 3);
    QCOMPARE(f.calculate(), std::nullopt);
    const QString report = f.state.Calc.ReportText[1];

    f.state.Calc.InputVals[1] = Currency::fromInt(3);
    // The largest amount is set through its raw value because a double, with 53 significant bits,
    // cannot hold 2^63 - 1 exactly.
    f.state.Calc.InputVals[2] = Currency::fromRaw(std::numeric_limits<qint64>::max());
    f.state.Calc.InputVals[3] = Currency::fromInt(1);
    QCOMPARE(f.calculate(), kWrongEntry);
    QCOMPARE(f.comparisons, 1);
    // The refused term was 1, so a ChartRows still at 3 shows that the range failure comes before
    // the chart data is replaced.
    QCOMPARE(f.state.Calc.ChartRows, qint16(3));
    QCOMPARE(f.state.Calc.ReportText[1], report);
    QVERIFY(f.row(2).join(QString()).isEmpty());
}

// Each Calculate adds a grid line and a report block; a name adds a name
// line to the report, no name leaves column 0 empty.
void TestCompound::comparisonsAccumulate()
{
    Finder f;
    QCOMPARE(f.grid.rows(), 22);
    f.grid.setText(21, 3, QStringLiteral("stale"));

    f.set(1000, 2000, 5);
    QCOMPARE(f.calculate(QStringLiteral("Mutual Fund")), std::nullopt);
    // The first Calculate enlarges the grid from 22 to 30 rows and empties what stood below the
    // headings. Later calls must not do so again, or the earlier comparisons would be lost.
    QCOMPARE(f.grid.rows(), 30);
    QCOMPARE(f.grid.text(21, 3), QString());
    QCOMPARE(f.grid.text(0, 3), QStringLiteral("Current or Future Value"));

    f.set(25000, 200000, 20);
    QCOMPARE(f.calculate(), std::nullopt);
    f.set(500, 1000, 6);
    QCOMPARE(f.calculate(QStringLiteral("Stripped Bond")), std::nullopt);

    QCOMPARE(f.comparisons, 3);
    QCOMPARE(f.row(1), (QStringList{"Mutual Fund", "5", "1,000.00", "2,000.00", "14.870%", "100.00%"}));
    QCOMPARE(f.row(2), (QStringList{"", "20", "25,000.00", "200,000.00", "10.957%", "700.00%"}));
    QCOMPARE(f.row(3), (QStringList{"Stripped Bond", "6", "500.00", "1,000.00", "12.246%", "100.00%"}));
    QVERIFY(f.row(4).join(QString()).isEmpty());
    // The chart follows the latest comparison, here the six-year bond, while grid and report keep
    // all three.
    QCOMPARE(f.state.Calc.ChartRows, qint16(6));

    const QStringList lines = f.state.Calc.ReportText[1].split(u'\n');
    const QStringList expected = {
        "",
        " Mutual Fund",
        kExampleOneLine,
        "",
        kRule,
        "",
        blanks(3) + "20" + blanks(6) + blanks(5) + "25,000.00" + blanks(5) + blanks(4) + "200,000.00"
            + blanks(7) + blanks(4) + "10.9569%" + blanks(4) + blanks(3) + "700.0000%",
        "",
        kRule,
        "",
        " Stripped Bond",
        blanks(4) + "6" + blanks(6) + blanks(8) + "500.00" + blanks(5) + blanks(6) + "1,000.00"
            + blanks(7) + blanks(4) + "12.2462%" + blanks(4) + blanks(3) + "100.0000%",
        "",
        kRule,
        "",
    };
    QCOMPARE(lines, expected);
    QVERIFY(f.state.Calc.ReportText[0].isEmpty());
    QVERIFY(f.state.Calc.ReportText[2].isEmpty());
}

// The 30-row grid has rows for 29 comparisons. From the 30th on Calculate
// replaces the chart data and counts the comparison, then finds no row.
void TestCompound::gridHoldsTwentyNineComparisons()
{
    Finder f;
    f.set(1000, 2000, 5);
    for (int i = 1; i <= 29; ++i)
        QCOMPARE(f.calculate(QString::number(i)), std::nullopt);
    QCOMPARE(f.grid.text(29, 0), QStringLiteral("29"));
    const QString report = f.state.Calc.ReportText[1];

    f.set(500, 1000, 6);
    QCOMPARE(f.calculate(QStringLiteral("30")), kWrongEntry);
    // A message here does not mean that nothing happened: count and chart data belong to the
    // refused 30th comparison, while grid and report stop at the 29th.
    QCOMPARE(f.comparisons, 30);
    QCOMPARE(f.grid.rows(), 30);
    QCOMPARE(f.state.Calc.ReportText[1], report);
    QCOMPARE(f.state.Calc.ChartRows, qint16(6));
    QCOMPARE(f.state.Calc.NumTable(4, 6), Currency::fromInt(1000));

    QCOMPARE(f.calculate(QStringLiteral("31")), kWrongEntry);
    QCOMPARE(f.comparisons, 31);
    // The 31st comparison neither wraps round to row 1 nor clears the grid.
    QCOMPARE(f.grid.text(1, 0), QStringLiteral("1"));
    QCOMPARE(f.state.Calc.ReportText[1], report);
}

void TestCompound::helpText()
{
    const QString text = compound::HelpText();
    QVERIFY(text.startsWith(u'\n'));
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines.at(1), QStringLiteral(" To compare different investments on an annual compound"));
    QCOMPARE(lines.at(4), QStringLiteral(" be held. Change any entry and Calculate again."));
    QCOMPARE(lines.at(12), QStringLiteral(" now worth 200,000 for an annual compound growth rate"));
    QCOMPARE(lines.at(18), QString());
    QCOMPARE(lines.at(19), blanks(50) + QStringLiteral("End"));
    for (int empty : {0, 5, 10, 14, 18})
        QCOMPARE(lines.at(empty), QString());

    // The examples' rates are the ones the finder reports for their figures.
    struct Example {
        double cost, value;
        int term;
        int line;
        const char *rate;
    };
    const Example examples[] = {{1000, 2000, 5, 9, " of 14.8698%."},
                                {25000, 200000, 20, 13, " of 10.9569%."},
                                {500, 1000, 6, 17, " growth rate = 12.2462%."}};
    for (const Example &e : examples) {
        Finder f;
        f.set(e.cost, e.value, e.term);
        QCOMPARE(f.calculate(), std::nullopt);
        QCOMPARE(lines.at(e.line), QString::fromLatin1(e.rate));
        // The last word of the help line, "14.8698%." for the first example, loses its full stop
        // and must then occur in the report text.
        const QString rate = QString::fromLatin1(e.rate).section(u' ', -1).chopped(1);
        QVERIFY2(f.state.Calc.ReportText[1].contains(rate), qPrintable(rate));
    }
}

void TestCompound::printout_data()
{
    QTest::addColumn<int>("fontMode");
    QTest::newRow("standard font") << 0;
    QTest::newRow("Courier") << 6;
}

// The title, the headings, and each comparison's name line, figures line,
// empty line and rule, an empty line between them and one at the end.
void TestCompound::printout()
{
    QFETCH(int, fontMode);
    Finder f;
    f.state.Print.PrinterFontMode = qint16(fontMode);
    f.set(1000, 2000, 5);
    QCOMPARE(f.calculate(QStringLiteral("Mutual Fund")), std::nullopt);
    f.set(1000, 500, 4);
    QCOMPARE(f.calculate(), std::nullopt);

    TextPrintDevice dev;
    RunPrintout(dev, f.state.Print, [&](Printout &p) { compound::Report(f.state.Calc, p); });

    QStringList expected;
    // With Courier one more empty line comes out ahead of the report's own first line.
    if (fontMode == 6)
        expected << "";
    expected << ""
             << blanks(26) + "Annual Compounding Comparisons"
             << ""
             << ""
             << " Term in          Cost of         Current or      Compounded at   Total Rate(%)"
             << "  Years        Investment       Future Value     Annual Rate(%)     over Period"
             << " " + QString(78, u'_')
             << ""
             << " Mutual Fund"
             << kExampleOneLine
             << ""
             << kRule
             << ""
             << blanks(4) + "4" + blanks(6) + blanks(6) + "1,000.00" + blanks(5) + blanks(8) + "500.00"
                    + blanks(7) + blanks(3) + "-15.9104%" + blanks(4) + blanks(3) + "-50.0000%"
             << ""
             << kRule
             << "";
    QCOMPARE(dev.lines(), expected);
    QCOMPARE(dev.pages().size(), 1);
    QVERIFY(dev.ended());
    QCOMPARE(dev.courier(), fontMode == 6);
}

// The headings are printed even when nothing has been calculated.
void TestCompound::printoutBeforeAnyCalculate()
{
    Finder f;
    TextPrintDevice dev;
    RunPrintout(dev, f.state.Print, [&](Printout &p) { compound::Report(f.state.Calc, p); });
    const QStringList lines = dev.lines();
    // Eight lines: an empty one, the title, two empty ones, two heading lines, the rule, and an
    // empty line where the comparisons would follow.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(1), blanks(26) + "Annual Compounding Comparisons");
    QCOMPARE(lines.at(6), " " + QString(78, u'_'));
    QCOMPARE(lines.at(7), QString());
}

// The tests need no window system, since the grid is held in memory and the print device collects
// text.
QTEST_GUILESS_MAIN(TestCompound)
#include "tst_compound.moc"
