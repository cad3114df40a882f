// The fund menu driven as a user drives it: opened from the main menu, with
// the scripted dialogs answering the questions and the file dialog.
#include "app/shell.h"
#include "state/appstate.h"
#include "gui/dialogs/filedialog.h"
#include "gui/portfolio/currentvalueform.h"
#include "gui/portfolio/fundmenu.h"
#include "gui/portfolio/performanceform.h"
#include "portfolio/recordstable.h"
#include "portfolio/tables.h"
#include "support/portfoliofixture.h"
#include "support/formdriver.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Clicks the buttons of the fund menu in a running program and checks its labels, the files it
// writes and the portfolio in memory. init starts the program and keeps the menu in a QPointer,
// which turns null once the menu is destroyed; the tests of leaving depend on that to tell a user
// who left from one who stayed. Everything a click will ask has to be queued before the click:
// file dialogs take the next script in modalScripts, questions take the next entry in answers.
// Records are mostly put straight into the shared state, so a test can start from a known
// portfolio without loading one.
class TestFundMenu : public QObject, private FormDriver {
    Q_OBJECT

    QPointer<FundMenu> form;

    // Reads through form, so it may be called only while the menu is alive. The tests compare the
    // text exactly, with its leading and trailing spaces.
    QString info() const { return form->findChild<QLabel *>(QStringLiteral("InfoBox"))->text(); }
    // The captions the file dialog showed, one per choice.
    QStringList fileDialogTitles;
    // The file dialog's answer: a file in a folder, or Cancel.
    void chooseFile(const QString &folder, const QString &name)
    {
        // This only queues the script. It runs when the next modal dialog opens, which has to be
        // the file dialog because of the cast below. Folder and name are captured by value, since
        // the script outlives this call.
        dialogs->modalScripts.append([this, folder, name](QDialog &d) {
            fileDialogTitles.append(d.windowTitle());
            // The folder is opened before the name is typed, so the bare name is looked up in the
            // test's own folder.
            QVERIFY(static_cast<FileDialog &>(d).openDirectory(folder));
            d.findChild<QLineEdit *>(QStringLiteral("TxtOpenFile"))->setText(name);
            d.findChild<QPushButton *>(QStringLiteral("Calc"))->click();
        });
    }
    void cancelFileDialog()
    {
        // Records no caption, so fileDialogTitles grows only through chooseFile, and its last
        // entry belongs to the last file chosen.
        dialogs->modalScripts.append(
            [](QDialog &d) { d.findChild<QPushButton *>(QStringLiteral("Xbutton"))->click(); });
    }

private slots:
    void init()
    {
        startInvestmentManager();
        // menu belongs to FormDriver, and form is this class's own watching pointer to it.
        form = menu;
    }

    void cleanup() { finish(); }

    void controlsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        // The rectangles stay in twips here and are converted to pixels in the test itself.
        auto row = [](const char *name, const char *caption, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << QRect(l, t, w, h);
        };
        // The buttons stand in two main columns, at 135 and at 6615 twips. The right one ends at
        // 6615 + 2805 = 9420, just inside the form's 9480.
        row("Loadfile", "&Load a File from Disk", 135, 360, 2715, 555);
        row("SaveFile", "&Save Current File to Disk", 6615, 360, 2805, 555);
        row("Editrec", "&Add and Edit Records", 135, 1215, 2715, 555);
        row("SortRec", "S&ort Records", 6615, 1215, 2805, 555);
        row("Display", "&Display Data", 135, 2025, 2715, 555);
        row("Help7", "&Help", 6615, 2025, 2805, 555);
        row("CompCurr", "&Compute Current Value", 135, 2880, 2715, 555);
        row("Exitbutton", "E&xit to Main Menu", 6615, 2880, 2805, 555);
        row("ImportCsv", "&Import Transactions...", 135, 3735, 2715, 555);
        row("ExportCsv", "&Export records as CSV", 3375, 3735, 2715, 555);
        row("Label1", "   Information", 3960, 4860, 1545, 285);
        row("Performance", "&Performance", 6615, 3735, 2805, 555);
    }

    void controlsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        QWidget *w = form->findChild<QWidget *>(name);
        QVERIFY(w);
        // QWidget has no text(), so the widget is cast to its own class first. What is not a push
        // button is taken to be a label, so the table may name only these two kinds.
        const QString text = qobject_cast<QPushButton *>(w) ? static_cast<QPushButton *>(w)->text()
                                                           : static_cast<QLabel *>(w)->text();
        QCOMPARE(text, caption);
        // Fifteen twips make a pixel, and adding 7 before the division rounds to the nearest one.
        // Loadfile's 135, 360, 2715, 555 becomes 9, 24, 181, 37.
        QCOMPARE(w->geometry(), QRect((twips.x() + 7) / 15, (twips.y() + 7) / 15, (twips.width() + 7) / 15,
                                      (twips.height() + 7) / 15));
        QCOMPARE(form->windowTitle(), QStringLiteral("Fund Management Menu"));
        QCOMPARE(form->geometry().size(), QSize(632, 424));
    }

    void opensWithFreshTables()
    {
        QCOMPARE(info(), QStringLiteral(" Funds = 0    Records = 0 "));
        auto *infoBox = form->findChild<QLabel *>(QStringLiteral("InfoBox"));
        QCOMPARE(infoBox->pos(), QPoint(309, 342));
        // InfoBox is checked here and not in the table of places because its width depends on its
        // text: only its corner is fixed, and the text must not be cut off.
        QVERIFY(infoBox->width() >= infoBox->fontMetrics().horizontalAdvance(info()));
        // Column 31 comes after the 30 possible funds and stands for all records together, with
        // its own number kept as text in row 1.
        QCOMPARE(state->Portfolio.FundNames(0, 31), QStringLiteral("All Records"));
        QCOMPARE(state->Portfolio.FundNames(1, 31), QStringLiteral("31"));
        QCOMPARE(state->Portfolio.NumTable.colUpper(), 1002);
        QCOMPARE(state->Portfolio.FundTotals.rowUpper(), 6);
        QCOMPARE(state->Calc.ChartKind, qint16(0));
    }

    void helpAndNoRecordsInMemory()
    {
        click("Help7");
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        QVERIFY(dialogs->last().text.contains(QStringLiteral("called Dtasampl.PQS. Load it")));
        // The three commands share one refusal. Clearing the dialogs before each click makes the
        // count of 1 refer to that click alone.
        for (const char *name : {"Display", "CompCurr", "Performance"}) {
            dialogs->clear();
            click(name);
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->last().text, QStringLiteral("No Records in Memory"));
            QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        }
        // With a record in memory the test lets the user through: to the
        // fund chooser, and to the current prices form.
        fixture::boughtAndSold(*state);
        dialogs->clear();
        // Closes the fund chooser again. Display runs it as a modal dialog, so without a queued
        // script nothing would answer it.
        dialogs->modalScripts.append([](QDialog &d) { d.findChild<QPushButton *>("Command2")->click(); });
        click("Display");
        QVERIFY(dialogs->shown.isEmpty());
        // The script is gone from the queue only if a dialog opened and took it, so this is the
        // proof that the chooser appeared.
        QVERIFY(dialogs->modalScripts.isEmpty());
        click("CompCurr");
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(!form->isVisible());
        CurrentValueForm *prices = nullptr;
        // The form is opened by the menu, which hands out no pointer to it. Hidden forms are
        // passed over, since a closed one may still exist until its deletion is carried out.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<CurrentValueForm *>(w); c && c->isVisible())
                prices = c;
        QVERIFY(prices);
        prices->findChild<QPushButton *>(QStringLiteral("CancelBut"))->click();
        // Closing the prices form must bring the menu back before the next command is tried from
        // it.
        QVERIFY(form->isVisible());
        // ... and to the performance report.
        click("Performance");
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(!form->isVisible());
        auto *report = FormDriver::visible<PerformanceForm>();
        QVERIFY(report);
        report->findChild<QPushButton *>(QStringLiteral("ExitBut"))->click();
        QVERIFY(form->isVisible());
    }

    void leavingAsksAboutUnsavedRecords_data()
    {
        QTest::addColumn<int>("changed");
        QTest::addColumn<bool>("records");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QList<Dialogs::Answer>>("answers");   // none: Escape or the window's close
        QTest::addColumn<bool>("left");
        using A = Dialogs::Answer;
        const QString name = QStringLiteral("MYFILE.PQS");
        QTest::newRow("Cancel stays") << 1 << true << name << true << QList<A>{A::Cancel} << false;
        QTest::newRow("Escape stays") << 1 << true << name << true << QList<A>{} << false;
        // An empty name selects the other wording of the question, which then speaks of "The
        // portfolio" instead of a file.
        QTest::newRow("Escape stays, no file name") << 1 << true << QString() << true << QList<A>{} << false;
        // The Save answer has no row here because it leads on to the file dialog; leavingWithSave
        // covers it.
        QTest::newRow("Discard leaves") << 1 << true << name << true << QList<A>{A::Discard} << true;
        // The question needs both an unsaved change and at least one record. This row takes away
        // the change and the next one the records, and in both the user leaves unasked.
        QTest::newRow("unchanged") << 0 << true << name << false << QList<A>{} << true;
        QTest::newRow("changed, no records") << 1 << false << name << false << QList<A>{} << true;
    }

    void leavingAsksAboutUnsavedRecords()
    {
        QFETCH(int, changed);
        QFETCH(bool, records);
        QFETCH(QString, fileName);
        QFETCH(bool, asked);
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(bool, left);
        if (records)
            fixture::boughtAndSold(*state);
        // Set after the fixture, so that the row's values stand whatever the fixture has put
        // there.
        state->Portfolio.CurFileName = fileName;
        state->Portfolio.FileChanged = changed;
        dialogs->answers = answers;
        click("Exitbutton");
        // The menu's deletion is deferred. Without this form would still be set below even though
        // the user has left.
        flushDeletes();
        // With no answer queued the scripted dialogs note the question as unexpected. Here that is
        // how Escape is played, so exactly one such note must be there, and it is then removed.
        if (asked && answers.isEmpty()) {
            QCOMPARE(dialogs->unexpected.size(), 1);
            dialogs->unexpected.clear();
        }
        QCOMPARE(dialogs->shown.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(dialogs->last().kind, QStringLiteral("savediscard"));
            QCOMPARE(dialogs->last().title, QStringLiteral("Changed File in Memory"));
            // For MYFILE.PQS the text begins "MYFILE.PQS file in memory", without a name "The
            // portfolio in memory".
            QCOMPARE(dialogs->last().text,
                     (fileName.isEmpty() ? QStringLiteral("The portfolio") : fileName + QStringLiteral(" file"))
                         + QStringLiteral(" in memory will be erased. Do you want to go back and Save "
                                          "Current File to Disk?."));
        }
        // Exactly one of the two menus exists at a time: the main menu is gone while the fund menu
        // is open and is made again when the user leaves.
        QCOMPARE(bool(form), !left);
        QCOMPARE(bool(shell->menu()), left);
        if (left) {
            QVERIFY(shell->menu()->isVisible());
            // Leaving drops the portfolio altogether, names and tables included, and the changed
            // mark goes too, so nothing asks about it again.
            QCOMPARE(state->Portfolio.RecCount, qint16(0));
            QCOMPARE(state->Portfolio.FundCount, qint16(0));
            QVERIFY(state->Portfolio.CurFileName.isEmpty());
            QCOMPARE(state->Portfolio.FileChanged, 0);
            QVERIFY(state->Portfolio.NumTable.isEmpty());
            QVERIFY(state->Portfolio.FundNames.isEmpty());
        } else {
            QVERIFY(form->isVisible());
            // Staying alters nothing. The changed mark is kept as well, so the next attempt to
            // leave asks again.
            QCOMPARE(state->Portfolio.RecCount, qint16(2));
            QCOMPARE(state->Portfolio.CurFileName, fileName);
            QCOMPARE(state->Portfolio.FileChanged, 1);
        }
    }

    void leavingWithSave()
    {
        QTemporaryDir dir;
        fixture::boughtAndSold(*state);
        state->Portfolio.FileChanged = 1;
        // A cancelled save keeps the user in the menu, with the work.
        dialogs->answers = {Dialogs::Answer::Save};
        // Two things are queued for one click: the Save answer for the question, then this script
        // for the file dialog that Save opens.
        cancelFileDialog();
        click("Exitbutton");
        flushDeletes();
        // Still set after the deletions were carried out, so the menu really stayed and was not
        // just waiting to be destroyed.
        QVERIFY(form);
        QCOMPARE(state->Portfolio.RecCount, qint16(2));
        // A save that went through lets the user leave.
        dialogs->answers = {Dialogs::Answer::Save};
        chooseFile(dir.path(), QStringLiteral("LEFT.PQS"));
        click("Exitbutton");
        flushDeletes();
        QVERIFY(!form);
        QVERIFY(shell->menu()->isVisible());
        // The file is the only place left to look, since leaving has emptied the portfolio in
        // memory.
        QFile saved(dir.path() + QStringLiteral("/LEFT.PQS"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray(fixture::boughtAndSoldFile()));
    }

    void loadAndSaveThroughTheFileDialog()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        {
            // The inner block closes the file at its end, so its bytes are on disk before the menu
            // loads it.
            QFile f(folder + QStringLiteral("/MYFILE.PQS"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fixture::boughtAndSoldFile());
        }
        // A mode left behind (a cancelled fund chooser leaves the display
        // mode) ends with a load, and with a save, as with a cancel.
        state->AppMode = portfolio::DisplayMode;
        chooseFile(folder, QStringLiteral("MYFILE.PQS"));
        click("Loadfile");
        QCOMPARE(info(), QStringLiteral(" MYFILE.PQS    Funds = 1    Records = 2 "));
        QCOMPARE(fileDialogTitles.last(), QStringLiteral("Load File"));
        QCOMPARE(state->AppMode, qint16(0));
        QVERIFY(dialogs->shown.isEmpty());

        // Sorting marks the portfolio changed and forgets the prices.
        state->Portfolio.FundTotals(2, 1) = fixture::money("20");
        // The price set by hand above gives the sort something to forget; without it the empty
        // price below would prove nothing.
        click("SortRec");
        QCOMPARE(state->Portfolio.FileChanged, 1);
        QCOMPARE(state->Portfolio.FundTotals(2, 1), Currency());
        // The information box tells of the unsaved change.
        QCOMPARE(info(), QStringLiteral(" MYFILE.PQS    Funds = 1    Records = 2 (changed) "));

        // Loading over the unsaved sort asks first; Cancel keeps what is there.
        dialogs->answers.append(Dialogs::Answer::Cancel);
        // No file dialog script is queued for this click, because Cancel has to end the load
        // before a file is asked for.
        click("Loadfile");
        QCOMPARE(dialogs->last().kind, QStringLiteral("savediscard"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Changed File in Memory"));
        // The same kind of question as on leaving, but worded differently: here Save comes first
        // and the load goes on after it.
        QCOMPARE(dialogs->last().text, QStringLiteral("MYFILE.PQS file in memory will be erased. Do you want to "
                                                      "Save Current File to Disk first?"));
        QCOMPARE(state->Portfolio.FileChanged, 1);
        // Discard loads, and what was loaded is unsaved nowhere.
        dialogs->answers.append(Dialogs::Answer::Discard);
        chooseFile(folder, QStringLiteral("MYFILE.PQS"));
        click("Loadfile");
        QCOMPARE(state->Portfolio.FileChanged, 0);
        // Loading has cleared the changed mark, so a second sort sets it again for the save steps
        // that follow.
        click("SortRec");

        // A cancelled save writes nothing and keeps the portfolio changed.
        state->AppMode = portfolio::DisplayMode;
        cancelFileDialog();
        click("SaveFile");
        QCOMPARE(state->Portfolio.FileChanged, 1);
        QCOMPARE(state->AppMode, qint16(0));
        // COPY.PQS is the name chosen in the next step, so its absence here shows that it is that
        // save which creates it.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/COPY.PQS")));

        chooseFile(folder, QStringLiteral("COPY.PQS"));
        click("SaveFile");
        QCOMPARE(fileDialogTitles.last(), QStringLiteral("Save File"));
        QCOMPARE(state->Portfolio.FileChanged, 0);
        // A save makes the chosen name the current one, so the box now tells of COPY.PQS and no
        // longer of MYFILE.PQS.
        QCOMPARE(info(), QStringLiteral(" COPY.PQS    Funds = 1    Records = 2 "));
        QFile copy(folder + QStringLiteral("/COPY.PQS"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // Equal to the loaded file byte for byte even after the sorts, since the two records were
        // in order from the start.
        QCOMPARE(copy.readAll(), QByteArray(fixture::boughtAndSoldFile()));

        // Saving over the file in memory asks nothing; over another file
        // that exists it asks, and No leaves that file as it was.
        dialogs->clear();
        chooseFile(folder, QStringLiteral("COPY.PQS"));
        click("SaveFile");
        QVERIFY(dialogs->shown.isEmpty());
        {
            QFile other(folder + QStringLiteral("/OTHER.PQS"));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("keep me");
        }
        // Marked by hand so that the refused save can be seen to leave the mark alone. After the
        // saves above it would be 0 in any case.
        state->Portfolio.FileChanged = 1;
        dialogs->answers.append(Dialogs::Answer::No);
        chooseFile(folder, QStringLiteral("OTHER.PQS"));
        click("SaveFile");
        QCOMPARE(dialogs->last().kind, QStringLiteral("yesno"));
        QCOMPARE(dialogs->last().text, QStringLiteral("OTHER.PQS already exists. Do you want to replace it?"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Save File"));
        // A refused replacement counts as no save at all: name and changed mark stay as they were,
        // like the other file's contents.
        QCOMPARE(state->Portfolio.CurFileName, QStringLiteral("COPY.PQS"));
        QCOMPARE(state->Portfolio.FileChanged, 1);
        {
            QFile other(folder + QStringLiteral("/OTHER.PQS"));
            QVERIFY(other.open(QIODevice::ReadOnly));
            QCOMPARE(other.readAll(), QByteArray("keep me"));
        }
        dialogs->answers.append(Dialogs::Answer::Yes);
        chooseFile(folder, QStringLiteral("OTHER.PQS"));
        click("SaveFile");
        // With Yes the same choice goes through, and the replaced file becomes the current one.
        QCOMPARE(state->Portfolio.CurFileName, QStringLiteral("OTHER.PQS"));
        QCOMPARE(state->Portfolio.FileChanged, 0);
        // Name and path are put back together, as they have to describe the same file. The failed
        // load below is then checked against COPY.PQS.
        state->Portfolio.CurFileName = QStringLiteral("COPY.PQS");
        state->Portfolio.CurFilePath = folder + QStringLiteral("/COPY.PQS");

        // A file that is not a portfolio: the message, and memory as it was.
        {
            QFile f(folder + QStringLiteral("/BAD.PQS"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A single line with the two texts of entry 31 and nothing after it, so the file is
            // cut short rather than empty or missing.
            f.write("5,1,\"All Records\",\"31\"\r\n");
        }
        dialogs->clear();
        chooseFile(folder, QStringLiteral("BAD.PQS"));
        // The last save left nothing changed, so the load goes straight to the file dialog and
        // needs no queued answer.
        click("Loadfile");
        QCOMPARE(dialogs->last().title, QStringLiteral("Load File"));
        QCOMPARE(info(), QStringLiteral(" COPY.PQS    Funds = 1    Records = 2 "));
    }

    void savingNothing()
    {
        // The menu opens without records. No file dialog script is queued, since the refusal has
        // to come before a file is asked for.
        click("SaveFile");
        QCOMPARE(dialogs->last().text, QStringLiteral("No Records to Save"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
    }
};

QTEST_MAIN(TestFundMenu)
#include "tst_fundmenu.moc"
