// Saves that must not report success or replace what is not theirs.
//
// A save that the disk cannot take whole (a file-size limit stands for a
// full disk: the write fails with EFBIG after some bytes) reports the
// failure, leaves the old file of that name as it was and keeps the
// changed flag. The new files are far below QSaveFile's write buffer, so the
// failure shows only when the buffer is flushed.
#include "format/seqfile.h"
#include "networth/filing.h"
#include "networth/worksheet.h"
#include "portfolio/filing.h"
#include "support/filesizelimit.h"
#include "support/networthfixture.h"
#include "support/portfoliofixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves the kind's file as NAME in the folder; true when the save said it
// failed and the kind's changed flag is still set.
using Save = std::function<bool(const QString &folder, const QString &name)>;

} // namespace

Q_DECLARE_METATYPE(Save)

class TestSaveSafety : public QObject {
    Q_OBJECT

private slots:
    void limitedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<QString>("name");

        QTest::newRow("portfolio") << Save([](const QString &folder, const QString &name) {
            AppState state;
            fixture::makeTables(state);
            const int f = fixture::addFund(state, QStringLiteral("Harbour Bond Fund"));
            for (int i = 0; i < 12; ++i)
                fixture::addRecord(state, fixture::bought(f, QDate(2020, 1, 1 + i)));
            state.Portfolio.FileChanged = 1;
            state.Portfolio.CurFileName = QStringLiteral("BEFORE.PQS");
            const std::optional<Message> failure = portfolio::SavePortfolio(state.Portfolio, folder, name);
            return failure && failure->title == QLatin1String("Saving Error") && state.Portfolio.FileChanged == 1
                && state.Portfolio.CurFileName == QLatin1String("BEFORE.PQS");
        }) << QStringLiteral("FULL.PQS");

        QTest::newRow("net worth") << Save([](const QString &folder, const QString &name) {
            NetSheet sheet = typedSheet({{"House", 250000}, {"Car", 9000}, {"Savings account", 12800},
                                         {"Term deposits", 25000}, {"Chequing account", 4250}},
                                        {{"Mortgage", 172350}, {"Car loan", 8900}, {"Credit card", 1245.75}});
            networth::RecalcSheet(sheet);
            sheet.NetChanged = 1;
            const std::optional<Message> failure = networth::SaveSheet(sheet, folder, name);
            return failure && sheet.NetChanged == 1 && sheet.NetFileName.isEmpty();
        }) << QStringLiteral("FULL.PQW");

        QTest::newRow("sequential file") << Save([](const QString &folder, const QString &name) {
            SeqWriter w;
            for (int i = 0; i < 40; ++i) {
                w.text(QStringLiteral("line %1").arg(i));
                w.currency(Currency::fromInt(i * 1000));
                w.endLine();
            }
            try {
                SaveSeqFile(folder + name, w);
            } catch (const SeqFormatError &) {
                return true;
            }
            return false;
        }) << QStringLiteral("FULL.DAT");
    }

    void limitedSaveKeepsTheOldFile()
    {
        QFETCH(Save, save);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray old = "the old file\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        bool failedAsSaid = false;
        {
            // Room for the old file, not for the new one.
            FileSizeLimit limit(200);
            QVERIFY(limit.active());
            failedAsSaid = save(dir.path() + QLatin1Char('/'), name);
        }
        QVERIFY(failedAsSaid);
        QCOMPARE(readFile(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});

        // Without the limit the same save succeeds, over the same file.
        QVERIFY(!save(dir.path() + QLatin1Char('/'), name));
        QVERIFY(readFile(path).size() > 200);
    }

    // A save replaces only a regular file: a link to one is followed and its
    // target written; a folder, a pipe or a device, or a link to one, is
    // refused with the reason and left as it is.
    void onlyRegularFilesAreReplaced()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        AppState state;
        fixture::makeTables(state);
        fixture::addRecord(state, fixture::bought(fixture::addFund(state, QStringLiteral("Fund"))));
        state.Portfolio.FileChanged = 1;
        const auto save = [&](const QString &name) { return portfolio::SavePortfolio(state.Portfolio, folder, name); };

        QVERIFY(QDir(folder).mkdir(QStringLiteral("FOLDER.PQS")));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "PIPE.PQS").constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder + "DEVICE.PQS"));
        QVERIFY(QFile::link(folder + "PIPE.PQS", folder + "TOPIPE.PQS"));
        const struct {
            const char *name;
            const char *reason;
        } refused[] = {{"FOLDER.PQS", "There is a folder of that name."},
                       {"PIPE.PQS", "It is not a regular file (a device, a pipe or a socket)."},
                       {"DEVICE.PQS", "It is not a regular file (a device, a pipe or a socket)."},
                       {"TOPIPE.PQS", "It is not a regular file (a device, a pipe or a socket)."}};
        for (const auto &r : refused) {
            const QString name = QString::fromLatin1(r.name);
            QCOMPARE(save(name), std::optional<Message>(portfolio::SaveFailedMessage(name, QLatin1String(r.reason))));
            QCOMPARE(state.Portfolio.FileChanged, 1);
        }
        QVERIFY(QFileInfo(folder + "FOLDER.PQS").isDir());
        QVERIFY(QFileInfo(folder + "DEVICE.PQS").isSymLink());
        QVERIFY(QFileInfo(folder + "TOPIPE.PQS").isSymLink());
        struct stat pipe {};
        QCOMPARE(::stat(QFile::encodeName(folder + "PIPE.PQS").constData(), &pipe), 0);
        QVERIFY(S_ISFIFO(pipe.st_mode));

        // A link to a regular file, in another folder too: the target is saved.
        QTemporaryDir other;
        const QString target = other.filePath(QStringLiteral("REAL.PQS"));
        {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QVERIFY(QFile::link(target, folder + "LINK.PQS"));
        QCOMPARE(save(QStringLiteral("LINK.PQS")), std::nullopt);
        QVERIFY(QFileInfo(folder + "LINK.PQS").isSymLink());
        QVERIFY(readFile(target).startsWith("1,1,\"All Records\""));
    }

    // A name the file system takes but the save's temporary file beside it
    // does not: the save says why.
    void aNameTooLongToSaveSaysWhy()
    {
        QTemporaryDir dir;
        const QString name = QString(251, QLatin1Char('N')) + QStringLiteral(".PQS");
        {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        AppState state;
        fixture::makeTables(state);
        fixture::addRecord(state, fixture::bought(fixture::addFund(state, QStringLiteral("Fund"))));
        const std::optional<Message> failure = portfolio::SavePortfolio(state.Portfolio, dir.path() + QLatin1Char('/'), name);
        QVERIFY(failure);
        QVERIFY2(failure->text.endsWith(QStringLiteral("\nThe file name is too long to save: 255 bytes, at most 248.")),
                 qPrintable(failure->text));
        QVERIFY(readFile(dir.filePath(name)).isEmpty());
    }
};

QTEST_MAIN(TestSaveSafety)
#include "tst_savesafety.moc"
