// The command line: what each command line asks for, a subcommand's own
// options, and the program's exit statuses and texts when it runs without a
// display.
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

using commandline::Request;

// Checks the command line at three levels: the pure parse of an argument list into a Request, the
// parse of a subcommand's own arguments against a QCommandLineParser, and the built executable run
// as a child process. The first two need no process, since texts come back as strings or go to
// streams held in memory. Each data-driven test takes its rows from the function of the same name
// ending in _data, which Qt Test runs first. The subcommand table is a member, so it outlives
// every Request made from it.
class TestCommandLine : public QObject {
    Q_OBJECT

    // Two subcommands that record what they were run with.
    std::vector<commandline::Subcommand> subcommands = {
        {QStringLiteral("import"), QStringLiteral("Reads a broker's file."), [](const QStringList &) { return 0; }},
        {QStringLiteral("report"), QStringLiteral("Prints a report."), [](const QStringList &) { return 0; },
         commandline::Needs::Painting},
    };

    // The installed program run with the arguments, with no display at all.
    struct Run {
        // Stays -1 when the program fails to start, times out or crashes. No row of program_data
        // expects -1, so each of these fails its row.
        int status = -1;
        QString out;
        QString err;
    };
    // Runs the executable to its end and collects its exit code and both output channels, decoded
    // in the local 8-bit encoding. The arguments go straight to the process without a shell, so
    // they need no quoting.
    static Run runProgram(const QStringList &arguments, bool withPlatform = false)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child starts from a copy of the test's environment, so these have to be taken out:
        // on a desktop session Qt would otherwise find a display, and the "no display" row would
        // open the program instead of getting status 1.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (withPlatform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Nothing of the user's is touched.
        env.insert(QStringLiteral("HOME"), QDir::tempPath());
        // Has to come before start(), which hands the environment to the child.
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(LEDGERWICK_PROGRAM), arguments);
        Run run;
        // Waits at most 60 seconds. On a timeout the early return destroys the QProcess, which
        // kills a child that is still running.
        if (!process.waitForFinished(60000))
            return run;
        // exitCode() means something only after a normal exit, so a crash is turned into -1 rather
        // than read as a status.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

private slots:
    void requests_data()
    {
        // Each row below must stream its values in the order of these columns and with their
        // types. The kind is stored as an int, so the enum need not be made known to Qt's
        // meta-type system.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("checkInstall");
        QTest::addColumn<QString>("subcommand");
        QTest::addColumn<QStringList>("subArguments");
        QTest::addColumn<QString>("message");   // a part of the usage message

        const QStringList none;
        QTest::newRow("nothing starts the program") << QStringList{} << int(Request::StartProgram) << QString()
                                                    << false << QString() << none << QString();
        QTest::newRow("a portfolio") << QStringList{"Dtasampl.PQS"} << int(Request::StartProgram)
                                     << "Dtasampl.PQS" << false << QString() << none << QString();
        QTest::newRow("a net worth file in small letters, with a folder")
            << QStringList{"/home/ann/net.pqw"} << int(Request::StartProgram) << "/home/ann/net.pqw" << false
            << QString() << none << QString();
        // After "--" a leading dash no longer marks an option, so "-odd.PQS" is taken as the file.
        QTest::newRow("a file after --") << QStringList{"--", "-odd.PQS"} << int(Request::StartProgram)
                                         << "-odd.PQS" << false << QString() << none << QString();
        QTest::newRow("check install") << QStringList{"--check-install"} << int(Request::StartProgram) << QString()
                                       << true << QString() << none << QString();
        // Covers both forms of a value: "-platform" takes the next argument, so "offscreen" must
        // not be counted as a file, while "-style=fusion" carries its own. Only "a.PQS" is left as
        // the file.
        QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "-style=fusion", "a.PQS"}
                                               << int(Request::StartProgram) << "a.PQS" << false << QString()
                                               << none << QString();
        QTest::newRow("help") << QStringList{"--help"} << int(Request::PrintHelp) << QString() << false
                              << QString() << none << QString();
        QTest::newRow("-h") << QStringList{"-h"} << int(Request::PrintHelp) << QString() << false << QString()
                            << none << QString();
        // The file is expected to be empty: once the version is asked for, "a.PQS" is not
        // reported, although it comes first.
        QTest::newRow("version wins over a file") << QStringList{"a.PQS", "--version"}
                                                  << int(Request::PrintVersion) << QString() << false << QString()
                                                  << none << QString();
        QTest::newRow("unknown option") << QStringList{"--bogus"} << int(Request::BadUsage) << QString() << false
                                        << QString() << none << "Unknown option 'bogus'";
        QTest::newRow("a value where none is taken") << QStringList{"--help=yes"} << int(Request::BadUsage)
                                                     << QString() << false << QString() << none
                                                     << "Unexpected value after '--help'";
        QTest::newRow("two files") << QStringList{"a.PQS", "b.PQW"} << int(Request::BadUsage) << QString()
                                   << false << QString() << none << "'b.PQW' is one too many";
        // A name with a foreign suffix gets the message about file kinds, while the bare word
        // "imprt" in the next row gets the one about commands.
        QTest::newRow("a file of another kind") << QStringList{"notes.txt"} << int(Request::BadUsage)
                                                << QString() << false << QString() << none
                                                << "'notes.txt' is neither a portfolio (.PQS)";
        QTest::newRow("a word that is no command") << QStringList{"imprt"} << int(Request::BadUsage) << QString()
                                                   << false << QString() << none << "'imprt' is no command";
        // Everything after the subcommand's name is handed on unread and in order. The program
        // itself doesn't know "--mapping" and would otherwise refuse it as an unknown option.
        QTest::newRow("a subcommand keeps its own options")
            << QStringList{"import", "--mapping", "Broker", "trades.csv"} << int(Request::RunSubcommand)
            << QString() << false << "import" << QStringList{"--mapping", "Broker", "trades.csv"} << QString();
        QTest::newRow("a subcommand's --help is its own")
            << QStringList{"report", "--help"} << int(Request::RunSubcommand) << QString() << false << "report"
            << QStringList{"--help"} << QString();
    }

    void requests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(bool, checkInstall);
        QFETCH(QString, subcommand);
        QFETCH(QStringList, subArguments);
        QFETCH(QString, message);

        // The program's name goes first, as in argv, because Parse expects it there; the rows
        // leave it out.
        const Request request = commandline::Parse(QStringList{"ledgerwick"} + arguments, subcommands);
        QCOMPARE(int(request.kind), kind);
        QCOMPARE(request.file, file);
        QCOMPARE(request.checkInstall, checkInstall);
        // The subcommand is a null pointer unless one was named, and then compares as an empty
        // string.
        QCOMPARE(request.subcommand ? request.subcommand->name : QString(), subcommand);
        QCOMPARE(request.arguments, subArguments);
        // The message column counts only for bad usage. The text is checked in three parts: the
        // program's name in front, the row's message somewhere within, and the hint with its
        // newline at the end.
        if (kind == Request::BadUsage) {
            QVERIFY2(request.text.startsWith(QLatin1String("ledgerwick: ")), qPrintable(request.text));
            QVERIFY2(request.text.contains(message), qPrintable(request.text));
            QVERIFY(request.text.endsWith(QLatin1String("Try 'ledgerwick --help' for more information.\n")));
        }
    }

    void helpListsTheOptionsAndCommands()
    {
        const Request request = commandline::Parse({"ledgerwick", "--help"}, subcommands);
        const QStringList lines = request.text.split(u'\n');
        QCOMPARE(lines.at(0), QStringLiteral("Usage: ledgerwick [options] [FILE]"));
        QCOMPARE(lines.at(1), QStringLiteral("       ledgerwick COMMAND [arguments]"));
        // Searched for anywhere in the text, so the order of the entries is free. The spaces
        // around "import" and "report" do count, as they fix the indent and the gap before the
        // description.
        for (const char *expected : {"--version", "--check-install", "FILE", "  import  Reads a broker's file.",
                                     "  report  Prints a report."})
            QVERIFY2(request.text.contains(QLatin1String(expected)), expected);
        // Qt's own options are taken, not advertised.
        QVERIFY(!request.text.contains(QLatin1String("platform")));
        // Without subcommands there is no line for them.
        const QString plain = commandline::Parse({"ledgerwick", "--help"}, {}).text;
        QVERIFY(!plain.contains(QLatin1String("COMMAND")));
    }

    void subcommandOptions_data()
    {
        // A status of -1 means that the subcommand should go on with its work; 0 and 2 are exit
        // statuses to end with.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("goes on") << QStringList{"--mapping", "Broker", "a.csv"} << -1 << QString() << QString();
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: ledgerwick import [options] CSV"
                              << QString();
        // "--mapp" is the start of "--mapping" but is still refused: options can't be shortened.
        QTest::newRow("bad option") << QStringList{"--mapp"} << 2 << QString()
                                    << "ledgerwick import: Unknown option 'mapp'.\n"
                                       "Try 'ledgerwick import --help' for more information.\n";
        QTest::newRow("missing value") << QStringList{"--mapping"} << 2 << QString()
                                       << "ledgerwick import: Missing value after '--mapping'.\n"
                                          "Try 'ledgerwick import --help' for more information.\n";
    }

    void subcommandOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QCommandLineParser parser;
        const QCommandLineOption mapping(QStringLiteral("mapping"), QStringLiteral("The mapping."),
                                         QStringLiteral("name"));
        // The option and the positional argument must be declared before the call, since the help
        // text names both: "[options] CSV" in the usage line and "--mapping <name>" in the list.
        parser.addOption(mapping);
        parser.addPositionalArgument(QStringLiteral("CSV"), QStringLiteral("The file."));
        QString outText, errText;
        QTextStream outStream(&outText), errStream(&errText);
        QCOMPARE(commandline::ParseSubcommandArguments(parser, QStringLiteral("import"), arguments, outStream,
                                                       errStream),
                 status);
        // The row holds the first line without its end, so adding the newline here makes sure that
        // nothing follows "CSV" on it.
        if (out.isEmpty())
            QCOMPARE(outText, QString());
        else
            QVERIFY2(outText.startsWith(out + u'\n') && outText.contains(QLatin1String("--mapping <name>")),
                     qPrintable(outText));
        QCOMPARE(errText, err);
        // The parser passed in keeps the parsed values, and the caller reads them from it. This is
        // worth checking only where parsing succeeded.
        if (status == -1)
            QCOMPARE(parser.value(mapping), QStringLiteral("Broker"));
    }

    // The program itself, with no display: what it prints and its status.
    void program_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");   // the start of what it prints
        QTest::addColumn<QString>("err");   // a part of what it says on standard error
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: ledgerwick [options] [FILE]\n"
                                << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "Ledgerwick " LEDGERWICK_VERSION "\n"
                                   << QString();
        QTest::newRow("bad option") << QStringList{"--frobnicate"} << 2 << QString()
                                    << "ledgerwick: Unknown option 'frobnicate'.";
        QTest::newRow("two files") << QStringList{"a.PQS", "b.PQS"} << 2 << QString() << "one too many";
        // Status 1 stands for a missing display, apart from the 2 given for bad usage.
        QTest::newRow("no display") << QStringList{} << 1 << QString()
                                    << "ledgerwick: no display to show the program on";
        QTest::newRow("the install's check needs none") << QStringList{"--check-install"} << 0 << "menu: shown\n"
                                                        << QString();
    }

    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = runProgram(arguments);
        // Compared first and with standard error in the message, so a failing row shows what the
        // program complained of.
        QVERIFY2(run.status == status, qPrintable(QStringLiteral("status %1, stderr: %2").arg(run.status).arg(run.err)));
        QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
        // Every string starts with an empty one, so the check above passes for such rows whatever
        // was printed; this one demands no output at all.
        if (out.isEmpty())
            QCOMPARE(run.out, QString());
        // An empty column leaves standard error unchecked.
        if (!err.isEmpty())
            QVERIFY2(run.err.contains(err), qPrintable(run.err));
    }
};

// Runs the tests under a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
