// The 401(k) planner: its figures and report lines.
#include "state/appstate.h"
#include "calc/planner401k.h"
#include "calc/yearamount.h"
#include "core/printout.h"
#include "support/printedlines.h"

#include <QtTest>

#include <optional>

namespace {

// The inputs in field order: balance, salary, own rate, company rate,
// salary raise, rate of return, inflation, years.
using Inputs = QList<double>;

// A text right-aligned in n characters, written out for the expected lines.
QString pad(int n, const QString &text) { return blanks(n - int(text.size())) + text; }

// One planner form: its state and its grid as set up at load.
struct Form {
    Form()
    {
        planner401k::SizeTables(state.Calc);
        grid.applyTexts(planner401k::GridSetup());
    }

    void set(const Inputs &in)
    {
        for (int i = 0; i < 8; ++i)
            state.Calc.InputVals[i + 1] = Currency::fromDouble(in.at(i));
    }

    std::optional<Message> calculate() { return planner401k::Calculate(state.Calc, grid); }

    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.text(r, c);
        return texts;
    }

    bool bodyEmptyFrom(int from) const
    {
        for (int r = from; r < grid.rows(); ++r)
            for (const QString &t : row(r))
                if (!t.isEmpty())
                    return false;
        return true;
    }

    QStringList report()
    {
        TextPrintDevice dev;
        RunPrintout(dev, state.Print, [&](Printout &p) { planner401k::Report(state.Calc, p); });
        return dev.lines();
    }

    AppState state;
    MemoryGrid grid;
};

const QStringList E5 = {QString(), QString(), QString(), QString(), QString()};
const Inputs kSmallPlan = {100, 500, 10, 10, 0, 10, 0, 2};

} // namespace

class TestPlanner401k : public QObject {
    Q_OBJECT

private slots:
    void gridFigures_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QList<QStringList>>("rows");  // grid rows 1 to the Total line

        QTest::newRow("balance, two years") << kSmallPlan << QList<QStringList>{
            {"", "", "", "", "100.00"},
            {"1", "500.00", "100.00", "20.00", "220.00"},
            {"2", "500.00", "100.00", "32.00", "352.00"},
            E5,
            {"Total:", "", "300.00", "52.00", "352.00"}};
        QTest::newRow("salary raise 10%") << Inputs{100, 500, 10, 10, 10, 10, 0, 2} << QList<QStringList>{
            {"", "", "", "", "100.00"},
            {"1", "500.00", "100.00", "20.00", "220.00"},
            {"2", "550.00", "110.00", "33.00", "363.00"},
            E5,
            {"Total:", "", "310.00", "53.00", "363.00"}};
        QTest::newRow("inflation 10%") << Inputs{100, 500, 10, 10, 0, 10, 10, 2} << QList<QStringList>{
            {"", "", "", "", "100.00"},
            {"1", "500.00", "100.00", "20.00", "198.00"},
            {"2", "500.00", "100.00", "29.80", "295.02"},
            E5,
            {"Total:", "", "300.00", "-4.98", "295.02"}};
        // A balance of 1.00 or less has no row of its own.
        QTest::newRow("balance 1.00") << Inputs{1, 500, 10, 10, 0, 10, 0, 2} << QList<QStringList>{
            {"1", "500.00", "100.00", "10.10", "111.10"},
            {"2", "500.00", "100.00", "21.11", "232.21"},
            E5,
            {"Total:", "", "201.00", "31.21", "232.21"}};
        QTest::newRow("no contributions") << Inputs{100, 500, 0, 0, 0, 10, 0, 2} << QList<QStringList>{
            {"", "", "", "", "100.00"},
            {"1", "500.00", ".00", "10.00", "110.00"},
            {"2", "500.00", ".00", "11.00", "121.00"},
            E5,
            {"Total:", "", "100.00", "21.00", "121.00"}};
        // No years still shows year 1 and its Total line.
        QTest::newRow("0 years") << Inputs{100, 500, 10, 10, 0, 10, 0, 0} << QList<QStringList>{
            {"", "", "", "", "100.00"},
            {"1", "500.00", "100.00", "20.00", "220.00"},
            E5,
            {"Total:", "", "200.00", "20.00", "220.00"}};
        // Nothing at all: the zero totals show their leading zero.
        QTest::newRow("all zero") << Inputs{0, 0, 0, 0, 0, 0, 0, 1} << QList<QStringList>{
            {"1", ".00", ".00", ".00", ".00"},
            E5,
            {"Total:", "", "0.00", "0.00", "0.00"}};
    }

    void gridFigures()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QList<QStringList>, rows);
        Form form;
        form.set(inputs);
        QCOMPARE(form.calculate(), std::nullopt);
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(form.row(r + 1), rows.at(r));
        QVERIFY(form.bodyEmptyFrom(int(rows.size()) + 1));
        QCOMPARE(form.row(0), (QStringList{"Year", "Annual Salary", "Contributions", "Interest/Growth",
                                           "Current Value"}));
    }

    // The presets of the form, 25 years: the first and last years and the totals.
    void presetPlan()
    {
        Form form;
        for (const BoxSpec &box : planner401k::Boxes())
            form.state.Calc.InputVals[box.field] = box.preset;
        QCOMPARE(form.calculate(), std::nullopt);
        QCOMPARE(form.grid.rows(), 30);
        QCOMPARE(form.row(2), (QStringList{"1", "50,000.00", "4,500.00", "1,450.00", "15,950.00"}));
        // Year 2: the contribution grows by 4 % from 4,500.00, the interest is
        // 10 % of 15,950.00 + 4,680.00.
        QCOMPARE(form.row(3), (QStringList{"2", "52,000.00", "4,680.00", "2,063.00", "22,693.00"}));
        QCOMPARE(form.row(26).at(0), QStringLiteral("25"));
        QVERIFY(form.row(27) == E5);
        QCOMPARE(form.row(28).at(0), QStringLiteral("Total:"));
        QCOMPARE(form.state.Calc.ChartRows, qint16(25));
    }

    void gridRowsFollowYears_data()
    {
        QTest::addColumn<double>("years");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("limited");
        QTest::newRow("0") << 0.0 << 28 << false;
        QTest::newRow("21") << 21.0 << 28 << false;
        QTest::newRow("22") << 22.0 << 27 << false;
        QTest::newRow("50") << 50.0 << 55 << false;
        QTest::newRow("51") << 51.0 << 56 << true;
        QTest::newRow("200") << 200.0 << 205 << true;
        // Half a year rounds to the even count; the grid still holds the Total line.
        QTest::newRow("49.5") << 49.5 << 54 << false;
        QTest::newRow("50.5") << 50.5 << 56 << false;
    }

    void gridRowsFollowYears()
    {
        QFETCH(double, years);
        QFETCH(int, rows);
        QFETCH(bool, limited);
        Form form;
        Inputs in = kSmallPlan;
        in[7] = years;
        form.set(in);
        // Leftovers of an earlier calculation are wiped either way.
        form.grid.setText(5, 2, QStringLiteral("old"));
        const auto message = form.calculate();
        QCOMPARE(form.grid.rows(), rows);
        if (limited) {
            QCOMPARE(message, (Message{"Wrong entry, 50 Years limit.", "401(k) Investment Growth Calculations"}));
            QVERIFY(form.bodyEmptyFrom(1));
            QCOMPARE(form.state.Calc.ChartRows, qint16(0));
        } else {
            QCOMPARE(message, std::nullopt);
            const int n = int(Currency::fromDouble(years).roundToWhole());
            const int totalRow = (n < 1 ? 1 : n) + 3;
            QCOMPARE(form.grid.text(totalRow, 0), QStringLiteral("Total:"));
            QCOMPARE(form.state.Calc.ChartRows, qint16(n));
        }
    }

    void wrongEntries_data()
    {
        QTest::addColumn<Inputs>("inputs");
        // A value past the currency range on the way.
        QTest::newRow("huge salary") << Inputs{0, 9e14, 50, 50, 0, 10, 0, 2};
        QTest::newRow("huge growth") << Inputs{1e13, 0, 0, 0, 0, 900, 0, 10};
        // Years beyond a 16-bit count are not used to size the grid.
        QTest::newRow("years 1e9") << Inputs{100, 500, 10, 10, 0, 10, 0, 1e9};
    }

    void wrongEntries()
    {
        QFETCH(Inputs, inputs);
        Form form;
        form.set(inputs);
        QCOMPARE(form.calculate(), (Message{"Wrong entry, try again", "Help"}));
        QCOMPARE(form.state.Calc.ChartRows, qint16(0));
        QVERIFY(form.grid.rows() < 100);
    }

    // What the chart form finds after a calculation.
    void chartData()
    {
        Form form;
        form.set({100, 500, 10, 10, 10, 10, 0, 3});
        form.state.Calc.ChartTitle = QStringLiteral("stale");
        QCOMPARE(form.calculate(), std::nullopt);
        QCOMPARE(form.state.Calc.ChartRows, qint16(3));
        QCOMPARE(form.state.Calc.ChartTitle, QStringLiteral("Investment value at end of each Year"));
        const auto &t = form.state.Calc.NumTable;
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(t(1, i), Currency::fromInt(i));
        QCOMPARE(t(4, 0), Currency::fromInt(100));
        QCOMPARE(t(4, 1), Currency::fromInt(220));
        QCOMPARE(t(4, 2), Currency::fromInt(363));
        // Year 3: contribution 121.00 on 484.00, interest 48.40.
        QCOMPARE(t(4, 3), Currency::fromText("532.40"));
        // Totals in column 4: the years, the contributions with the balance.
        QCOMPARE(t(1, 4), Currency::fromInt(3));
        QCOMPARE(t(2, 4), Currency::fromInt(431));
        QCOMPARE(t(3, 4), Currency::fromText("101.40"));
        QCOMPARE(t(5, 1), Currency());
    }

    // The rate of return is a single-precision value: 7 % is 0.0700000003,
    // which shows in the fourth decimal of a large interest.
    void rateOfReturnInSinglePrecision()
    {
        Form form;
        form.set({1000000, 0, 0, 0, 0, 7, 0, 1});
        QCOMPARE(form.calculate(), std::nullopt);
        QCOMPARE(form.state.Calc.NumTable(3, 1), Currency::fromText("70000.0003"));
        QCOMPARE(form.state.Calc.NumTable(4, 1), Currency::fromText("1070000.0003"));
    }

    void helpTextLines()
    {
        const QStringList lines = planner401k::HelpText().split(QLatin1Char('\n'));
        // Each hint stands at its box's height, the End mark last.
        const QList<QPair<int, QString>> placed = {
            {0, " For results click Calculate. Click any yellow box and type in your figures."},
            {2, " If you have already have a plan, type the current balance. If none type 0."},
            {5, " Type in your current annual salary."},
            {9, " Type in your annual contribution rate."},
            {13, " Your company contribution rate. If none type 0."},
            {17, " Type in the estimated percentage of annual salary increase."},
            {20, " Type in the estimated annual income/growth rate of your plan."},
            {23, " Leave at 0 unless you want to see the purchasing power in today's dollars."},
            {24, " Type in inflation rate. Current Value each year will be reduced at this rate."},
            {27, " Type in the estimated number of years to retirement."},
            {31, blanks(50) + "End"},
        };
        QCOMPARE(lines.size(), 32);
        int next = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (next < placed.size() && placed.at(next).first == i)
                QCOMPARE(lines.at(i), placed.at(next++).second);
            else
                QVERIFY2(lines.at(i).isEmpty(), qPrintable(QString::number(i)));
        }
    }

    void report()
    {
        Form form;
        form.set(kSmallPlan);
        QCOMPARE(form.calculate(), std::nullopt);
        const QString rule = " " + QString(71, u'_');
        const QStringList expected = {
            "",
            blanks(24) + "Investment Growth - 401K Plan",
            "",
            "",
            " Current balance in your 401K account" + blanks(14) + pad(14, "100.00"),
            "",
            " Your current annual salary" + blanks(24) + pad(14, "500.00"),
            "",
            // A rate and its "%" fill 14 places from column 53: the digits end
            // in column 65, under those of the amounts.
            " Your annual 401K rate of contribution" + blanks(14) + pad(14, "10.00%"),
            "",
            " The company contribution rate" + blanks(22) + pad(14, "10.00%"),
            "",
            " Estimated rate of annual salary raises" + blanks(13) + pad(14, ".00%"),
            "",
            " Annual rate of return on your 401K" + blanks(17) + pad(14, "10.00%"),
            "",
            " Estimated rate of annual inflation" + blanks(17) + pad(14, ".00%"),
            "",
            " The number of years to retirement" + blanks(17) + pad(14, "2"),
            "",
            "",
            "  Year   Annual Salary   Contributions   Interest/Growth    Current Value",
            " " + rule,
            "",
            blanks(60) + pad(13, "100.00"),
            "   1" + pad(12, "500.00") + pad(14, "100.00") + blanks(8) + pad(13, "20.00") + blanks(9) + pad(13, "220.00"),
            "   2" + pad(12, "500.00") + pad(14, "100.00") + blanks(8) + pad(13, "32.00") + blanks(9) + pad(13, "352.00"),
            " " + rule,
            "",
            " Total:" + blanks(9) + pad(14, "300.00") + blanks(8) + pad(13, "52.00") + blanks(9) + pad(13, "352.00"),
        };
        const QStringList lines = form.report();
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(lines.at(i), expected.at(i));
    }

    // The year rows of a report and the column its Total line reads.
    void reportYears_data()
    {
        QTest::addColumn<double>("calculated");
        QTest::addColumn<double>("printed");
        QTest::addColumn<int>("yearRows");
        QTest::addColumn<QString>("total");   // the Total line's current value
        // No year rows; the Total line shows the totals of year 1.
        QTest::newRow("0 years") << 0.0 << 0.0 << 0 << "220.00";
        // Years typed after the calculation, more than the table has columns:
        // the rows stop at its last column and read no further.
        QTest::newRow("500 years") << 2.0 << 500.0 << 100 << ".00";
    }

    void reportYears()
    {
        QFETCH(double, calculated);
        QFETCH(double, printed);
        QFETCH(int, yearRows);
        QFETCH(QString, total);
        Form form;
        Inputs in = kSmallPlan;
        in[7] = calculated;
        form.set(in);
        QCOMPARE(form.calculate(), std::nullopt);
        form.state.Calc.InputVals[8] = Currency::fromDouble(printed);
        // The report's lines as they flow, without the layout of pages.
        form.state.Print.LinesPerPage = 0;
        const QStringList lines = form.report();
        const int firstYear = 25;  // after the heading, its rule, an empty line and the balance
        QCOMPARE(lines.size(), firstYear + yearRows + 3);
        if (yearRows > 0)
            QCOMPARE(lines.at(firstYear + yearRows - 1).left(4), pad(4, QString::number(yearRows)));
        QCOMPARE(lines.last().left(7), QStringLiteral(" Total:"));
        QCOMPARE(lines.last().mid(60), pad(13, total));
    }

    // The investments within a year: the worked figures as the result shows them.
    void yearAmount_data()
    {
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("shown");
        QTest::newRow("10 monthly at 12%") << 10.0 << 12.0 << 0 << "127.80";
        QTest::newRow("30 quarterly at 12%") << 30.0 << 12.0 << 1 << "129.00";
        QTest::newRow("60 semi-annually at 12%") << 60.0 << 12.0 << 2 << "130.80";
        QTest::newRow("25 monthly at 5%: half a cent up") << 25.0 << 5.0 << 0 << "308.13";
        QTest::newRow("33.33 monthly at 7%") << 33.33 << 7.0 << 0 << "415.13";
    }

    void yearAmount()
    {
        QFETCH(double, deposit);
        QFETCH(double, rate);
        QFETCH(int, option);
        QFETCH(QString, shown);
        const auto amount = yearamount::CalcYearAmount(Currency::fromDouble(deposit), Currency::fromDouble(rate),
                                                       yearamount::PeriodsPerYear(option));
        QVERIFY(amount);
        QCOMPARE(yearamount::ResultText(*amount), pad(13, shown));
        // Whole cents only.
        QCOMPARE(amount->raw() % 100, 0);
    }

    void yearAmountLimits()
    {
        QCOMPARE(yearamount::CalcYearAmount(Currency::fromInt(100), Currency(), 12), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(CurrencyOverflow,
                                 yearamount::CalcYearAmount(Currency::fromText("900000000000000"),
                                                            Currency::fromInt(12), 12));
    }
};

QTEST_APPLESS_MAIN(TestPlanner401k)
#include "tst_planner401k.moc"
