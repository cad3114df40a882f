// Saving the worksheet to its file and loading it back: what each leaves in
// the sheet, and the failures that leave the sheet and the old file as they
// were.
#include "networth/filing.h"
#include "networth/report.h"
#include "networth/worksheet.h"
#include "core/printout.h"
#include "core/textgrid.h"
#include "fuzz/networthdrive.h"
#include "support/faildevice.h"
#include "support/networthfixture.h"
#include "support/printedlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Gives the same empty array for a file that can't be opened as for an empty one, so a match
// proves something only where the file is known to exist.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held; closing on return flushes the bytes. A failed QVERIFY leaves
// only this helper: the test is marked as failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The typed 1 of the Sub Total line gives way to 250000 + 9000 = 259000. The totals come to
// 259012.5 and 120300.25, as a sub total isn't counted again, which leaves a net worth of
// 138712.25.
NetSheet calculated()
{
    NetSheet sheet = typedSheet({{"House", 250000}, {"Car", 9000}, {"Sub Total", 1}, {"Cash", 12.5}},
                                {{"Mortgage", 120000}, {"Card", 300.25}});
    networth::RecalcSheet(sheet);
    // Set by hand, so that a test can tell a save that clears the mark from one that leaves it.
    sheet.NetChanged = 1;
    return sheet;
}

} // namespace

// QTest runs every slot on one object, so the folder and the files in it outlive each test. Tests
// keep apart by their file names; a new test needs a name of its own.
class TestFiling : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The slash at the end is needed: folder and name are joined as they stand, as the NetFilePath
    // check in saveAndLoadBack shows.
    QString folder() const { return dir.path() + QLatin1Char('/'); }

private slots:
    // A typed line isn't something to save until RecalcSheet has counted it: the same sheet gets
    // the message before the calculation and none after it.
    void nothingToSave()
    {
        NetSheet sheet = typedSheet({{"Typed", 5}});
        QCOMPARE(networth::NothingToSaveMessage(sheet), std::optional<Message>(Message{"No Records to Save", "Help"}));
        networth::RecalcSheet(sheet);
        QCOMPARE(networth::NothingToSaveMessage(sheet), std::nullopt);
    }

    void saveAndLoadBack()
    {
        NetSheet sheet = calculated();
        QCOMPARE(networth::SaveSheet(sheet, folder(), QStringLiteral("HOME.PQW")), std::nullopt);
        QCOMPARE(sheet.NetFileName, QStringLiteral("HOME.PQW"));
        QCOMPARE(sheet.NetChanged, 0);

        // Starts with a line of its own and marked as changed, so that the checks below show the
        // load replacing the old contents and clearing the mark, not just filling an empty sheet.
        NetSheet loaded = typedSheet({{"Other", 1}});
        loaded.NetChanged = 1;
        QCOMPARE(networth::LoadSheet(loaded, folder(), QStringLiteral("HOME.PQW")), std::nullopt);
        QVERIFY(networthdrive::sameTables(loaded, sheet));
        QCOMPARE(loaded.AssetTotal, sheet.AssetTotal);
        QCOMPARE(loaded.NetWorth, sheet.NetWorth);
        QCOMPARE(loaded.NetFileName, QStringLiteral("HOME.PQW"));
        // What was loaded is unsaved nowhere.
        QCOMPARE(loaded.NetChanged, 0);
        QCOMPARE(loaded.NetFilePath, folder() + QStringLiteral("HOME.PQW"));
    }

    void aSheetSavedAsTypedLoadsTidied()
    {
        // The edits come after RecalcSheet and aren't calculated, so the table goes to the file
        // with a gap at row 2 and Boat alone at row 7. Loading closes the gaps and works out the
        // sub total anew: with Car gone it is 250000, where it was 259000.
        NetSheet sheet = calculated();
        sheet.NetAssets(7, 0) = Cell(QStringLiteral("Boat"));
        sheet.NetAssets(7, 1) = Cell(40.0);
        sheet.NetAssets(2, 0) = Cell(QString());
        sheet.NetAssets(2, 1) = Cell();
        QCOMPARE(networth::SaveSheet(sheet, folder(), QStringLiteral("TYPED.PQW")), std::nullopt);
        QVERIFY(fileBytes(dir.filePath(QStringLiteral("TYPED.PQW"))).startsWith("4,2\r\n\"House\",250000,"));
        NetSheet loaded;
        QCOMPARE(networth::LoadSheet(loaded, folder(), QStringLiteral("TYPED.PQW")), std::nullopt);
        QCOMPARE(namesOf(loaded.NetAssets, 5), (QStringList{"House", "Sub Total", "Cash", "Boat", ""}));
        QCOMPARE(loaded.NetAssets(2, 1).number(), 250000.0);
        // House, Sub Total, Cash and Boat: a Sub Total line counts as a line.
        QCOMPARE(loaded.AssetCount, qint16(4));
    }

    // Three places where a save can break off: two while the bytes are being written, one after
    // that, when the new file should take the old one's place.
    void aFailedSave_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the disk fills up") << "full";
        QTest::newRow("a write that takes only part of the bytes") << "short";
        QTest::newRow("the folder moved away before the commit") << "moved";
    }

    void aFailedSave()
    {
        QFETCH(QString, how);
        // A folder for this test alone, since one of the cases renames the folder it saves into;
        // the shared one has to stay where it is for the other tests.
        QTemporaryDir own;
        QVERIFY(QDir(own.path()).mkdir(QStringLiteral("sub")));
        const QString sub = own.filePath(QStringLiteral("sub")) + QLatin1Char('/');
        NetSheet first = calculated();
        QCOMPARE(networth::SaveSheet(first, sub, QStringLiteral("KEEP.PQW")), std::nullopt);
        const QByteArray old = fileBytes(sub + QStringLiteral("KEEP.PQW"));

        // Differs from the saved sheet in its first name, so an overwritten file can't pass for
        // the old one, and carries another file name, so taking over KEEP.PQW too early would
        // show.
        NetSheet sheet = calculated();
        sheet.NetAssets(1, 0) = Cell(QStringLiteral("Cottage"));
        sheet.NetFileName = QStringLiteral("BEFORE.PQW");
        // SaveSheet hands its open file to this function and writes through the device it returns;
        // with a null pointer the bytes go straight to the file.
        const networthfile::DeviceWrap wrap = [&](QIODevice &file) -> std::unique_ptr<QIODevice> {
            if (how == QLatin1String("full"))
                return std::make_unique<FailDevice>(file, 100);
            if (how == QLatin1String("short"))
                return std::make_unique<ShortWriteDevice>(file, 100);
            // Every byte reaches the file; only its taking the old one's place fails.
            QDir(own.path()).rename(QStringLiteral("sub"), QStringLiteral("away"));
            // The rename has already happened here, while the file is open. On a POSIX system an
            // open file can still be written after its folder has moved; only the path to it no
            // longer leads anywhere.
            return nullptr;
        };
        // The reason, which differs with the failure, stands on a second line.
        const std::optional<Message> failure = networth::SaveSheet(sheet, sub, QStringLiteral("KEEP.PQW"), wrap);
        QVERIFY(failure);
        QCOMPARE(failure->title, QStringLiteral("Saving Error"));
        QVERIFY2(failure->text.startsWith(QStringLiteral("KEEP.PQW Bad Filename. Must be in the form MYFILE.PQW\n")),
                 qPrintable(failure->text));
        // In the moved case the old file went along with its folder and has to be looked for under
        // the new name.
        const QString kept = how == QLatin1String("moved") ? own.filePath(QStringLiteral("away/KEEP.PQW"))
                                                           : sub + QStringLiteral("KEEP.PQW");
        QCOMPARE(fileBytes(kept), old);
        // Hidden files are listed too, so a half-written temporary file left beside the old one
        // would fail the test.
        QCOMPARE(QDir(QFileInfo(kept).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KEEP.PQW"});
        QCOMPARE(sheet.NetFileName, QStringLiteral("BEFORE.PQW"));
        // Still marked as changed: the edits exist only in memory, and clearing the mark would let
        // them be dropped without a question.
        QCOMPARE(sheet.NetChanged, 1);

        // Here the file can't even be created. The second line of the message is the system's own
        // text for a path that doesn't exist, and the sheet keeps its name as in the cases above.
        QCOMPARE(networth::SaveSheet(sheet, folder() + QStringLiteral("missing/"), QStringLiteral("X.PQW")),
                 std::optional<Message>(networth::SaveFailedMessage(QStringLiteral("X.PQW"),
                                                              QStringLiteral("No such file or directory"))));
        QCOMPARE(sheet.NetFileName, QStringLiteral("BEFORE.PQW"));
    }

    // A file written elsewhere may hold a name as an unquoted number: the
    // line loads, shows and prints that number as its name, and counts as
    // any other line.
    void aNumberForANameLoads()
    {
        writeFile(dir.filePath(QStringLiteral("OTHER.PQW")),
                  QByteArray("2,1\r\n123,7,\"Loan\",300\r\n\"Car\",900,1.5,2\r\n") + QByteArray(",,,\r\n").repeated(29));
        NetSheet sheet;
        QCOMPARE(networth::LoadSheet(sheet, folder(), QStringLiteral("OTHER.PQW")), std::nullopt);
        QCOMPARE(sheet.AssetCount, qint16(2));
        // The file's first line says 2,1, yet both sides hold two lines: the counts come from the
        // lines themselves, not from that first line. The totals follow: 7 + 900 = 907 and 300 + 2
        // = 302.
        QCOMPARE(sheet.LiabilityCount, qint16(2));
        QCOMPARE(sheet.AssetTotal, Currency::fromInt(907));
        QCOMPARE(sheet.LiabilityTotal, Currency::fromInt(302));
        MemoryGrid grid;
        grid.setCols(networth::GridCols);
        networth::ShowSide(sheet, networth::Side::Assets, grid);
        QCOMPARE(grid.text(1, 0), QStringLiteral("123"));
        QCOMPARE(grid.text(1, 1), QStringLiteral("7.00"));
        QCOMPARE(grid.text(2, 0), QStringLiteral("Car"));
        networth::ShowSide(sheet, networth::Side::Liabilities, grid);
        QCOMPARE(grid.text(2, 0), QStringLiteral("1.5"));
        QCOMPARE(grid.text(2, 1), QStringLiteral("2.00"));

        TextPrintDevice device;
        qint16 linesPerPage = 59;
        Printout printout(device, 0, linesPerPage);
        networth::PrintSheet(sheet, QString(), printout);
        // The lines reach the device, laid out on their page, when the job ends.
        printout.endJob();
        QCOMPARE(device.lines().size() > 11, true);
        // Ten lines of heading come first, so index 10 is the first line of the lists. Amounts are
        // set to the right in 12 columns: 8 blanks and 7.00, 6 blanks and 300.00.
        QCOMPARE(device.lines().at(10), line({{2, "123"}, {28, blanks(8) + "7.00"}, {42, "Loan"},
                                              {68, blanks(6) + "300.00"}}));
        QCOMPARE(device.lines().at(11), line({{2, "Car"}, {28, blanks(6) + "900.00"}, {42, "1.5"},
                                              {68, blanks(8) + "2.00"}}));

        // Saved again, the number stays a number.
        QCOMPARE(networth::SaveSheet(sheet, folder(), QStringLiteral("AGAIN.PQW")), std::nullopt);
        QVERIFY(fileBytes(dir.filePath(QStringLiteral("AGAIN.PQW"))).startsWith("2,2\r\n123,7,\"Loan\",300\r\n\"Car\",900,1.5,2\r\n"));
    }

    // Apart from the first row, the missing file and the pipe, each file has its full 32 lines,
    // filled up with empty ones, so that only the fault named by the row can make the load fail.
    void aFailedLoadKeepsTheSheet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("fewer than 32 lines") << QByteArray("1,0\r\n\"A\",1,,\r\n");
        QTest::newRow("a line that does not parse") << QByteArray("1,0\r\n\"A\",\"one\",,\r\n") + QByteArray(",,,\r\n").repeated(30);
        // Each amount is within the range, but their sum of 1,800,000,000,000,000 is not. The
        // lines parse; the failure comes from the totals, and even that late the sheet must be
        // untouched.
        QTest::newRow("figures beyond the range")
            << QByteArray("2,0\r\n\"A\",900000000000000,,\r\n\"B\",900000000000000,,\r\n") + QByteArray(",,,\r\n").repeated(29);
        // No bytes tell the test to create no file at all, not an empty one.
        QTest::newRow("no such file") << QByteArray();
        QTest::newRow("a name longer than 255 characters")
            << QByteArray("1,0\r\n\"") + QByteArray(256, 'N') + "\",1,,\r\n" + QByteArray(",,,\r\n").repeated(30);
        // The accented letters are valid UTF-8 and no reason to refuse the file; the byte ff can't
        // occur in UTF-8 at all.
        QTest::newRow("UTF-8 with a stray byte")
            << QByteArray("1,0\r\n\"Soci\xc3\xa9t\xc3\xa9\",1,\"\xff\",2\r\n") + QByteArray(",,,\r\n").repeated(30);
        // The word is a signal to create a named pipe, not the contents of a file. Opening a pipe
        // to read normally waits for a writer, and none ever comes here, so a load that did so
        // would hang.
        QTest::newRow("a pipe") << QByteArray("pipe");
    }

    void aFailedLoadKeepsTheSheet()
    {
        QFETCH(QByteArray, bytes);
        const QString name = QStringLiteral("BAD.PQW");
        // All rows share one name, so what the row before left has to go first: the missing file
        // must be missing, and mkfifo fails on a name that exists. On the first row there is
        // nothing to remove, which does no harm.
        QFile::remove(dir.filePath(name));
        if (bytes == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0);
        else if (!bytes.isEmpty())
            writeFile(dir.filePath(name), bytes);
        NetSheet sheet = calculated();
        sheet.NetFileName = QStringLiteral("MINE.PQW");
        const NetSheet before = sheet;
        // One message serves every kind of failure; unlike a failed save, it gives no reason.
        QCOMPARE(networth::LoadSheet(sheet, folder(), name),
                 std::optional<Message>(Message{"File not found or wrong format. Check Filename and/or Directory.",
                                                "Loading Error"}));
        QVERIFY(networthdrive::sameTables(sheet, before));
        QCOMPARE(sheet.AssetTotal, before.AssetTotal);
        QCOMPARE(sheet.NetFileName, QStringLiteral("MINE.PQW"));
    }

    // A statement saved over by another program since it was loaded: the
    // next save over it asks first; once saved, it does not.
    void aFileChangedOnDiskIsNotReplacedUnasked()
    {
        NetSheet sheet = calculated();
        QCOMPARE(networth::SaveSheet(sheet, folder(), QStringLiteral("SHARED.PQW")), std::nullopt);
        // The sheet's own save doesn't count as a change by someone else.
        QCOMPARE(networth::ChangedOnDiskQuestion(sheet, folder(), QStringLiteral("SHARED.PQW")), std::nullopt);
        writeFile(dir.filePath(QStringLiteral("SHARED.PQW")), "changed elsewhere");
        const std::optional<Message> question =
            networth::ChangedOnDiskQuestion(sheet, folder(), QStringLiteral("SHARED.PQW"));
        QVERIFY(question);
        QCOMPARE(question->title, QStringLiteral("Save File"));
        QVERIFY(question->text.startsWith(QStringLiteral("SHARED.PQW has been changed on disk")));
        // The question concerns only the file this sheet was saved to or loaded from; another name
        // gets none, even though SHARED.PQW has changed.
        QCOMPARE(networth::ChangedOnDiskQuestion(sheet, folder(), QStringLiteral("OTHER.PQW")), std::nullopt);
        // SaveSheet itself doesn't ask and replaces the changed file. Putting the question first
        // is up to its caller.
        QCOMPARE(networth::SaveSheet(sheet, folder(), QStringLiteral("SHARED.PQW")), std::nullopt);
        QCOMPARE(networth::ChangedOnDiskQuestion(sheet, folder(), QStringLiteral("SHARED.PQW")), std::nullopt);
    }

    // Typing stops at the longest name the file takes, so that what is typed
    // can be saved and loaded.
    void namesStopAtTheFilesLongest()
    {
        NetSheet sheet;
        networth::OpenSheet(sheet);
        MemoryGrid grid;
        grid.setCols(networth::GridCols);
        networth::ShowSide(sheet, networth::Side::Assets, grid);
        networth::MoveEditCell(sheet, networth::Side::Assets, 1, 0);
        // Each key up to the limit is taken without a beep, the next one beeps, and the stored
        // name stays at the limit.
        for (int i = 0; i < networthfile::MaxNameLength; ++i)
            QVERIFY(!networth::TypeKey(sheet, networth::Side::Assets, QLatin1Char('N'), grid).beep);
        QVERIFY(networth::TypeKey(sheet, networth::Side::Assets, QLatin1Char('N'), grid).beep);
        QCOMPARE(sheet.NetAssets(1, 0).text().size(), networthfile::MaxNameLength);
    }

    void loadQuestion()
    {
        NetSheet sheet = calculated();
        sheet.NetFileName = QStringLiteral("HOME.PQW");
        const std::optional<Message> question = networth::LoadOverChangesQuestion(sheet);
        QVERIFY(question);
        QCOMPARE(question->text,
                 QStringLiteral("HOME.PQW file in memory will be erased. Do you want to save it to Disk first?"));
        QCOMPARE(question->title, QStringLiteral("Changed File in Memory"));
        // Without a file name the question speaks of the statement instead, so the text never
        // starts with an empty name.
        sheet.NetFileName.clear();
        QCOMPARE(networth::LoadOverChangesQuestion(sheet)->text,
                 QStringLiteral("The statement in memory will be erased. Do you want to save it to Disk first?"));
        sheet.NetChanged = 0;
        QCOMPARE(networth::LoadOverChangesQuestion(sheet), std::nullopt);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The include after it brings in
// moc's output, which a class with Q_OBJECT defined in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(TestFiling)
#include "tst_filing.moc"
