// The file dialog's name rules and the case-insensitive path resolution.
#include "format/filechoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the rules that turn a file name into an extension, a refusal message or a full path, and
// a folder into the text put before a name. The extension and folder tests work on plain strings.
// The path test builds real files in a temporary folder first, because the answer depends on which
// names exist there.
class TestFileChoice : public QObject {
    Q_OBJECT

private slots:
    void extensionIsFromTheFirstPeriod_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("plain") << "MY.PQS" << ".PQS";
        QTest::newRow("two periods") << "A.B.PQS" << ".B.PQS";
        QTest::newRow("none") << "NONAME" << "";
        QTest::newRow("wildcard") << "*.PQS" << ".PQS";
    }

    void extensionIsFromTheFirstPeriod()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QCOMPARE(filechoice::ExtensionOf(name), extension);
    }

    // A portfolio's extension is the text from the first period; a broker's
    // export keeps dots of its own in its name, and only its last one counts.
    void extensionOfTheKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("refusal");
        // The kind column is declared as int and Qt Test insists on the exact column type, so the
        // constants are converted here.
        const int pqs = filechoice::PortfolioKind, csv = filechoice::CsvKind;
        QTest::newRow("pqs small letters") << "my.pqs" << pqs << "";
        // From the first period the extension is .B.PQS, which is not .PQS.
        QTest::newRow("pqs two periods") << "A.B.PQS" << pqs << "Must be .PQS";
        QTest::newRow("pqs none") << "NONAME" << pqs << "Must be .PQS";
        QTest::newRow("pqw for pqs") << "NET.PQW" << int(filechoice::NetWorthKind) << "";
        QTest::newRow("csv") << "Broker.CSV" << csv << "";
        // From the last period the extension is .csv; from the first it would be .2024-12.csv and
        // the name would be refused.
        QTest::newRow("csv dated name") << "trades.2024-12.csv" << csv << "";
        QTest::newRow("csv other") << "trades.csv.txt" << csv << "Must be .csv";
        QTest::newRow("csv none") << "csv" << csv << "Must be .csv";
    }

    void extensionOfTheKind()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, refusal);
        const std::optional<Message> m = filechoice::CheckExtension(name, qint16(kind), QStringLiteral("Load File"));
        // No message counts as an empty text, which is how the accepted names are marked in the
        // data.
        QCOMPARE(m ? m->text : QString(), refusal);
        if (m)
            QCOMPARE(m->title, QStringLiteral("Load File"));
    }

    void chosenDirEndsInOneSlash()
    {
        // The root ends in a slash already and must not become a double one.
        QCOMPARE(filechoice::ChosenDirOf(QStringLiteral("/")), QStringLiteral("/"));
        QCOMPARE(filechoice::ChosenDirOf(QStringLiteral("/home/data")), QStringLiteral("/home/data/"));
    }

    void resolvePath()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString dir = tmp.path() + QLatin1Char('/');
        auto touch = [&](const QString &name) {
            QFile f(dir + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        // The folder has to be there before Sub/in.pqs is created, as QFile makes no folders.
        QDir(tmp.path()).mkpath(QStringLiteral("Sub"));
        touch(QStringLiteral("my.pqs"));
        touch(QStringLiteral("EXACT.PQS"));
        // These two names differ only in case, so the test needs a file system that tells them
        // apart; elsewhere they would be one file and TWIN.PQS would have a single match.
        touch(QStringLiteral("twin.pqs"));
        touch(QStringLiteral("Twin.pqs"));
        touch(QStringLiteral("Sub/in.pqs"));

        // The exact name, a file that differs only in case, a new file.
        QCOMPARE(filechoice::ResolvePath(dir, QStringLiteral("EXACT.PQS")), dir + QStringLiteral("EXACT.PQS"));
        QCOMPARE(filechoice::ResolvePath(dir, QStringLiteral("MY.PQS")), dir + QStringLiteral("my.pqs"));
        QCOMPARE(filechoice::ResolvePath(dir, QStringLiteral("NEW.PQS")), dir + QStringLiteral("NEW.PQS"));
        // Two candidates: neither is taken for the other.
        QCOMPARE(filechoice::ResolvePath(dir, QStringLiteral("TWIN.PQS")), dir + QStringLiteral("TWIN.PQS"));
        // A directory part is matched too.
        QCOMPARE(filechoice::ResolvePath(dir, QStringLiteral("SUB/IN.PQS")), dir + QStringLiteral("Sub/in.pqs"));
        // An empty name gives the folder itself, with its slash.
        QCOMPARE(filechoice::ResolvePath(dir, QString()), dir);
    }
};

QTEST_GUILESS_MAIN(TestFileChoice)
#include "tst_filechoice.moc"
