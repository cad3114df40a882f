// The prices remembered per portfolio file: how their age is told, when they
// are offered, and which date a price keeps when it is remembered again.
#include "portfolio/rememberedprices.h"

#include "state/appstate.h"
#include "support/portfoliofixture.h"

#include <QtTest>

using namespace portfolio;
using pricelist::RememberedPrice;
using pricelist::RememberedPrices;

namespace {

// Remembered prices are looked up by this path, so the state and the remembered map have to use
// the same one.
const QString kPath = QStringLiteral("/home/me/Mine.PQS");

AppState twoFundsState()
{
    AppState s;
    fixture::makeTables(s);
    fixture::addFund(s, "Fund A");
    fixture::addFund(s, "Fund B");
    fixture::addRecord(s, fixture::bought(1));
    fixture::addRecord(s, fixture::bought(2));
    s.Portfolio.CurFilePath = kPath;
    return s;
}

// Builds everything anew on each call, so a test can take a second portfolio that the steps before
// have not touched.
PortfolioState twoFunds()
{
    return twoFundsState().Portfolio;
}

} // namespace

class TestRememberedPrices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void age_data()
    {
        QTest::addColumn<QDate>("oldest");
        QTest::addColumn<QDate>("newest");
        QTest::addColumn<QString>("text");
        // Eight days before the 12/20/2026 that age() passes as today. In the last case the oldest
        // price lies two days further back, hence 8 to 10 days.
        const QDate d(2026, 12, 12);
        QTest::newRow("days") << d << d << "Prices of 12/12/2026, 8 days old";
        QTest::newRow("one day") << d.addDays(7) << d.addDays(7) << "Prices of 12/19/2026, 1 day old";
        QTest::newRow("today") << d.addDays(8) << d.addDays(8) << "Prices of 12/20/2026 (today)";
        QTest::newRow("ahead") << d.addDays(10) << d.addDays(10) << "Prices of 12/22/2026, dated after today";
        QTest::newRow("several") << d.addDays(-2) << d << "Prices of 12/10/2026 to 12/12/2026, 8 to 10 days old";
    }

    void age()
    {
        QFETCH(QDate, oldest);
        QFETCH(QDate, newest);
        QFETCH(QString, text);
        // Today is handed in, not read from the clock, so the ages stay the same whenever the test
        // runs.
        QCOMPARE(PricesAgeText(oldest, newest, QDate(2026, 12, 20)), text);
    }

    void offeredOnlyWhenTheyFit()
    {
        const QDate today(2026, 12, 20);
        // Only Fund B fits. "Gone" is no fund of this portfolio, and the price of Fund A belongs
        // to another file. The question therefore counts one fund, and the date of "Gone" does not
        // widen the age it tells.
        const RememberedPrices remembered = {
            {kPath, {{"Fund B", Currency::fromInt(7), QDate(2026, 12, 12)}, {"Gone", Currency::fromInt(9), today}}},
            {"/home/me/Other.PQS", {{"Fund A", Currency::fromInt(3), today}}}};

        PortfolioState s = twoFunds();
        const std::optional<PriceOffer> offer = OfferRememberedPrices(s, remembered, today);
        QVERIFY(offer);
        QCOMPARE(offer->question.text, QStringLiteral("Prices of 12/12/2026, 8 days old: the price of 1 fund of this "
                                                      "portfolio is remembered. Use it?"));
        // The name has been turned into the fund's number, 2, under which UseOfferedPrices then
        // stores the price.
        QCOMPARE(offer->prices, (QMap<int, Currency>{{2, Currency::fromInt(7)}}));
        UseOfferedPrices(s, *offer);
        QCOMPARE(s.FundTotals(2, 2), Currency::fromInt(7));
        // With a price kept, nothing is offered.
        QVERIFY(!OfferRememberedPrices(s, remembered, today));

        // A portfolio never saved, or one without a remembered fund, is offered nothing.
        PortfolioState unsaved = twoFunds();
        unsaved.CurFilePath.clear();
        QVERIFY(!OfferRememberedPrices(unsaved, remembered, today));
        PortfolioState renamed = twoFunds();
        // Funds are matched by name, so after renaming Fund B no remembered entry fits any more.
        renamed.FundNames(0, 2) = QStringLiteral("Fund C");
        QVERIFY(!OfferRememberedPrices(renamed, remembered, today));
    }

    void rememberedAgainKeepTheirDate()
    {
        const QDate then(2026, 12, 1), now(2026, 12, 20);
        RememberedPrices remembered = {{kPath, {{"Fund A", Currency::fromInt(5), then},
                                                {"Fund B", Currency::fromInt(6), then}}},
                                       {"/other.PQS", {{"X", Currency::fromInt(1), then}}}};
        PortfolioState s = twoFunds();
        // Both funds still lack a price, so the call returns false.
        QVERIFY(!RememberPrices(s, remembered, now));   // no price to remember
        s.FundTotals(2, 1) = Currency::fromInt(5);      // as it was
        s.FundTotals(2, 2) = Currency::fromInt(8);      // typed anew
        QVERIFY(RememberPrices(s, remembered, now));
        // The date belongs to the price, not to the act of saving: Fund A still has 5 and keeps
        // the first of December, while Fund B went from 6 to 8 and takes the new day.
        QCOMPARE(remembered.value(kPath), (QList<RememberedPrice>{{"Fund A", Currency::fromInt(5), then},
                                                                  {"Fund B", Currency::fromInt(8), now}}));
        // Remembering replaces the entry of the current file alone.
        QCOMPARE(remembered.value("/other.PQS").size(), 1);
        s.CurFilePath.clear();
        // The prices are still there, but without a path there is nothing to remember them under.
        QVERIFY(!RememberPrices(s, remembered, now));
    }
};

QTEST_APPLESS_MAIN(TestRememberedPrices)
#include "tst_rememberedprices.moc"
