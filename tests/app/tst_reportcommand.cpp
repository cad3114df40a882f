// `ledgerwick report`: the performance report of a portfolio file at the
// prices of a list, as text or CSV, with its exit statuses.
#include "app/reportcommand.h"
#include "core/dates.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// The macro has to be a string literal, since it is joined to the rest of the path at compile
// time. The file name also appears in the report's " File: Dtasampl.PQS" line, so renaming the
// sample breaks textOfTheSample.
const QString kSample = QStringLiteral(LEDGERWICK_TEST_DATA "/../../samples/Dtasampl.PQS");

struct Run {
    // -1 is none of the statuses the tests expect, which are 0, 1 and 2.
    int status = -1;
    QString out;
    QString err;
};

// Runs the command in this process, with both streams writing into the strings of the result, so
// that the report and the messages can be checked apart.
Run run(const QStringList &arguments)
{
    Run r;
    QTextStream out(&r.out), err(&r.err);
    r.status = RunReportCommand(arguments, out, err);
    return r;
}

} // namespace

// initTestCase writes one good price list into a temporary directory, and the tests then pass
// argument lists through run() and compare status, output and messages. The files vanish with
// m_dir when the object is destroyed.
class TestReportCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_prices;

    // Gives back the full path of the new file. A file that cannot be opened or is written short
    // ends the whole program, because a test run on half a price list would mislead.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        // Set before the first test, so that whatever follows the default locale does not vary
        // with the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The manual's price of 20.00 for every fund of the sample, and one
        // name the sample does not have.
        m_prices = write(QStringLiteral("prices.csv"), "Fund,Price\r\n"
                                                      "Northwind Growth Fund,20.00\r\n"
                                                      "Harbour Bond Fund,20.00\r\n"
                                                      "Maple Leaf Industries,20.00\r\n"
                                                      "Cedar Income Trust,20.00\r\n"
                                                      "Summit Technology,20.00\r\n"
                                                      "Nowhere Fund,1.00\r\n");
    }

    // Summit Technology by hand: 100 and 80 bought for 2,315 and 1,391; 60
    // sold for 1,603 take 3,706 x 60 / 180 = 1,235.3333 of the cost
    // (realised 367.6667); 50 and 40 bought for 1,240 and 809; a fee of 40.
    // 210 shares cost 4,519.6667 (21.5222 each); at 20.00 they are worth
    // 4,200, and the total return is 8.00 = 4,200 - the book values' 4,192.
    void csvOfTheSample()
    {
        const Run r = run({kSample, QStringLiteral("--prices"), m_prices, QStringLiteral("--as-of"),
                           QStringLiteral("2025-12-31"), QStringLiteral("--csv")});
        QCOMPARE(r.status, 0);
        // A price for an unknown fund is only a warning: it goes to the error stream and the
        // status stays 0.
        QVERIFY2(r.err.contains(QStringLiteral("no fund is named 'Nowhere Fund'")), qPrintable(r.err));
        const QStringList lines = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The heading, five funds and the total; the empty part after the last line end is
        // skipped.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first(), QStringLiteral("Fund,Shares,Average cost,Cost,Price,Value,Weight %,Unrealised,Realised,"
                                               "Income,Fees,Total return,Return % a year"));
        const QStringList summit = lines.at(5).split(u',');
        // Amounts in the CSV carry no thousands separators, so splitting the line at its commas
        // keeps 4519.67 whole.
        QCOMPARE(summit.mid(0, 6), (QStringList{"Summit Technology", "210.0000", "21.5222", "4519.67", "20.0000",
                                                "4200.00"}));
        // Column 6, the weight, is passed over, and so is the yearly return at the end. The
        // figures agree with each other: -319.67 unrealised + 367.67 realised + 0.00 income -
        // 40.00 fees = 8.00.
        QCOMPARE(summit.mid(7, 5), (QStringList{"-319.67", "367.67", "0.00", "40.00", "8.00"}));
        // Shares and average cost stay blank in the total, as they do not add up across funds.
        QVERIFY(lines.last().startsWith(QStringLiteral("Total,,,")));
        // Twelve commas make the thirteen columns of the heading, blank fields included.
        for (const QString &line : lines.mid(1))
            QCOMPARE(line.count(u','), 12);
    }

    void textOfTheSample()
    {
        const Run r = run({kSample, QStringLiteral("--prices"), m_prices, QStringLiteral("--as-of"),
                           QStringLiteral("2025-12-31")});
        QCOMPARE(r.status, 0);
        const QStringList lines = r.out.split(u'\n');
        // The list is searched for a whole line, so the spaces that centre the title count too.
        QVERIFY(lines.contains(QStringLiteral("                           Performance of the Portfolio")));
        QVERIFY2(r.out.contains(QStringLiteral(" File: Dtasampl.PQS")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("Valued on: ") + dates::ShowDate(QDate(2025, 12, 31))));
        const qsizetype summit = lines.indexOf(QStringLiteral(" Summit Technology"));
        // Guards the two lookups below, as indexOf gives -1 when no line is exactly the fund's
        // name.
        QVERIFY(summit > 0);
        // Each fund takes three lines: its name, then two of figures. simplified() reduces the
        // padding to single spaces, and the space that ends the expected text makes sure 4,200.00
        // is a complete figure.
        QVERIFY(lines.at(summit + 1).simplified().startsWith(QStringLiteral("210.0000 21.5222 4,519.67 20.0000 4,200.00 ")));
        QVERIFY(lines.at(summit + 2).simplified().startsWith(QStringLiteral("-319.67 367.67 0.00 40.00 8.00 ")));
        QCOMPARE(lines.count(QStringLiteral(" Total")), 1);
    }

    void statuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        const QString prices = QStringLiteral("--prices");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QString();
        // Status 2 stands for wrong arguments. No test creates x.csv, so these rows also need the
        // arguments to be refused before the price list is read; otherwise the status would be 1.
        QTest::newRow("no portfolio") << QStringList{prices, "x.csv"} << 2 << "which portfolio";
        QTest::newRow("no prices") << QStringList{kSample} << 2 << "--prices PRICES.csv is needed";
        QTest::newRow("two portfolios") << QStringList{kSample, kSample, prices, "x.csv"} << 2 << "one too many";
        QTest::newRow("bad date") << QStringList{kSample, prices, "x.csv", "--as-of", "31/12/2025"} << 2 << "no date";
        // Well formed, unlike 31/12/2025, but February has no 30th; both get the same answer.
        QTest::newRow("no such day") << QStringList{kSample, prices, "x.csv", "--as-of", "2025-02-30"} << 2 << "no date";
        QTest::newRow("unknown option") << QStringList{kSample, "--pdf"} << 2 << "Unknown option";
        // Status 1 stands for a file that cannot be used. Neither file exists here, and the
        // message has to be the one about the portfolio.
        QTest::newRow("no such portfolio") << QStringList{"/nonexistent/A.PQS", prices, "x.csv"} << 1
                                           << "cannot be read as a portfolio";
        QTest::newRow("no such prices") << QStringList{kSample, prices, "/nonexistent/p.csv"} << 1
                                        << "cannot be read as a list of prices";
    }

    void statuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        const Run r = run(arguments);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
    }

    void aBadPriceRowFails()
    {
        // The heading counts as row 1, so the bad price is reported in row 2.
        const QString bad = write(QStringLiteral("bad.csv"), "Fund,Price\r\nHarbour Bond Fund,twenty\r\n");
        const Run r = run({kSample, QStringLiteral("--prices"), bad});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("row 2: \"twenty\" is no price")), qPrintable(r.err));
        // Nothing may be printed before the prices have been read in full, or a failed run would
        // leave part of a report.
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
