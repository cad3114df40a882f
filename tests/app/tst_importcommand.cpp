// The import command: what it adds, skips and prints, and its exit status.
#include "app/importcommand.h"

#include "support/portfoliofixture.h"
#include "format/portfoliofile.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// `ledgerwick import PORTFOLIO.PQS BROKER.csv [--dry-run] [--mapping FILE]`:
// what it prints, what it writes and its exit status.
class TestImportCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // What the latest run printed; run() empties both first, so a check never sees the text of an
    // earlier call.
    QString m_out, m_err;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // An existing file is overwritten. If it cannot be opened, the test is marked as failed, but
    // QVERIFY returns only from this helper and the caller goes on.
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A missing file reads as empty bytes, which cannot pass for the fixture portfolio.
    QByteArray read(const char *name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Calls the command inside the test process, with two strings in place of the standard
    // streams. The streams are local, so all they hold has reached the strings when the status is
    // returned.
    int run(const QStringList &args)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out), err(&m_err);
        return RunImportCommand(args, out, err);
    }

private slots:
    // Writes both files afresh before every test, so an import that changed p.PQS does not affect
    // the next one. The locale is fixed to keep the texts and the reading of dates independent of
    // the machine.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        write("p.PQS", fixture::boughtAndSoldFile());
        write("in.csv", "Date,Type,Name,Shares,Price,Commission\n"
                        "1996-01-15,Buy,Acme Fund,100,10,50\n"
                        "03/04/1997,Buy,Acme Fund,5,2,0\n"
                        "1997-05-06,Transfer,Acme Fund,5,2,0\n");
    }

    void dryRunChangesNothing()
    {
        QCOMPARE(run({path("p.PQS"), path("in.csv"), QStringLiteral("--dry-run")}), 0);
        QCOMPARE(read("p.PQS"), QByteArray(fixture::boughtAndSoldFile()));
        QCOMPARE(m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{"Read as UTF-8, fields separated by commas.",
                              "The dates of column \"Date\" could be day/month/year or month/day/year: read as "
                              "month/day/year.",
                              "3 rows: 1 record ready, 1 already in the portfolio, 1 skipped",
                              "Line 2: already in the portfolio", "Line 4: unknown type (\"Transfer\")",
                              "Dry run: 1 record would be imported; nothing was changed."}));
        QVERIFY(m_err.isEmpty());
    }

    void importSavesThenAddsNothingTwice()
    {
        // none.map is never written, so the run ends with status 2. The counts below rely on its
        // having added nothing.
        QCOMPARE(run({path("in.csv"), QStringLiteral("--mapping"), path("none.map"), path("p.PQS")}), 2);
        write("m.map", "dates: day-month-year\ntype \"Transfer\": B\n");
        QCOMPARE(run({path("p.PQS"), path("in.csv"), QStringLiteral("--mapping"), path("m.map")}), 0);
        QVERIFY(m_out.endsWith(QStringLiteral("Imported 2 records into ") + path("p.PQS") + QStringLiteral(".\n")));
        std::optional<portfoliofile::Tables> t = portfoliofile::ReadFile(path("p.PQS"));
        QVERIFY(t);
        // The fixture's 2 records and the 2 new ones.
        QCOMPARE(t->RecCount, qint16(4));
        // Read day first, in date order after the sort.
        QCOMPARE(t->RecVars(1, 3).date(), QDate(1997, 4, 3));
        // The day-first setting turns 03/04/1997 into 3 April, but a date written year first keeps
        // its meaning: 1997-05-06 stays 6 May.
        QCOMPARE(t->RecVars(1, 4).date(), QDate(1997, 5, 6));
        // Every row is there now: nothing to do, and that is no failure.
        QCOMPARE(run({path("p.PQS"), path("in.csv"), QStringLiteral("--mapping=") + path("m.map")}), 0);
        QVERIFY(m_out.contains(QStringLiteral("3 rows: 0 records ready, 3 already in the portfolio, 0 skipped")));
        QVERIFY(m_out.endsWith(QStringLiteral("Every row is already in the portfolio: nothing to import.\n")));
    }

    void newPortfolio()
    {
        // new.PQS does not exist yet and is created by the import.
        QCOMPARE(run({path("new.PQS"), path("in.csv")}), 0);
        std::optional<portfoliofile::Tables> t = portfoliofile::ReadFile(path("new.PQS"));
        QVERIFY(t);
        QCOMPARE(t->RecCount, qint16(2));
        QCOMPARE(t->FundNames(0, 1), QStringLiteral("Acme Fund"));
    }

    // Status 2 stands for a wrong command line or mapping, 1 for a portfolio or broker file that
    // cannot be used.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("one file") << QStringList{"p.PQS"} << 2 << ImportUsage();
        QTest::newRow("three files") << QStringList{"p.PQS", "in.csv", "x"} << 2 << ImportUsage();
        QTest::newRow("unknown option") << QStringList{"p.PQS", "in.csv", "--force"} << 2 << "Unknown option 'force'";
        QTest::newRow("mapping without a file") << QStringList{"p.PQS", "in.csv", "--mapping"} << 2
                                                << "Missing value after '--mapping'";
        QTest::newRow("bad mapping") << QStringList{"p.PQS", "in.csv", "--mapping", "bad.map"} << 2
                                     << "cannot be read: line 1: not a setting: colour: blue";
        QTest::newRow("no such CSV") << QStringList{"p.PQS", "none.csv"} << 1 << "The file cannot be opened.";
        QTest::newRow("binary CSV") << QStringList{"p.PQS", "bin.csv"} << 1 << "is not a text file";
        QTest::newRow("no usable row") << QStringList{"p.PQS", "bad.csv"} << 1 << "can be imported.";
        QTest::newRow("portfolio unreadable") << QStringList{"bin.csv", "in.csv"} << 1
                                              << "File not found or wrong format.";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        write("bad.map", "colour: blue\n");
        // The length is given because the first byte is zero; without it the array would end there
        // and be empty.
        write("bin.csv", QByteArray("\0\1\2\3", 4));
        write("bad.csv", "Date,Type,Name\nsoon,Buy,Acme Fund\n");
        QStringList full;
        for (const QString &a : args)
            full << (a.contains(QLatin1Char('.')) ? m_dir.filePath(a) : a);
        QCOMPARE(run(full), status);
        QVERIFY2(m_err.contains(message), qPrintable(m_err));
        // No failure may leave a trace in the portfolio, whatever stage it came at.
        QCOMPARE(read("p.PQS"), QByteArray(fixture::boughtAndSoldFile()));
    }

    void helpNamesTheOptions()
    {
        // Asking for help needs no files and is a success, so its text goes to the output and not
        // to the errors.
        QCOMPARE(run({QStringLiteral("--help")}), 0);
        QVERIFY2(m_out.startsWith(QStringLiteral("Usage: ledgerwick import [options] PORTFOLIO.PQS BROKER.csv")),
                 qPrintable(m_out));
        QVERIFY(m_out.contains(QStringLiteral("--dry-run")) && m_out.contains(QStringLiteral("--mapping <FILE>")));
    }
};

// The command needs no windows, so the test runs without a display.
QTEST_GUILESS_MAIN(TestImportCommand)
#include "tst_importcommand.moc"
