// The chart data: the series written for each chart kind, the settings each
// view loads from the shared state, and the value axis's round ticks.
#include "state/appstate.h"
#include "calc/calculator.h"
#include "calc/savings.h"
#include "chart/chart.h"
#include "core/textgrid.h"

#include <QTest>

#include <cmath>
#include <random>

namespace {

// Checks the chart code on tables built in memory, without drawing anything. The calculator tests
// follow one path: PrepareChart writes the plotted values into row 5 of NumTable, LoadResults2D
// copies that row with its labels into a Settings, and LoadResults3D changes the look of a
// Settings already loaded. That order matters, because the loader reads row 5 as it stands. The
// portfolio tests need no preparation and load straight from the fund tables. The axis, label and
// slice text tests pass plain numbers to the chart functions and share no state.
Currency money(double v) { return Currency::fromDouble(v); }

// A calculator's tables with row 4 = 10, 20, 30 in columns 1..3, the start
// value 5 in InputVals 1 and a marker in every column of row 5.
AppState calculatorState(qint16 kind, qint16 items)
{
    AppState s;
    s.Calc.NumTable.redim(0, 5, 0, 101);
    s.Calc.InputVals.redim(0, 8);
    // Column 0 gets the marker too, so a test can tell a cell that was written from one left alone
    // anywhere in the row.
    for (int c = 0; c <= 101; ++c)
        s.Calc.NumTable(5, c) = money(99);
    // Row 1 supplies the point labels and row 4 the results that PrepareChart moves into row 5.
    for (int i = 1; i <= 3; ++i) {
        s.Calc.NumTable(1, i) = Currency::fromInt(i);
        s.Calc.NumTable(4, i) = money(10 * i);
    }
    s.Calc.InputVals[1] = money(5);
    s.Calc.ChartKind = kind;
    // The count is not tied to the three filled columns: tests pass 0, 1 or 5 to reach the edge
    // cases.
    s.Calc.ChartRows = items;
    s.Calc.ChartTitle = QStringLiteral("Retirement value at start of each Year");
    return s;
}

// Reads row 5 from column 1, where the first point is stored. Asking for one column more than
// there are items shows whether the series was shifted.
QList<double> row5(const AppState &s, int last)
{
    QList<double> v;
    for (int c = 1; c <= last; ++c)
        v << s.Calc.NumTable(5, c).toDouble();
    return v;
}

// Three funds, with current values in row 3 and gains in row 5.
AppState portfolioState()
{
    // Both tables are indexed by row first and fund number second, with funds counted from 1; the
    // C++ arrays below count from 0, hence the i - 1.
    AppState s;
    s.Portfolio.FundNames.redim(0, 1, 0, 31);
    s.Portfolio.FundTotals.redim(0, 6, 0, 31);
    const QStringList names = {QStringLiteral("Growth"), QStringLiteral("Income"), QStringLiteral("Bonds")};
    // 1234.9999 and 0.5 tell rounding down from rounding to nearest: they must load as 1234 and 0.
    const double values[] = {1234.9999, 0.5, 8000};
    const double gains[] = {12.5, -3.25, 0};
    for (int i = 1; i <= 3; ++i) {
        s.Portfolio.FundNames(0, i) = names.at(i - 1);
        s.Portfolio.FundTotals(3, i) = money(values[i - 1]);
        s.Portfolio.FundTotals(5, i) = money(gains[i - 1]);
    }
    // The tables have room up to index 31, so this count is what limits a chart to the three funds
    // filled in.
    s.Portfolio.FundCount = 3;
    s.Calc.ChartKind = 0;
    return s;
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

private slots:
    // Each expected list is columns 1 to 4 of row 5 for three items. A copied series fills three
    // columns and leaves the marker 99 in the fourth. A shifted one puts the start value 5 from
    // InputVals 1 in column 1 and moves row 4 one column right, so 30 lands in column 4.
    void prepareChart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<double>>("expected");
        const QList<double> copied = {10, 20, 30, 99};
        const QList<double> shifted = {5, 10, 20, 30};
        const QList<double> untouched = {99, 99, 99, 99};
        QTest::newRow("0 portfolio copies nothing") << 0 << untouched;
        QTest::newRow("1 savings") << 1 << copied;
        QTest::newRow("2 retirement, end of year") << 2 << copied;
        QTest::newRow("3 retirement, start of year") << 3 << shifted;
        QTest::newRow("4 mortgage balance") << 4 << shifted;
        QTest::newRow("5 capital") << 5 << copied;
        QTest::newRow("6 compound growth") << 6 << copied;
        QTest::newRow("7 401(k)") << 7 << copied;
    }
    // ChartSeriesOf turns the kind into the series that PrepareChart writes, and the table is
    // changed in place. The item count must stay 3 even for the shifted series, which fills four
    // columns.
    void prepareChart()
    {
        QFETCH(int, kind);
        QFETCH(QList<double>, expected);
        AppState s = calculatorState(qint16(kind), 3);
        chart::PrepareChart(s.Calc.NumTable, s.Calc.InputVals, s.Calc.ChartRows, calculator::ChartSeriesOf(s.Calc.ChartKind));
        QCOMPARE(row5(s, 4), expected);
        QCOMPARE(s.Calc.ChartRows, qint16(3));
        QCOMPARE(s.Calc.ChartKind, qint16(kind));
    }

    // A table too small for the chart rows (kinds 3 and 4 need a column past it)
    // is refused loudly, before row 5 is half written, and a view loaded
    // from it keeps the settings it had.
    void tableTooSmall_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("items");
        // The table ends at column 3 here, so five items overrun it as a plain copy, while three
        // items overrun it only because the shift needs column 4.
        QTest::newRow("copy past the end") << 1 << 5;
        QTest::newRow("shift past the end") << 3 << 3;
        // A single item is plotted as two points, so it needs column 2, but this table ends at
        // column 1.
        QTest::newRow("one item, no second column") << 2 << 1;
    }
    void tableTooSmall()
    {
        QFETCH(int, kind);
        QFETCH(int, items);
        AppState s = calculatorState(qint16(kind), qint16(items));
        // The last column the table keeps: 1 for the single item case, 3 for the other two.
        const int last = items == 1 ? 1 : 3;
        s.Calc.NumTable.redim(0, 5, 0, last);
        // The markers are written again after the resize, so the check below does not rest on what
        // redim keeps.
        for (int c = 0; c <= last; ++c)
            s.Calc.NumTable(5, c) = money(99);
        QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, chart::PrepareChart(s.Calc.NumTable, s.Calc.InputVals, s.Calc.ChartRows, calculator::ChartSeriesOf(s.Calc.ChartKind)));
        // Every column must still hold 99, which shows that the bounds are checked before the
        // first write and not found out halfway through the row.
        for (int c = 0; c <= last; ++c)
            QCOMPARE(s.Calc.NumTable(5, c).toDouble(), 99.0);

        // Loading needs only the points, at least two of them. The shift case has three points in
        // columns 1 to 3, so only PrepareChart must refuse it; the other two cases go on, with 5 >
        // 3 and 2 > 1.
        if (std::max(items, 2) <= last)
            return;  // the points themselves lie inside the table
        chart::Settings settings;
        // A recognisable title shows whether the failed load changed the settings before it threw.
        settings.title = QStringLiteral("before");
        QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, chart::LoadResults2D(s.Calc.NumTable, s.Calc.ChartRows, s.Calc.ChartTitle, settings, chart::Colour));
        QCOMPARE(settings.pointCount, 0);
        QCOMPARE(settings.title, QStringLiteral("before"));
    }

    // The savings calculator's own results, end to end: bars 1..N labelled
    // with the year numbers and showing the end-of-year values.
    void savingsResults()
    {
        AppState s;
        // The tables must have their size before the input values are stored below.
        savings::SizeTables(s.Calc);
        MemoryGrid grid;
        grid.applyTexts(savings::GridSetup(savings::CalculationsMode));
        s.Calc.InputVals[2] = money(100);  // each year
        s.Calc.InputVals[3] = money(10);   // rate
        s.Calc.InputVals[4] = money(2);    // years
        int comparisons = 0;
        QVERIFY(!savings::Calculate(s.Calc, grid, savings::CalculationsMode, comparisons));
        // Only the kind is set by hand. The item count and the title are left as the savings calls
        // made them, so this also checks that the calculator hands them to the chart.
        s.Calc.ChartKind = 1;
        chart::PrepareChart(s.Calc.NumTable, s.Calc.InputVals, s.Calc.ChartRows, calculator::ChartSeriesOf(s.Calc.ChartKind));

        chart::Settings settings;
        chart::LoadResults2D(s.Calc.NumTable, s.Calc.ChartRows, s.Calc.ChartTitle, settings, chart::Monochrome);
        QCOMPARE(settings.pointCount, 2);
        QCOMPARE(settings.seriesCount, 1);
        QCOMPARE(settings.title, QStringLiteral("Investment value at end of each Year"));
        QCOMPARE(settings.axisLabels, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        // Each deposit earns interest in its own year: 100 * 1.1 = 110, then (110 + 100) * 1.1 =
        // 231.
        QCOMPARE(settings.values, QList<double>({110, 231}));
        QCOMPARE(settings.chartType, chart::Bar2D);
        QCOMPARE(settings.drawMode, chart::DrawNow);
        QCOMPARE(settings.printStyle, chart::Monochrome);
        QCOMPARE(settings.legendStyle, 1);
    }

    // One year is plotted as two points. For the end-of-year kinds the
    // second is an empty point, never a value an earlier chart left in row 5
    // (the fixture's 99); for the start-of-year kinds the shift fills it.
    void oneItemPlotsTwoPoints_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<double>>("expected");
        // The 10 is the only item, and the 0 must replace the 99 in column 2. In the shifted list
        // the second point is the item itself, moved behind the start value 5.
        const QList<double> empty = {10, 0};
        const QList<double> shifted = {5, 10};
        QTest::newRow("1 savings") << 1 << empty;
        QTest::newRow("2 retirement, end of year") << 2 << empty;
        QTest::newRow("3 retirement, start of year") << 3 << shifted;
        QTest::newRow("4 mortgage balance") << 4 << shifted;
        QTest::newRow("5 capital") << 5 << empty;
        QTest::newRow("6 compound growth") << 6 << empty;
        QTest::newRow("7 401(k)") << 7 << empty;
    }
    // The count in the state stays 1 while the loaded settings report two points, both labelled
    // from row 1. Column 3 must keep its marker, so filling the second point may not clear the
    // rest of the row.
    void oneItemPlotsTwoPoints()
    {
        QFETCH(int, kind);
        QFETCH(QList<double>, expected);
        AppState s = calculatorState(qint16(kind), 1);
        chart::PrepareChart(s.Calc.NumTable, s.Calc.InputVals, s.Calc.ChartRows, calculator::ChartSeriesOf(s.Calc.ChartKind));
        chart::Settings settings;
        chart::LoadResults2D(s.Calc.NumTable, s.Calc.ChartRows, s.Calc.ChartTitle, settings, chart::Colour);
        QCOMPARE(settings.pointCount, 2);
        QCOMPARE(settings.axisLabels, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(settings.values, expected);
        // Only the two points are touched.
        QCOMPARE(s.Calc.NumTable(5, 3).toDouble(), 99.0);
    }

    // The minimum of two points applies from one item upwards; a count of zero must stay zero and
    // not be raised to two.
    void noItemsPlotNothing()
    {
        AppState none = calculatorState(1, 0);
        chart::Settings settings;
        chart::LoadResults2D(none.Calc.NumTable, none.Calc.ChartRows, none.Calc.ChartTitle, settings, chart::Colour);
        QCOMPARE(settings.pointCount, 0);
    }

    // 3D keeps the data as loaded; 2D reloads labels and values from the table.
    void viewSwitches()
    {
        AppState s = calculatorState(1, 3);
        chart::PrepareChart(s.Calc.NumTable, s.Calc.InputVals, s.Calc.ChartRows, calculator::ChartSeriesOf(s.Calc.ChartKind));
        chart::Settings settings;
        chart::LoadResults2D(s.Calc.NumTable, s.Calc.ChartRows, s.Calc.ChartTitle, settings, chart::Monochrome);
        // A copy taken before the switch, to compare the 3D settings with.
        const chart::Settings loaded = settings;

        // Changes row 5 behind the loaded settings. LoadResults3D is given no table and must still
        // show 20, while the later 2D load must pick up 77. PrepareChart is not run again, as it
        // would put the 20 from row 4 back.
        s.Calc.NumTable(5, 2) = money(77);
        chart::LoadResults3D(settings, chart::Colour);
        QCOMPARE(settings.chartType, chart::Bar3D);
        QCOMPARE(settings.drawMode, chart::DrawBuffered);
        QCOMPARE(settings.printStyle, chart::Colour);
        QCOMPARE(settings.values, loaded.values);
        QCOMPARE(settings.axisLabels, loaded.axisLabels);
        QCOMPARE(settings.title, loaded.title);

        chart::LoadResults2D(s.Calc.NumTable, s.Calc.ChartRows, s.Calc.ChartTitle, settings, chart::Colour);
        QCOMPARE(settings.chartType, chart::Bar2D);
        QCOMPARE(settings.values, QList<double>({10, 77, 30}));
    }

    // One Settings object passes through all the loads, so each loader must replace what the
    // previous one left, including titles and chart type. LoadFunds3D takes no tables and has to
    // keep the title and values of the fund value chart before it.
    void portfolioCharts()
    {
        const AppState s = portfolioState();
        const QStringList names = {QStringLiteral("Growth"), QStringLiteral("Income"), QStringLiteral("Bonds")};
        chart::Settings settings;

        chart::LoadGainLoss(s.Portfolio.FundNames, s.Portfolio.FundTotals, s.Portfolio.FundCount, settings, chart::Monochrome);
        QCOMPARE(settings.title, QStringLiteral("Current Value "));
        QCOMPARE(settings.valueAxisTitle, QStringLiteral("Gain %"));
        QCOMPARE(settings.legendTexts, names);
        QCOMPARE(settings.values, QList<double>({12.5, -3.25, 0}));
        QCOMPARE(settings.chartType, chart::Bar2D);

        chart::LoadFundValues(s.Portfolio.FundNames, s.Portfolio.FundTotals, s.Portfolio.FundCount, settings, chart::Colour);
        QCOMPARE(settings.title, QStringLiteral("Distribution"));
        QCOMPARE(settings.valueAxisTitle, QStringLiteral("Value"));
        QCOMPARE(settings.legendTexts, names);
        // The whole part, rounded down.
        QCOMPARE(settings.values, QList<double>({1234, 0, 8000}));
        QCOMPARE(settings.chartType, chart::Pie3D);
        QCOMPARE(settings.printStyle, chart::Colour);

        chart::LoadFunds3D(settings, chart::Monochrome);
        QCOMPARE(settings.chartType, chart::Bar3D);
        QCOMPARE(settings.title, QStringLiteral("Distribution"));
        QCOMPARE(settings.values, QList<double>({1234, 0, 8000}));

        AppState loss = portfolioState();
        // Tells rounding down from cutting off the decimals: -0.5 must become -1, where cutting
        // off would give 0.
        loss.Portfolio.FundTotals(3, 1) = money(-0.5);
        chart::LoadFundValues(loss.Portfolio.FundNames, loss.Portfolio.FundTotals, loss.Portfolio.FundCount, settings, chart::Colour);
        QCOMPARE(settings.values.first(), -1.0);
    }

    // The text beside each slice of the fund values' pie: the value and its
    // share of the whole; slices of no value are not drawn and say nothing.
    void sliceTexts_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("texts");
        // The shares are taken of 1234 + 8000 = 9234: 1234 / 9234 is 13.4% and 8000 / 9234 is
        // 86.6%.
        QTest::newRow("the portfolio's funds")
            << QList<double>{1234, 0, 8000} << QStringList{"1,234 (13.4%)", "", "8,000 (86.6%)"};
        QTest::newRow("thirds, rounded to one decimal")
            << QList<double>{1, 1, 1} << QStringList{"1 (33.3%)", "1 (33.3%)", "1 (33.3%)"};
        // A negative value counts as none, in the sum as well.
        QTest::newRow("a fund worth less than nothing")
            << QList<double>{-500, 1500, 500} << QStringList{"", "1,500 (75.0%)", "500 (25.0%)"};
        QTest::newRow("nothing positive") << QList<double>{0, -1} << QStringList{"", ""};
        // A whole value is written without decimals, any other with two.
        QTest::newRow("cents kept") << QList<double>{2.5, 7.5} << QStringList{"2.50 (25.0%)", "7.50 (75.0%)"};
        // A positive slice keeps its text even when its share rounds to 0.0%.
        QTest::newRow("a tiny share") << QList<double>{1, 100000}
                                      << QStringList{"1 (0.0%)", "100,000 (100.0%)"};
    }
    void sliceTexts()
    {
        QFETCH(QList<double>, values);
        QFETCH(QStringList, texts);
        chart::Settings settings;
        // The settings are filled by hand because LoadFundValues would round 2.5 and 7.5 down
        // before they reached the texts.
        settings.setPointCount(int(values.size()));
        settings.values = values;
        settings.chartType = chart::Pie3D;
        QStringList shown;
        for (int i = 0; i < values.size(); ++i)
            shown << chart::SliceText(settings, i);
        QCOMPARE(shown, texts);
        // An index one past the end or below zero gives an empty text and must not read outside
        // the values.
        QCOMPARE(chart::SliceText(settings, int(values.size())), QString());
        QCOMPARE(chart::SliceText(settings, -1), QString());
        // The shares of the slices drawn make the whole.
        double sum = 0;
        // Adds the unrounded shares; the printed ones need not reach 100, as three times 33.3 is
        // 99.9. The sum is 0 when no value is positive.
        for (const double share : chart::SliceShares(settings))
            sum += share;
        QVERIFY(sum == 0 || std::fabs(sum - 100) < 1e-9);
    }

    // What a screen reader hears of a chart: its kind and every point with
    // its label or legend text and its figure.
    void description()
    {
        AppState s = calculatorState(1, 3);
        // Both changes go into row 4 before PrepareChart copies it. They cover thousands
        // separators, rounding to two decimals (.891 is read as .89) and a negative figure.
        s.Calc.NumTable(4, 3) = money(1234567.891);
        s.Calc.NumTable(4, 2) = money(-5);
        chart::PrepareChart(s.Calc.NumTable, s.Calc.InputVals, s.Calc.ChartRows, calculator::ChartSeriesOf(s.Calc.ChartKind));
        chart::Settings settings;
        // Settings with no points loaded have no description.
        QCOMPARE(chart::Description(settings), QString());
        chart::LoadResults2D(s.Calc.NumTable, s.Calc.ChartRows, s.Calc.ChartTitle, settings, chart::Monochrome);
        QCOMPARE(chart::Description(settings).split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("Bar chart of 3 points."), QStringLiteral("1: 10.00"),
                              QStringLiteral("2: -5.00"), QStringLiteral("3: 1,234,567.89")}));
        chart::LoadResults3D(settings, chart::Colour);
        QVERIFY(chart::Description(settings).startsWith(QStringLiteral("3D bar chart of 3 points.\n")));

        const AppState p = portfolioState();
        // The first line now also names the value axis title. Income is read as 0.00, not 0.50,
        // because the description uses the loaded values, already rounded down.
        chart::LoadFundValues(p.Portfolio.FundNames, p.Portfolio.FundTotals, p.Portfolio.FundCount, settings, chart::Colour);
        QCOMPARE(chart::Description(settings).split(QLatin1Char('\n')),
                 QStringList({QStringLiteral("3D pie chart of 3 points, Value."), QStringLiteral("Growth: 1,234.00"),
                              QStringLiteral("Income: 0.00"), QStringLiteral("Bonds: 8,000.00")}));
    }

    // Row 1 of the table holds amounts, so a label must drop the decimals of a whole number and
    // keep only those a fraction needs.
    void pointLabels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("year") << 25.0 << QStringLiteral("25");
        QTest::newRow("month") << 360.0 << QStringLiteral("360");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("fraction") << 2.5 << QStringLiteral("2.5");
    }
    void pointLabels()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(chart::PointLabel(money(value)), label);
    }

    // Each row gives the range of the data, then the expected low, high and step. The ends are
    // multiples of the step that enclose both the data and zero: with step 50, 231 goes up to 250,
    // and with step 10, -12.5 goes down to -20.
    void valueAxis_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("step");
        QTest::newRow("two years of savings") << 110.0 << 231.0 << 0.0 << 250.0 << 50.0;
        QTest::newRow("25 years of presets") << 21000.0 << 734000.0 << 0.0 << 800000.0 << 100000.0;
        QTest::newRow("gain and loss") << -12.5 << 40.0 << -20.0 << 40.0 << 10.0;
        // Zero stays on the axis when all values lie on one side of it, so the high end is 0 and
        // not -100.
        QTest::newRow("losses only") << -300.0 << -100.0 << -300.0 << 0.0 << 50.0;
        QTest::newRow("exact multiple") << 0.0 << 100.0 << 0.0 << 100.0 << 20.0;
        // A range of no length still needs an axis with a positive step, here 0 to 1.
        QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << 1.0 << 0.2;
        QTest::newRow("small values") << 0.0 << 5.0 << 0.0 << 5.0 << 1.0;
        // 19 / 2.5 = 7.6, so eight steps reach 20.
        QTest::newRow("quarter steps") << 0.0 << 19.0 << 0.0 << 20.0 << 2.5;
    }
    void valueAxis()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, step);
        const chart::Axis axis = chart::ValueAxis(minimum, maximum);
        QCOMPARE(axis.low, low);
        QCOMPARE(axis.high, high);
        QCOMPARE(axis.step, step);
    }

    // Over many ranges: round steps, zero among the ticks, the values inside
    // the axis, and no whole empty step at either end.
    void valueAxisProperties()
    {
        // The fixed seed repeats the same sequence of random numbers on each run, so a failure can
        // be reproduced.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> exponent(-3, 12);
        std::uniform_real_distribution<double> unit(-1, 1);
        for (int i = 0; i < 5000; ++i) {
            // Drawing the exponent evenly spreads the ranges over sizes from 0.001 to 10^12;
            // drawing the values directly would leave hardly any small ones.
            const double scale = std::pow(10.0, exponent(rng));
            double a = unit(rng) * scale;
            double b = unit(rng) * scale;
            // Every third range gets a non-negative a, so that ranges without a negative value
            // come up more often.
            if (i % 3 == 0)
                a = std::fabs(a);
            const chart::Axis axis = chart::ValueAxis(std::min(a, b), std::max(a, b));
            // Zero joins the data here because the axis must include it; the checks below compare
            // against this wider range.
            const double lo = std::min({0.0, a, b});
            const double hi = std::max({0.0, a, b});
            const QList<double> ticks = axis.ticks();
            // Seventeen significant digits identify a double exactly, so the failure message gives
            // the very values to repeat.
            const QByteArray where = QByteArray::number(a, 'g', 17) + " " + QByteArray::number(b, 'g', 17);

            // Scales the step to between 1 and 10: for 250 the power is 100 and the result 2.5.
            // The comparison has a tolerance because steps such as 0.2 are not exact in binary.
            const double mantissa = axis.step / std::pow(10.0, std::floor(std::log10(axis.step)));
            QVERIFY2(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9
                         || std::fabs(mantissa - 2.5) < 1e-9 || std::fabs(mantissa - 5) < 1e-9,
                     where);
            QVERIFY2(ticks.size() >= 2 && ticks.size() <= 9, where);
            // An exact comparison: a tick a rounding error away from zero would fail.
            QVERIFY2(ticks.contains(0.0), where);
            QVERIFY2(axis.low <= lo && axis.high >= hi, where);
            // The lowest value must lie within the first step. With low -20 and step 10, a lowest
            // value of -12.5 passes, but -8 would leave the step from -20 to -10 empty. The next
            // check does the same at the high end.
            QVERIFY2(axis.low + axis.step > lo - 1e-9 * axis.step, where);
            QVERIFY2(axis.high - axis.step < hi + 1e-9 * axis.step, where);
        }
    }

    // The step sets how many decimals are expected: none for 10, one for 0.2 or 2.5, two for 0.05.
    void tickLabels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("label");
        QTest::newRow("thousands") << 800000.0 << 100000.0 << QStringLiteral("800,000");
        QTest::newRow("zero") << 0.0 << 50.0 << QStringLiteral("0");
        QTest::newRow("negative") << -20.0 << 10.0 << QStringLiteral("-20");
        QTest::newRow("tenths") << 0.4 << 0.2 << QStringLiteral("0.4");
        QTest::newRow("quarter step") << 7.5 << 2.5 << QStringLiteral("7.5");
        QTest::newRow("hundredths") << -0.05 << 0.05 << QStringLiteral("-0.05");
    }
    void tickLabels()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        QFETCH(QString, label);
        chart::Axis axis;
        // Only the step is set; the ends of the axis keep their defaults, so the label must not
        // depend on them here.
        axis.step = step;
        QCOMPARE(chart::TickLabel(value, axis), label);
    }
};

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(TestChart)
#include "tst_chart.moc"
