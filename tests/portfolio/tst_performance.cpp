// The performance report: each fund's figures by the average-cost method,
// the identity that ties them to the records' book values, the yearly rate
// and the cases in which a figure cannot exist.
#include "core/dates.h"
#include "core/printout.h"
#include "portfolio/performance.h"
#include "support/portfoliofixture.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace portfolio;
using fixture::money;

namespace {

// Every record in the figures table is dated before this day except the sale of 2 January 2025,
// which is there to be left out.
const QDate kValuation(2024, 12, 31);

// One record without its fund number, which addFundWith supplies. Amounts are decimal text, so a
// case can give all four decimals exactly, as in 0.0003, with no binary rounding.
struct Rec {
    const char *code;
    QDate date;
    const char *price;
    const char *shares;   // as stored: negative for S and U
    const char *commission;
    const char *dividend;
    // Positive when money goes into the fund, negative when it comes out. Buys and sales hold
    // price x shares + commission, so a sale of 40 at 12 with 10 commission is 12 x -40 + 10 =
    // -470. Cash dividends hold minus the cash and fees the amount charged; dividend shares and
    // unit fees hold 0.
    const char *book;     // as stored
};
using Recs = QList<Rec>;

// Adds the fund first, because its number goes into every row. Rows are stored in the order of the
// list and not sorted by date, which the case on date order relies on.
void addFundWith(AppState &s, const QString &name, const Recs &recs)
{
    const int f = fixture::addFund(s, name);
    for (const Rec &r : recs)
        fixture::addRow(s, {f, r.code, r.price, r.shares, r.commission, r.dividend, r.book, Cell(r.date)});
}

// Builds a portfolio of one fund and reports on it. The price is stored under key 1, the number of
// the first fund in fresh tables. With nullopt the map stays empty, so the report sees a fund
// without a price and not one with a price of 0.
PerformanceReport oneFund(const Recs &recs, std::optional<Currency> price, const QDate &valuation = kValuation)
{
    AppState s;
    fixture::makeTables(s);
    addFundWith(s, QStringLiteral("Fund A"), recs);
    Prices prices;
    if (price)
        prices[1] = *price;
    return ComputePerformance(s.Portfolio, prices, valuation);
}

QDate day(int y, int m, int d) { return QDate(y, m, d); }

} // namespace

// Lets a QVariant carry the records, which the test's data column and QFETCH need. The macro
// specialises a Qt template, so it must stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Recs)

class TestPerformance : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default locale, so that text formatted through it does not change with the
    // settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Small portfolios whose figures were worked out by hand.
    void figures_data()
    {
        QTest::addColumn<Recs>("recs");
        // Empty text means that the fund has no price; figures() turns it into nullopt.
        QTest::addColumn<QString>("price");
        // Shares, average cost, cost, value, unrealised, realised, income, fees, total return.
        QTest::addColumn<QStringList>("expected");

        // The 60 shares left keep 1050 - 420 = 630 of cost, or 10.5 each, and are worth 60 x 15 =
        // 900. Both commissions are already inside the book values, so the fees stay 0 and are not
        // counted twice.
        QTest::newRow("buy and partial sale")
            << Recs{{"B", day(2024, 1, 2), "10", "100", "50", "0", "1050"},
                    {"S", day(2024, 7, 1), "12", "-40", "10", "0", "-470"}}
            // cost removed 1050 x 40 / 100 = 420; realised 470 - 420
            << "15" << QStringList{"60", "10.5", "630", "900", "270", "50", "0", "0", "320"};
        // The ten new shares bring no cost, so the average falls while the cost stays 1000. They
        // count as no income either: their worth shows up in the unrealised gain.
        QTest::newRow("dividend shares")
            << Recs{{"B", day(2024, 1, 2), "10", "100", "0", "0", "1000"},
                    {"D", day(2024, 6, 1), "11", "10", "0", "0", "0"}}
            // 1000 / 110 = 9.090909...
            << "10" << QStringList{"110", "9.0909", "1000", "1100", "100", "0", "0", "0", "100"};
        QTest::newRow("unit fee")
            << Recs{{"B", day(2024, 1, 2), "10", "100", "0", "0", "1000"},
                    {"U", day(2024, 6, 1), "10", "-5", "0", "0", "0"}}
            // the 5 units take 1000 x 5 / 100 = 50 of the cost, and that is the fee
            << "10" << QStringList{"95", "10", "950", "950", "0", "0", "0", "50", "-50"};
        // The cash leaves shares and cost alone and appears as income, so the total return is 150
        // + 100 = 250.
        QTest::newRow("cash dividend")
            << Recs{{"B", day(2024, 1, 2), "10", "100", "50", "0", "1050"},
                    {"C", day(2024, 6, 1), "0", "0", "0", "100", "-100"}}
            << "12" << QStringList{"100", "10.5", "1050", "1200", "150", "0", "100", "0", "250"};
        // A fee paid in money does not join the cost of the shares. It is held apart and lowers
        // the total return only.
        QTest::newRow("fee")
            << Recs{{"B", day(2024, 1, 2), "10", "100", "0", "0", "1000"},
                    {"F", day(2024, 6, 1), "0", "0", "25", "0", "25"}}
            << "10" << QStringList{"100", "10", "1000", "1000", "0", "0", "0", "25", "-25"};
        // The sale takes the whole cost of 1000 with it and realises 200. The later buy then
        // starts a new average of 11, with nothing carried over from the first 100 shares.
        QTest::newRow("full sale and re-buy")
            << Recs{{"B", day(2024, 1, 2), "10", "100", "0", "0", "1000"},
                    {"S", day(2024, 3, 1), "12", "-100", "0", "0", "-1200"},
                    {"B", day(2024, 6, 3), "11", "50", "0", "0", "550"}}
            << "12" << QStringList{"50", "11", "550", "600", "50", "200", "0", "0", "250"};
        // A holding of no shares is worth 0 whatever the price, so value and total return exist
        // without one. The average cost does not, as there are no shares to divide by.
        QTest::newRow("only cash dividends, no price needed")
            << Recs{{"C", day(2024, 3, 1), "0", "0", "0", "30", "-30"},
                    {"C", day(2024, 9, 1), "0", "0", "0", "20", "-20"}}
            << "" << QStringList{"0", "", "0", "0", "0", "0", "50", "0", "50"};
        // The book value of 0.0003 differs from price x shares, 0.0002, so the case also shows
        // that cost comes from the book value. After the sale 0.0003 - 0.0002 = 0.0001 of cost is
        // left, and 1 - 0.0002 = 0.9998 is realised.
        QTest::newRow("cost removed rounds halves to even")
            << Recs{{"B", day(2024, 1, 2), "0.0001", "2", "0", "0", "0.0003"},
                    {"S", day(2024, 2, 1), "1", "-1", "0", "0", "-1"}}
            // 0.0003 x 1 / 2 = 0.00015, taken as 0.0002
            << "1" << QStringList{"1", "0.0001", "0.0001", "1", "0.9999", "0.9998", "0", "0", "1.9997"};
        // The same two records as in the first case, with the same figures expected. Taken in
        // table order, the sale would come before there were any shares to sell.
        QTest::newRow("records in date order, not table order")
            << Recs{{"S", day(2024, 7, 1), "12", "-40", "10", "0", "-470"},
                    {"B", day(2024, 1, 2), "10", "100", "50", "0", "1050"}}
            << "15" << QStringList{"60", "10.5", "630", "900", "270", "50", "0", "0", "320"};
        // If the sale counted, no shares would be left and 200 would be realised. Instead all 100
        // shares are valued at 11.
        QTest::newRow("a record after the valuation date counts nowhere")
            << Recs{{"B", day(2024, 1, 2), "10", "100", "0", "0", "1000"},
                    {"S", day(2025, 1, 2), "12", "-100", "0", "0", "-1200"}}
            << "11" << QStringList{"100", "10", "1000", "1100", "100", "0", "0", "0", "100"};
    }

    void figures()
    {
        QFETCH(Recs, recs);
        QFETCH(QString, price);
        QFETCH(QStringList, expected);
        const PerformanceReport report =
            oneFund(recs, price.isEmpty() ? std::nullopt : std::optional<Currency>(Currency::fromText(price)));
        QCOMPARE(report.funds.size(), 1);
        const PerformanceRow &r = report.funds.first();
        QVERIFY(r.figuresKnown);
        // A missing figure becomes a word of its own, so that it can never pass for a figure of 0.
        auto text = [](const std::optional<Currency> &c) { return c ? c->toString() : QStringLiteral("none"); };
        // Sends the expected text through Currency as well, so that "10.5" and the computed amount
        // are written with the same decimals before they are compared.
        auto want = [](const QString &e) { return e.isEmpty() ? QStringLiteral("none") : Currency::fromText(e).toString(); };
        // The order must match that of the expected column, since the lists are compared place by
        // place.
        const QStringList got = {r.shares.toString(), text(r.averageCost), r.cost.toString(), text(r.value),
                                 text(r.unrealised), r.realised.toString(), r.income.toString(), r.fees.toString(),
                                 text(r.totalReturn)};
        QStringList wanted;
        for (const QString &e : expected)
            wanted << want(e);
        QCOMPARE(got, wanted);
        // Notes are accepted only when the fund has no rate, as with dividends alone, whose flows
        // all have the same sign.
        QVERIFY(report.notes.isEmpty() || !r.rate.rate);
    }

    // total return = value - the sum of the records' book values, for every
    // fund and for the total, over random portfolios (oversold ones too).
    void identityHoldsForRandomPortfolios()
    {
        // The fixed seed gives the same portfolios in every run, so a failure can be repeated.
        QRandomGenerator random(20241231);
        for (int round = 0; round < 300; ++round) {
            AppState s;
            fixture::makeTables(s);
            const int funds = 1 + random.bounded(5);
            Prices prices;
            for (int f = 1; f <= funds; ++f) {
                fixture::addFund(s, QStringLiteral("Fund %1").arg(f));
                // About one fund in four gets no price, so that funds with and without a value
                // meet in one report.
                if (random.bounded(4) != 0)
                    prices[f] = Currency::fromRaw(random.bounded(1, 5000000));
            }
            const int records = 1 + random.bounded(40);
            for (int k = 0; k < records; ++k) {
                const int f = 1 + random.bounded(funds);
                const QDate d = QDate(2015, 1, 1).addDays(random.bounded(3650));
                const Currency price = Currency::fromRaw(random.bounded(1, 2000000));
                const Currency shares = Currency::fromRaw(random.bounded(1, 5000000));
                const Currency commission = Currency::fromRaw(random.bounded(0, 500000));
                const Currency cash = Currency::fromRaw(random.bounded(1, 500000));
                // Buys are drawn most often, but nothing checks the holding before a sale or unit
                // fee, so some funds end up oversold. The bound of the draw must equal the length
                // of this list.
                const char *codes[] = {"B", "B", "B", "S", "S", "D", "C", "F", "U"};
                const char *code = codes[random.bounded(9)];
                // The row starts with zeros and the amounts are then written straight into the
                // table as Currency values. Fields that a code does not use keep their 0, such as
                // the book value of dividend shares and unit fees.
                fixture::Row row{f, code, "0", "0", "0", "0", "0", Cell(d)};
                const int i = fixture::addRow(s, row);
                using namespace portfolio::field;
                const QString c = QString::fromLatin1(code);
                if (c == u"B" || c == u"S" || c == u"D" || c == u"U")
                    s.Portfolio.NumTable(Price, i) = price;
                if (c == u"B") {
                    s.Portfolio.NumTable(Shares, i) = shares;
                    s.Portfolio.NumTable(Commission, i) = commission;
                    s.Portfolio.NumTable(BookValue, i) = price * shares + commission;
                } else if (c == u"S") {
                    s.Portfolio.NumTable(Shares, i) = -shares;
                    s.Portfolio.NumTable(Commission, i) = commission;
                    // The negated shares make the product negative and the commission then reduces
                    // the proceeds, the same rule as for the hand-written sales.
                    s.Portfolio.NumTable(BookValue, i) = price * -shares + commission;
                } else if (c == u"D") {
                    s.Portfolio.NumTable(Shares, i) = shares;
                } else if (c == u"U") {
                    s.Portfolio.NumTable(Shares, i) = -shares;
                } else if (c == u"C") {
                    s.Portfolio.NumTable(CashDividend, i) = cash;
                    s.Portfolio.NumTable(BookValue, i) = -cash;
                } else {
                    s.Portfolio.NumTable(Commission, i) = cash;
                    s.Portfolio.NumTable(BookValue, i) = cash;
                }
            }
            // The range reaches past the last possible record but also starts at the first
            // possible day, so in some rounds many records fall after the valuation and must be
            // ignored.
            const QDate valuation = QDate(2015, 1, 1).addDays(random.bounded(4000));
            const PerformanceReport report = ComputePerformance(s.Portfolio, prices, valuation);
            Currency pricedBooks;
            for (const PerformanceRow &r : report.funds) {
                Currency books;
                // Sums the book values straight from the table, independently of the report.
                // Column 0 is matched with the fund's number and column 5 is added up, for records
                // dated up to and including the valuation date.
                for (int i = 1; i <= s.Portfolio.RecCount; ++i)
                    if (s.Portfolio.NumTable(0, i) == Currency::fromInt(r.fund) && s.Portfolio.RecVars(1, i).date() <= valuation)
                        books += s.Portfolio.NumTable(5, i);
                QCOMPARE(r.totalReturn.has_value(), r.value.has_value());
                if (r.value) {
                    // Holds to the last decimal in spite of rounding, because the cost taken out
                    // by a sale lowers the realised gain and raises the unrealised one by the same
                    // amount. In the rounding case above, 0.9999 + 0.9998 = 1.9997, and 1 -
                    // (0.0003 - 1) is the same.
                    QCOMPARE(r.totalReturn->toString(), (*r.value - books).toString());
                    // Only funds with a value are added, because the total's value and total
                    // return leave the others out.
                    pricedBooks += books;
                }
            }
            if (report.total.value)
                QCOMPARE(report.total.totalReturn->toString(), (*report.total.value - pricedBooks).toString());
        }
    }

    // Rates against figures whose answer is known: a spreadsheet's and the
    // exact ones of flows built from chosen rates.
    void rates_data()
    {
        QTest::addColumn<QList<CashFlow>>("flows");
        QTest::addColumn<double>("expected");
        // The worked example of the XIRR function in Microsoft Excel's
        // documentation: XIRR gives 0.373362535.
        QTest::newRow("spreadsheet example")
            << QList<CashFlow>{{day(2008, 1, 1), -10000}, {day(2008, 3, 1), 2750}, {day(2008, 10, 30), 4250},
                               {day(2009, 2, 15), 3250}, {day(2009, 4, 1), 2750}}
            << 0.373362535;
        // The two dates are exactly 365 days apart, so the exponent is 1 and the rate is 1100 /
        // 1000 - 1.
        QTest::newRow("10 % over 365 days")
            << QList<CashFlow>{{day(2023, 1, 2), -1000}, {day(2024, 1, 2), 1100}} << 0.10;
        // No leap day falls between the dates, so the 730 days make exactly two years and half the
        // money is left after two equal yearly losses of about 29.3 %.
        QTest::newRow("a loss of half in two years")
            << QList<CashFlow>{{day(2021, 1, 1), -1000}, {day(2023, 1, 1), 500}} << std::sqrt(0.5) - 1;
        // -1 + 2.3 x - 1.32 x^2 with x = 1 / (1 + r): roots 10 % and 20 %.
        QTest::newRow("two rates, the one nearest 0")
            << QList<CashFlow>{{day(2021, 1, 1), -1}, {day(2022, 1, 1), 2.3}, {day(2023, 1, 1), -1.32}} << 0.10;
        // 1 - 2.1 x + 1.08 x^2: roots -10 % and 20 %.
        QTest::newRow("nearest 0 is below it")
            << QList<CashFlow>{{day(2021, 1, 1), 1}, {day(2022, 1, 1), -2.1}, {day(2023, 1, 1), 1.08}} << -0.10;
        // The first two flows make one of -1000, which gives the 10 % case again.
        QTest::newRow("flows of one date are added together")
            << QList<CashFlow>{{day(2023, 1, 2), -600}, {day(2023, 1, 2), -400}, {day(2024, 1, 2), 1100}} << 0.10;
    }

    void rates()
    {
        QFETCH(QList<CashFlow>, flows);
        QFETCH(double, expected);
        // The date of the last flow serves as the valuation date, so each list must end with its
        // latest flow.
        const Rate r = MoneyWeightedRate(flows, flows.last().date);
        QVERIFY(r.rate);
        QCOMPARE(r.problem, RateProblem::None);
        // The spreadsheet's answer is known to nine decimals only, so a small difference is
        // allowed. On failure the message shows the rate found.
        QVERIFY2(std::fabs(*r.rate - expected) < 5e-9, qPrintable(QString::number(*r.rate, 'g', 12)));
    }

    void rateProblems_data()
    {
        QTest::addColumn<QList<CashFlow>>("flows");
        QTest::addColumn<int>("problem");
        // Two receipts and no payment: discounted at any rate, their sum stays above 0.
        QTest::newRow("one sign") << QList<CashFlow>{{day(2023, 1, 2), 30}, {day(2024, 1, 2), 20}}
                                  << int(RateProblem::OneSign);
        // A single flow also has only one sign, so this case settles which of the two problems is
        // reported.
        QTest::newRow("only the value") << QList<CashFlow>{{day(2024, 1, 2), 1100}} << int(RateProblem::NoFlowBefore);
        // The signs differ, but no time passes between the flows, so a gain of 10 cannot be turned
        // into a yearly rate.
        QTest::newRow("bought on the valuation date")
            << QList<CashFlow>{{day(2024, 1, 2), -1000}, {day(2024, 1, 2), 1010}} << int(RateProblem::UnderOneDay);
        // A millionfold gain in one day, carried on for a year, lies far above the highest rate
        // that is searched for.
        QTest::newRow("beyond 100,000 %")
            << QList<CashFlow>{{day(2024, 1, 1), -1}, {day(2024, 1, 2), 1000000}} << int(RateProblem::NoRoot);
    }

    void rateProblems()
    {
        QFETCH(QList<CashFlow>, flows);
        QFETCH(int, problem);
        const Rate r = MoneyWeightedRate(flows, flows.last().date);
        QVERIFY(!r.rate);
        QCOMPARE(int(r.problem), problem);
        QVERIFY(!RateProblemText(r.problem).isEmpty());
    }

    // A fund's rate from its records: -book on each date, the value last.
    void fundRateFromRecords()
    {
        // The flows are -1000 and 100 x 11 = 1100, 365 days apart, which gives 10 %.
        const PerformanceReport report =
            oneFund({{"B", day(2023, 1, 2), "10", "100", "0", "0", "1000"}}, money("11"), day(2024, 1, 2));
        QVERIFY(report.funds.first().rate.rate);
        QVERIFY(std::fabs(*report.funds.first().rate.rate - 0.10) < 1e-9);
        // The rate is a fraction in the report but a percentage with two decimals in the cells,
        // where it comes last.
        QCOMPARE(PerformanceCells(report.funds.first(), report).at(12), QStringLiteral("10.00"));
    }

    // One portfolio holds a sound fund beside one with no price, one with an unreadable date, one
    // oversold and one empty, so that the test also shows how the total and the notes treat each
    // of them.
    void notAvailable()
    {
        AppState s;
        fixture::makeTables(s);
        addFundWith(s, QStringLiteral("Priced"), {{"B", day(2023, 1, 2), "10", "100", "0", "0", "1000"}});
        addFundWith(s, QStringLiteral("No price"), {{"B", day(2023, 1, 2), "5", "10", "0", "0", "50"},
                                                    {"C", day(2023, 6, 1), "0", "0", "0", "2", "-2"}});
        addFundWith(s, QStringLiteral("Bad date"), {{"B", day(2023, 1, 2), "5", "10", "0", "0", "50"}});
        // Overwrites the date of the record added last, so this must come before the next fund is
        // added. It is record 4 of the table, after one record of the first fund and two of the
        // second, and the note below names it by that number.
        s.Portfolio.RecVars(1, s.Portfolio.RecCount) = Cell(QStringLiteral("31/31/99"));
        addFundWith(s, QStringLiteral("Oversold"), {{"B", day(2023, 1, 2), "5", "10", "0", "0", "50"},
                                                    {"S", day(2023, 3, 1), "6", "-15", "0", "0", "-90"}});
        fixture::addFund(s, QStringLiteral("No records"));
        // Fund 2 has no entry. The fund with the bad date does have a price, so its missing
        // figures come from the date alone.
        Prices prices{{1, money("11")}, {3, money("1")}, {4, money("6")}};
        const PerformanceReport report = ComputePerformance(s.Portfolio, prices, day(2024, 1, 2));

        QCOMPARE(report.funds.size(), 4);   // the fund without records has no row
        const QStringList noPrice = PerformanceCells(report.funds.at(1), report);
        // What the records alone can tell is still shown: shares, costs, realised gain, income and
        // fees. The price is blank, and whatever depends on it reads n/a.
        QCOMPARE(noPrice, (QStringList{"No price", "10.0000", "5.0000", "50.00", "", "n/a", "n/a", "n/a", "0.00",
                                       "2.00", "0.00", "n/a", "n/a"}));
        const QStringList badDate = PerformanceCells(report.funds.at(2), report);
        QCOMPARE(badDate.at(1), QStringLiteral("n/a"));
        QCOMPARE(badDate.at(11), QStringLiteral("n/a"));

        const PerformanceRow &oversold = report.funds.at(3);
        QVERIFY(oversold.oversold);
        QCOMPARE(oversold.oversoldDate, day(2023, 3, 1));
        // Selling 15 of 10 shares removes the whole cost of 50 and no more, so the cost stops at 0
        // and does not turn negative.
        QCOMPARE(oversold.cost, Currency());
        QCOMPARE(oversold.realised, money("40"));   // 90 less the whole cost of 50
        // The star marks an oversold fund; passing true as the third argument gives the bare name.
        QCOMPARE(PerformanceCells(oversold, report).at(0), QStringLiteral("* Oversold"));
        QCOMPARE(PerformanceCells(oversold, report, true).at(0), QStringLiteral("Oversold"));

        // The total: sums of the funds with figures, values of the priced ones.
        QCOMPARE(report.unpriced, 1);
        QCOMPARE(report.unknown, 1);
        const QStringList total = PerformanceCells(report.total, report);
        // The cost of 1,050 includes the unpriced fund's 50. The value is 1,100 less 30, since the
        // oversold fund stands at -5 shares of 6. The total return is 100 + 10 = 110 and not 70 +
        // 40 + 2, because the unpriced fund's income of 2 belongs to a fund without a total
        // return.
        QCOMPARE(total, (QStringList{"Total (1 fund without a price, 1 fund with figures n/a)", "", "", "1,050.00", "", "1,070.00", "100.00",
                                     "70.00", "40.00", "2.00", "0.00", "110.00", total.at(12)}));
        // 1,100 / 1,070: a weight can pass 100 % when another fund's value is negative.
        QCOMPARE(PerformanceCells(report.funds.at(0), report).at(6), QStringLiteral("102.80"));

        // Joined into one text, so the checks do not depend on the order of the notes.
        const QString notes = report.notes.join(u'\n');
        QVERIFY2(notes.contains(QStringLiteral("Bad date: the date of record 4 (\"31/31/99\") cannot be read")),
                 qPrintable(notes));
        QVERIFY2(notes.contains(QStringLiteral("Oversold: the sale of %1 takes more shares than the fund held")
                                       .arg(dates::ShowDate(day(2023, 3, 1)))),
                 qPrintable(notes));
        QVERIFY2(notes.contains(QStringLiteral("1 fund has no price")), qPrintable(notes));
    }

    // The name holds both a comma and quotation marks, so it must be quoted as a whole with its
    // inner marks doubled.
    void csvForm()
    {
        AppState s;
        fixture::makeTables(s);
        addFundWith(s, QStringLiteral("Smith, Jones \"Growth\""),
                    {{"B", day(2023, 1, 2), "1000", "1000", "0", "0", "1000000"}});
        const PerformanceReport report = ComputePerformance(s.Portfolio, {{1, money("1100")}}, day(2024, 1, 2));
        // Splitting at the line feed leaves the carriage return on each line, so the expected
        // lines also check that they end in both.
        const QList<QByteArray> lines = PerformanceCsv(report).split('\n');
        QCOMPARE(lines.size(), 4);   // heading, fund, total, and the empty rest after the last line end
        QCOMPARE(lines.at(0), QByteArray("Fund,Shares,Average cost,Cost,Price,Value,Weight %,Unrealised,Realised,"
                                         "Income,Fees,Total return,Return % a year\r"));
        // Amounts carry no thousands separators, unlike the cells shown elsewhere, so a comma
        // outside the quoted name always separates two fields.
        QCOMPARE(lines.at(1), QByteArray("\"Smith, Jones \"\"Growth\"\"\",1000.0000,1000.0000,1000000.00,1100.0000,"
                                         "1100000.00,100.00,100000.00,0.00,0.00,0.00,100000.00,10.00\r"));
        // Shares, average cost and price stay empty, as they have no meaning across funds, but
        // their commas remain so that the columns line up.
        QCOMPARE(lines.at(2), QByteArray("Total,,,1000000.00,,1100000.00,100.00,100000.00,0.00,0.00,0.00,100000.00,"
                                         "10.00\r"));
    }

    // Both font modes: the Courier mode's empty line first, then the same
    // report; a long portfolio breaks its pages with the headings again.
    void printout()
    {
        AppState s;
        fixture::makeTables(s);
        // Each fund prints three lines, so 30 funds need 90 and cannot fit on one page of 59.
        for (int f = 1; f <= 30; ++f)
            addFundWith(s, QStringLiteral("Fund %1").arg(f), {{"B", day(2023, 1, 2), "10", "100", "0", "0", "1000"}});
        Prices prices;
        for (int f = 1; f <= 30; ++f)
            prices[f] = money("11");
        const PerformanceReport report = ComputePerformance(s.Portfolio, prices, day(2024, 1, 2));
        QStringList standard, courier;
        for (qint16 mode : {qint16(0), qint16(6)}) {
            // A new device for each mode keeps the lines of the two printouts apart.
            TextPrintDevice device;
            s.Print.PrinterFontMode = mode;
            s.Print.LinesPerPage = 59;
            RunPrintout(device, s.Print, [&](Printout &p) { PrintPerformance(report, "SAMPLE.PQS", "My header", p); });
            (mode == 0 ? standard : courier) = device.lines();
            if (mode == 0) {
                QVERIFY(device.pages().size() > 1);
                QVERIFY(!device.pages().at(0).filter(QStringLiteral("Page 1 of")).isEmpty());
                // The second page starts with the headings again.
                const QStringList second = device.pages().at(1);
                // Looks for a line that is exactly the heading; a fund's own line, such as " Fund
                // 20", does not match.
                QVERIFY(second.contains(QStringLiteral(" Fund")));
                QVERIFY(!second.filter(QStringLiteral("Avg. Cost")).isEmpty());
                QVERIFY(!second.filter(QStringLiteral("Total Return")).isEmpty());
            }
        }
        QCOMPARE(standard.at(1), QStringLiteral(" My header"));
        QCOMPARE(courier.at(0), QString());
        // One line lower than in the standard mode, pushed down by the empty first line.
        QCOMPARE(courier.at(2), QStringLiteral(" My header"));
        // Only a whole line matches, so " Fund 10" is not taken for it, and a missing line gives
        // -1 and fails the next check.
        const qsizetype fund1 = standard.indexOf(QStringLiteral(" Fund 1"));
        QVERIFY(fund1 > 0);
        // Shares, average cost, cost, price, value and weight. The 30 funds are equal, so each
        // weighs 100 / 30 = 3.33 %.
        QCOMPARE(standard.at(fund1 + 1), QStringLiteral("         100.0000     10.0000     1,000.00    11.0000      1,100.00        3.33"));
        // Unrealised, realised, income, fees, total return and the yearly rate, set in columns
        // under the line above.
        QCOMPARE(standard.at(fund1 + 2), QStringLiteral("           100.00        0.00         0.00       0.00        100.00       10.00"));
    }
};

QTEST_MAIN(TestPerformance)
#include "tst_performance.moc"
