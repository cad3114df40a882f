// Saving the worksheet to its file and loading it back: what each leaves in
// the sheet, and the failures that leave the sheet and the old file as they
// were.
#include "networth/filing.h"
#include "networth/worksheet.h"
#include "fuzz/networthdrive.h"
#include "support/faildevice.h"
#include "support/networthfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

NetSheet calculated()
{
    NetSheet sheet = typedSheet({{"House", 250000}, {"Car", 9000}, {"Sub Total", 1}, {"Cash", 12.5}},
                                {{"Mortgage", 120000}, {"Card", 300.25}});
    networth::RecalcSheet(sheet);
    sheet.NetChanged = 1;
    return sheet;
}

} // namespace

class TestFiling : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString folder() const { return dir.path() + QLatin1Char('/'); }

private slots:
    void nothingToSave()
    {
        NetSheet sheet = typedSheet({{"Typed", 5}});
        QCOMPARE(networth::NothingToSave(sheet), std::optional<Message>(Message{"No Records to Save", "Help"}));
        networth::RecalcSheet(sheet);
        QCOMPARE(networth::NothingToSave(sheet), std::nullopt);
    }

    void saveAndLoadBack()
    {
        NetSheet sheet = calculated();
        QCOMPARE(networth::SaveSheet(sheet, folder(), QStringLiteral("HOME.PQW")), std::nullopt);
        QCOMPARE(sheet.NetFileName, QStringLiteral("HOME.PQW"));
        QCOMPARE(sheet.NetChanged, 0);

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
        QCOMPARE(loaded.AssetCount, qint16(4));
    }

    void aFailedSave()
    {
        const QString path = dir.filePath(QStringLiteral("KEEP.PQW"));
        NetSheet first = calculated();
        QCOMPARE(networth::SaveSheet(first, folder(), QStringLiteral("KEEP.PQW")), std::nullopt);
        const QByteArray old = fileBytes(path);

        NetSheet sheet = calculated();
        sheet.NetAssets(1, 0) = Cell(QStringLiteral("Cottage"));
        sheet.NetFileName = QStringLiteral("BEFORE.PQW");
        const auto failing = [](QIODevice &file) { return std::make_unique<FailDevice>(file, 100); };
        QCOMPARE(networth::SaveSheet(sheet, folder(), QStringLiteral("KEEP.PQW"), failing),
                 std::optional<Message>(Message{"KEEP.PQW Bad Filename. Must be in the form MYFILE.PQW\n"
                                                "the file was not written in full",
                                                "Saving Error"}));
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(sheet.NetFileName, QStringLiteral("BEFORE.PQW"));
        QCOMPARE(sheet.NetChanged, 1);

        QCOMPARE(networth::SaveSheet(sheet, folder() + QStringLiteral("missing/"), QStringLiteral("X.PQW")),
                 std::optional<Message>(networth::SavingError(QStringLiteral("X.PQW"),
                                                              QStringLiteral("No such file or directory"))));
        QCOMPARE(sheet.NetFileName, QStringLiteral("BEFORE.PQW"));
    }

    void aFailedLoadKeepsTheSheet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("fewer than 32 lines") << QByteArray("1,0\r\n\"A\",1,,\r\n");
        QTest::newRow("a line that does not parse") << QByteArray("1,0\r\n\"A\",\"one\",,\r\n") + QByteArray(",,,\r\n").repeated(30);
        QTest::newRow("figures beyond the range")
            << QByteArray("2,0\r\n\"A\",900000000000000,,\r\n\"B\",900000000000000,,\r\n") + QByteArray(",,,\r\n").repeated(29);
        QTest::newRow("no such file") << QByteArray();
        QTest::newRow("a name longer than 255 characters")
            << QByteArray("1,0\r\n\"") + QByteArray(256, 'N') + "\",1,,\r\n" + QByteArray(",,,\r\n").repeated(30);
        QTest::newRow("UTF-8 with a stray byte")
            << QByteArray("1,0\r\n\"Soci\xc3\xa9t\xc3\xa9\",1,\"\xff\",2\r\n") + QByteArray(",,,\r\n").repeated(30);
        QTest::newRow("a pipe") << QByteArray("pipe");
    }

    void aFailedLoadKeepsTheSheet()
    {
        QFETCH(QByteArray, bytes);
        const QString name = QStringLiteral("BAD.PQW");
        QFile::remove(dir.filePath(name));
        if (bytes == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0);
        else if (!bytes.isEmpty())
            writeFile(dir.filePath(name), bytes);
        NetSheet sheet = calculated();
        sheet.NetFileName = QStringLiteral("MINE.PQW");
        const NetSheet before = sheet;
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
        QCOMPARE(networth::ChangedOnDiskQuestion(sheet, folder(), QStringLiteral("SHARED.PQW")), std::nullopt);
        writeFile(dir.filePath(QStringLiteral("SHARED.PQW")), "changed elsewhere");
        const std::optional<Message> question =
            networth::ChangedOnDiskQuestion(sheet, folder(), QStringLiteral("SHARED.PQW"));
        QVERIFY(question);
        QCOMPARE(question->title, QStringLiteral("Save File"));
        QVERIFY(question->text.startsWith(QStringLiteral("SHARED.PQW has been changed on disk")));
        QCOMPARE(networth::ChangedOnDiskQuestion(sheet, folder(), QStringLiteral("OTHER.PQW")), std::nullopt);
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
        for (int i = 0; i < networthfile::MaxNameLength; ++i)
            QVERIFY(!networth::TypeKey(sheet, networth::Side::Assets, QLatin1Char('N'), grid).beep);
        QVERIFY(networth::TypeKey(sheet, networth::Side::Assets, QLatin1Char('N'), grid).beep);
        QCOMPARE(sheet.NetAssets(1, 0).text().size(), networthfile::MaxNameLength);
    }

    void loadQuestion()
    {
        NetSheet sheet = calculated();
        sheet.NetFileName = QStringLiteral("HOME.PQW");
        const std::optional<Message> question = networth::LoadQuestion(sheet);
        QVERIFY(question);
        QCOMPARE(question->text,
                 QStringLiteral("HOME.PQW file in memory will be erased. Do you want to save it to Disk first?"));
        QCOMPARE(question->title, QStringLiteral("Changed File in Memory"));
        sheet.NetFileName.clear();
        QCOMPARE(networth::LoadQuestion(sheet)->text,
                 QStringLiteral("The statement in memory will be erased. Do you want to save it to Disk first?"));
        sheet.NetChanged = 0;
        QCOMPARE(networth::LoadQuestion(sheet), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestFiling)
#include "tst_filing.moc"
