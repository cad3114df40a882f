// Lists of prices by fund name and the remembered prices per portfolio file.
#include "format/pricelist.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace pricelist;

namespace {

// The local copy gives QBuffer an array it may point to without casting away const; it must be
// declared before the buffer that uses it.
PriceListResult readList(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ReadPriceList(buffer);
}

} // namespace

// Goes from a single price text, through a whole list, to the file of remembered prices. The first
// two parts are table driven and work in memory; the last writes a real file and reads it back.
// Throughout, bad input yields no result at all, never a partial one.
class TestPriceList : public QObject {
    Q_OBJECT

private slots:
    void prices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("price");   // empty: no price
        QTest::newRow("decimal point") << "12.50" << "12.5000";
        QTest::newRow("whole") << "12" << "12.0000";
        QTest::newRow("blanks around") << " 7.25 " << "7.2500";
        QTest::newRow("point first") << ".5" << "0.5000";
        // 1.00005 lies midway between 1.0000 and 1.0001 and goes to the even last digit; rounding
        // half up would give 1.0001.
        QTest::newRow("five decimals, half to even") << "1.00005" << "1.0000";
        QTest::newRow("heading") << "Price" << "";
        QTest::newRow("empty") << "" << "";
        // A comma is refused in any role, since 1,200 and 12,5 would need opposite readings.
        QTest::newRow("thousands separator") << "1,200.00" << "";
        QTest::newRow("decimal comma") << "12,5" << "";
        QTest::newRow("negative") << "-3" << "";
        QTest::newRow("trailing text") << "12abc" << "";
        QTest::newRow("far too large") << "99999999999999999999" << "";
    }

    void prices()
    {
        QFETCH(QString, text);
        QFETCH(QString, price);
        const std::optional<Currency> read = ReadPrice(text);
        // No price becomes a null QString, which compares equal to the empty text in the table.
        QCOMPARE(read ? read->toString() : QString(), price);
    }

    void priceLists_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("read");   // "row:name=price"; empty when refused
        QTest::newRow("heading skipped, quoted comma")
            << QByteArray("Fund,Price\r\nNorthwind,20.00\r\n\"Smith, Jones\",12.5\r\n")
            << QStringList{"2:Northwind=20.0000", "3:Smith, Jones=12.5000"};
        QTest::newRow("no heading, LF line ends, byte order mark")
            << QByteArray("\xEF\xBB\xBFNorthwind,20\nHarbour,1.25\n") << QStringList{"1:Northwind=20.0000", "2:Harbour=1.2500"};
        QTest::newRow("quotes doubled") << QByteArray("\"The \"\"Big\"\" Fund\",3\r\n") << QStringList{"1:The \"Big\" Fund=3.0000"};
        // After the first row, one unreadable price refuses the whole list, the good rows with it.
        QTest::newRow("no price on a later row") << QByteArray("Fund,Price\r\nNorthwind,twenty\r\n") << QStringList();
        QTest::newRow("three fields") << QByteArray("Northwind,20,USD\r\n") << QStringList();
        QTest::newRow("broken quote") << QByteArray("\"Northwind,20\r\n") << QStringList();
        QTest::newRow("not UTF-8") << QByteArray("Caf\xE9,20\r\n") << QStringList();
    }

    void priceLists()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, read);
        const PriceListResult result = readList(file);
        QStringList got;
        if (result.prices)
            for (const PriceLine &p : *result.prices)
                got << QStringLiteral("%1:%2=%3").arg(p.line).arg(p.name, p.price.toString());
        QCOMPARE(got, read);
        // An empty expected list stands for a refusal, so a file accepted with no rows fails here.
        // The next check requires an error text exactly when there are no prices.
        QCOMPARE(result.prices.has_value(), !read.isEmpty());
        QCOMPARE(result.error.isEmpty(), result.prices.has_value());
    }

    void tooLargeIsRefusedBeforeReading()
    {
        QByteArray big(MaxPriceFileBytes + 1, 'a');
        QVERIFY(!readList(big).prices);
    }

    // Saved through a whole-file save, read back the same; an absent file is
    // no prices, a broken one nothing, and a failed save keeps the old file.
    void rememberedPrices()
    {
        QTemporaryDir dir;
        // The Ledgerwick folder does not exist yet, so the first save has to create it.
        const QString path = dir.filePath(QStringLiteral("Ledgerwick/prices.csv"));
        QCOMPARE(LoadRemembered(path), RememberedPrices());
        RememberedPrices prices;
        // The names and paths carry commas, quotation marks and outer blanks, and all must survive
        // the round trip.
        prices[QStringLiteral("/home/a/Dtasampl.PQS")] = {{QStringLiteral("Harbour Bond Fund"), Currency::fromText("19.5"), QDate(2026, 12, 18)},
                                                        {QStringLiteral("Smith, \"Jones\""), Currency::fromText("0.0001"), QDate(2026, 1, 2)}};
        prices[QStringLiteral("/home/a/other, file.PQS")] = {{QStringLiteral(" padded "), Currency::fromInt(3), QDate(2025, 5, 5)}};
        QVERIFY(SaveRemembered(path, prices));
        QCOMPARE(LoadRemembered(path), std::optional<RememberedPrices>(prices));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(bytes.startsWith("Portfolio,Fund,Price,Date\r\n"));
        QVERIFY(bytes.contains("/home/a/Dtasampl.PQS,Harbour Bond Fund,19.5000,2026-12-18\r\n"));

        QVERIFY(file.open(QIODevice::WriteOnly));
        // The date is not in year-month-day form, which makes the whole file unreadable: the
        // result is empty, unlike the empty set of prices an absent file gives.
        file.write("Portfolio,Fund,Price,Date\r\n/x.PQS,A,1.0,12/18/26\r\n");
        file.close();
        QVERIFY(!LoadRemembered(path));

        QVERIFY(SaveRemembered(path, prices));
        RememberedPrices bad = prices;
        // An invalid date could not be read back, so the save has to refuse the whole set, and the
        // good entries already on disk stay.
        bad[QStringLiteral("/y.PQS")] = {{QStringLiteral("B"), Currency::fromInt(1), QDate()}};
        QVERIFY(!SaveRemembered(path, bad));
        QCOMPARE(LoadRemembered(path), std::optional<RememberedPrices>(prices));
    }
};

QTEST_MAIN(TestPriceList)
#include "tst_pricelist.moc"
