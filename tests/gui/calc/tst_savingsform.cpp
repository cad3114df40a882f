// The savings calculator as a user drives it: the input boxes' keys, the help
// panel, access keys, Calculate into the grid and the way back to the menu.
#include "gui/kit/grid.h"
#include "gui/kit/numericbox.h"
#include "gui/calc/savingsform.h"
#include "core/picture.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QScrollBar>
#include <QtTest>

// Each test works a SavingsForm by focus, keys and clicks, then compares what the boxes and grid
// show with what state->Calc holds. The two are checked separately because a typed figure reaches
// InputVals only when its box is read, that is on leaving it, on Enter or on Calculate.
class TestCalcInpt : public QObject, private FormDriver {
    Q_OBJECT

    SavingsForm *form = nullptr;

    // Mode 1 opens "Savings"; any other value opens "SavingComp". The pointer is simply
    // overwritten, so a test that changes mode leaves the first form through its Exit button
    // before calling this again.
    void open(qint16 mode) { form = openForm<SavingsForm>(mode == 1 ? "Savings" : "SavingComp"); }
    // Moves the focus on to another box, which reads the one being left.
    void leaveTo(const char *name) { focus(name); }

private slots:
    void init()
    {
        // QtTest runs init before each test function and each data row, so no case sees figures
        // typed by another. start comes first because open already relies on what FormDriver sets
        // up.
        start();
        open(1);
    }

    void cleanup()
    {
        // QtTest runs this even after a failed check has left the test early. The pointer is
        // dropped before finish, so that it never outlasts the form.
        form = nullptr;
        finish();
    }

    void presetsAtLoad()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Investment Growth Calculations"));
        QCOMPARE(text("InLumpInv"), aligned(".00", 18));
        QCOMPARE(text("InInvest"), aligned("1,000.00", 18));
        QCOMPARE(text("InIncrRate"), aligned(".00", 18, "%"));
        QCOMPARE(text("InRate"), aligned("20.00", 18, "%"));
        QCOMPARE(text("InTerm"), aligned("25", 21));
        QCOMPARE(text("inInflatRate"), aligned(".00", 18, "%"));
        // The slots of InputVals belong to fixed boxes: 1 is InLumpInv, 2 InInvest, 3 InRate, 4
        // InTerm and 5 inInflatRate. Here they hold the preset figures before any box has been
        // visited.
        QCOMPARE(state->Calc.InputVals[2], Currency::fromInt(1000));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(20));
        QCOMPARE(state->Calc.InputVals[4], Currency::fromInt(25));
        QCOMPARE(box("InRate")->count(), 5);
        QCOMPARE(box("InRate")->itemText(1), QStringLiteral("12.5"));
        // Presets are not entries: filling the boxes at load must leave the flag at 0, or the form
        // would start as if something were waiting to be read.
        QCOMPARE(state->Calc.EntryChanged, 0);
        QVERIFY(form->findChild<QPushButton *>("SmalSav")->isVisible());
        QCOMPARE(grid()->text(0, 0), QStringLiteral(" Year"));
        QCOMPARE(grid()->rows(), 24);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        // The tops are in units of 15 to a pixel, and adding 7 before the integer division rounds
        // to the nearest pixel: 1755 gives 1762 / 15 = 117. Left edge, width and height are the
        // same for every label.
        const auto row = [](const char *name, const char *caption, int top) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << QRect(3, (top + 7) / 15, 151, 52);
        };
        // The runs of blanks belong to the captions and are compared exactly, so tidying them here
        // makes the row fail.
        row("Label5", " Amount of  Lump Sum       Invested at Start.", 45);
        row("Label1", " Annual Amount Invested   each Year.", 900);
        row("Label8", " Increase the annual         Investment rate(%) by", 1755);
        row("Label2", " Annual Interest/Growth     Rate (%).", 2610);
        row("Label3", " Time in Years.", 3465);
        row("Label4", " Adjust for Annual             Inflation Rate (%).                        ", 4320);
        row("Label6", " Calculate for Amounts       Invested throughout         each:", 5130);
    }

    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        auto *label = form->findChild<QLabel *>(name);
        // QVERIFY returns from the test on failure, which keeps a missing label from being
        // dereferenced below.
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->geometry(), place);
    }

    void firstKeyReplacesTheFigure()
    {
        // Entering the box only arms it. The first key then throws the formatted 1,000.00 away
        // instead of inserting into it.
        focus("InInvest");
        type("5");
        QCOMPARE(text("InInvest"), QStringLiteral("5"));
        // The flag is 1 only between the first key and the reading of the box; leaving sets it
        // back to 0 after the figure has been stored and formatted.
        QCOMPARE(state->Calc.EntryChanged, 1);
        leaveTo("InIncrRate");
        QCOMPARE(text("InInvest"), aligned("5.00", 18));
        QCOMPARE(state->Calc.InputVals[2], Currency::fromInt(5));
        QCOMPARE(state->Calc.EntryChanged, 0);
    }

    void rejectedFirstKeyStillEmptiesTheBox()
    {
        focus("InInvest");
        type("x");
        QCOMPARE(dialogs->beeps, 1);
        // The old figure goes before the key is judged, so even a refused letter costs the user
        // the 1,000.00.
        QCOMPARE(text("InInvest"), QString());
        leaveTo("InIncrRate");
        // An empty box reads as zero rather than keeping the former value, and is then shown as
        // .00.
        QCOMPARE(state->Calc.InputVals[2], Currency());
        QCOMPARE(text("InInvest"), aligned(".00", 18));
    }

    void firstBackspaceEmptiesTheBox()
    {
        focus("InRate");
        // With the cursor at the end an ordinary edit box would lose only its last character. The
        // empty text below shows that the first Backspace discards the whole figure.
        key(Qt::Key_End);
        key(Qt::Key_Backspace);
        QCOMPARE(text("InRate"), QString());
        QCOMPARE(dialogs->beeps, 0);
        leaveTo("InTerm");
        QCOMPARE(state->Calc.InputVals[3], Currency());
    }

    void deleteKeepsTheRestOfTheText()
    {
        // Results must be on the grid first, or the check that Delete wipes them would pass
        // without proving anything.
        button("Calc")->click();
        QCOMPARE(grid()->text(1, 1), QStringLiteral("1,000.00"));
        // Removing the first blank leaves "1,000.00", which reads as 1.
        focus("InInvest");
        // Delete removes the character to the right of the cursor, so the cursor has to stand
        // before the first blank.
        box("InInvest")->lineEdit()->setCursorPosition(0);
        key(Qt::Key_Delete);
        // Delete counts as an entry at once: the flag is set and the grid emptied while the box
        // still has the focus.
        QCOMPARE(state->Calc.EntryChanged, 1);
        QCOMPARE(grid()->text(1, 1), QString());
        leaveTo("InIncrRate");
        // Reading stops at the grouping comma. The preset 1,000.00 is not harmed by this in normal
        // use, because a box left without an entry is not read again.
        QCOMPARE(state->Calc.InputVals[2], Currency::fromInt(1));
        QCOMPARE(text("InInvest"), aligned("1.00", 18));
    }

    void listChoiceIsAnEntry()
    {
        focus("InRate");
        // Setting the index from code changes the text but does not emit activated, which Qt sends
        // only for a user's choice. The test therefore emits it by hand on the next line.
        box("InRate")->setCurrentIndex(1);
        emit box("InRate")->activated(1);
        QCOMPARE(text("InRate"), QStringLiteral("12.5"));
        QCOMPARE(state->Calc.EntryChanged, 1);
        leaveTo("InTerm");
        // Written out in full: 13 blanks and the 5 characters of 12.50 fill 18 places, and the
        // percent sign follows them.
        QCOMPARE(text("InRate"), QString(13, u' ') + QStringLiteral("12.50%"));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromText("12.5"));
    }

    void minusSignStartsANewEntry()
    {
        focus("inInflatRate");
        // The minus arrives as the second key and still discards the 3 before it, so the three
        // keys leave -5 and not 3-5.
        type("3-5");
        QCOMPARE(text("inInflatRate"), QStringLiteral("-5"));
        leaveTo("InRate");
        QCOMPARE(state->Calc.InputVals[5], Currency::fromInt(-5));
        QCOMPARE(text("inInflatRate"), aligned("-5.00", 18, "%"));
        // The term box takes no minus sign: it beeps.
        focus("InTerm");
        type("-");
        QCOMPARE(dialogs->beeps, 1);
        // The refused minus was the first key in this box, so it empties the text just as a
        // refused letter does.
        QCOMPARE(text("InTerm"), QString());
    }

    void leavingWithoutTypingChangesNothing()
    {
        focus("InRate");
        // setEditText bypasses the keys, so no entry is flagged. Leaving then neither stores nor
        // formats the 99, and the value stays at 20.
        box("InRate")->setEditText(QStringLiteral("99"));
        leaveTo("InTerm");
        QCOMPARE(text("InRate"), QStringLiteral("99"));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(20));
    }

    void enterMovesToTheSuccessor()
    {
        focus("InTerm");
        type("3");
        key(Qt::Key_Return);
        // The test waits for the focus instead of checking it once, since the move may need the
        // event loop to run.
        QTRY_VERIFY(box("inInflatRate")->hasFocus());
        QCOMPARE(state->Calc.InputVals[4], Currency::fromInt(3));
        key(Qt::Key_Return);
        QTRY_VERIFY(button("Calc")->hasFocus());
        // Enter on the focused button presses it.
        key(Qt::Key_Return);
        // With a term of 3 the total stands in row 5, two below the last year, just as it stands
        // in row 27 for 25 years.
        QCOMPARE(grid()->text(5, 0), QStringLiteral("Total:"));
    }

    // A figure too large to keep is refused with a word why, under the
    // form's caption, and the box keeps its figure.
    void figureOutsideTheCurrencyRangeKeepsTheOldValue()
    {
        focus("InLumpInv");
        // Every digit is a valid key, so typing goes through without a beep; the figure is refused
        // only when the box is read.
        type("99999999999999999999");
        leaveTo("InInvest");
        QCOMPARE(state->Calc.InputVals[1], Currency());
        QCOMPARE(text("InLumpInv"), aligned(".00", 18));
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, figure too large. The last figure is kept."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Investment Growth Calculations"));

        // The same on Enter, in a box that held a figure of its own.
        focus("InInvest");
        type("99999999999999999");
        key(Qt::Key_Return);
        // The refusal does not hold the user in the box: Enter still moves on to the next one, and
        // the old 1,000.00 is put back.
        QTRY_VERIFY(child("InIncrRate")->hasFocus());
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(dialogs->last().title, QStringLiteral("Investment Growth Calculations"));
        QCOMPARE(state->Calc.InputVals[2], Currency::fromInt(1000));
        QCOMPARE(text("InInvest"), aligned("1,000.00", 18));
        QCOMPARE(dialogs->beeps, 0);
    }

    // Page Down turns the help by whole pages: each page begins with the
    // line after the last one the page before showed in full, so that every
    // page stands beside the boxes as the first does. Page Up goes back.
    void helpPagesFollowOneAnother()
    {
        button("Help1")->click();
        auto *help = child<QPlainTextEdit>("TxtBox");
        QVERIFY(help);
        QTRY_VERIFY(help->hasFocus());
        // Gives the document position of the first character on the topmost visible line.
        // StartOfLine works on lines as wrapped on screen, not on paragraphs.
        const auto topLine = [help] {
            QTextCursor c = help->cursorForPosition(QPoint(0, 0));
            c.movePosition(QTextCursor::StartOfLine);
            return c.position();
        };
        // The start of the line below the last one shown whole.
        const auto nextPage = [help, &topLine] {
            QTextCursor c = help->cursorForPosition(QPoint(0, 0));
            c.movePosition(QTextCursor::StartOfLine);
            while (true) {
                QTextCursor below = c;
                // Down fails on the last line of the text. The -1 then trips the check against the
                // previous top, so a missing next page cannot pass unnoticed.
                if (!below.movePosition(QTextCursor::Down))
                    return -1;
                // cursorRect is in viewport coordinates and bottom() is the last row inside the
                // rectangle. In a viewport 100 pixels high a line ending at 99 is whole and one
                // ending at 100 is cut off.
                if (help->cursorRect(below).bottom() >= help->viewport()->height()) {
                    below.movePosition(QTextCursor::StartOfLine);
                    return below.position();
                }
                c = below;
            }
        };
        QCOMPARE(topLine(), 0);
        QList<int> tops = {0};
        // Every page down to the last full one.
        while (help->verticalScrollBar()->value() < help->verticalScrollBar()->maximum()) {
            // The expected start depends on what is visible now, so it has to be worked out before
            // Page Down is pressed.
            const int expected = nextPage();
            QVERIFY(expected > tops.last());
            key(Qt::Key_PageDown);
            if (help->verticalScrollBar()->value() == help->verticalScrollBar()->maximum())
                break;   // the last page ends with the text, wherever it starts
            QCOMPARE(topLine(), expected);
            tops.append(expected);
        }
        // Guards the test itself: with a short help text the loops would hardly run and prove
        // little.
        QVERIFY(tops.size() >= 3);
        // The view stands on the closing page, which was not recorded. The first Page Up must
        // therefore land on the last recorded top, and the others follow backwards to 0.
        for (qsizetype i = tops.size() - 1; i >= 0; --i) {
            key(Qt::Key_PageUp);
            QCOMPARE(topLine(), tops.at(i));
        }
        QCOMPARE(dialogs->beeps, 0);
    }

    void calculateFillsTheGrid()
    {
        button("Calc")->click();
        // 25 years need 29 rows: the heading, the years in rows 1 to 25, a blank row 26, the total
        // in row 27 and one more.
        QCOMPARE(grid()->rows(), 29);
        QCOMPARE(grid()->text(1, 0), QStringLiteral("1"));
        QCOMPARE(grid()->text(1, 1), QStringLiteral("1,000.00"));
        // The first year earns 20 % on 1,000.00, which is 200.00 and makes 1,200.00 at its end.
        QCOMPARE(grid()->text(1, 2), QStringLiteral("200.00"));
        QCOMPARE(grid()->text(1, 3), QStringLiteral("1,200.00"));
        QCOMPARE(grid()->text(26, 0), QString());
        QCOMPARE(grid()->text(27, 0), QStringLiteral("Total:"));
        QCOMPARE(state->Calc.ChartRows, qint16(25));
        QCOMPARE(state->Calc.ChartTitle, QStringLiteral("Investment value at end of each Year"));
        // A new entry wipes the results.
        focus("InTerm");
        type("2");
        // The first key is enough to wipe the results; the box has not been left yet. ChartRows
        // drops to 0 with them, so no chart can be drawn from outdated figures.
        QCOMPARE(grid()->text(1, 1), QString());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QVERIFY(dialogs->shown.isEmpty());
    }

    void yearsLimit()
    {
        focus("InTerm");
        type("51");
        // click() does not move the focus, so the box is still being edited when Calculate starts
        // and the form has to read the 51 itself.
        button("Calc")->click();
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, 50 Years limit."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Investment Growth Calculations"));
        // 51 + 4 rows, by the same rule that gives 29 for 25 years: the grid takes the size of the
        // refused term, but no figures are filled in.
        QCOMPARE(grid()->rows(), 55);
        QCOMPARE(grid()->text(1, 1), QString());
    }

    void altWithALetterIsNotTyped()
    {
        // Alt+Z answers no button: the box and the results stay.
        button("Calc")->click();
        focus("InInvest");
        const QString shown = text("InInvest");
        // Treated as a typed letter, the Z would beep, empty the box and wipe the grid. Each of
        // the checks below rules out one of these effects.
        key(Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(text("InInvest"), shown);
        QCOMPARE(state->Calc.EntryChanged, 0);
        QCOMPARE(dialogs->beeps, 0);
        QCOMPARE(grid()->text(1, 1), QStringLiteral("1,000.00"));
    }

    void accessKeyReadsTheBoxBeingEdited()
    {
        focus("InRate");
        type("10");
        // The key goes to the form and not to the box, as an access key would, and the focus stays
        // in InRate with its 10 unread. The result 100.00 is 10 % of 1,000.00, so the box was read
        // first.
        QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(grid()->text(1, 2), QStringLiteral("100.00"));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(10));
        QCOMPARE(text("InRate"), aligned("10.00", 18, "%"));
    }

    void helpPanel()
    {
        button("Calc")->click();
        button("Help1")->click();
        QCOMPARE(button("Help1")->text(), QStringLiteral("Close &Help"));
        QVERIFY(form->helpBox()->isVisible());
        QVERIFY(!grid()->isVisible());
        // Printing and charting are locked while the help covers the grid, and are released when
        // it closes.
        QVERIFY(!button("Prt")->isEnabled());
        QVERIFY(!button("Graphs")->isEnabled());
        QVERIFY(form->helpBox()->toPlainText().startsWith(
            QStringLiteral(" Always PgDn to End to read all text. For results click Calculate.")));
        QCOMPARE(state->Calc.HelpOpen, 1);

        // Enter in the help text goes to the first box; other keys beep.
        form->helpBox()->setFocus();
        key(Qt::Key_A);
        QCOMPARE(dialogs->beeps, 1);
        key(Qt::Key_Return);
        QTRY_VERIFY(box("InLumpInv")->hasFocus());
        QVERIFY(form->helpBox()->isVisible());

        // Typing while the help is shown neither closes it nor clears the grid.
        focus("InRate");
        type("10");
        leaveTo("InTerm");
        QVERIFY(form->helpBox()->isVisible());
        // The new rate is stored, yet the grid still shows interest at 20 %. While the help is
        // open, entries and results may disagree; closing it ends that by emptying the grid.
        QCOMPARE(grid()->text(1, 2), QStringLiteral("200.00"));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(10));

        // Close Help discards the results shown before.
        button("Help1")->click();
        QCOMPARE(button("Help1")->text(), QStringLiteral("&Help"));
        QVERIFY(grid()->isVisible());
        QVERIFY(button("Prt")->isEnabled());
        QCOMPARE(grid()->text(1, 2), QString());
        QCOMPARE(state->Calc.HelpOpen, 0);
        button("Graphs")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Advisory"));
    }

    void calculateClosesTheHelp()
    {
        button("Help1")->click();
        focus("InRate");
        type("10");
        // Calculate has to do two things before computing: read the 10 still being typed and bring
        // the grid back in place of the help.
        button("Calc")->click();
        QVERIFY(!form->helpBox()->isVisible());
        QVERIFY(grid()->isVisible());
        QCOMPARE(button("Help1")->text(), QStringLiteral("&Help"));
        QCOMPARE(grid()->text(1, 2), QStringLiteral("100.00"));
    }

    void comparisonRowsStay()
    {
        // The form opened by init must be left through Exit before the other mode is opened.
        button("ExitButton")->click();
        open(2);
        QCOMPARE(form->windowTitle(), QStringLiteral("Investment Growth Comparisons"));
        QVERIFY(!form->findChild<QPushButton *>("SmalSav")->isVisible());
        QVERIFY(!form->findChild<QWidget *>("Label6")->isVisible());
        focus("InTerm");
        type("2");
        focus("InRate");
        type("10");
        focus("InInvest");
        type("100");
        button("Calc")->click();
        QCOMPARE(grid()->text(1, 0), QStringLiteral("2"));
        // 100 at 10 % for two years: 110 after the first, then 210 with the second payment, which
        // grows to 231.00.
        QCOMPARE(grid()->text(1, 7), QStringLiteral("231.00"));
        focus("InTerm");
        type("3");
        // Unlike the other mode, a new entry keeps the rows already computed; the next Calculate
        // adds its row below them.
        QCOMPARE(grid()->text(1, 7), QStringLiteral("231.00"));
        button("Calc")->click();
        QCOMPARE(grid()->text(2, 0), QStringLiteral("3"));
        QCOMPARE(form->comparisonCount(), 2);
        QVERIFY(state->Calc.ReportText[1].count(QLatin1Char('_')) == 2 * 77);
    }

    void exitReturnsToTheMenu()
    {
        button("Calc")->click();
        QVERIFY(!shell->menu()->isVisible());
        button("ExitButton")->click();
        // The form object still exists right after the click and can be asked whether it is
        // unloading. The calculator's tables in state, however, are already released.
        QVERIFY(form->isUnloading());
        QVERIFY(shell->menu()->isVisible());
        QCOMPARE(state->AppMode, qint16(0));
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QCOMPARE(state->Calc.ChartKind, qint16(0));
        QVERIFY(state->Calc.InputVals.isEmpty());
        QVERIFY(state->Calc.NumTable.isEmpty());
        QVERIFY(state->Calc.ReportText.isEmpty());
    }

    void closeRequestIsRefused()
    {
        // close() returns false when the widget ignores the close event, so the window stays open
        // and its state intact.
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
    }
};

// Supplies main with a QApplication and runs the private slots as tests. The moc file included
// after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCalcInpt)
#include "tst_savingsform.moc"
