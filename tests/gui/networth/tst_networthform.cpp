// The net worth statement as its user meets it: opened from the menu,
// typed into with the keyboard and the mouse, calculated, a blank line
// inserted, its help, its file saved and loaded through the file dialog,
// printed, and left.
#include "gui/networth/networthform.h"
#include "gui/dialogs/filedialog.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "format/networthfile.h"
#include "support/controls.h"
#include "support/formdriver.h"
#include "support/networthfixture.h"
#include "support/printedlines.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLocale>
#include <QtTest>

using networth::Side;

// Drives the net worth statement through keys, mouse clicks and buttons, then compares what the
// grids and labels show with the worksheet held in the application state. A fresh form is opened
// before each test and each data row, while the temporary folder is shared by the whole run.
// Answers and scripts for dialogs are queued on the driver's dialogs object before the click that
// opens them, and what was shown is read back from the same object afterwards. The small helpers
// turn grid rows into mouse clicks and typed keys, so a test reads as a list of a user's steps.
class TestNetWorthForm : public QObject, private FormDriver {
    Q_OBJECT

    NetWorthForm *form = nullptr;
    // Made once for the test object, not for each test, so a file written by one test is still
    // there for the next. The tests therefore use different file names.
    QTemporaryDir dir;

    // A reference into the application state, so a test can read the worksheet behind the form and
    // also set its flag or file name directly. It stays usable after the form has been left.
    NetSheet &sheet() { return state->NetWorth.Worksheet; }
    Grid *assets() const { return form->grid(Side::Assets); }
    Grid *liabilities() const { return form->grid(Side::Liabilities); }
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    // A click on a grid's cell, as the mouse gives it.
    void clickCell(Grid *grid, int row, int col)
    {
        // The grid counts its title as row 0, while the model starts at the first line below it.
        // Grid row 1 is model row 0; the columns agree.
        const QModelIndex index = grid->model()->index(row - 1, col);
        // A row far down, such as row 30, may be out of view, and a click at its rectangle would
        // then miss the viewport.
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        // Focus may arrive only after events have been processed, so this waits for it instead of
        // testing once.
        QTRY_VERIFY(grid->hasFocus());
        QCOMPARE(grid->row(), row);
        QCOMPARE(grid->col(), col);
    }
    void typeAt(Grid *grid, int row, int col, const QString &keys)
    {
        // The typing helper names no grid or cell; this click decides where the keys land.
        clickCell(grid, row, col);
        type(keys);
    }
    // Lines typed into a side: each name and then its amount, row by row.
    void typeLines(Grid *grid, const QStringList &lines)
    {
        // Each entry has the form name|amount and goes to the row after its index. "Car|900" as
        // the first entry puts Car in row 1, column 0 and 900 in row 1, column 1; an entry without
        // a bar leaves the amount untouched.
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList parts = lines.at(i).split(QLatin1Char('|'));
            typeAt(grid, i + 1, 0, parts.at(0));
            if (parts.size() > 1)
                typeAt(grid, i + 1, 1, parts.at(1));
        }
    }
    // Reads the name column as shown, from row 1 to row n, leaving out the title in row 0.
    QStringList names(Grid *grid, int n) const
    {
        QStringList texts;
        for (int r = 1; r <= n; ++r)
            texts << grid->text(r, 0);
        return texts;
    }
    QStringList cells(Grid *grid, int r) const { return {grid->text(r, 0), grid->text(r, 1)}; }
    // Presses the button through its own click function, with no mouse event, so this by itself
    // moves no focus.
    void click(const char *name) { button(name)->click(); }
    // Objects given to deleteLater normally wait for the event loop. Sending those events now
    // destroys a form that was left, so that a test can check at once whether one is still open.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The file dialog, under the title it must show ("Load File" or "Save
    // File"), answered with a name in the test's folder, or cancelled.
    void chooseFile(const QString &title, const QString &name)
    {
        // Only queues the script; it runs when the dialog opens, so call this before the click
        // that opens it. The title and name are captured by value because this function has
        // returned by then.
        dialogs->modalScripts.append([this, title, name](QDialog &d) {
            QCOMPARE(d.windowTitle(), title);
            // The cast checks nothing at run time. The title comparison comes first and ends the
            // script if some other dialog is open.
            auto &files = static_cast<FileDialog &>(d);
            // The folder is opened before the name is entered, so names are relative to the test's
            // folder.
            QVERIFY(files.openDirectory(dir.path()));
            d.findChild<QLineEdit *>("TxtOpenFile")->setText(name);
            d.findChild<QPushButton *>("Calc")->click();
        });
    }
    void cancelFile(const QString &title)
    {
        // Queued like the script of chooseFile, but it presses the button that closes the dialog
        // without a file.
        dialogs->modalScripts.append([title](QDialog &d) {
            QCOMPARE(d.windowTitle(), title);
            d.findChild<QPushButton *>("Xbutton")->click();
        });
    }
    void writeFile(const QString &name, const NetTables &tables)
    {
        QVERIFY(networthfile::Save(dir.filePath(name), tables));
    }

private slots:
    void init()
    {
        // Qt Test calls init before every test function and every data row, so neither typed lines
        // nor queued answers are meant to carry over.
        start();
        form = openForm<NetWorthForm>("NetWorth");
        QVERIFY(form);
    }

    void cleanup()
    {
        // The pointer is dropped before the session ends, because the form it points to is not
        // owned here and may already be gone.
        form = nullptr;
        finish();
    }

    // One row for each control: its object name, its caption and its place. Places are given in
    // twips as left, top, width and height, and converted to pixels by the same function for
    // expected values throughout.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Grid6") << "Grid6" << "" << look::twipsRect(0, 0, 4740, 5280);
        // The second grid starts 30 twips after the first one ends: 4770 against a width of 4740.
        QTest::newRow("Grid7") << "Grid7" << "" << look::twipsRect(4770, 0, 4740, 5280);
        QTest::newRow("InsertAss") << "InsertAss" << "&Insert blank line" << look::twipsRect(0, 5265, 4470, 330);
        QTest::newRow("InsertLiab") << "InsertLiab" << "Insert &blank line" << look::twipsRect(4815, 5265, 4470, 330);
        QTest::newRow("Label3") << "Label3" << " Net Worth  =" << look::twipsRect(3240, 5670, 1545, 240);
        QTest::newRow("NetInfo") << "NetInfo" << "Changes made, Calculate" << look::twipsRect(7155, 5670, 2265, 240);
        // The strip behind the buttons runs from 5940 to 6360, the bottom of the form, and the
        // buttons at 5985 with a height of 320 lie inside it.
        QTest::newRow("Label1") << "Label1" << "" << look::twipsRect(0, 5940, 9480, 420);
        QTest::newRow("Exit1") << "Exit1" << "E&xit to Menu" << look::twipsRect(225, 5985, 1455, 320);
        QTest::newRow("Printr") << "Printr" << "To &Printer" << look::twipsRect(1980, 5985, 1230, 320);
        QTest::newRow("Help9") << "Help9" << "&Help" << look::twipsRect(3510, 5985, 1140, 320);
        QTest::newRow("SaveNet") << "SaveNet" << "&Save File" << look::twipsRect(4905, 5985, 1230, 320);
        QTest::newRow("Loadnet") << "Loadnet" << "&Load File" << look::twipsRect(6480, 5985, 1230, 320);
        QTest::newRow("Calc7") << "Calc7" << "&Calculate" << look::twipsRect(8010, 5985, 1230, 320);
        // The panel spans 3285 to 5955, so it covers the lower part of the grids, both insert
        // buttons and the net worth line, but ends above the row of buttons at 5985.
        QTest::newRow("HlpTxt") << "HlpTxt" << "" << look::twipsRect(0, 3285, 9510, 2670);
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        QCOMPARE(form->windowTitle(), QStringLiteral("Net Worth Statement"));
        // The expected size goes through the twips conversion too, so it is rounded the same way
        // as the controls.
        QCOMPARE(form->size(), look::twipsRect(0, 0, 9480, 6360).size());
        checkControl(form, name, caption, place);
    }

    void opening()
    {
        QVERIFY(!shell->menu()->isVisible());
        QVERIFY(!label("NetInfo")->isVisible());
        QVERIFY(!child("HlpTxt")->isVisible());
        // The net worth label starts without a leading zero, unlike the totals in the grids, which
        // show 0.00.
        QCOMPARE(label("Net")->text(), QStringLiteral(".00"));
        for (Grid *grid : {assets(), liabilities()}) {
            QCOMPARE(grid->rows(), 35);
            QCOMPARE(grid->cols(), 2);
            QCOMPARE(grid->columnWidth(0), look::px(Grid::DefaultColWidthTwips + 2400));
            QCOMPARE(grid->columnWidth(1), look::px(Grid::DefaultColWidthTwips + 920));
        }
        QCOMPARE(assets()->text(0, 0), QStringLiteral(" Assets"));
        QCOMPARE(liabilities()->text(0, 0), QStringLiteral(" Liabilities"));
        // The total stands three rows below the last line used. With no lines that is row 3.
        // Joining both cells checks the caption and the amount in one comparison.
        QCOMPARE(assets()->text(3, 0) + assets()->text(3, 1), QStringLiteral("Total Assets0.00"));
        QCOMPARE(liabilities()->text(3, 0) + liabilities()->text(3, 1), QStringLiteral("Total Liabilities0.00"));
    }

    void typingAndCalculate()
    {
        typeAt(assets(), 1, 0, QStringLiteral("Car"));
        QCOMPARE(assets()->text(1, 0), QStringLiteral("Car"));
        QVERIFY(label("NetInfo")->isVisible());
        // Enter moves down, and the cell below takes the next name.
        key(Qt::Key_Return);
        QCOMPARE(assets()->row(), 2);
        type(QStringLiteral("Savings"));
        // The x is refused with one beep and the other keys are kept, so 9, 0 and 0 give 900.00.
        typeAt(assets(), 1, 1, QStringLiteral("9x00"));
        QCOMPARE(dialogs->beeps, 1);
        QCOMPARE(assets()->text(1, 1), QStringLiteral("900.00"));
        // The third decimal does not round the amount up: 450.255 shows as 450.25, not 450.26.
        typeAt(assets(), 2, 1, QStringLiteral("450.255"));
        QCOMPARE(assets()->text(2, 1), QStringLiteral("450.25"));
        // Rows 1 and 2 are left empty on purpose here, so that Calculate has a gap to close.
        typeAt(liabilities(), 3, 0, QStringLiteral("Loan"));
        typeAt(liabilities(), 3, 1, QStringLiteral("300"));
        // Typing alone changes no count, total or net worth, but it is
        // unsaved work.
        QCOMPARE(sheet().AssetCount, qint16(0));
        QCOMPARE(sheet().NetChanged, 1);
        QCOMPARE(label("Net")->text(), QStringLiteral(".00"));

        // Calculate counts the lines, closes the gaps and hides the notice. The changed flag stays
        // at 1, because nothing has been saved.
        click("Calc7");
        QVERIFY(!label("NetInfo")->isVisible());
        QCOMPARE(sheet().NetChanged, 1);
        QCOMPARE(cells(assets(), 1), (QStringList{"Car", "900.00"}));
        // 900.00 and 450.25 make 1,350.25, shown on row 5 because two lines are counted. Less the
        // loan of 300 the net worth is 1,050.25.
        QCOMPARE(assets()->text(5, 0) + assets()->text(5, 1), QStringLiteral("Total Assets1,350.25"));
        // The loan typed on row 3 moves up to row 1, its total to row 4.
        QCOMPARE(liabilities()->text(1, 0), QStringLiteral("Loan"));
        QCOMPARE(liabilities()->text(4, 0), QStringLiteral("Total Liabilities"));
        QCOMPARE(label("Net")->text(), QStringLiteral("1,050.25"));
    }

    void editingKeys()
    {
        typeLines(assets(), {"House|250000"});
        click("Calc7");
        // Backspace edits the name as it shows, and clears a whole amount.
        clickCell(assets(), 1, 0);
        // Backspace takes the last letter, leaving Hous, and the next two keys make it Houses.
        key(Qt::Key_Backspace);
        type(QStringLiteral("es"));
        QCOMPARE(assets()->text(1, 0), QStringLiteral("Houses"));
        clickCell(assets(), 1, 1);
        key(Qt::Key_Backspace);
        QCOMPARE(assets()->text(1, 1), QString());
        // The worksheet cell must be empty as well, not hold a zero, so clearing reaches the data
        // behind the grid.
        QVERIFY(sheet().NetAssets(1, 1).isEmpty());
        // A quotation mark in a name beeps; Delete empties the cell.
        clickCell(assets(), 2, 0);
        // Names are written between quotation marks in the saved file, as saveAndLoad shows. The
        // mark is left out with one beep and the letters around it stay.
        type(QStringLiteral("a\"b"));
        QCOMPARE(assets()->text(2, 0), QStringLiteral("ab"));
        QCOMPARE(dialogs->beeps, 1);
        key(Qt::Key_Delete);
        QCOMPARE(assets()->text(2, 0), QString());
        QVERIFY(sheet().NetAssets(2, 0).isEmpty());
        // A key with Control or Alt types nothing.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(assets()->text(2, 0), QString());
    }

    void theRowLimit()
    {
        clickCell(assets(), 30, 0);
        // The cursor may move on to row 31, but typing there is answered with the message and
        // leaves the cell empty.
        key(Qt::Key_Return);
        QCOMPARE(assets()->row(), 31);
        type(QStringLiteral("x"));
        QCOMPARE(dialogs->last().text, QStringLiteral("30 Row limit."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        QCOMPARE(assets()->text(31, 0), QString());
    }

    void focusReturnsToTheEditCell()
    {
        typeAt(assets(), 5, 1, QStringLiteral("1"));
        clickCell(liabilities(), 2, 0);
        // Back in the assets grid by the keyboard's focus, not a click: the
        // current cell is the edit cell again, and typing goes on there.
        assets()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(assets()->hasFocus());
        QCOMPARE(assets()->row(), 5);
        QCOMPARE(assets()->col(), 1);
        // The 2 follows the digit typed before the focus left, giving 12.00. Starting the cell
        // afresh would give 2.00.
        type(QStringLiteral("2"));
        QCOMPARE(assets()->text(5, 1), QStringLiteral("12.00"));
    }

    void insertBlankLine()
    {
        typeLines(assets(), {"1", "2", "3"});
        typeLines(liabilities(), {"A", "B"});
        // Inserting works on counted lines, so the typed ones are counted first.
        click("Calc7");
        // The cell chosen here supplies the line number that the box proposes.
        clickCell(assets(), 2, 0);
        // The box proposes the line chosen, selected: OK inserts it there.
        dialogs->modalScripts.append([this](QDialog &d) {
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("CurVal"));
            QCOMPARE(box->text(), QStringLiteral("2"));
            QCOMPARE(box->selectedText(), QStringLiteral("2"));
            // This script adds its own record, so that the prompt can still be read after the box
            // has closed.
            dialogs->dialogsRun.append({d.objectName(), d.findChild<QLabel *>(QStringLiteral("Label1"))->text()});
            d.findChild<QPushButton *>(QStringLiteral("Accept"))->click();
        });
        click("InsertAss");
        QCOMPARE(dialogs->dialogsRun.last().prompt, QStringLiteral("   Insert a blank line       at line number 2 ?"));
        QCOMPARE(names(assets(), 4), (QStringList{"1", "BlankLine", "2", "3"}));
        // The application mode must be back at 0 once the box is closed.
        QCOMPARE(state->AppMode, qint16(0));

        clickCell(liabilities(), 1, 1);
        dialogs->answerNumber(QStringLiteral("1"));
        click("InsertLiab");
        QCOMPARE(dialogs->dialogsRun.last().prompt, QStringLiteral("   Insert a blank line       at line number 1 ?"));
        QCOMPARE(names(liabilities(), 3), (QStringList{"BlankLine", "A", "B"}));
        // The inserted line carries a number as its amount, where an unused cell would be empty.
        QVERIFY(sheet().NetLiabilities(1, 1).isNumber());

        // Cancel, and OK on a box emptied, insert nothing.
        dialogs->cancelNumber();
        click("InsertAss");
        // The backspace removes the proposed number, so OK is pressed on an empty box.
        dialogs->answerNumber(QStringLiteral("\b"));
        click("InsertAss");
        // Three typed lines and the one inserted earlier make four; the two attempts above added
        // nothing.
        QCOMPARE(sheet().AssetCount, qint16(4));
    }

    void insertKeepsALineTypedBelow()
    {
        typeLines(assets(), {"1", "2"});
        click("Calc7");
        // Typed, not yet calculated, on the row just below the counted ones.
        typeAt(assets(), 3, 0, QStringLiteral("Typed"));
        dialogs->answerNumber(QStringLiteral("1"));
        click("InsertAss");
        QCOMPARE(names(assets(), 4), (QStringList{"BlankLine", "1", "2", "Typed"}));
    }

    void helpPanel()
    {
        auto *help = child<QPlainTextEdit>("HlpTxt");
        click("Help9");
        QVERIFY(help->isVisible());
        QTRY_VERIFY(help->hasFocus());
        QVERIFY(!button("Help9")->isVisible());
        QVERIFY(help->toPlainText().contains(QStringLiteral("Load NetSampl.PQW to try out the various features.")));
        // The panel takes no text, so a letter beeps. Page Down is a reading key and must leave
        // the count at 1.
        type(QStringLiteral("a"));
        QCOMPARE(dialogs->beeps, 1);
        key(Qt::Key_PageDown);
        QCOMPARE(dialogs->beeps, 1);
        // Enter closes the panel, empties its text and brings back the Help button, which is
        // hidden while the panel is open.
        key(Qt::Key_Return);
        QVERIFY(!help->isVisible());
        QVERIFY(help->toPlainText().isEmpty());
        QVERIFY(button("Help9")->isVisible());
        QTRY_VERIFY(button("Help9")->hasFocus());

        // A click outside the panel closes it as well, and the Help button
        // takes the focus.
        click("Help9");
        QTRY_VERIFY(help->hasFocus());
        // The first line of the grid lies above the panel's top edge, so the click reaches the
        // grid and not the panel.
        QTest::mouseClick(assets()->viewport(), Qt::LeftButton, {},
                          assets()->visualRect(assets()->model()->index(0, 0)).center());
        QTRY_VERIFY(!help->isVisible());
        QVERIFY(help->toPlainText().isEmpty());
        QVERIFY(button("Help9")->isVisible());
        QTRY_VERIFY(button("Help9")->hasFocus());
    }

    // The shown amount has commas between thousands and a period before the decimals in both
    // locales; only the key accepted as decimal separator changes.
    void decimalSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("en_US") << "en_US" << "1250.50" << "1,250.50" << 0;
        // With the comma refused, the digits run together as 125050, which shows as 125,050.00.
        QTest::newRow("en_US comma refused") << "en_US" << "1250,50" << "125,050.00" << 1;
        QTest::newRow("de_DE comma") << "de_DE" << "1250,50" << "1,250.50" << 0;
        // The period is refused with a beep, and the comma then separates the decimals, so the
        // amount is still 4,250.00.
        QTest::newRow("de_DE period refused") << "de_DE" << "4.250,00" << "4,250.00" << 1;
    }

    void decimalSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        // The form is already open here, so the separator has to follow the locale in force after
        // opening.
        QLocale::setDefault(QLocale(locale));
        typeAt(assets(), 1, 1, typed);
        const QString text = assets()->text(1, 1);
        // The default locale is restored before the comparisons, because a failing comparison
        // returns at once and would leave the locale set for later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text, shown);
        QCOMPARE(dialogs->beeps, beeps);
    }

    void theTotalLineTakesNoTyping()
    {
        // An empty sheet: the total stands on row 3. It stays two rows
        // below the last line typed, so typing never writes over it.
        typeAt(assets(), 1, 0, QStringLiteral("A"));
        // A line on row 1 moves the total from row 3 to row 4, and its old row must be cleared.
        QCOMPARE(assets()->text(4, 0), QStringLiteral("Total Assets"));
        QVERIFY(assets()->text(3, 0).isEmpty());
        // Typed on the row where the total stands, the line takes the row.
        typeAt(assets(), 4, 0, QStringLiteral("C"));
        // The line takes over the whole row: the total's 0.00 must not stay behind as its amount.
        // The total goes to row 7, three below row 4.
        QCOMPARE(cells(assets(), 4), (QStringList{"C", ""}));
        QCOMPARE(cells(assets(), 7), (QStringList{"Total Assets", "0.00"}));
        // Delete on the total line only beeps.
        clickCell(assets(), 7, 0);
        key(Qt::Key_Delete);
        QCOMPARE(assets()->text(7, 0), QStringLiteral("Total Assets"));
        QCOMPARE(dialogs->beeps, 1);
        // An amount typed without a name keeps its line and counts.
        typeAt(assets(), 6, 1, QStringLiteral("50"));
        // A line on row 6 puts the total on row 9 and clears row 7.
        QCOMPARE(assets()->text(9, 0), QStringLiteral("Total Assets"));
        QVERIFY(assets()->text(7, 0).isEmpty());
        click("Calc7");
        // The lines on rows 1, 4 and 6 close up to rows 1, 2 and 3. The unnamed amount is now on
        // row 3 and the total on row 6.
        QCOMPARE(sheet().AssetCount, qint16(3));
        QCOMPARE(cells(assets(), 3), (QStringList{"", "50.00"}));
        QCOMPARE(cells(assets(), 6), (QStringList{"Total Assets", "50.00"}));
    }

    // Each row says whether Calculate is pressed first, what is answered, whether the form stays
    // open and what the changed flag is afterwards. Going back keeps the flag at 1; discarding
    // resets it to 0.
    void leaving_data()
    {
        QTest::addColumn<bool>("calculate");
        QTest::addColumn<QList<Dialogs::Answer>>("answers");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<int>("changedAfter");
        using A = Dialogs::Answer;
        QTest::newRow("typed only: Cancel goes back") << false << QList<A>{A::Cancel} << true << 1;
        QTest::newRow("typed only: Discard leaves") << false << QList<A>{A::Discard} << false << 0;
        QTest::newRow("Cancel goes back") << true << QList<A>{A::Cancel} << true << 1;
        QTest::newRow("Discard leaves") << true << QList<A>{A::Discard} << false << 0;
        // Escape and the window's close answer Cancel: the scripted dialogs
        // answer so when no answer is queued.
        QTest::newRow("Escape goes back") << true << QList<A>{} << true << 1;
    }

    void leaving()
    {
        QFETCH(bool, calculate);
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(bool, stays);
        QFETCH(int, changedAfter);
        typeLines(assets(), {"Car|900"});
        if (calculate)
            click("Calc7");
        dialogs->answers = answers;
        click("Exit1");
        flushDeletes();
        // With no answer queued, the question is also recorded as unexpected. This data row wants
        // exactly one such entry and then removes it.
        if (answers.isEmpty()) {
            QCOMPARE(dialogs->unexpected.size(), 1);
            dialogs->unexpected.clear();
        }
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last().kind, QStringLiteral("savediscard"));
        // No file name is known yet, so the text speaks of the statement; after a save it starts
        // with the file name, as saveAndLoad checks.
        QCOMPARE(dialogs->last().text,
                 QStringLiteral("The statement in memory will be erased. Do you want to go back and save it to Disk?."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Changed File in Memory"));
        QCOMPARE(bool(current()), stays);
        QCOMPARE(shell->menu()->isVisible(), !stays);
        QCOMPARE(sheet().NetChanged, changedAfter);
        // After leaving, the form is gone, so the second case looks at the worksheet instead of
        // the grid. Discarding must have emptied it.
        if (stays)
            QCOMPARE(assets()->text(1, 0), QStringLiteral("Car"));
        else
            QVERIFY(sheet().NetAssets(1, 0).isEmpty());
    }

    void leavingWithSave()
    {
        // Typed, never calculated: Save counts the lines, writes them and leaves.
        typeLines(assets(), {"Car|900"});
        dialogs->answers = {Dialogs::Answer::Save};
        chooseFile(QStringLiteral("Save File"), QStringLiteral("LEFT.PQW"));
        click("Exit1");
        flushDeletes();
        // An empty script list proves that the file dialog did open and used the queued script.
        QVERIFY(dialogs->modalScripts.isEmpty());
        QVERIFY(!current());
        QVERIFY(shell->menu()->isVisible());
        QFile saved(dir.filePath(QStringLiteral("LEFT.PQW")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The first line holds the two counts, one asset and no liability. The next has the quoted
        // name, the plain amount and two empty fields for the liability side.
        QVERIFY(saved.readAll().startsWith("1,0\r\n\"Car\",900,,\r\n"));

        // A save that is cancelled keeps the user on the statement.
        form = openForm<NetWorthForm>("NetWorth");
        typeLines(assets(), {"Boat|5"});
        dialogs->answers = {Dialogs::Answer::Save};
        cancelFile(QStringLiteral("Save File"));
        click("Exit1");
        flushDeletes();
        QVERIFY(current());
        QCOMPARE(assets()->text(1, 0), QStringLiteral("Boat"));
        QCOMPARE(sheet().NetChanged, 1);
    }

    void leavingWithNothingCountedKeepsTheFlag()
    {
        // Calculate sets the changed flag even on an empty sheet.
        click("Calc7");
        QCOMPARE(sheet().NetChanged, 1);
        click("Exit1");
        flushDeletes();
        // No answer is queued, and an unanswered question counts as Cancel and would keep the form
        // open. The visible menu therefore shows that nothing was asked.
        QVERIFY(shell->menu()->isVisible());
        QCOMPARE(sheet().NetChanged, 1);
        // Opened again: empty tables, the flag as it was.
        form = openForm<NetWorthForm>("NetWorth");
        QCOMPARE(sheet().NetChanged, 1);
        QCOMPARE(assets()->text(3, 0), QStringLiteral("Total Assets"));
    }

    void saveAndLoad()
    {
        typeLines(assets(), {"Car|900", "Savings|450"});
        typeLines(liabilities(), {"Loan|300"});
        click("Calc7");
        chooseFile(QStringLiteral("Save File"), QStringLiteral("HOME.PQW"));
        click("SaveNet");
        QCOMPARE(dialogs->shown.size(), 0);
        // Only the bare name is remembered, without the folder.
        QCOMPARE(sheet().NetFileName, QStringLiteral("HOME.PQW"));
        QCOMPARE(sheet().NetChanged, 0);
        QCOMPARE(state->AppMode, qint16(0));
        QFile saved(dir.filePath(QStringLiteral("HOME.PQW")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Assets and liabilities share a row, each as name and amount. The shorter side leaves its
        // fields empty, and unused rows follow as bare commas.
        QVERIFY(saved.readAll().startsWith("2,1\r\n\"Car\",900,\"Loan\",300\r\n\"Savings\",450,,\r\n,,,\r\n"));
        // Closed here because the next save writes to the same file.
        saved.close();

        // Over the file in memory a save asks nothing; over another file
        // that exists it asks, and No keeps that file.
        chooseFile(QStringLiteral("Save File"), QStringLiteral("HOME.PQW"));
        click("SaveNet");
        QCOMPARE(dialogs->shown.size(), 0);
        {
            // The inner block ends the file object, which writes out its contents and closes it
            // before the form looks at the file.
            QFile other(dir.filePath(QStringLiteral("OTHER.PQW")));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("keep me");
        }
        dialogs->answers = {Dialogs::Answer::No};
        chooseFile(QStringLiteral("Save File"), QStringLiteral("OTHER.PQW"));
        click("SaveNet");
        QCOMPARE(dialogs->last().text, QStringLiteral("OTHER.PQW already exists. Do you want to replace it?"));
        // A refused replacement must leave the remembered name alone, as well as the other file.
        QCOMPARE(sheet().NetFileName, QStringLiteral("HOME.PQW"));
        {
            QFile other(dir.filePath(QStringLiteral("OTHER.PQW")));
            QVERIFY(other.open(QIODevice::ReadOnly));
            QCOMPARE(other.readAll(), QByteArray("keep me"));
        }
        // Emptied so that the checks below cannot pick up the question about replacing.
        dialogs->shown.clear();

        // Loaded over a changed sheet only when the user says so: typing
        // alone is a change.
        typeAt(assets(), 1, 0, QStringLiteral("Boat"));
        // Cancel ends the load before any file dialog, so no script is queued for one.
        dialogs->answers = {Dialogs::Answer::Cancel};
        click("Loadnet");
        QCOMPARE(dialogs->last().kind, QStringLiteral("savediscard"));
        QCOMPARE(dialogs->last().text,
                 QStringLiteral("HOME.PQW file in memory will be erased. Do you want to save it to Disk first?"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Changed File in Memory"));
        QCOMPARE(assets()->text(1, 0), QStringLiteral("Boat"));

        dialogs->answers = {Dialogs::Answer::Discard};
        chooseFile(QStringLiteral("Load File"), QStringLiteral("HOME.PQW"));
        click("Loadnet");
        QVERIFY(dialogs->modalScripts.isEmpty());
        QCOMPARE(names(assets(), 2), (QStringList{"Car", "Savings"}));
        QCOMPARE(liabilities()->text(1, 1), QStringLiteral("300.00"));
        // 900 and 450 less 300 give 1,050.00, so loading also calculates.
        QCOMPARE(label("Net")->text(), QStringLiteral("1,050.00"));
        QCOMPARE(sheet().NetFileName, QStringLiteral("HOME.PQW"));
        // What was loaded is unsaved nowhere: leaving asks nothing.
        QCOMPARE(sheet().NetChanged, 0);
        // Earlier questions are still in the list, so the check compares its length before and
        // after leaving.
        const auto asked = dialogs->shown.size();
        click("Exit1");
        flushDeletes();
        QVERIFY(!current());
        QCOMPARE(dialogs->shown.size(), asked);
    }

    void aSaveThatWroteNothingKeepsTheSheetChanged_data()
    {
        QTest::addColumn<QString>("name");   // empty: the dialog is cancelled
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << QString() << QString();
        // The folder NONE does not exist inside the test's folder, so the file cannot be created.
        // The message carries the name as typed and the system's reason on a second line.
        QTest::newRow("no such folder") << "NONE/HOME.PQW" << "NONE/HOME.PQW Bad Filename. Must be in the form MYFILE.PQW\nNo such file or directory";
    }

    void aSaveThatWroteNothingKeepsTheSheetChanged()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        typeLines(assets(), {"Car|900"});
        click("Calc7");
        // Set by hand to a name that no save here uses, so a failed save that replaced it would be
        // noticed.
        sheet().NetFileName = QStringLiteral("BEFORE.PQW");
        if (name.isEmpty())
            cancelFile(QStringLiteral("Save File"));
        else
            chooseFile(QStringLiteral("Save File"), name);
        click("SaveNet");
        if (message.isEmpty()) {
            QCOMPARE(dialogs->shown.size(), 0);
        } else {
            QCOMPARE(dialogs->last().text, message);
            QCOMPARE(dialogs->last().title, QStringLiteral("Saving Error"));
        }
        QCOMPARE(sheet().NetChanged, 1);
        QCOMPARE(sheet().NetFileName, QStringLiteral("BEFORE.PQW"));
        // So leaving still asks.
        dialogs->answers = {Dialogs::Answer::Cancel};
        click("Exit1");
        QCOMPARE(dialogs->last().title, QStringLiteral("Changed File in Memory"));
    }

    void nothingToSave()
    {
        // The line is typed but not counted, so the count is still 0 and the Save button refuses.
        // Leaving with Save differs: it counts the lines first.
        typeLines(assets(), {"Typed|1"});
        click("SaveNet");
        QCOMPARE(dialogs->last().text, QStringLiteral("No Records to Save"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        QVERIFY(dialogs->modalScripts.isEmpty());
    }

    void aFailedLoadKeepsTheSheet()
    {
        QFile bad(dir.filePath(QStringLiteral("BAD.PQW")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // This begins like a saved file, with counts and one matching line, but stops there,
        // without the further rows that a saved file has.
        bad.write("1,0\r\n\"A\",1,,\r\n");
        bad.close();
        typeLines(assets(), {"Car|900"});
        click("Calc7");
        // With the flag at 0 the load goes straight to the file dialog instead of asking about
        // unsaved work.
        sheet().NetChanged = 0;
        sheet().NetFileName = QStringLiteral("MINE.PQW");
        chooseFile(QStringLiteral("Load File"), QStringLiteral("BAD.PQW"));
        click("Loadnet");
        QCOMPARE(dialogs->last().text, QStringLiteral("File not found or wrong format. Check Filename and/or Directory."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Loading Error"));
        QCOMPARE(cells(assets(), 1), (QStringList{"Car", "900.00"}));
        QCOMPARE(sheet().NetFileName, QStringLiteral("MINE.PQW"));
    }

    void aCancelledLoadRecalculates()
    {
        typeLines(assets(), {"Car|900"});
        // Discard answers the question about unsaved work; the file dialog that follows is then
        // cancelled.
        dialogs->answers = {Dialogs::Answer::Discard};
        cancelFile(QStringLiteral("Load File"));
        click("Loadnet");
        // The typed line is counted although no file was read, and its total stands on row 4. The
        // notice stays visible all the same.
        QCOMPARE(sheet().AssetCount, qint16(1));
        QCOMPARE(assets()->text(4, 0), QStringLiteral("Total Assets"));
        QVERIFY(label("NetInfo")->isVisible());
        // Nothing was loaded: the typed line is still unsaved.
        QCOMPARE(sheet().NetChanged, 1);
    }

    void printing()
    {
        typeLines(assets(), {"Car|900", "Savings|450"});
        typeLines(liabilities(), {"Loan|300"});
        click("Calc7");
        // Yes answers the question put before printing, and the name queued next becomes the
        // header.
        dialogs->answers = {Dialogs::Answer::Yes};
        dialogs->answerName(QStringLiteral("Our statement"));
        click("Printr");
        QCOMPARE(dialogs->dialogsRun.last().prompt, QStringLiteral("Enter Printout Header"));
        const QStringList lines = dialogs->lastPrintout();
        QCOMPARE(lines.at(1), QStringLiteral(" Our statement"));
        // The first 39 characters are the asset half of the line. The amount field begins at
        // column 28, and six blanks plus the six characters of 900.00 fill it up to column 39.
        QCOMPARE(lines.at(10).left(39), line({{2, "Car"}, {28, blanks(6) + "900.00"}}));
        QCOMPARE(lines.last(), QStringLiteral("                             Net Worth =       1,050.00"));
        // The job must have been finished on its device, not just started.
        QVERIFY(dialogs->printJobs.last().device->ended());
    }

    // Both font modes are tried, since neither may leave a print job behind when the header is
    // cancelled.
    void aCancelledHeaderLeavesNoPrintJob_data()
    {
        QTest::addColumn<qint16>("fontMode");
        QTest::newRow("standard font") << qint16(printerfont::Standard);
        QTest::newRow("courier") << qint16(printerfont::Courier);
    }

    void aCancelledHeaderLeavesNoPrintJob()
    {
        QFETCH(qint16, fontMode);
        state->Print.PrinterFontMode = fontMode;
        dialogs->answers = {Dialogs::Answer::Yes};
        dialogs->cancelName();
        click("Printr");
        QVERIFY(dialogs->printJobs.isEmpty());
        // No at the question asks for no header at all.
        dialogs->answers = {Dialogs::Answer::No};
        click("Printr");
        // The one dialog on record is the header cancelled above, so answering No opened no second
        // one.
        QCOMPARE(dialogs->dialogsRun.size(), 1);
        QVERIFY(dialogs->printJobs.isEmpty());
    }

    void theSample()
    {
        // The sample is copied, so the test works on its own file. QFile::copy fails if the target
        // exists, so no other test may leave a file of this name.
        QVERIFY(QFile::copy(QStringLiteral(LEDGERWICK_TEST_DATA "/../../samples/NetSampl.PQW"),
                            dir.filePath(QStringLiteral("NETSAMPL.PQW"))));
        // The copy is named in capitals and asked for in small letters, so the load has to find it
        // whatever the case.
        chooseFile(QStringLiteral("Load File"), QStringLiteral("netsampl.pqw"));
        click("Loadnet");
        QCOMPARE(dialogs->shown.size(), 0);
        int assetLines = 0;
        int subTotals = 0;
        // The conditional picks which of the two counters is raised for each counted row.
        for (int r = 1; r <= sheet().AssetCount; ++r)
            (networth::IsSubTotal(sheet().NetAssets(r, 0)) ? subTotals : assetLines) += 1;
        QCOMPARE(assetLines, 8);
        QVERIFY(subTotals >= 1);
        QCOMPARE(liabilities()->text(5, 0), QStringLiteral("Sub Total"));
        // The count includes the subtotal line on row 5, not just the liabilities above it.
        QCOMPARE(sheet().LiabilityCount, qint16(5));
        // The label is compared with the program's own text for the worksheet, so no figure from
        // the sample is fixed here.
        QCOMPARE(label("Net")->text(), networth::NetWorthText(sheet()));
        QVERIFY(sheet().NetWorth > Currency());
    }
};

// Supplies a main function with a QApplication, which the widgets need, and runs the test slots.
QTEST_MAIN(TestNetWorthForm)
#include "tst_networthform.moc"
