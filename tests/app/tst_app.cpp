// The shell: start-up, the main menu's navigation and Printer Fonts, the help
// buttons, the about box, the end of the program, and the result grid.
#include "app/aboutbox.h"
#include "app/backdrop.h"
#include "gui/kit/grid.h"
#include "app/mainmenu.h"
#include "app/shell.h"
#include "app/start.h"
#include "gui/calc/savingsform.h"
#include "gui/networth/networthform.h"
#include "gui/portfolio/fundmenu.h"
#include "gui/kit/datafolders.h"
#include "gui/dialogs/filedialog.h"
#include "gui/kit/settings.h"
#include "format/filechoice.h"
#include "state/appstate.h"
#include "core/bounded.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Drives the whole program shell through real button clicks and checks which windows show, what
// AppState holds and what the user was asked. Qt Test runs init() before and cleanup() after every
// test row, so a test starts with a fresh AppState, ScriptedDialogs and Shell and with cleared
// settings. ScriptedDialogs stands in for the printer, the message boxes, the help viewer and
// modal dialogs: a test fills its answers or modalScripts before the click that needs them, then
// reads what it recorded. Tests that expect a form to be gone call flushDeletes() first. The last
// tests look at the Grid widget and the program icon without going through the menu.
class TestApp : public QObject {
    Q_OBJECT

    std::unique_ptr<AppState> state;
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Declared after state and dialogs because the shell works on both by reference: members are
    // destroyed in reverse order, so the shell goes first.
    std::unique_ptr<Shell> shell;
    int quits = 0;

    // Finds a menu button by object name, or gives null when there is none. The menu must be
    // loaded, as menu() is null while the investment manager is open. The name need only live
    // through the call, so callers may pass the temporary that qPrintable() makes.
    QPushButton *menuButton(const char *name) const
    {
        return shell->menu()->findChild<QPushButton *>(QLatin1String(name));
    }
    // Lists the top-level widgets on show, whoever owns them, so a stray window left open by a
    // form is counted too.
    QList<QWidget *> visibleWindows() const
    {
        QList<QWidget *> shown;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->isVisible())
                shown.append(w);
        return shown;
    }
    // Gives the first visible window of type T, or null. A form that is merely hidden is not
    // found, so a null result means "not on the screen", not "deleted". T needs its own Q_OBJECT
    // for the cast to tell it from its base class.
    template <typename T>
    T *visibleWindow() const
    {
        for (QWidget *w : visibleWindows())
            if (auto *t = qobject_cast<T *>(w))
                return t;
        return nullptr;
    }
    // Carries out pending deleteLater() calls now. Processing events from a test does not reliably
    // do so, since deferred deletes wait for the event loop they were posted under; without this
    // an unloaded form would still exist when a test looks for it.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void init()
    {
        // The state comes before the shell that refers to it. The settings are cleared before the
        // shell exists too, because they outlive a test: a font mode of 6 stored by one test would
        // otherwise be read at the start of the next.
        state = std::make_unique<AppState>();
        dialogs = std::make_unique<ScriptedDialogs>();
        // Each test starts as a first run would.
        settings::Open()->clear();
        shell = std::make_unique<Shell>(*state, *dialogs);
        quits = 0;
        // The program's end is only counted. Really quitting would stop the application object
        // that the remaining tests share.
        shell->quit = [this] { ++quits; };
    }

    void cleanup()
    {
        // The list is a copy, so unloading forms while walking it does not disturb the loop.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (auto *form = qobject_cast<FormBase *>(w); form && form != shell->menu() && form != shell->backdrop())
                form->unload();
        // Done after the loop, not within it: a delete carried out earlier could leave a later
        // pointer in the copied list dangling.
        flushDeletes();
        // A message or question the test did not prepare for fails it here, even when its own
        // checks passed.
        QVERIFY2(dialogs->unexpected.isEmpty(), qPrintable(dialogs->unexpected.join(u'\n')));
        shell.reset();
    }

    void startShowsBackdropAndMenuOnly()
    {
        shell->start();
        const auto shown = visibleWindows();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.contains(shell->menu()));
        QVERIFY(shown.contains(shell->backdrop()));
        QCOMPARE(shell->menu()->windowTitle(), QStringLiteral("Ledgerwick"));
        QCOMPARE(shell->backdrop()->windowTitle(), QStringLiteral("Ledgerwick"));
        // Compared without waiting, so these are the values in force as soon as start() returns.
        QCOMPARE(state->Print.LinesPerPage, qint16(59));
        QCOMPARE(state->Print.PrinterFontMode, qint16(0));
    }

    // Qt Test pairs this with menuButtons() by the _data suffix and runs that test once per row,
    // with init() and cleanup() around each. Places are in twips, 15 to a pixel.
    void menuButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<bool>("cyan");
        QTest::addColumn<bool>("enabled");
        // The values are streamed in the order of the addColumn() calls above and must have
        // exactly those types, hence the conversions to QString and QPoint. The button's name
        // doubles as the row's tag in the test output.
        const auto row = [](const char *name, const char *caption, int left, int top, bool cyan, bool enabled) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << QPoint(left, top) << cyan << enabled;
        };
        // Buttons whose forms are not in the program yet stay disabled.
        row("Savings", "Planning your &Savings", 990, 225, true, true);
        row("Plan401K", "Planning your &401(k)", 990, 990, false, true);
        row("Retirement", "Planning your &Retirement", 990, 1755, true, true);
        row("SavingComp", "Sa&vings Comparisons", 990, 2520, true, true);
        row("HowMuch", "Amount of &Capital Required", 990, 3285, true, true);
        row("LoanPmt", "&Payment on a Loan", 990, 4050, true, true);
        row("Canadian", "&Mortgages", 990, 4815, true, true);
        row("Manager", "&Investment Manager", 5200, 225, true, true);
        row("NetWorth", "&Net Worth", 5200, 990, true, true);
        row("Compound", "&Find Annual Compound Growth", 5220, 1755, true, true);
        row("Kestrova", "&Kestrova", 5220, 2520, true, true);
        row("HowTo", "&How to Use the Program", 5220, 3285, true, true);
        row("About", "&About...", 5220, 4050, true, true);
        row("PrintFontButton", "Prin&ter Fonts", 5200, 4815, false, true);
        row("ExitButten", "E&xit Ledgerwick", 3060, 5580, true, true);
    }

    void menuButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QPoint, place);
        QFETCH(bool, cyan);
        QFETCH(bool, enabled);
        shell->start();
        // The table above has 15 rows, one per button. A button added to the menu needs both a new
        // row and a new count here.
        QCOMPARE(shell->menu()->findChildren<QPushButton *>().size(), 15);
        QPushButton *b = menuButton(qPrintable(name));
        // QVERIFY returns from the test on failure, so the lines below never use a null button.
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // Adding 7 before dividing by 15 rounds twips to the nearest pixel. A left of 5200 gives
        // 5207 / 15 = 347, where plain division would give 346; 5220 gives 348, so the two sets of
        // buttons in the right column stand one pixel apart.
        QCOMPARE(b->geometry(), QRect((place.x() + 7) / 15, (place.y() + 7) / 15, 230, 33));
        // Comparing the two truth values checks both ways: a button marked false in the table must
        // not be cyan.
        QCOMPARE(b->palette().color(QPalette::Button) == QColor(0, 255, 255), cyan);
        QCOMPARE(b->isEnabled(), enabled);
    }

    void linesPerPageAtEveryLoadOfTheMenu()
    {
        // The printer is asked once the menu is on the screen.
        dialogs->textHeightTwips = 250.0;
        shell->start();
        // Waits, since the number arrives only after the paint event has been handled. Taller text
        // means fewer lines: 250 twips gives 56, 240 gives 59.
        QTRY_COMPARE(state->Print.LinesPerPage, qint16(56));
        // Set to a value other than the starting 0, so that the check at the end can tell a kept
        // mode from a reset one.
        state->Print.PrinterFontMode = 6;
        // The investment manager unloads the menu; leaving it loads the menu
        // again, which asks the printer again and keeps the font mode.
        dialogs->textHeightTwips = 240.0;
        menuButton("Manager")->click();
        // The menu is deleted later, not during the click, so menu() turns null only after this.
        flushDeletes();
        QVERIFY(!shell->menu());
        auto *fundMenu = visibleWindow<FundMenu>();
        QVERIFY(fundMenu);
        fundMenu->findChild<QPushButton *>(QStringLiteral("Exitbutton"))->click();
        flushDeletes();
        QVERIFY(shell->menu());
        QVERIFY(shell->menu()->isVisible());
        QVERIFY(!visibleWindow<FundMenu>());
        // 59 differs from the 56 of the first load, so a number left over from then cannot pass.
        QTRY_COMPARE(state->Print.LinesPerPage, qint16(59));
        QCOMPARE(state->Print.PrinterFontMode, qint16(6));
        QVERIFY(shell->backdrop()->isVisible());
    }

    void formOpenedBeforeTheMenuPaintsSeesThePrinter()
    {
        // A button pressed before the menu was painted asks the printer
        // first, so the form it opens prints with the printer's lines.
        dialogs->textHeightTwips = 250.0;
        shell->start();
        // Clicked with no turn of the event loop after start(), so the menu has had no chance to
        // paint.
        menuButton("LoanPmt")->click();
        // A plain compare, not a waiting one: the number must be there by the time click()
        // returns.
        QCOMPARE(state->Print.LinesPerPage, qint16(56));
        // The menu asks only once per load.
        dialogs->textHeightTwips = 240.0;
        // Lets any pending paint happen. A second question to the printer would now give 59.
        QCoreApplication::processEvents();
        QCOMPARE(state->Print.LinesPerPage, qint16(56));
    }

    void samplesCopiedForTheUserOnce()
    {
        QTemporaryDir dir;
        // filePath() only builds the name. The folder does not exist yet, so copySamplesTo() has
        // to create it.
        const QString documents = dir.filePath(QStringLiteral("Documents"));
        const QStringList copied = Shell::copySamplesTo(documents);
        QVERIFY(copied.contains(QStringLiteral("Dtasampl.PQS")));
        QVERIFY(copied.contains(QStringLiteral("NetSampl.PQW")));
        QFile copy(documents + QStringLiteral("/Dtasampl.PQS"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The file is opened without the Text flag, so the line end is compared as stored. The
        // leading 42 and 5 are the record and fund counts that startsWithAFile() expects after
        // loading this sample.
        QVERIFY(copy.readAll().startsWith("42,5,\"All Records\",\"31\"\r\n"));
        copy.close();
        // A file the user has there already is never replaced.
        QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write("mine");
        copy.close();
        // The returned list names just the files copied by this call, so a file that was already
        // there must be missing from it.
        QVERIFY(!Shell::copySamplesTo(documents).contains(QStringLiteral("Dtasampl.PQS")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("mine"));
    }

    // A file named on the command line: the investment manager or the net
    // worth statement opens with it loaded, as its load button would.
    void startsWithAFile_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("name");
        QTest::newRow("portfolio") << "Dtasampl.PQS" << "Dtasampl.PQS";
        QTest::newRow("portfolio named in small letters") << "Dtasampl.PQS" << "dtasampl.pqs";
        QTest::newRow("net worth") << "NetSampl.PQW" << "NetSampl.PQW";
    }

    void startsWithAFile()
    {
        QFETCH(QString, sample);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // The sample is copied under the name being tested, so the small-letter row has a file of
        // that exact name on file systems that tell the cases apart.
        QVERIFY(QFile::copy(datafolders::SamplesFolder() + u'/' + sample, dir.filePath(name)));
        shell->start();
        // A relative name is read in the working folder, as a shell hands it.
        const QString before = QDir::currentPath();
        // The working folder belongs to the whole process. It is changed just around openFile(),
        // which must therefore resolve the name before it returns.
        QDir::setCurrent(dir.path());
        const bool opened = shell->openFile(name);
        QDir::setCurrent(before);
        // Checked only after the working folder is restored: a failing QVERIFY returns at once and
        // would leave later tests in a temporary folder that is about to be removed.
        QVERIFY(opened);
        flushDeletes();
        QVERIFY(dialogs->shown.isEmpty());
        // This comparison minds the case. The row in small letters is a portfolio, so it belongs
        // in the else branch anyway.
        if (name.endsWith(QLatin1String("PQW"))) {
            auto *sheet = visibleWindow<NetWorthForm>();
            QVERIFY(sheet);
            // The net worth statement merely hides the menu, which stays loaded; the investment
            // manager in the other branch unloads it. Code using menu() after opening a form has
            // to allow for both.
            QVERIFY(shell->menu() && !shell->menu()->isVisible());
            // The name is kept without its folder.
            QCOMPARE(state->NetWorth.Worksheet.NetFileName, name);
            const Grid *assets = sheet->grid(networth::Side::Assets);
            // Row 0 of a Grid is the heading, so the first account stands in row 1.
            QCOMPARE(assets->text(1, 0), QStringLiteral("Chequing account"));
            QCOMPARE(assets->text(11, 0), QStringLiteral("Sub Total"));
            QCOMPARE(sheet->grid(networth::Side::Liabilities)->text(5, 0), QStringLiteral("Sub Total"));
            QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("Net"))->text().trimmed(),
                     QStringLiteral("282,229.75"));
        } else {
            auto *manager = visibleWindow<FundMenu>();
            QVERIFY(manager);
            // The menu was unloaded, as the Investment Manager button does.
            QVERIFY(!shell->menu());
            QCOMPARE(state->Portfolio.RecCount, qint16(42));
            QCOMPARE(state->Portfolio.FundCount, qint16(5));
            // The box shows the name as it was given, small letters included, not as the sample
            // spells it.
            QCOMPARE(manager->findChild<QLabel *>(QStringLiteral("InfoBox"))->text(),
                     u' ' + name + QStringLiteral("    Funds = 5    Records = 42 "));
        }
    }

    void aFileThatCannotBeReadLeavesTheMenu_data()
    {
        QTest::addColumn<QString>("name");
        // An empty array makes the test skip writing the file, so a row for a file that exists but
        // is empty would need another column.
        QTest::addColumn<QByteArray>("content");   // none: the file is missing
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString portfolio = QStringLiteral("File not found or wrong format. Check Filename and/or Directory");
        // The portfolio's message gives the reason on a second line.
        QTest::newRow("missing portfolio") << "Gone.PQS" << QByteArray()
                                           << portfolio + QStringLiteral("\nThere is no such file.") << "Load File";
        QTest::newRow("broken portfolio")
            << "Broken.PQS" << QByteArray("not a portfolio\r\n")
            << portfolio + QStringLiteral("\nField 1 (line 1): \"not a portfolio\" is not a whole number.")
            << "Load File";
        // Net worth files get the same sentence closed with a full stop, with no reason on a
        // second line, and a different title.
        QTest::newRow("broken net worth") << "Broken.PQW" << QByteArray("7,x\r\n") << portfolio + u'.'
                                          << "Loading Error";
    }

    void aFileThatCannotBeReadLeavesTheMenu()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QTemporaryDir dir;
        // The file object lives only in this block. Its destructor flushes and closes the file
        // before openFile() reads it.
        if (!content.isEmpty()) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        shell->start();
        QVERIFY(!shell->openFile(dir.filePath(name)));
        flushDeletes();
        // Exactly one message: the failure must not be reported again by a caller further up.
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last().text, text);
        QCOMPARE(dialogs->last().title, title);
        QVERIFY(shell->menu() && shell->menu()->isVisible());
        QVERIFY(!visibleWindow<FundMenu>() && !visibleWindow<NetWorthForm>());
        // A load that fails must leave the state as it was at the start, without counts or a file
        // name from the attempt.
        QCOMPARE(state->Portfolio.RecCount, qint16(0));
        QVERIFY(state->NetWorth.Worksheet.NetFileName.isEmpty());
    }

    // The printer font and the file dialog's folder outlive the run: a
    // second shell (the next start) begins with both.
    void settingsKeptAcrossRuns()
    {
        QTemporaryDir folder;
        shell->start();
        // Answers the question the next click asks. Yes at mode 0 switches to mode 6.
        dialogs->answers = {Dialogs::Answer::Yes};
        menuButton("PrintFontButton")->click();
        QCOMPARE(state->Print.PrinterFontMode, qint16(6));
        // The canonical form has symbolic links resolved. A temporary folder reached through a
        // link could otherwise differ in spelling from the folder the dialog reports.
        const QString chosen = QDir(folder.path()).canonicalPath();
        // Queued before the dialog is run, as the call below does not return until the dialog is
        // done. The script holds chosen by reference, which must stay alive until then. A QVERIFY
        // failing in here leaves only the script, though the test is still marked as failed.
        dialogs->modalScripts.append([&chosen](QDialog &d) {
            QVERIFY(static_cast<FileDialog &>(d).openDirectory(chosen));
            d.findChild<QLineEdit *>("TxtOpenFile")->setText(QStringLiteral("MINE.PQW"));
            d.findChild<QPushButton *>("Calc")->click();
        });
        const std::optional<filechoice::Choice> choice = RunFileDialog(
            *dialogs, filechoice::NetWorthKind, filechoice::Purpose::Save, QString(), QString(), shell->menu());
        QVERIFY(choice);
        // The choice carries the folder with a closing slash, while directory() further down gives
        // it without one.
        QCOMPARE(choice->dir, chosen + u'/');

        // The old shell goes before the state it refers to is replaced. With a new AppState, the 6
        // expected below can come only from the stored settings. The quit hook belongs to the
        // shell and has to be set again.
        shell.reset();
        state = std::make_unique<AppState>();
        shell = std::make_unique<Shell>(*state, *dialogs);
        shell->quit = [this] { ++quits; };
        shell->start();
        QCOMPARE(state->Print.PrinterFontMode, qint16(6));
        FileDialog again(*dialogs, filechoice::NetWorthKind, filechoice::Purpose::Load);
        QCOMPARE(again.directory(), chosen);
        // Where they are kept: the user's configuration folder.
        const QString file = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Ledgerwick/Ledgerwick.conf";
        // The path is built from XDG_CONFIG_HOME, so the test run must have that variable set.
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        // Read from the file through a separate QSettings, which shows the value was written to
        // disk and under which key.
        QCOMPARE(QSettings(file, QSettings::IniFormat).value("Printing/PrinterFontMode").toInt(), 6);
        // Back to the standard font, kept as well.
        dialogs->answers = {Dialogs::Answer::Yes};
        menuButton("PrintFontButton")->click();
        QCOMPARE(settings::PrinterFontMode(), qint16(0));
    }

    // The samples are given at the first start only: deleted, they stay away.
    void samplesGivenOnce()
    {
        QTemporaryDir dir;
        const QString documents = dir.filePath(QStringLiteral("Documents"));
        // init() has cleared the settings, so this counts as a first start.
        QVERIFY(Shell::giveSamplesOnce(documents).contains(QStringLiteral("Dtasampl.PQS")));
        QVERIFY(QFile::remove(documents + QStringLiteral("/Dtasampl.PQS")));
        // The same folder, now without the sample. An empty list shows that the stored mark
        // decides, not whether the files are present.
        QCOMPARE(Shell::giveSamplesOnce(documents), QStringList());
        QVERIFY(!QFileInfo::exists(documents + QStringLiteral("/Dtasampl.PQS")));
        QVERIFY(settings::SamplesGiven());
    }

    void savingsButtonsSetTheMode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        // Both buttons open the same form; the mode they put in AppMode selects its caption, 1 for
        // the calculations and 2 for the comparisons.
        QTest::newRow("Savings") << "Savings" << 1 << "Investment Growth Calculations";
        QTest::newRow("SavingComp") << "SavingComp" << 2 << "Investment Growth Comparisons";
    }

    void savingsButtonsSetTheMode()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        shell->start();
        menuButton(qPrintable(button))->click();
        QCOMPARE(state->AppMode, qint16(mode));
        // The menu is hidden but still loaded here, so menu() can be used.
        QVERIFY(!shell->menu()->isVisible());
        auto *form = visibleWindow<SavingsForm>();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->pos(), QPoint(3, 22));
        QCOMPARE(form->size(), QSize(632, 424));
    }

    void printerFonts()
    {
        shell->start();
        QPushButton *toggle = menuButton("PrintFontButton");
        // No leaves the mode alone, yet the question must have been put with the wording for
        // leaving mode 0.
        dialogs->answers = {Dialogs::Answer::No};
        toggle->click();
        QCOMPARE(state->Print.PrinterFontMode, qint16(0));
        QCOMPARE(dialogs->last().text,
                 QStringLiteral("To Windows Courier New 11 point Font, from standard printer font."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Change Printer Font"));
        QCOMPARE(dialogs->last().kind, QStringLiteral("yesno"));

        // One answer for each of the two clicks below: 0 to 6, then 6 back to 0.
        dialogs->answers = {Dialogs::Answer::Yes, Dialogs::Answer::Yes};
        toggle->click();
        QCOMPARE(state->Print.PrinterFontMode, qint16(6));
        toggle->click();
        QCOMPARE(dialogs->last().text,
                 QStringLiteral("To standard printer font, from Windows Courier New 11 point font."));
        QCOMPARE(state->Print.PrinterFontMode, qint16(0));

        // Any other mode: the click does nothing.
        state->Print.PrinterFontMode = 3;
        const int asked = int(dialogs->shown.size());
        toggle->click();
        QCOMPARE(int(dialogs->shown.size()), asked);
        QCOMPARE(state->Print.PrinterFontMode, qint16(3));
    }

    void helpButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("Kestrova") << "Kestrova" << "kestrovaD.html";
        QTest::newRow("HowTo") << "HowTo" << "rkt.html";
    }

    void helpButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        shell->start();
        menuButton(qPrintable(button))->click();
        QCOMPARE(dialogs->helpOpened.size(), 1);
        // The path must end in the help folder and the file must really exist, so a help page left
        // out of the installed data is caught here.
        QVERIFY(dialogs->helpOpened.first().endsWith(QStringLiteral("help/") + file));
        QVERIFY2(QFileInfo::exists(dialogs->helpOpened.first()), qPrintable(dialogs->helpOpened.first()));
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(shell->menu()->isVisible());

        // A viewer that cannot start: a message names the file, the menu goes on.
        dialogs->helpStarts = false;
        menuButton(qPrintable(button))->click();
        QCOMPARE(dialogs->shown.size(), 1);
        QVERIFY(dialogs->last().text.contains(file));
        QVERIFY(shell->menu()->isVisible());
        QVERIFY(menuButton(qPrintable(button))->isEnabled());
    }

    void aboutBox()
    {
        shell->start();
        // A value the about box must change: the 0 expected at the end could otherwise just be the
        // starting value.
        state->AppMode = 4;
        // Set by the script. If the dialog never opened, the checks inside the script would be
        // skipped and the test would pass without them.
        bool ran = false;
        dialogs->modalScripts.append([&](QDialog &dialog) {
            ran = true;
            QVERIFY(!shell->menu()->isVisible());
            QCOMPARE(dialog.objectName(), QStringLiteral("AboutDemo"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
            // The script shows the dialog itself, since the focus, the key presses and the
            // isVisible() checks below need it on the screen.
            dialog.show();
            auto *info = dialog.findChild<QPlainTextEdit *>("InfoTxt");
            QVERIFY(info->toPlainText().contains(QStringLiteral("investment manager")));
            QVERIFY(info->isReadOnly());
            info->setFocus();
            QTest::keyClicks(info, "ab");
            // The text is read-only, so each of the two keys is answered with a beep.
            QCOMPARE(dialogs->beeps, 2);
            auto *exit = dialog.findChild<QPushButton *>("XBut");
            QCOMPARE(exit->text(), QStringLiteral("E&xit to Program"));
            exit->setFocus();
            // The hint changes when the button receives the focus, which may take a turn of the
            // event loop.
            QTRY_COMPARE(dialog.findChild<QLabel *>("Label10")->text(),
                         QStringLiteral("Exit to Main Program Menu <Enter>."));
            // A close request does not end it; its button does.
            dialog.reject();
            QVERIFY(dialog.isVisible());
            exit->click();
            QVERIFY(!dialog.isVisible());
        });
        menuButton("About")->click();
        QVERIFY(ran);
        QCOMPARE(state->AppMode, qint16(0));
        QVERIFY(shell->menu()->isVisible());
    }

    void exitEndsTheProgramAtOnce()
    {
        shell->start();
        menuButton("ExitButten")->click();
        QCOMPARE(quits, 1);
        // Checked with no flush or event processing first: the windows must be off the screen by
        // the time the click returns.
        QVERIFY(visibleWindows().isEmpty());
        QVERIFY(dialogs->shown.isEmpty());
    }

    void closeRequestsAreRefused()
    {
        shell->start();
        // close() returns false when the window's close event was ignored.
        QVERIFY(!shell->menu()->close());
        QVERIFY(!shell->backdrop()->close());
        QVERIFY(shell->menu()->isVisible());
        QVERIFY(!(shell->menu()->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(shell->menu()->windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(quits, 0);
    }

    // Every form and dialog asks for a title bar alone: no system menu, no
    // minimise, maximise, close or help button. The backdrop is a plain
    // window kept below the others.
    void windowFlags()
    {
        shell->start();
        // Used as a mask below, so a single one of these flags on a window is enough to fail it.
        const Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
        menuButton("Savings")->click();
        auto *savings = visibleWindow<SavingsForm>();
        QVERIFY(savings);
        // Never shown; its flags have to be right from construction on. It is a local, so it is
        // gone before cleanup() takes the shell down.
        AboutBox about(shell->context());
        // The menu can be listed because the savings form hides it without unloading it.
        const QList<QWidget *> windows = {shell->menu(), shell->backdrop(), savings, &about};
        for (QWidget *w : windows) {
            const Qt::WindowFlags flags = w->windowFlags();
            QVERIFY2(flags & Qt::CustomizeWindowHint, qPrintable(w->objectName()));
            QVERIFY2(flags & Qt::WindowTitleHint, qPrintable(w->objectName()));
            // The object name is printed on failure, as the loop alone would not tell which window
            // was wrong.
            QVERIFY2(!(flags & buttons), qPrintable(w->objectName()));
        }
        QCOMPARE(shell->backdrop()->windowType(), Qt::Window);
        QVERIFY(shell->backdrop()->windowFlags() & Qt::WindowStaysOnBottomHint);
        QVERIFY(!(savings->windowFlags() & Qt::WindowStaysOnBottomHint));
    }

    // Activating or clicking the backdrop brings the form in use back to
    // the front, restored when it was minimised.
    void backdropBringsTheFormForward()
    {
        shell->start();
        menuButton("Savings")->click();
        auto *savings = visibleWindow<SavingsForm>();
        QVERIFY(savings);
        QCOMPARE(shell->currentForm(), savings);
        savings->showMinimized();
        QVERIFY(savings->isMinimized());
        shell->backdrop()->activateWindow();
        // Restoring and activating go through the window system, which may answer later, so both
        // are waited for.
        QTRY_VERIFY(!savings->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), savings);

        savings->findChild<QPushButton *>(QStringLiteral("ExitButton"))->click();
        QCOMPARE(shell->currentForm(), shell->menu());
        shell->menu()->showMinimized();
        // The first half went through activation; this half goes through a mouse click, with the
        // menu as the form in use.
        QTest::mouseClick(shell->backdrop(), Qt::LeftButton);
        QTRY_VERIFY(!shell->menu()->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), shell->menu());
    }

    // Back on the menu, the focus is on the button that opened the form,
    // also when the menu was loaded anew behind the investment manager.
    void focusReturnsToTheOpeningButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a calculator") << "Retirement";
        QTest::newRow("the second column") << "Compound";
        QTest::newRow("the about box") << "About";
    }
    void focusReturnsToTheOpeningButton()
    {
        QFETCH(QString, name);
        shell->start();
        // focusWidget() is null while no window of the program is active, so the menu is made
        // active and waited for before anything is clicked.
        QApplication::setActiveWindow(shell->menu());
        QVERIFY(QTest::qWaitForWindowActive(shell->menu()));
        QPushButton *opener = menuButton(qPrintable(name));
        if (name == QLatin1String("About")) {
            // Queued before the click, because a modal dialog keeps click() from returning until
            // it has been closed.
            dialogs->modalScripts.append([](QDialog &dialog) {
                dialog.findChild<QPushButton *>(QStringLiteral("XBut"))->click();
            });
            opener->click();
        } else {
            opener->click();
            QVERIFY(!shell->menu()->isVisible());
            QWidget *form = shell->currentForm();
            QVERIFY(form && form != shell->menu());
            form->findChild<QPushButton *>(QStringLiteral("ExitButton"))->click();
        }
        QVERIFY(shell->menu()->isVisible());
        // A click does not move the focus to the button; the menu does.
        QApplication::setActiveWindow(shell->menu());
        QTRY_COMPARE(QApplication::focusWidget(), opener);
    }

    void gridRowsCountTheHeading()
    {
        Grid grid;
        grid.setCols(3);
        // setRows() counts the heading, rowCount() does not: 4 rows are a heading and 3 rows in
        // the model. Grid row 3 is therefore model row 2, as the checks on "last" show.
        grid.setRows(4);
        QCOMPARE(grid.rows(), 4);
        QCOMPARE(grid.rowCount(), 3);
        grid.setText(0, 1, QStringLiteral("Heading"));
        grid.setText(3, 2, QStringLiteral("last"));
        QCOMPARE(grid.text(0, 1), QStringLiteral("Heading"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Heading"));
        QCOMPARE(grid.text(3, 2), QStringLiteral("last"));
        QCOMPARE(grid.model()->index(2, 2).data().toString(), QStringLiteral("last"));
        // Rows run from 0 to 3 and columns from 0 to 2, so row 4 and column 3 are the first ones
        // outside. Reading is checked as strictly as writing.
        QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, grid.setText(4, 0, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, grid.text(0, 3));

        // A selection filled with one text, then reduced to one cell.
        grid.setSelection(1, 0, 2, 1);
        QCOMPARE(grid.selStartRow(), 1);
        QCOMPARE(grid.selEndRow(), 2);
        QCOMPARE(grid.selEndCol(), 1);
        grid.fillSelection(QStringLiteral("z"));
        QCOMPARE(grid.text(2, 1), QStringLiteral("z"));
        // Column 2 lies just outside the selection and must stay empty.
        QCOMPARE(grid.text(2, 2), QString());
        grid.clearBody();
        QCOMPARE(grid.text(2, 1), QString());
        // This cell held "last" since the start of the test and was not in the selection, so
        // clearBody() empties the whole body, keeping only the heading.
        QCOMPARE(grid.text(3, 2), QString());
        QCOMPARE(grid.text(0, 1), QStringLiteral("Heading"));

        // setCell() moves the current cell, and setCellText() then writes there.
        grid.setCell(2, 1);
        QCOMPARE(grid.row(), 2);
        QCOMPARE(grid.col(), 1);
        grid.setCellText(QStringLiteral("here"));
        QCOMPARE(grid.text(2, 1), QStringLiteral("here"));
    }

    void gridSetUpWidthsAndAlignments()
    {
        Grid grid;
        GridSpec gridSpec;
        gridSpec.rows = 5;
        gridSpec.cols = 2;
        // 420 twips are 28 pixels, the least height checked for below; it is a minimum, since a
        // heading that wraps may need more.
        gridSpec.headingRowHeightTwips = 420;
        gridSpec.widthDeltaTwips = {-80, 640};
        gridSpec.columnAlign = {Align::Center, Align::Right};
        gridSpec.headingAlign = {Align::Center, Align::Center};
        gridSpec.headings = {QStringLiteral("End Year"), QStringLiteral("Current Value")};
        grid.setUp(gridSpec);
        // Each width is the default plus the column's own difference, rounded to the nearest
        // pixel. The differences -80 and 640 lie 720 twips apart, so the second column is exactly
        // 48 pixels wider.
        QCOMPARE(grid.columnWidth(0), (Grid::DefaultColWidthTwips - 80 + 7) / 15);
        QCOMPARE(grid.columnWidth(1), (Grid::DefaultColWidthTwips + 640 + 7) / 15);
        // "Current Value" needs two lines in its column: the row grows to them.
        QVERIFY(grid.horizontalHeader()->height() >= 28);
        const Grid::HeadingLayout heading = grid.headingLayout(1);
        // Lays the heading out again with the header's font and word wrap, and checks that the
        // result fits the height it is drawn in, so no line is cut off.
        QVERIFY(QFontMetrics(grid.horizontalHeader()->font())
                    .boundingRect(grid.headingTextRect(1), Qt::AlignCenter | Qt::TextWordWrap, heading.text)
                    .height() <= grid.headingTextRect(1).height());
        grid.setText(1, 1, QStringLiteral("5.00"));
        // Grid row 1 is model row 0. The mask drops the vertical part of the alignment, which this
        // test leaves open.
        QCOMPARE(Qt::Alignment(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Started as the program starts, the backdrop and the menu are given the
    // window icon only once the menu is painted, or at once when it is
    // hidden before that; both end up carrying it.
    void startGivesIconAfterMenuPaint_data()
    {
        QTest::addColumn<bool>("hiddenFirst");
        QTest::newRow("painted") << false;
        QTest::newRow("hidden before its paint") << true;
    }
    void startGivesIconAfterMenuPaint()
    {
        QFETCH(bool, hiddenFirst);
        // A widget without an icon of its own reports the application's. With that one set first,
        // the null icons below show that StartShell() holds the icon back.
        QApplication::setWindowIcon(ProgramIcon());
        StartShell(*shell);
        QVERIFY(shell->menu()->windowIcon().isNull());
        QVERIFY(shell->backdrop()->windowIcon().isNull());
        if (hiddenFirst)
            shell->menu()->hide();
        // Six sizes, the same six that windowIconAndDesktopEntry() lists. Waited for, as the icon
        // comes with the paint or hide event.
        QTRY_COMPARE(shell->menu()->windowIcon().availableSizes().size(), 6);
        // No waiting here: once the menu has its icon, the backdrop must have it too.
        QCOMPARE(shell->backdrop()->windowIcon().availableSizes().size(), 6);
        // The application's icon is shared by the tests, so it is taken away again.
        QApplication::setWindowIcon(QIcon());
    }

    // The windows carry the program's icon, and name its desktop entry so
    // that the window manager shows that icon (last: it sets the look too).
    void windowIconAndDesktopEntry()
    {
        QList<QSize> sizes = ProgramIcon().availableSizes();
        // The order in which an icon lists its sizes is not relied on. The pictures are square, so
        // the width is enough to sort by.
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        // Each size, decoded on first use, is the picture shipped for it;
        // a size between two is drawn from the larger one.
        const QIcon icon = ProgramIcon();
        for (const QSize size : sizes) {
            // QImage compares the pixel format as well as the pixels, so both sides are converted
            // to the same one.
            const QImage shipped = QImage(QStringLiteral(":/icons/%1.png").arg(size.width()))
                                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY(!shipped.isNull());
            QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), shipped);
        }
        QCOMPARE(icon.actualSize(QSize(40, 40)), QSize(40, 40));
        QCOMPARE(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
        SetUpApplication(*qApp);
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.ledgerwick.Ledgerwick"));
        shell->start();
        // Right after a plain start() the icon is already there; only StartShell() delays it.
        QCOMPARE(shell->menu()->windowIcon().availableSizes().size(), 6);
    }
};

// Makes the QApplication and runs the private slots in the order they are declared, which is what
// keeps windowIconAndDesktopEntry() last. The moc file is included below because the class with
// Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
