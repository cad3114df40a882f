// The portfolio file's reader and writer: the line layout byte for byte,
// what a file may bring, what is refused, and saves that fail part way.
#include "format/portfoliofile.h"
#include "portfolio/tables.h"

#include "../fuzz/portfoliodrive.h"
#include "../fuzz/replay.h"
#include "support/faildevice.h"
#include "support/portfoliofixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// A file whose header announces `funds` funds and `records` records and
// that holds every one of their lines, complete and readable.
QByteArray completeFile(int funds, int records)
{
    // The header gives the record count before the fund count, the reverse of this function's
    // parameters.
    QByteArray file = QByteArray::number(records) + ',' + QByteArray::number(funds) + ",\"All Records\",\"31\"\r\n";
    for (int k = 1; k <= funds; ++k)
        file += "\"Fund " + QByteArray::number(k) + "\",\" " + QByteArray::number(k) + "\"\r\n";
    // The fund number stays within 1 to funds: with 30 funds, record 29 gets fund 30 and record 30
    // gets fund 1. qMax keeps the remainder from dividing by zero when there are no funds.
    for (int i = 1; i <= records; ++i)
        file += QByteArray::number(i % qMax(funds, 1) + 1) + ",10,100,50,0,1050,\"B\",#1996-01-15#\r\n";
    return file;
}

// QBuffer needs a pointer to a byte array it may change, hence the copy, which is declared first
// so that it outlives the buffer. An empty result means the file was refused.
std::optional<portfoliofile::Tables> readBytes(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return portfoliofile::Read(buffer);
}

// The bytes come back whether or not Write succeeded, so a caller that cares has to pass ok and
// check it.
QByteArray written(const AppState &state, bool *ok = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool result = portfoliofile::Write(buffer, portfolio::FileTables(state.Portfolio));
    if (ok)
        *ok = result;
    return bytes;
}

// A missing file gives a marker text instead of an empty array, so it cannot pass for an empty
// file in a comparison.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

} // namespace

// The tests go from plain round trips to refusals and then to failing saves. The first ones work
// in memory through readBytes and written; the save tests use real files in temporary folders and
// compare what is left on disk with the bytes that were there before. The fixtures supply both the
// tables and the exact file text they should produce, so the two must be changed together.
class TestPortfolioFile : public QObject {
    Q_OBJECT

private slots:
    // Dates stored as text are read by the default locale, so each test starts in month-day order.
    // The reset in cleanup also runs after a failed check, which keeps the en_GB setting of one
    // test from reaching the next.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void fourLinesWrittenByteForByteAndReadBack()
    {
        AppState state;
        fixture::boughtAndSold(state);
        bool ok = false;
        QCOMPARE(written(state, &ok), QByteArray(fixture::boughtAndSoldFile()));
        QVERIFY(ok);

        const auto t = readBytes(fixture::boughtAndSoldFile());
        QVERIFY(t);
        QCOMPARE(t->RecCount, qint16(2));
        QCOMPARE(t->ItemCount, qint16(1));
        // Row 0 holds the name and row 1 the number as text, with its leading blank kept. Column
        // 31 is filled from the header line, not from a fund line.
        QCOMPARE(t->FundNames(0, 1), QStringLiteral("Acme Fund"));
        QCOMPARE(t->FundNames(1, 1), QStringLiteral(" 1"));
        QCOMPARE(t->FundNames(0, 31), QStringLiteral("All Records"));
        QCOMPARE(t->FundNames(1, 31), QStringLiteral("31"));
        for (int i = 1; i <= 2; ++i) {
            for (int row = 0; row < 6; ++row)
                QCOMPARE(t->NumTable(row, i), state.Portfolio.NumTable(row, i));
            QCOMPARE(t->RecVars(0, i), state.Portfolio.RecVars(0, i));
            QCOMPARE(t->RecVars(1, i), state.Portfolio.RecVars(1, i));
        }
        // The tables reach the portfolio's bounds, whatever the counts.
        QCOMPARE(t->NumTable.colUpper(), 1002);
        QCOMPARE(t->FundNames.colUpper(), 31);
    }

    void dateTextsAndOddFields()
    {
        // A date stored as text stays text in memory and is written as the
        // date it reads as; fractions keep four decimals.
        const QByteArray file = "1,1,\"All Records\",\"31\"\r\n\"Zeta\",\" 1\"\r\n"
                                "1, .25 ,-0.5,0,0,1.23456,\"B\",\"01/15/96\"\r\n";
        const auto t = readBytes(file);
        QVERIFY(t);
        QCOMPARE(t->RecVars(1, 1), Cell(QStringLiteral("01/15/96")));
        // The row is the field's position in the line, counted from 0, so row 1 is the " .25 "
        // field: blanks around a figure and a missing leading zero are accepted. Row 5 holds
        // 1.23456, which rounds to 1.2346.
        QCOMPARE(t->NumTable(1, 1), fixture::money("0.25"));
        QCOMPARE(t->NumTable(5, 1), fixture::money("1.2346"));

        AppState state;
        fixture::makeTables(state);
        // The reader's tables are put into the state by hand, so the writer gets exactly what was
        // read, including the date that is still text. ItemCount goes to FundCount.
        state.Portfolio.RecCount = t->RecCount;
        state.Portfolio.FundCount = t->ItemCount;
        state.Portfolio.NumTable = t->NumTable;
        state.Portfolio.RecVars = t->RecVars;
        state.Portfolio.FundNames = t->FundNames;
        bool ok = false;
        const QByteArray out = written(state, &ok);
        QVERIFY(ok);
        // Figures are written without blanks or trailing zeros and with a leading zero, so .25
        // comes out as 0.25. The text date leaves as #1996-01-15#.
        QVERIFY2(out.endsWith("1,0.25,-0.5,0,0,1.2346,\"B\",#1996-01-15#\r\n"), out.constData());

        // In day-month order the same text is no date: nothing is written.
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        // Read day first, 01/15/96 would need a month 15. Write has to report failure, since a
        // date it cannot read has no form in the file.
        state.Portfolio.RecVars(1, 1) = Cell(QStringLiteral("01/15/96"));
        written(state, &ok);
        QVERIFY(!ok);
    }

    void refused_data()
    {
        // Each row is a whole file given to the reader as bytes. Most are a loadable file with one
        // thing wrong, so that the refusal can be traced to that one fault.
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("ends after line 1") << QByteArray("1,1,\"All Records\",\"31\"\r\n");
        QTest::newRow("ends inside a record")
            << QByteArray("1,1,\"All Records\",\"31\"\r\n\"A\",\" 1\"\r\n1,10,100,50,0\r\n");
        QTest::newRow("record without its date")
            << QByteArray("1,1,\"All Records\",\"31\"\r\n\"A\",\" 1\"\r\n1,10,100,50,0,1050,\"B\"\r\n");
        QTest::newRow("text where a figure is wanted")
            << QByteArray("1,1,\"All Records\",\"31\"\r\n\"A\",\" 1\"\r\n1,\"ten\",100,50,0,1050,\"B\",#1996-01-15#\r\n");
        QTest::newRow("count not a number") << QByteArray("two,0,\"All Records\",\"31\"\r\n");
        QTest::newRow("negative record count") << QByteArray("-1,0,\"All Records\",\"31\"\r\n");
        QTest::newRow("negative fund count") << QByteArray("0,-1,\"All Records\",\"31\"\r\n");
        QTest::newRow("1001 records") << QByteArray("1001,0,\"All Records\",\"31\"\r\n");
        QTest::newRow("31 funds") << QByteArray("0,31,\"All Records\",\"31\"\r\n");
        // Refused for the counts, not for an early end: every line is there.
        QTest::newRow("1001 records, all of them there") << completeFile(30, 1001);
        QTest::newRow("31 funds, all of them there") << completeFile(31, 0);
        // The largest value a qint16 count can hold: it fits the type, so only the check against
        // the table bounds can turn it down.
        QTest::newRow("32767 records") << QByteArray("32767,30,\"All Records\",\"31\"\r\n");
        QTest::newRow("impossible date")
            << QByteArray("1,1,\"All Records\",\"31\"\r\n\"A\",\" 1\"\r\n1,10,100,50,0,1050,\"B\",#1996-13-40#\r\n");
        // The header alone is a valid empty portfolio, as emptyPortfolioAndLimits shows. The
        // blanks take the size past MaxFileBytes by the length of that header, so size is what
        // gets it refused.
        QTest::newRow("too large")
            << QByteArray("0,0,\"All Records\",\"31\"\r\n") + QByteArray(portfoliofile::MaxFileBytes, ' ');
    }

    void refused()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!readBytes(file));
    }

    void emptyPortfolioAndLimits()
    {
        const auto empty = readBytes("0,0,\"All Records\",\"31\"\r\n");
        QVERIFY(empty);
        QCOMPARE(empty->RecCount, qint16(0));
        QCOMPARE(empty->ItemCount, qint16(0));
        // The refused files above but for the one record or fund too many.
        QVERIFY(readBytes(completeFile(30, 1000)));
        QVERIFY(readBytes(completeFile(30, 0)));

        // 30 funds and 1000 records, the most the forms can make, load.
        AppState state;
        fixture::makeTables(state);
        for (int k = 1; k <= 30; ++k)
            fixture::addFund(state, QStringLiteral("Fund %1").arg(k));
        // Each record gets its own date, i days after 1990-01-01, so a record that lands in the
        // wrong column is noticed. Record 1000 carries 1992-09-27, and checking it shows that the
        // last one survived the round trip.
        for (int i = 1; i <= 1000; ++i)
            fixture::addRow(state, {i % 30 + 1, "B", "1.5", "2", "0", "0", "3", Cell(QDate(1990, 1, 1).addDays(i))});
        bool ok = false;
        const auto full = readBytes(written(state, &ok));
        QVERIFY(ok);
        QVERIFY(full);
        QCOMPARE(full->RecCount, qint16(1000));
        QCOMPARE(full->ItemCount, qint16(30));
        QCOMPARE(full->RecVars(1, 1000), Cell(QDate(1990, 1, 1).addDays(1000)));
    }

    void quotationMarkInANameIsNotWritten()
    {
        AppState state;
        fixture::boughtAndSold(state, QStringLiteral("The \"Best\" Fund"));
        // Starts as true so that only Write's own answer can make the check below pass.
        bool ok = true;
        written(state, &ok);
        QVERIFY(!ok);
    }

    void interruptedSaveLeavesTheOldFileWhole()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("MYFILE.PQS"));
        // A valid portfolio that differs from the new content, so a partial or complete
        // replacement would show in the comparison.
        const QByteArray old = "0,0,\"All Records\",\"31\"\r\n";
        {
            // The block ends the QFile's life, which flushes and closes it before Save works on
            // the same path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        AppState state;
        fixture::boughtAndSold(state);
        const QByteArray content = fixture::boughtAndSoldFile();
        // Tries every point at which the device can give out, from before the first byte to one
        // byte short of the whole file. Each round must leave the old file in place, which also
        // sets up the next round.
        for (qint64 limit = 0; limit < content.size(); ++limit) {
            const bool saved = portfoliofile::Save(path, portfolio::FileTables(state.Portfolio), [limit](QIODevice &file) {
                return std::make_unique<FailDevice>(file, limit);
            });
            QVERIFY2(!saved, qPrintable(QString::number(limit)));
            QCOMPARE(fileBytes(path), old);
        }
        // No leftover temporary files beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MYFILE.PQS")});

        // A limit of exactly the content's size is enough. This shows that the failures above came
        // from the limit and not from the tables or the path.
        QVERIFY(portfoliofile::Save(path, portfolio::FileTables(state.Portfolio), [&](QIODevice &file) {
            return std::make_unique<FailDevice>(file, content.size());
        }));
        QCOMPARE(fileBytes(path), content);
    }

    // Every byte written, and then the new file cannot take the old one's
    // place: its folder was moved away between the writing and the commit.
    void aSaveWhoseCommitFailsLeavesTheOldFileWhole()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString path = dir.filePath(QStringLiteral("sub/MYFILE.PQS"));
        AppState state;
        fixture::boughtAndSold(state);
        QVERIFY(portfoliofile::Save(path, portfolio::FileTables(state.Portfolio)));
        // Makes the new content differ from the saved file; without it the comparison below could
        // not tell an old file from a replaced one.
        fixture::addRecord(state, fixture::fee(1));
        bool moved = false;
        QVERIFY(!portfoliofile::Save(path, portfolio::FileTables(state.Portfolio), [&](QIODevice &file) {
            // Save calls this to get its device, so the rename happens while the save is under way
            // and the path it was given no longer exists at the commit. The huge limit rules out a
            // write failure as the cause.
            moved = QDir(dir.path()).rename(QStringLiteral("sub"), QStringLiteral("away"));
            return std::make_unique<FailDevice>(file, std::numeric_limits<qint64>::max());
        }));
        // Had the rename failed, the save would have had no reason to fail, and the checks on the
        // moved folder would mean nothing.
        QVERIFY(moved);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("away/MYFILE.PQS"))), QByteArray(fixture::boughtAndSoldFile()));
        // The temporary file must be gone from the moved folder as well, hidden files included.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("away"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("MYFILE.PQS")});
    }

    void saveIntoAFolderThatCannotBeWritten()
    {
        AppState state;
        fixture::boughtAndSold(state);
        // Save does not create a missing folder; it returns false.
        QVERIFY(!portfoliofile::Save(QStringLiteral("/nonexistent-folder/MYFILE.PQS"), portfolio::FileTables(state.Portfolio)));
    }

    // Runs the fuzz target's own drive function over each stored input, so an input that once
    // failed stays covered in the normal test run. The failures come back as texts and are shown
    // one to a line.
    void fuzzFindingsReplay()
    {
        const QStringList failures
            = ReplayCorpus(QDir(QStringLiteral(LEDGERWICK_TEST_DATA "/../fuzz/portfolio-corpus")),
                           [](const QByteArray &file) { portfoliodrive::drive(file); });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestPortfolioFile)
#include "tst_portfoliofile.moc"
