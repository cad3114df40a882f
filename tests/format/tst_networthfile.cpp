// The net worth file: its 32 lines byte for byte, a round trip, the files
// it refuses, a save that fails part way, and the inputs kept from fuzzing
// its loader.
#include "format/networthfile.h"
#include "fuzz/networthdrive.h"
#include "fuzz/replay.h"
#include "support/faildevice.h"
#include "support/networthfixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the net worth file against exact bytes, then the ways in which a save can fail.
// carAndLoan and kCarAndLoanFile are the same statement as tables and as bytes, and many tests
// start from one and compare with the other. Reading and writing are tried on memory buffers,
// while Save runs in a temporary folder and takes a callback that can put a failing device in
// front of the file. Where a save over an existing file fails, the old bytes must still be there.
// At the end the stored fuzz inputs are replayed.
const QByteArray kEmptyRow = QByteArrayLiteral(",,,\r\n");

// The statement of two assets (a car of 900 and savings of 450) and one
// liability (a loan of 300), after Calculate.
NetTables carAndLoan()
{
    // The two counts make up the first line of the file, here 2,1.
    NetTables t;
    t.AssetCount = 2;
    t.LiabilityCount = 1;
    fillSide(t.NetAssets, {{"Car", 900}, {"Savings", 450}});
    fillSide(t.NetLiabilities, {{"Loan", 300}});
    return t;
}

// One line of counts, two rows in use and 29 empty ones make 32 lines. A row has four fields:
// asset name and amount, then liability name and amount, so the missing second liability leaves
// two commas after 450. kEmptyRow has to be defined above this, because globals in one file are
// initialised in order.
const QByteArray kCarAndLoanFile = QByteArrayLiteral("2,1\r\n\"Car\",900,\"Loan\",300\r\n\"Savings\",450,,\r\n")
    + kEmptyRow.repeated(29);

std::optional<NetTables> readBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data is set before the buffer is opened, since QBuffer ignores setData while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return networthfile::Read(buffer);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives no bytes, which never equal kCarAndLoanFile, so a lost
    // file fails the comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Cell)

class TestNetWorthFile : public QObject {
    Q_OBJECT

private slots:
    void theExampleByteForByte()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(networthfile::Write(buffer, carAndLoan()));
        QCOMPARE(buffer.data(), kCarAndLoanFile);
        QCOMPARE(buffer.data().count("\r\n"), 32);
    }

    void roundTrip()
    {
        NetTables t;
        // Five asset names are filled in and row 9 gets an amount, though the count is 4: rows
        // past the count are written and read too, as the check of row 5 below shows.
        t.AssetCount = 4;
        t.LiabilityCount = 30;
        fillSide(t.NetAssets, {{"House", 250000.75}, {"Sub Total", 250000.75}, {" ", std::nullopt},
                               {"BlankLine", std::nullopt}, {"Ünïcode, commas", 0.1}});
        for (int r = 1; r <= 30; ++r)
            t.NetLiabilities(r, 0) = Cell(QStringLiteral("Loan %1").arg(r));
        t.NetLiabilities(3, 1) = Cell(-12.5);
        // Zero is an amount and not an empty cell: it must come back as a number, while the asset
        // without an amount stays empty.
        t.NetLiabilities(4, 1) = Cell(0.0);
        t.NetLiabilities(5, 1) = Cell(1e15);
        // A row with an amount and no name stays as it was written.
        t.NetAssets(9, 1) = Cell(7.0);
        const std::optional<QByteArray> bytes = networthfile::Bytes(t);
        QVERIFY(bytes);
        const std::optional<NetTables> back = readBytes(*bytes);
        QVERIFY(back);
        QVERIFY(networthdrive::sameTables(t, *back));
        QCOMPARE(back->NetAssets(5, 0).text(), QStringLiteral("Ünïcode, commas"));
        QVERIFY(back->NetAssets(4, 1).isEmpty());
        QVERIFY(back->NetLiabilities(4, 1).isNumber());
    }

    void filesItReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reads");
        QTest::newRow("the example") << kCarAndLoanFile << true;
        QTest::newRow("more than 32 lines") << kCarAndLoanFile + "\"Boat\",5,,\r\nanything at all\r\n" << true;
        // The line of counts is five bytes long, so mid(5) drops it. The counts 9 and -3 are
        // accepted although two assets and one liability follow.
        QTest::newRow("counts that do not match") << QByteArray("9,-3\r\n" + kCarAndLoanFile.mid(5)) << true;
        QTest::newRow("LF line ends") << QByteArray(kCarAndLoanFile).replace("\r\n", "\n") << true;
        QTest::newRow("31 lines") << kCarAndLoanFile.chopped(kEmptyRow.size()) << false;
        // This takes the last comma and the line end off and puts the line end back, so the last
        // row has three fields instead of four.
        QTest::newRow("one field short") << kCarAndLoanFile.chopped(3) + "\r\n" << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a count that is no number") << QByteArray("x,1\r\n" + kCarAndLoanFile.mid(5)) << false;
        // 40000 is above 32767, the largest signed 16-bit value.
        QTest::newRow("a count past 16 bits") << QByteArray("40000,1\r\n" + kCarAndLoanFile.mid(5)) << false;
        // 900 occurs once in the file, so the replacement touches the car's amount and nothing
        // else.
        QTest::newRow("a quoted amount") << QByteArray(kCarAndLoanFile).replace("900", "\"900\"") << false;
        QTest::newRow("a date amount") << QByteArray(kCarAndLoanFile).replace("900", "#1996-01-15#") << false;
        QTest::newRow("a date for a name") << QByteArray(kCarAndLoanFile).replace("\"Loan\"", "#1996-01-15#") << false;
        QTest::newRow("an unquoted word") << QByteArray(kCarAndLoanFile).replace("\"Car\"", "Car") << false;
        // The blanks follow 32 good lines, and what stands there is otherwise ignored, so it is
        // the size that gets this file refused.
        QTest::newRow("too large") << kCarAndLoanFile + QByteArray(networthfile::MaxFileBytes, ' ') << false;
    }

    void filesItReads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reads);
        const std::optional<NetTables> t = readBytes(bytes);
        QCOMPARE(t.has_value(), reads);
        if (!reads)
            return;
        QCOMPARE(t->NetAssets(1, 0).text(), QStringLiteral("Car"));
        QCOMPARE(t->NetAssets(2, 1).number(), 450.0);
        QCOMPARE(t->NetLiabilities(1, 1).number(), 300.0);
        // The lines past the 32nd are not read.
        QVERIFY(t->NetAssets(31, 0).isEmpty());
    }

    // Files written by other programs or by hand may hold a name as an
    // unquoted number: it is read as a number, and written back as one.
    void aNumberForAName()
    {
        // The kind of cell decides on the quotes when the file is written: 123 comes back as a
        // number and goes out without them, so the bytes match the input.
        const QByteArray file = QByteArray(kCarAndLoanFile).replace("\"Car\",900,\"Loan\",300", "123,7,,")
                                    .replace("\"Savings\",450,,", "\"Savings\",450,-2.5,1");
        const std::optional<NetTables> t = readBytes(file);
        QVERIFY(t);
        QCOMPARE(t->NetAssets(1, 0), Cell(123.0));
        QCOMPARE(t->NetAssets(1, 1), Cell(7.0));
        QVERIFY(t->NetLiabilities(1, 0).isEmpty());
        QCOMPARE(t->NetLiabilities(2, 0), Cell(-2.5));
        QCOMPARE(networthfile::Bytes(*t), std::optional<QByteArray>(file));
    }

    void cellsItCannotWrite_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<Cell>("cell");
        QTest::newRow("a quotation mark in a name") << 0 << Cell(QStringLiteral("The \"Big\" House"));
        QTest::newRow("an infinite amount") << 1 << Cell(std::numeric_limits<double>::infinity());
        // The digits do not help: the cell is text, and a quoted amount would be refused on
        // reading as well.
        QTest::newRow("a text amount") << 1 << Cell(QStringLiteral("900"));
        QTest::newRow("a date name") << 0 << Cell(QDate(1996, 1, 15));
    }

    void cellsItCannotWrite()
    {
        QFETCH(int, col);
        QFETCH(Cell, cell);
        NetTables t = carAndLoan();
        // Row 2 is past the liability count of 1, so cells beyond the count are checked too.
        t.NetLiabilities(2, col) = cell;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!networthfile::Write(buffer, t));
        // The cell stands on the third line of the file, yet no byte of the lines before it may
        // have reached the device.
        QCOMPARE(buffer.data(), QByteArray());
    }

    void aSaveThatFailsKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("HOME.PQW"));
        QVERIFY(networthfile::Save(path, carAndLoan()));
        QCOMPARE(fileBytes(path), kCarAndLoanFile);

        NetTables other = carAndLoan();
        other.NetAssets(1, 0) = Cell(QStringLiteral("Truck"));
        const qint64 size = networthfile::Bytes(other)->size();
        // The limits run from no byte at all to all but the last one.
        for (const qint64 limit : {qint64(0), qint64(1), qint64(40), size - 1}) {
            // passed shows that the callback ran, so that a save failing for some other reason
            // does not satisfy the test. It starts at -1 because 0 is one of the limits.
            qint64 passed = -1;
            const bool saved = networthfile::Save(path, other, [&](QIODevice &file) {
                auto device = std::make_unique<FailDevice>(file, limit);
                passed = limit;
                return device;
            });
            QVERIFY2(!saved, qPrintable(QString::number(limit)));
            QCOMPARE(passed, limit);
            QCOMPARE(fileBytes(path), kCarAndLoanFile);
        }
        // The failed saves must leave no other file beside HOME.PQW.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"HOME.PQW"});
        // A cell that cannot be written leaves the file alone as well.
        other.NetAssets(1, 0) = Cell(QStringLiteral("a \" b"));
        QVERIFY(!networthfile::Save(path, other));
        QCOMPARE(fileBytes(path), kCarAndLoanFile);
        // Into a folder that does not exist.
        QVERIFY(!networthfile::Save(dir.filePath(QStringLiteral("none/HOME.PQW")), carAndLoan()));
    }

    // A device that takes fewer bytes than it is given, and says so only
    // through the count it returns.
    void aShortWriteFails()
    {
        const qint64 size = kCarAndLoanFile.size();
        // With size - 1 a single byte is lost, and the returned count is the only sign of it.
        for (const qint64 limit : {qint64(0), qint64(1), size - 1}) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            ShortWriteDevice shortDevice(buffer, limit);
            QVERIFY2(!networthfile::Write(shortDevice, carAndLoan()), qPrintable(QString::number(limit)));
        }

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("HOME.PQW"));
        QVERIFY(networthfile::Save(path, carAndLoan()));
        NetTables other = carAndLoan();
        other.NetAssets(1, 0) = Cell(QStringLiteral("Truck"));
        QVERIFY(!networthfile::Save(path, other, [](QIODevice &file) {
            // The limit falls inside the third line: 5 bytes of counts, 24 of the Truck row, 10
            // for the name Savings with its quotes and comma, and the first digit of 450.
            return std::make_unique<ShortWriteDevice>(file, 40);
        }));
        QCOMPARE(fileBytes(path), kCarAndLoanFile);
    }

    // Every byte written, and then the file cannot take its place: the
    // folder was moved away or removed between the writing and the commit.
    void aSaveWhoseCommitFails()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("moved")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("removed")));
        const QString moved = dir.filePath(QStringLiteral("moved/HOME.PQW"));
        QVERIFY(networthfile::Save(moved, carAndLoan()));
        NetTables other = carAndLoan();
        other.NetAssets(1, 0) = Cell(QStringLiteral("Truck"));

        bool wrapped = false;
        // The callback returns null and so puts no device in between; it only uses its moment,
        // with the save under way, to rename the folder.
        QVERIFY(!networthfile::Save(moved, other, [&](QIODevice &) -> std::unique_ptr<QIODevice> {
            // wrapped becomes true only if the callback ran and the rename worked; without that
            // the failure would prove nothing.
            wrapped = QDir(dir.path()).rename(QStringLiteral("moved"), QStringLiteral("away"));
            return nullptr;
        }));
        QVERIFY(wrapped);
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("away/HOME.PQW"))), kCarAndLoanFile);
        // Hidden files are listed too, so that a leftover under a hidden name would show.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("away"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"HOME.PQW"});
        QVERIFY(!QFile::exists(moved));

        wrapped = false;
        const QString removed = dir.filePath(QStringLiteral("removed/HOME.PQW"));
        QVERIFY(!networthfile::Save(removed, other, [&](QIODevice &) -> std::unique_ptr<QIODevice> {
            // No statement was saved in this folder before, so there are no old bytes to compare:
            // the save has to report failure and leave nothing at the path.
            wrapped = QDir(dir.filePath(QStringLiteral("removed"))).removeRecursively();
            return nullptr;
        }));
        QVERIFY(wrapped);
        QVERIFY(!QFile::exists(removed));
    }

    void missingFile()
    {
        // A file that is not there gives the same empty result as one that is refused.
        QCOMPARE(networthfile::ReadFile(QStringLiteral("/nonexistent/NONE.PQW")).has_value(), false);
    }

    // Every input kept from fuzzing runs through the fuzz target's own routine.
    void fuzzCorpus()
    {
        // The macro must be a string literal, because adjacent literals are joined into one path.
        const QStringList failures = ReplayCorpus(QDir(QStringLiteral(LEDGERWICK_TEST_DATA "/../fuzz/networth")),
                                                  networthdrive::drive);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestNetWorthFile)
#include "tst_networthfile.moc"
