// The mortgage and loan tables: payments, schedules and report lines.
#include "state/appstate.h"
#include "calc/mortgage.h"
#include "core/picture.h"
#include "core/printout.h"
#include "support/printedlines.h"

#include <QtTest>

#include <cmath>
#include <optional>

namespace {

// The choices are padded on the left to 13 characters, as CompoundingList holds them.
// CompoundingFromText compares the blanks too, so these texts must keep them.
const QString kMonthly = QStringLiteral("      Monthly");
const QString kBiMonthly = QStringLiteral("    BiMonthly");
const QString kQuarterly = QStringLiteral("    Quarterly");
const QString kSemiAnnually = QStringLiteral(" SemiAnnually");
const QString kAnnually = QStringLiteral("     Annually");

const Message kWrongEntry{QStringLiteral("Wrong entry, try again"), QStringLiteral("Help")};

// One mortgage and loan form: its state and its grid as the form opens.
struct Form {
    // The mode decides the heading of the first column, so it has to be known before the grid is
    // set up. The tables are sized here because Calculate and the tests reach NumTable by index.
    explicit Form(int mode) : mode(mode)
    {
        mortgage::SizeTables(state.Calc);
        grid.applyTexts(mortgage::GridSetup(mode));
    }

    // The rate is given in percent, 10 for 10 %. The term counts the form's own periods, which are
    // years in MortgageMode and months in LoanMode, so 12 is twelve years in one and a single year
    // in the other.
    void set(double principal, double rate, double term)
    {
        state.Calc.InputVals[1] = Currency::fromDouble(principal);
        state.Calc.InputVals[2] = Currency::fromDouble(rate);
        state.Calc.InputVals[3] = Currency::fromDouble(term);
    }

    // Works on the stored inputs and fills the table, the grid and the labels together. No value
    // back means success. After a Message the grid may already have been resized and emptied, and
    // the monthly payment may already stand in its label.
    std::optional<Message> calculate(const QString &compounding)
    {
        return mortgage::Calculate(state.Calc, grid, mode, compounding, labels);
    }

    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.text(r, c);
        return texts;
    }

    // Row 0 holds the headings and is left out. A single text anywhere below it is enough for
    // false.
    bool bodyEmpty() const
    {
        for (int r = 1; r < grid.rows(); ++r)
            for (const QString &t : row(r))
                if (!t.isEmpty())
                    return false;
        return true;
    }

    int mode;
    AppState state;
    MemoryGrid grid;
    // The results as the form shows them, right-aligned in 12 characters. They are empty until
    // Calculate fills them, and the printout takes them from here instead of working them out
    // again.
    mortgage::ResultLabels labels;
};

using Rows = QList<QPair<int, QStringList>>;

} // namespace

// The tests go two ways. Some calculate through a Form and check labels, grid and NumTable against
// each other; others fill NumTable by hand and check the report's layout alone, so that a change
// in the arithmetic does not disturb the expected pages.
class TestMortgage : public QObject {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void yearOfPaymentsRoundsHalvesUp_data();
    void yearOfPaymentsRoundsHalvesUp();
    void paymentTakesTheRateInSinglePrecision_data();
    void paymentTakesTheRateInSinglePrecision();
    void compoundingChoices_data();
    void compoundingChoices();
    void termLimits_data();
    void termLimits();
    void failures_data();
    void failures();
    void chartData_data();
    void chartData();
    void helpLines_data();
    void helpLines();
    void helpEndsWithItsMark();
    void gridAtOpen_data();
    void gridAtOpen();
    void printoutWithPageBreak_data();
    void printoutWithPageBreak();
    void printoutPagesOfALongLoan();
    void printoutOfTheExample();
    void printoutOfAnOldTable();
};

void TestMortgage::workedExamples_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("principal");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("term");
    QTest::addColumn<QString>("compounding");
    QTest::addColumn<QStringList>("labels");  // the three green labels
    QTest::addColumn<Rows>("rows");           // grid rows that must read so

    // The help text's example. The single-precision rate leaves a last
    // balance of -.25, and the Total line shows the principal in full.
    QTest::newRow("mortgage example") << mortgage::MortgageMode << 100000.0 << 10.0 << 25 << kSemiAnnually
        << QStringList{"      894.49", "   10,733.88", "  268,345.98"}
        << Rows{{1, {"1", "9,754.62", "979.23", "99,020.77"}},
                {25, {"25", "548.58", "10,185.27", "-.25"}},
                {26, {"", "", "", ""}},
                {27, {"Total:", "168,345.98", "100,000.00", ".00"}}};
    // 12 % a year is 1 % a month: month 1 has 1.00 interest, 7.88 repaid and 92.12 left. The
    // year's label is 12 x 8.88 = 106.56 from the rounded payment, while the total of 106.62 comes
    // from 12 x 8.88488, the payment before rounding.
    QTest::newRow("loan of 100 at 12%") << mortgage::LoanMode << 100.0 << 12.0 << 12 << kMonthly
        << QStringList{"        8.88", "      106.56", "      106.62"}
        << Rows{{1, {"1", "1.00", "7.88", "92.12"}},
                {12, {"12", ".09", "8.80", ".00"}},
                {13, {"", "", "", ""}},
                {14, {"Total:", "6.62", "100.00", ".00"}}};
    // The periods are years although the payments are monthly: two table lines sum up 24 payments.
    // Their total is 24 x 23.53674 = 564.88, where the rounded 23.54 would give 564.96.
    QTest::newRow("mortgage of 500 at 12%") << mortgage::MortgageMode << 500.0 << 12.0 << 2 << kMonthly
        << QStringList{"       23.54", "      282.48", "      564.88"}
        << Rows{{1, {"1", "47.35", "235.09", "264.91"}},
                {2, {"2", "17.53", "264.91", ".00"}},
                {4, {"Total:", "64.88", "500.00", ".00"}}};
    // Nothing lent: a payment and a schedule of zeros, and a total principal
    // of 0 that is not replaced by the principal.
    QTest::newRow("principal of 0") << mortgage::MortgageMode << 0.0 << 10.0 << 3 << kMonthly
        << QStringList{"         .00", "         .00", "         .00"}
        << Rows{{1, {"1", ".00", ".00", ".00"}},
                {3, {"3", ".00", ".00", ".00"}},
                {5, {"Total:", ".00", ".00", ".00"}}};
}

void TestMortgage::workedExamples()
{
    QFETCH(int, mode);
    QFETCH(double, principal);
    QFETCH(double, rate);
    QFETCH(int, term);
    QFETCH(QString, compounding);
    QFETCH(QStringList, labels);
    QFETCH(Rows, rows);

    Form form(mode);
    form.set(principal, rate, term);
    QCOMPARE(form.calculate(compounding), std::nullopt);

    QCOMPARE(form.labels.monthlyPayment, labels.at(0));
    QCOMPARE(form.labels.yearPayments, labels.at(1));
    QCOMPARE(form.labels.allPayments, labels.at(2));
    // The grid has four rows more than the term, for the headings, an empty row, the Total line
    // and a spare row, but at least 22. The 25-year example needs 29, the shorter ones stay at 22.
    QCOMPARE(form.grid.rows(), qMax(22, term + 4));
    for (const auto &[r, texts] : rows) {
        const QStringList shown = form.row(r);
        // An expected "" must be matched by an empty cell. A null QString in the list would leave
        // its cell unchecked.
        for (int c = 0; c < texts.size(); ++c)
            if (!texts.at(c).isNull())
                QCOMPARE(shown.at(c), texts.at(c));
    }
    // Every period has its line, and nothing stands below the Total line.
    for (int k = 1; k <= term; ++k)
        QCOMPARE(form.grid.text(k, 0), QString::number(k));
    for (int r = term + 3; r < form.grid.rows(); ++r)
        QCOMPARE(form.row(r), QStringList({"", "", "", ""}));
    // The total of all payments is the total principal plus the total interest.
    const int t = term + 1;
    // Column term + 1 holds the totals, with interest in row 2, principal in row 3 and payments in
    // row 5. One raw unit is allowed for rounding.
    QVERIFY(qAbs((form.state.Calc.NumTable(5, t) - form.state.Calc.NumTable(2, t) - form.state.Calc.NumTable(3, t)).raw()) <= 1);
    QCOMPARE(form.labels.allPayments, RightAlign(FormatPicture(form.state.Calc.NumTable(5, t), "###,,###.00"), 12));
}

void TestMortgage::yearOfPaymentsRoundsHalvesUp_data()
{
    QTest::addColumn<double>("payment");
    QTest::addColumn<double>("year");
    // Halves (exact in binary) go up, where halves to even would go down.
    QTest::newRow("12.5 cents") << 0.125 << 1.56;
    // The payment is rounded to cents first and then taken twelve times: .625 becomes .63 and
    // gives 7.56. Halves to even would make it .62 and 7.44.
    QTest::newRow("62.5 cents") << 0.625 << 7.56;
    // The order of the two steps shows here: 12 x 8.88 = 106.56, while multiplying before rounding
    // would give 106.62.
    QTest::newRow("below the half") << 8.884887 << 106.56;
    QTest::newRow("above the half") << 23.536755 << 282.48;
}

void TestMortgage::yearOfPaymentsRoundsHalvesUp()
{
    QFETCH(double, payment);
    QFETCH(double, year);
    // The products are doubles, and 1.56 has no exact binary form, so a small tolerance takes the
    // place of equality.
    QVERIFY2(std::fabs(mortgage::YearOfPayments(payment) - year) < 1e-9,
             qPrintable(QString::number(mortgage::YearOfPayments(payment), 'f', 10)));
}

// On a large principal the rate held in single precision shows in the cents:
// 10 % taken as a double would pay 894,487.42 and 9,087,009.40.
void TestMortgage::paymentTakesTheRateInSinglePrecision_data()
{
    QTest::addColumn<double>("principal");
    QTest::addColumn<QString>("compounding");
    QTest::addColumn<QString>("payment");
    QTest::newRow("100,000,000.00 semi-annually") << 100000000.0 << kSemiAnnually << "894,487.43";
    QTest::newRow("1,000,000,000.00 monthly") << 1000000000.0 << kMonthly << "9,087,009.53";
}

void TestMortgage::paymentTakesTheRateInSinglePrecision()
{
    QFETCH(double, principal);
    QFETCH(QString, compounding);
    QFETCH(QString, payment);
    // The payment is asked for directly, without grid or table. The result of CompoundingFromText
    // is used unchecked, so the compounding column of the data must hold texts from the list.
    const double m = mortgage::MonthlyPayment(Currency::fromDouble(principal), Currency::fromInt(10),
                                              Currency::fromInt(25), mortgage::MortgageMode,
                                              *mortgage::CompoundingFromText(compounding));
    QCOMPARE(FormatPicture(m, "###,,###.00"), payment);
}

void TestMortgage::compoundingChoices_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("perYear");
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("monthlyRate");  // at a nominal 10 %

    // Payments are monthly whatever the compounding, so a rate r with p periods a year becomes (1
    // + r / p)^(p / 12) - 1 a month. With p = 12 that is plainly r / 12.
    QTest::newRow("Monthly") << kMonthly << 12 << 1 << 0.10 / 12;
    QTest::newRow("BiMonthly") << kBiMonthly << 6 << 2 << std::sqrt(1 + 0.10 / 6) - 1;
    QTest::newRow("Quarterly") << kQuarterly << 4 << 3 << std::cbrt(1.025) - 1;
    // A period of six months grows by 1.05, so a month grows by its sixth root: .0081648, a little
    // less than the .0083333 of monthly compounding.
    QTest::newRow("SemiAnnually") << kSemiAnnually << 2 << 6 << std::pow(1.05, 1.0 / 6) - 1;
    QTest::newRow("Annually") << kAnnually << 1 << 12 << std::pow(1.10, 1.0 / 12) - 1;
}

void TestMortgage::compoundingChoices()
{
    QFETCH(QString, text);
    QFETCH(int, perYear);
    QFETCH(int, months);
    QFETCH(double, monthlyRate);

    QVERIFY(mortgage::CompoundingList().contains(text));
    const std::optional<mortgage::Compounding> choice = mortgage::CompoundingFromText(text);
    // QVERIFY leaves the test when it fails, so the lines below do not read an empty optional.
    QVERIFY(choice);
    QCOMPARE(choice->perYear, perYear);
    QCOMPARE(choice->monthsPerPeriod, months);
    // The rate is held in single precision, so it agrees to about 1e-9.
    const double i = mortgage::MonthlyRate(0.10f, *choice);
    QVERIFY2(std::fabs(i - monthlyRate) < 1e-8, qPrintable(QString::number(i, 'g', 17)));
    // Twelve months at the monthly rate grow as a year of the chosen periods.
    QVERIFY(std::fabs(std::pow(1 + i, 12) - std::pow(1 + 0.10 / perYear, perYear)) < 1e-7);
    // The text is matched as the list shows it, blanks included.
    QVERIFY(!mortgage::CompoundingFromText(text.trimmed()));
}

void TestMortgage::termLimits_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("term");
    QTest::addColumn<QString>("message");  // empty: accepted

    // The rows stand on both sides of the two limits. The limits are in the form's own periods: 50
    // years for a mortgage, and 480 months, which are 40 years, for a loan.
    QTest::newRow("50 years") << mortgage::MortgageMode << 50 << QString();
    QTest::newRow("51 years") << mortgage::MortgageMode << 51 << "Wrong entry, 50 Years limit.";
    QTest::newRow("480 months") << mortgage::LoanMode << 480 << QString();
    QTest::newRow("481 months") << mortgage::LoanMode << 481 << "Wrong entry, 40 Years limit.";
}

void TestMortgage::termLimits()
{
    QFETCH(int, mode);
    QFETCH(int, term);
    QFETCH(QString, message);

    Form form(mode);
    form.set(10000, 10, term);
    // An old text in the grid body shows that the grid is really emptied, also when the term is
    // refused afterwards.
    form.grid.setText(3, 1, QStringLiteral("old"));
    const std::optional<Message> shown = form.calculate(kMonthly);

    // The grid is sized to the term and emptied before the limit is checked.
    QCOMPARE(form.grid.rows(), term + 4);
    if (message.isEmpty()) {
        QCOMPARE(shown, std::nullopt);
        QCOMPARE(form.state.Calc.ChartRows, qint16(term));
        QCOMPARE(form.grid.text(term, 0), QString::number(term));
        QCOMPARE(form.grid.text(term + 2, 0), QStringLiteral("Total:"));
        QCOMPARE(form.grid.text(term + 2, 2), QStringLiteral("10,000.00"));
    } else {
        // The title of the message is the caption of the mode, so the two forms differ in title as
        // well as in the limit they name.
        QCOMPARE(shown, Message({message, mortgage::Mode(mode).caption}));
        QCOMPARE(form.state.Calc.ChartRows, qint16(0));
        QVERIFY(form.bodyEmpty());
        // The limit is checked before the payment is worked out, so a refused term leaves this
        // label empty.
        QCOMPARE(form.labels.monthlyPayment, QString());
    }
}

void TestMortgage::failures_data()
{
    QTest::addColumn<double>("principal");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("term");
    QTest::addColumn<QString>("compounding");
    QTest::addColumn<bool>("paymentShown");

    // The payment formula has nothing to divide by.
    QTest::newRow("rate of 0") << 1000.0 << 0.0 << 10.0 << kMonthly << false;
    QTest::newRow("term of 0") << 1000.0 << 10.0 << 0.0 << kMonthly << false;
    // An empty choice matches no entry of the list, so there is no number of periods to calculate
    // with.
    QTest::newRow("no compounding chosen") << 1000.0 << 10.0 << 10.0 << QString() << false;
    // A year's interest beyond the currency range: the payment is shown, the
    // schedule is not.
    QTest::newRow("beyond the currency range") << 900000000000000.0 << 500.0 << 1.0 << kMonthly << true;
    // A term that no 16-bit count holds never sizes the grid.
    QTest::newRow("term beyond 16 bits") << 1000.0 << 10.0 << 40000.0 << kMonthly << false;
}

void TestMortgage::failures()
{
    QFETCH(double, principal);
    QFETCH(double, rate);
    QFETCH(double, term);
    QFETCH(QString, compounding);
    QFETCH(bool, paymentShown);

    Form form(mortgage::MortgageMode);
    form.set(principal, rate, term);
    // A count left by an earlier calculation. A failure must set it back to 0, so that the old
    // chart data no longer counts as current.
    form.state.Calc.ChartRows = 9;
    QCOMPARE(form.calculate(compounding), kWrongEntry);
    QCOMPARE(form.state.Calc.ChartRows, qint16(0));
    // The payment label is written before the schedule is worked out, so it remains when the
    // schedule fails. In the row that shows it, 500 % a year makes the year's interest about four
    // times the 900,000,000,000,000.00 lent.
    QCOMPARE(form.labels.monthlyPayment.isEmpty(), !paymentShown);
    QCOMPARE(form.labels.allPayments, QString());
    QVERIFY(form.bodyEmpty());
    // A term of 40,000 would need 40,004 rows. The small count shows that the conversion of the
    // term fails before the grid is resized.
    QVERIFY(form.grid.rows() < 100);
}

void TestMortgage::chartData_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("term");
    QTest::addColumn<QString>("title");
    QTest::newRow("mortgage") << mortgage::MortgageMode << 25 << "Mortgage balance at start of each Year";
    // 480 months is the longest loan accepted, so this row also tries the widest table a
    // calculation can need.
    QTest::newRow("loan") << mortgage::LoanMode << 480 << "Loan balance at start of each Month";
}

void TestMortgage::chartData()
{
    QFETCH(int, mode);
    QFETCH(int, term);
    QFETCH(QString, title);

    Form form(mode);
    form.set(100000, 10, term);
    QCOMPARE(form.calculate(kSemiAnnually), std::nullopt);

    // The chart plots the principal, then the balance at the end of periods
    // 1 to N - 1: the balance at the start of each period.
    QCOMPARE(form.state.Calc.ChartRows, qint16(term));
    QCOMPARE(form.state.Calc.ChartTitle, title);
    QCOMPARE(form.state.Calc.InputVals[1], Currency::fromInt(100000));
    // The totals stand one column beyond the last period, so the table must reach at least term +
    // 1.
    QVERIFY(form.state.Calc.NumTable.colUpper() >= term + 1);
    Currency previous = form.state.Calc.InputVals[1];
    for (int k = 1; k <= term; ++k) {
        QCOMPARE(form.state.Calc.NumTable(1, k), Currency::fromInt(k));
        // Row 4 of the table and column 3 of the grid show the same balance, here compared in the
        // grid's own format.
        QCOMPARE(FormatPicture(form.state.Calc.NumTable(4, k), "####,,###.00"), form.grid.text(k, 3));
        // The balance goes down by the principal repaid in the period.
        const Currency repaid = form.state.Calc.NumTable(3, k);
        // The balances and the principal repaid are rounded amounts, so their difference may be
        // off by two raw units.
        QVERIFY(qAbs((previous - repaid - form.state.Calc.NumTable(4, k)).raw()) <= 2);
        previous = form.state.Calc.NumTable(4, k);
    }
}

void TestMortgage::helpLines_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("line");  // counting from 1
    QTest::addColumn<QString>("text");

    // Lines that read alike in the two modes are entered once and become two data rows. The line
    // number goes into the row's name, so a failure names the mode and the line.
    const auto both = [](int line, const char *text) {
        QTest::addRow("mortgage %d", line) << mortgage::MortgageMode << line << QString::fromLatin1(text);
        QTest::addRow("loan %d", line) << mortgage::LoanMode << line << QString::fromLatin1(text);
    };
    const auto one = [](int mode, int line, const char *text) {
        QTest::addRow("%s %d", mode == mortgage::LoanMode ? "loan" : "mortgage", line)
            << mode << line << QString::fromLatin1(text);
    };
    // The lines that must be empty, counted from 1. The first of them is the one on which the help
    // text opens.
    for (int line : {1, 2, 4, 5, 6, 8, 9, 11, 12, 13, 15, 18, 22})
        both(line, "");
    one(mortgage::MortgageMode, 3, "100,000.00");
    one(mortgage::MortgageMode, 7, "         10%");
    one(mortgage::MortgageMode, 10, "         25");
    one(mortgage::MortgageMode, 14, " SemiAnnually");
    one(mortgage::MortgageMode, 16, " Table shows at the end of each year the Interest and Principal");
    one(mortgage::MortgageMode, 17, " paid and the remaining Balance of the Mortgage.");
    one(mortgage::LoanMode, 3, "10,000.00");
    one(mortgage::LoanMode, 7, "        10%");
    one(mortgage::LoanMode, 10, "        48");
    one(mortgage::LoanMode, 14, " BiMonthly");
    one(mortgage::LoanMode, 16, " Table shows at the end of each Month the Interest and Principal");
    one(mortgage::LoanMode, 17, " paid and the remaining Balance of the Loan or Mortgage.");
    both(19, " Click Interest Compounding Periods for different periods. See");
    both(20, " How to use Programs for details of compounding periods");
    both(21, " used in different countries.");
    both(23, " American = Monthly.  Canadian = SemiAnnually.");
}

void TestMortgage::helpLines()
{
    QFETCH(int, mode);
    QFETCH(int, line);
    QFETCH(QString, text);
    // A line beyond the end gives "(missing)". With the default of value(), an empty string, a
    // help text that is too short would pass wherever an empty line is expected.
    QCOMPARE(mortgage::HelpText(mode).split(QLatin1Char('\n')).value(line - 1, QStringLiteral("(missing)")), text);
}

void TestMortgage::helpEndsWithItsMark()
{
    for (int mode : {mortgage::MortgageMode, mortgage::LoanMode}) {
        const QStringList lines = mortgage::HelpText(mode).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 24);
        QCOMPARE(lines.last(), blanks(50) + QStringLiteral("End"));
    }
}

void TestMortgage::gridAtOpen_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("first");
    QTest::newRow("mortgage") << mortgage::MortgageMode << "Year";
    QTest::newRow("loan") << mortgage::LoanMode << "Month";
}

void TestMortgage::gridAtOpen()
{
    QFETCH(int, mode);
    QFETCH(QString, first);
    const GridSpec gridSpec = mortgage::GridSetup(mode);
    QCOMPARE(gridSpec.rows, 22);
    QCOMPARE(gridSpec.cols, 4);
    QCOMPARE(gridSpec.headings,
             QStringList({first, "Interest Payment", "Principal Payment", "Remaining Balance"}));
    // The first entry is skipped: the width change of the period column is not checked here.
    QCOMPARE(std::vector<int>(gridSpec.widthDeltaTwips.begin() + 1, gridSpec.widthDeltaTwips.end()),
             std::vector<int>({1200, 1320, 1440}));
    QCOMPARE(gridSpec.columnAlign, std::vector<Align>({Align::Center, Align::Right, Align::Right, Align::Right}));
    QCOMPARE(gridSpec.headingAlign, std::vector<Align>(4, Align::Center));
    // A short term still gets the 22 rows; a long one four more than its periods.
    QCOMPARE(mortgage::GridRows(18), 22);
    // 18 + 4 is exactly the minimum of 22, so 19 is the first term that makes the grid grow.
    QCOMPARE(mortgage::GridRows(19), 23);
    QCOMPARE(mortgage::GridRows(480), 484);
}

namespace {

// A table of 40 periods with figures that show where each column stands:
// interest k, principal 1,000 + k and balance 50,000 - 1,000 k.
void fillTable(AppState &state, int periods)
{
    // Row 1 of the table is the period, 2 the interest, 3 the principal and 4 the balance. The
    // balance turns negative after period 50, which the long loan relies on just as text to
    // compare.
    for (int k = 1; k <= periods; ++k) {
        state.Calc.NumTable(1, k) = Currency::fromInt(k);
        state.Calc.NumTable(2, k) = Currency::fromInt(k);
        state.Calc.NumTable(3, k) = Currency::fromInt(1000 + k);
        state.Calc.NumTable(4, k) = Currency::fromInt(50000 - 1000 * k);
    }
    // The totals go into the column after the last period. 820 is 1 + 2 + ... + 40, and 40,000 is
    // a round figure, not the sum of row 3. Row 4 is left at zero, which is why the Total line
    // prints .00 as its balance.
    state.Calc.NumTable(1, periods + 1) = Currency::fromInt(periods);
    state.Calc.NumTable(2, periods + 1) = Currency::fromInt(820);
    state.Calc.NumTable(3, periods + 1) = Currency::fromInt(40000);
}

// A table line: the period in 3 characters at column 2, then the three
// figures in 14 characters at columns 15, 40 and 63.
QString tableLine(const QString &first, const QString &interest, const QString &principal,
                  const QString &balance)
{
    // The first text is padded to 14 characters whether it is a 3-character period or "Total:", so
    // the figures keep their places. They end at 14 + 14 = 28, 28 + 11 + 14 = 53 and 53 + 9 + 14 =
    // 76.
    const QString start = blanks(1) + first;
    return start + blanks(14 - start.size()) + RightAlign(interest, 14) + blanks(39 - 28)
        + RightAlign(principal, 14) + blanks(62 - 53) + RightAlign(balance, 14);
}

QString periodLine(int k)
{
    // The interest is written without a thousands separator, which holds for the periods used
    // here, as they stay below 1,000.
    return tableLine(RightAlign(QString::number(k), 3), QString::number(k) + QStringLiteral(".00"),
                     FormatPicture(Currency::fromInt(1000 + k), "####,,###.00"),
                     FormatPicture(Currency::fromInt(50000 - 1000 * k), "####,,###.00"));
}

// The heading texts end at columns 28, 53 and 76, right above the last digits of their figures.
// The loan's heading has "Month" with one blank less after it.
const QString kYearHeading =
    QStringLiteral(" Year          Interest Paid           Principal Paid                Balance");
const QString kRule = blanks(1) + QString(75, QLatin1Char('_'));

} // namespace

void TestMortgage::printoutWithPageBreak_data()
{
    QTest::addColumn<int>("fontMode");
    QTest::newRow("standard font") << 0;
    QTest::newRow("Courier") << 6;
}

void TestMortgage::printoutWithPageBreak()
{
    QFETCH(int, fontMode);

    // Nothing is calculated here. Table, inputs and labels are set by hand, so the expected pages
    // depend on the layout alone.
    AppState state;
    mortgage::SizeTables(state.Calc);
    state.Print.PrinterFontMode = qint16(fontMode);
    state.Print.LinesPerPage = 59;
    state.Calc.InputVals[1] = Currency::fromInt(50000);
    state.Calc.InputVals[2] = Currency::fromDouble(10.5);
    state.Calc.InputVals[3] = Currency::fromInt(40);
    fillTable(state, 40);
    // The labels have 12 characters and the report's value field has 14, so they come out with two
    // more blanks in front.
    const mortgage::ReportInputs shown{mortgage::MortgageMode, kSemiAnnually,
                                       {"      894.49", "   10,733.88", "  268,345.98"}};

    TextPrintDevice dev;
    RunPrintout(dev, state.Print, [&](Printout &p) { mortgage::Report(state.Calc, shown, p); });

    QStringList first;
    if (fontMode == 6)
        first << QString();  // the empty line printed before Courier is set
    first << QString()
          << blanks(31) + QStringLiteral(" Mortgage Table")
          << QString()
          << QStringLiteral(" Amount of Mortgate") + blanks(46 - 19) + QStringLiteral("     50,000.00")
          << QString()
          << QStringLiteral(" Annual Interest Rate (%)") + blanks(46 - 25) + QStringLiteral("         10.50%")
          << QString()
          << QStringLiteral(" Term in Years") + blanks(46 - 14) + QStringLiteral("            40")
          << QString()
          << QStringLiteral(" Compounding Periods") + blanks(46 - 20) + QStringLiteral("  SemiAnnually")
          << QString()
          << QStringLiteral(" Monthly Principal and Interest Payment") + blanks(46 - 39) + QStringLiteral("        894.49")
          << QString()
          << QStringLiteral(" Total of Monthly Payments over One Year") + blanks(46 - 40) + QStringLiteral("     10,733.88")
          << QString()
          << QStringLiteral(" Total of All Payments") + blanks(46 - 22) + QStringLiteral("    268,345.98")
          << QString() << QString()
          << kYearHeading << kRule << QString();
    // The lines above the first table row: 3 for the title, 15 for the inputs and results with
    // their empty lines, 3 for the headings. Courier adds one.
    QCOMPARE(first.size(), fontMode == 6 ? 22 : 21);
    // 59 lines to a page, 3 of them the footer's: the rows fill page 1.
    const int firstRows = 56 - int(first.size());
    // 56 - 21 leaves 35 rows for page 1 with the standard font and 34 with Courier, so 5 or 6 of
    // the 40 periods go on to page 2.
    for (int k = 1; k <= firstRows; ++k)
        first << periodLine(k);
    first << QString() << QString() << blanks(39) + QStringLiteral("Page 1 of 2");

    // Page 2 starts with the title and the column headings.
    QStringList second;
    // Courier's extra line appears on this page again. Unlike page 1, the page has no empty line
    // of its own above the title.
    if (fontMode == 6)
        second << QString();
    second << blanks(31) + QStringLiteral(" Mortgage Table") << QString() << kYearHeading << kRule;
    for (int k = firstRows + 1; k <= 40; ++k)
        second << periodLine(k);
    second << kRule << QString() << tableLine(QStringLiteral("Total:"), "820.00", "40,000.00", ".00");
    // Page 2 is filled up with empty lines so that its footer stands at the same height as on page
    // 1: with the standard font 4 + 5 + 3 = 12 lines are used and 44 are added.
    while (second.size() < 56)
        second << QString();
    second << QString() << QString() << blanks(39) + QStringLiteral("Page 2 of 2");

    QCOMPARE(dev.pages().size(), 2);
    QCOMPARE(dev.pages().at(0), first);
    QCOMPARE(dev.pages().at(1), second);
    QVERIFY(dev.ended());
    QCOMPARE(dev.courier(), fontMode == 6);
}

// A long loan fills every page: 35 rows below the inputs on page 1, 52
// below the repeated title and headings on every later page, the footer
// "Page n of m" on each, the total on the page of the last month.
void TestMortgage::printoutPagesOfALongLoan()
{
    AppState state;
    mortgage::SizeTables(state.Calc);
    state.Print.LinesPerPage = 59;
    // The other inputs stay at zero, since this test looks at the division into pages and not at
    // the figures above the table.
    state.Calc.InputVals[3] = Currency::fromInt(480);
    fillTable(state, 480);
    TextPrintDevice dev;
    RunPrintout(dev, state.Print, [&](Printout &p) {
        mortgage::Report(state.Calc, {mortgage::LoanMode, kMonthly, {}}, p);
    });

    // 480 = 35 + 8 x 52 + 29.
    const QList<QStringList> &pages = dev.pages();
    QCOMPARE(pages.size(), 10);
    // Page 1 begins with an empty line, so its title is at index 1; the later pages have it at
    // index 0.
    const QString title = pages.at(0).at(1);
    QVERIFY(title.contains(QStringLiteral("Loan")));
    // The row count runs on from page to page, so a period lost or printed twice at a page break
    // would shift all that follow.
    int row = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList &page = pages.at(p);
        QCOMPARE(page.size(), 59);
        // A later page holds 59 - 3 - 4 = 52 rows. After 35 + 8 x 52 = 451 rows, 29 are left for
        // page 10.
        const int rows = p == 0 ? 35 : p == 9 ? 29 : 52;
        const int head = p == 0 ? 21 : 4;
        if (p > 0)
            QCOMPARE(page.mid(0, 4), QStringList({title, QString(), QStringLiteral(" Month         Interest Paid           Principal Paid                Balance"), kRule}));
        for (int i = 0; i < rows; ++i)
            QCOMPARE(page.at(head + i), periodLine(++row));
        QCOMPARE(page.last(), blanks(39) + QStringLiteral("Page %1 of 10").arg(p + 1));
        // The rule and an empty line come between the last period and the Total line, hence 2
        // lines further on.
        if (p == 9)
            QVERIFY(page.at(head + rows + 2).startsWith(QStringLiteral(" Total:")));
    }
}

// The example calculated and printed: the last year shows the -.25 balance
// and the Total line the principal in full; 25 years fit on one page.
void TestMortgage::printoutOfTheExample()
{
    Form form(mortgage::MortgageMode);
    form.set(100000, 10, 25);
    QCOMPARE(form.calculate(kSemiAnnually), std::nullopt);
    form.state.Print.LinesPerPage = 59;

    TextPrintDevice dev;
    const mortgage::ReportInputs shown{mortgage::MortgageMode, kSemiAnnually, form.labels};
    RunPrintout(dev, form.state.Print, [&](Printout &p) { mortgage::Report(form.state.Calc, shown, p); });

    const QStringList lines = dev.lines();
    QCOMPARE(dev.pages().size(), 1);
    // 21 lines above the table, 25 years, then the rule, an empty line and the Total line make 49.
    // A printout that fits on one page gets neither footer nor filling lines.
    QCOMPARE(lines.size(), 21 + 25 + 3);
    QCOMPARE(lines.at(11), QStringLiteral(" Monthly Principal and Interest Payment") + blanks(7) + QStringLiteral("        894.49"));
    // The report must show the same texts as the grid, so the expected line is built from grid row
    // 1.
    QCOMPARE(lines.at(21), tableLine("  1", form.grid.text(1, 1), form.grid.text(1, 2), form.grid.text(1, 3)));
    // Row k of the table is at index 20 + k, so year 25 is at 45, the rule at 46 and the Total
    // line at 48.
    QVERIFY(lines.at(45).startsWith(QStringLiteral("  25 ")));
    QVERIFY(lines.at(45).endsWith(QStringLiteral("          -.25")));
    QCOMPARE(lines.at(46), kRule);
    // Grid row 27 is the Total line, two below the last of the 25 years. Its principal is written
    // out here, as the -.25 left in year 25 must not show in it.
    QCOMPARE(lines.at(48), tableLine("Total:", form.grid.text(27, 1), "100,000.00", ".00"));
}

// Printed without calculating again after the term changed: empty labels,
// and as many periods of the old table as the new term asks for. A term
// longer than the table prints the periods the table has.
void TestMortgage::printoutOfAnOldTable()
{
    AppState state;
    mortgage::SizeTables(state.Calc);
    state.Print.LinesPerPage = 59;
    // The table has 3 periods while the term entered below is 2, as if the box had been changed
    // after a calculation.
    fillTable(state, 3);
    state.Calc.InputVals[1] = Currency::fromInt(1000);
    state.Calc.InputVals[2] = Currency::fromInt(8);
    state.Calc.InputVals[3] = Currency::fromInt(2);
    const mortgage::ReportInputs shown{mortgage::LoanMode, kMonthly, {}};

    TextPrintDevice dev;
    RunPrintout(dev, state.Print, [&](Printout &p) { mortgage::Report(state.Calc, shown, p); });
    QStringList lines = dev.lines();
    QCOMPARE(lines.at(1), blanks(27) + QStringLiteral("Monthly Payments on a Loan"));
    QCOMPARE(lines.at(3), QStringLiteral(" Principal Amount of Loan") + blanks(21) + QStringLiteral("      1,000.00"));
    QCOMPARE(lines.at(7), QStringLiteral(" Term in Months") + blanks(31) + QStringLiteral("             2"));
    // The empty label still takes up its field: 7 blanks up to column 46 and 14 for the value.
    QCOMPARE(lines.at(11), QStringLiteral(" Monthly Principal and Interest Payment") + blanks(7 + 14));
    QCOMPARE(lines.at(18), QStringLiteral(" Month         Interest Paid           Principal Paid                Balance"));
    // The Total line is read from column term + 1, which is 3 for the new term. In this table that
    // column holds period 3, hence 3.00, 1,003.00 and 50,000 - 3,000 = 47,000.00.
    QCOMPARE(lines.mid(21), QStringList({periodLine(1), periodLine(2), kRule, QString(),
                                         tableLine("Total:", "3.00", "1,003.00", "47,000.00")}));

    // A term far beyond the columns of the table. Printing must end with the table instead of
    // reading past it.
    state.Calc.InputVals[3] = Currency::fromInt(900);
    TextPrintDevice longer;
    RunPrintout(longer, state.Print, [&](Printout &p) { mortgage::Report(state.Calc, shown, p); });
    lines = longer.lines();
    QVERIFY(lines.contains(tableLine("Total:", ".00", ".00", ".00")));
    // Period 499 is the last one printed. It was not filled, so its figures are zeros, as are
    // those of the Total line.
    QVERIFY(lines.contains(tableLine("499", ".00", ".00", ".00")));
    QVERIFY(!lines.contains(tableLine("500", ".00", ".00", ".00")));
}

// The main function needs no window system: Form keeps its grid in memory and the printouts go to
// a text device.
QTEST_GUILESS_MAIN(TestMortgage)
#include "tst_mortgage.moc"
