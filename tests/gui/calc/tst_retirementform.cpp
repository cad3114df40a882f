// The retirement income form as a user drives it: the two withdrawal
// choices, Calculate into the grid, the limits' messages, printing (which
// calculates first), the chart's data and the way back to the menu.
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/calc/retirementform.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Serves three checks: the window title, the title of the limits' messages, and the printout's
// second line, where 26 spaces come before it.
const QString kCaption = QStringLiteral("Retirement Income Calculation");
const QString kCannot = QStringLiteral("Cannot withdraw Annually more than you have in Savings.");
// Both label texts are compared exactly, so the leading space and the runs of spaces inside them
// matter. The printout has its own wording with single spaces, which is why these constants are
// not reused there.
const QString kPercentageLabel = QStringLiteral(" Annual Income Withdrawn  as a (%) of Current Value.");
const QString kFixedLabel = QStringLiteral(" Monthly Amount of Cash     Withdrawn.");

} // namespace

// Each test function, and each row of a data-driven one, runs between init() and cleanup(), so it
// starts from a newly opened form with its presets and leaves nothing for the next. Steps inside
// one test do build on each other, so their order matters.
class TestIncome : public QObject, private FormDriver {
    Q_OBJECT

    RetirementForm *form = nullptr;

    // A failed QVERIFY leaves only this helper, but because init() calls it, Qt Test records the
    // failure and skips the test function, which would otherwise work on a form that did not open
    // properly.
    void open()
    {
        form = openForm<RetirementForm>("Retirement");
        QVERIFY(!shell->menu()->isVisible());
    }
    QRadioButton *option(const char *name) const { return child<QRadioButton>(name); }
    Grid *grid() const { return child<Grid>("Grid2"); }
    void choose(const char *name)
    {
        // Clicks 8 pixels from the left edge at half height, where the round indicator is drawn. A
        // radio button reacts only over its indicator and text, so a click in the middle of a wide
        // button with a short text could miss. The wait below lets the event loop deliver the
        // change.
        QTest::mouseClick(option(name), Qt::LeftButton, Qt::NoModifier, QPoint(8, option(name)->height() / 2));
        QTRY_VERIFY(option(name)->isChecked());
    }

private slots:
    void init()
    {
        start();
        open();
    }

    void cleanup()
    {
        // Cleared before the teardown so that no stale pointer to this test's form is left; open()
        // sets it again for the next one.
        form = nullptr;
        finish();
    }

    // The option buttons are grey, drawn so.
    void optionButtonsAreGrey()
    {
        for (const char *name : {"Option1", "Option2"}) {
            QRadioButton *b = option(name);
            QVERIFY2(b, name);
            const QImage image = b->grab().toImage();
            // Samples a point near the top right corner, clear of the indicator on the left, so
            // that it reads the background colour.
            QCOMPARE(image.pixelColor(image.width() - 4, 3), QColor(0xC0, 0xC0, 0xC0));
        }
    }

    void presetsAtLoad()
    {
        QCOMPARE(form->windowTitle(), kCaption);
        // Each figure is checked twice: as the padded text in its box and as the plain number in
        // InputVals, where slot 1 is the capital, 2 the rate, 3 the withdrawal and 4 the years.
        QCOMPARE(text("InInvest"), aligned("500,000.00", 18));
        QCOMPARE(text("InRate"), aligned("10.00", 18, "%"));
        QCOMPARE(text("InRateDrawn"), aligned("8.00", 18, "%"));
        QCOMPARE(text("InTerm"), aligned("20", 21));
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(500000));
        QCOMPARE(state->Calc.InputVals[2], Currency::fromInt(10));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(8));
        QCOMPARE(state->Calc.InputVals[4], Currency::fromInt(20));
        QCOMPARE(state->Calc.InputVals.upper(), 5);
        QCOMPARE(state->Calc.NumTable.colUpper(), 362);
        QCOMPARE(box("InInvest")->itemText(5), QStringLiteral("1000000"));
        // The trailing space belongs to this list entry. The withdrawal list's entry of the same
        // figure, checked in switchingChoices(), has none.
        QCOMPARE(box("InRate")->itemText(1), QStringLiteral("12.5 "));
        QCOMPARE(box("InRateDrawn")->count(), 5);
        QCOMPARE(box("InTerm")->count(), 5);
        QVERIFY(option("Option1")->isChecked());
        QCOMPARE(label("Label4")->text(), kPercentageLabel);
        QCOMPARE(state->AppMode, qint16(0));
        // Filling in the presets must not count as an entry by the user.
        QCOMPARE(state->Calc.EntryChanged, 0);
        QCOMPARE(grid()->rows(), 24);
        QCOMPARE(grid()->cols(), 4);
        QCOMPARE(grid()->text(0, 0), QStringLiteral(" Year  #"));
        QCOMPARE(grid()->text(0, 3), QStringLiteral("Current Value"));
        // The three figure columns are 1320 twips wider than the year column.
        QCOMPARE(grid()->columnWidth(1) - grid()->columnWidth(0), 88);
    }

    void places_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // Takes left, top, width and height in twips and uses the control's name both as the row's
        // tag and as the object name to look up. Option1, for example, starts at 135 / 15 = 9 and
        // 4680 / 15 = 312 pixels.
        const auto row = [](const char *name, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << look::twipsRect(l, t, w, h);
        };
        row("Label1", 90, 90, 2355, 915);
        row("InInvest", 180, 585, 2175, 360);
        row("Label2", 90, 1125, 2355, 915);
        row("InRate", 180, 1620, 2175, 360);
        row("Label4", 90, 2160, 2355, 915);
        row("InRateDrawn", 180, 2655, 2175, 360);
        row("Label3", 90, 3195, 2355, 915);
        row("InTerm", 180, 3690, 2175, 360);
        row("Label5", 90, 4230, 2355, 1410);
        row("Option1", 135, 4680, 2265, 420);
        row("Option2", 135, 5085, 2265, 465);
        // The negative top puts the grid's upper edge 3 pixels above the origin of its parent. It
        // covers nearly the same area as TxtBox in the next row.
        row("Grid2", 2520, -45, 6990, 5985);
        row("TxtBox", 2520, 0, 6990, 5955);
        row("Label6", 0, 5940, 9475, 420);
        row("ExitButton", 225, 5985, 1545, 320);
        row("Ptr", 2205, 5985, 1455, 320);
        row("Graphs", 4095, 5985, 1500, 320);
        row("Help2", 5985, 5985, 1455, 320);
        row("Calc", 7740, 5985, 1455, 320);
    }

    void places()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        auto *w = form->findChild<QWidget *>(name);
        QVERIFY(w);
        // geometry() is relative to the parent widget, so moving a control into another container
        // fails here even if it looks unchanged on screen.
        QCOMPARE(w->geometry(), place);
    }

    // Fixed Amount replaces the capital and the withdrawal and hides the
    // years; Percentage keeps the capital and restores 8 % and 20 years.
    void switchingChoices()
    {
        // A capital other than the preset, and a filled grid, so that the checks after the switch
        // prove that the form replaced the one and emptied the other.
        enter("InInvest", "250000");
        button("Calc")->click();
        QCOMPARE(grid()->text(1, 0), QStringLiteral("1"));

        choose("Option2");
        QVERIFY(bodyEmpty());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QCOMPARE(state->AppMode, qint16(2));
        QCOMPARE(text("InInvest"), aligned("100,000.00", 18));
        QCOMPARE(text("InRateDrawn"), aligned("1,000.00", 18));
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(100000));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(1000));
        // Only the box loses its text; the stored years stay at 20 while the box is hidden.
        QCOMPARE(state->Calc.InputVals[4], Currency::fromInt(20));
        QCOMPARE(box("InRateDrawn")->count(), 4);
        QCOMPARE(box("InRateDrawn")->itemText(3), QStringLiteral("4000"));
        QVERIFY(!box("InTerm")->isVisible());
        QVERIFY(!label("Label3")->isVisible());
        QCOMPARE(text("InTerm"), QString());
        QCOMPARE(label("Label4")->text(), kFixedLabel);
        // The switch writes new figures into the boxes itself, and that must not be taken for a
        // user's entry.
        QCOMPARE(state->Calc.EntryChanged, 0);
        // With the years hidden, Enter in the withdrawal box goes to Calculate.
        focus("InRateDrawn");
        // The key goes to whichever widget really holds the focus. The focus may move only after
        // further events, hence the waiting check that follows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(button("Calc")->hasFocus());

        // Differs from both presets, 500,000 and 100,000, so finding it again after the switch
        // back shows that the capital was kept.
        enter("InInvest", "300000");
        choose("Option1");
        QCOMPARE(state->AppMode, qint16(0));
        QCOMPARE(text("InInvest"), aligned("300,000.00", 18));
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(300000));
        QCOMPARE(text("InRateDrawn"), aligned("8.00", 18, "%"));
        QCOMPARE(text("InTerm"), aligned("20", 21));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(8));
        QCOMPARE(box("InRateDrawn")->itemText(1), QStringLiteral("12.5"));
        QCOMPARE(box("InTerm")->count(), 5);
        QVERIFY(box("InTerm")->isVisible());
        QVERIFY(label("Label3")->isVisible());
        QCOMPARE(label("Label4")->text(), kPercentageLabel);
        focus("InRateDrawn");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(box("InTerm")->hasFocus());
    }

    // An open help panel stays open and shows the new choice's text.
    void switchingWithTheHelpOpen()
    {
        button("Help2")->click();
        QVERIFY(form->helpBox()->isVisible());
        QVERIFY(form->helpBox()->toPlainText().startsWith(QStringLiteral("                With Percentage")));
        choose("Option2");
        QVERIFY(form->helpBox()->isVisible());
        QCOMPARE(button("Help2")->text(), QStringLiteral("Close &Help"));
        QVERIFY(form->helpBox()->toPlainText().startsWith(QStringLiteral("                With Fixed Amount")));
        QCOMPARE(state->AppMode, qint16(2));
        // Enter in the help text goes to the first box.
        form->helpBox()->setFocus();
        QTest::keyClick(form->helpBox(), Qt::Key_Return);
        QTRY_VERIFY(box("InInvest")->hasFocus());
        QVERIFY(form->helpBox()->isVisible());
        // Calculate closes the help and fills the grid from the Fixed Amount presets, as no figure
        // was typed here.
        button("Calc")->click();
        QVERIFY(!form->helpBox()->isVisible());
        QCOMPARE(grid()->text(1, 0), QStringLiteral("1"));
    }

    void workedFigures()
    {
        enter("InInvest", "100");
        enter("InRate", "20");
        enter("InRateDrawn", "15");
        enter("InTerm", "2");
        button("Calc")->click();
        // Interest and withdrawal are both taken from the value at the start of the year: 20 % of
        // 100 is 20.00, 15 % is 15.00, leaving 105.00. The second year works on 105.00: 21.00 and
        // 15.75 leave 110.25.
        QCOMPARE(row(1), (QStringList{"1", "20.00", "15.00", "105.00"}));
        QCOMPARE(row(2), (QStringList{"2", "21.00", "15.75", "110.25"}));
        QCOMPARE(row(3), (QStringList{"", "", "", ""}));
        // The total stands two rows below the last year, with a blank row between. Its first two
        // figures are sums, while the last repeats the final value.
        QCOMPARE(row(4), (QStringList{"Total:", "41.00", "30.75", "110.25"}));
        QCOMPARE(state->Calc.ChartRows, qint16(2));
        QCOMPARE(state->Calc.ChartKind, qint16(2));
        QCOMPARE(state->Calc.ChartTitle, QStringLiteral("Retirement value at end of each Year"));

        choose("Option2");
        enter("InInvest", "120");
        enter("InRate", "10");
        enter("InRateDrawn", "10");
        button("Calc")->click();
        // Ten a month takes 120.00 in the year, the whole capital, so just the interest of 6.62 is
        // left. The second year can pay out no more than that and ends at zero, which ends the
        // table after two rows without any term being given.
        QCOMPARE(row(1), (QStringList{"1", "6.62", "120.00", "6.62"}));
        QCOMPARE(row(2), (QStringList{"2", ".00", "6.62", ".00"}));
        // The withdrawals add up to the capital plus the interest, 120.00 + 6.62. A zero reads
        // "0.00" in the total row but ".00" in a year's row, and the comparison is exact.
        QCOMPARE(row(4), (QStringList{"Total:", "6.62", "126.62", "0.00"}));
        QCOMPARE(state->Calc.ChartRows, qint16(2));
        QCOMPARE(state->Calc.YearRowsText, QStringLiteral(" 2"));
        // The chart of kind 3 starts from the capital and needs the column
        // after the last year plotted.
        button("Graphs")->click();
        QCOMPARE(state->Calc.ChartKind, qint16(3));
        QCOMPARE(state->Calc.ChartTitle, QStringLiteral("Retirement value at start of each Year"));
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(120));
        QCOMPARE(state->Calc.NumTable(1, 1), Currency::fromInt(1));
        // The first index picks the figure, 1 for the year number and 4 for the value at its end;
        // the second picks the year. The table keeps four decimals where the grid shows 6.62.
        QCOMPARE(state->Calc.NumTable(4, 1), Currency::fromDouble(6.6173));
        QCOMPARE(state->Calc.NumTable(1, 2), Currency::fromInt(2));
        QVERIFY(dialogs->shown.isEmpty());
    }

    void limits_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QStringList>("entries");  // box, figure, box, figure, ...
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("51 years") << false << QStringList{"InTerm", "51"}
                                  << QStringLiteral("Wrong entry, 50 Years limit.") << kCaption;
        QTest::newRow("percentage of nothing") << false << QStringList{"InInvest", "0", "InTerm", "1"}
                                               << kCannot << kCaption;
        // Twelve withdrawals of 10.01 make 120.12, just over the capital of 120. Exactly 10 a
        // month, 120.00 in all, is accepted in workedFigures().
        QTest::newRow("a cent more than the capital")
            << true << QStringList{"InInvest", "120", "InRateDrawn", "10.01"} << kCannot << kCaption;
    }

    // The message with its title; the grid stays empty and there is nothing
    // to chart.
    void limits()
    {
        QFETCH(bool, fixed);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // Fills the grid from the presets first, so that an empty grid after the message means
        // that the old table was removed. In the Fixed Amount case the switch of choice already
        // empties it.
        button("Calc")->click();
        QVERIFY(!bodyEmpty());
        if (fixed)
            choose("Option2");
        for (int i = 0; i + 1 < entries.size(); i += 2)
            enter(qPrintable(entries.at(i)), entries.at(i + 1));
        button("Calc")->click();
        QCOMPARE(dialogs->last().text, message);
        QCOMPARE(dialogs->last().title, title);
        QVERIFY(bodyEmpty());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        // Without this, last() could still return the limit's message if the chart button showed
        // none.
        dialogs->clear();
        button("Graphs")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Advisory"));
    }

    void zeroYearsHasNothingToChart()
    {
        enter("InTerm", "0");
        button("Calc")->click();
        QCOMPARE(row(1), (QStringList{"", "", "", ""}));
        // With no years the total moves up to row 2, below the one blank row, following the same
        // spacing as in workedFigures().
        QCOMPARE(row(2), (QStringList{"Total:", "0.00", "0.00", "0.00"}));
        button("Graphs")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
    }

    // Printing calculates first, so the report holds the figures typed even
    // without a Calculate; the Fixed Amount years come from YearRowsText.
    void printingCalculatesFirst()
    {
        choose("Option2");
        enter("InInvest", "120");
        enter("InRateDrawn", "10");
        // The answer has to be in place before the click, since the question comes up while the
        // click is being handled.
        dialogs->answers = {Dialogs::Answer::Yes};
        button("Ptr")->click();
        QCOMPARE(dialogs->shown.first().text, QStringLiteral("Continue with Printout."));
        QCOMPARE(dialogs->shown.first().title, QStringLiteral("Printer"));
        QCOMPARE(dialogs->printJobs.size(), 1);
        // The rate was not typed: its preset of 10 % gives the same 6.62 as in workedFigures(). A
        // filled grid also shows that printing ran the calculation.
        QCOMPARE(grid()->text(1, 1), QStringLiteral("6.62"));
        const QStringList lines = dialogs->lastPrintout();
        QCOMPARE(lines.at(1), QString(26, u' ') + kCaption);
        QCOMPARE(lines.at(8), QStringLiteral(" Monthly Amount of Cash Withdrawn") + QString(17, u' ')
                                  + aligned("10.00", 14));
        QCOMPARE(lines.at(14), QStringLiteral("   1") + QString(12, u' ') + aligned("6.62", 13)
                                   + QString(9, u' ') + aligned("120.00", 14) + QString(8, u' ')
                                   + aligned("6.62", 13));
        QCOMPARE(lines.at(15).left(4), QStringLiteral("   2"));
        QCOMPARE(lines.at(16), QStringLiteral(" ") + QString(72, u'_'));
        QCOMPARE(lines.size(), 19);
        QVERIFY(lines.last().startsWith(QStringLiteral(" Total:")));
        QVERIFY(lines.last().endsWith(aligned("126.62", 14) + QString(8, u' ') + aligned(".00", 13)));
    }

    // A calculation that ends in a message prints nothing: the table left
    // from an earlier run does not belong to the figures typed.
    void printingAfterAMessage()
    {
        // Makes a valid Fixed Amount table first, so that there is an earlier run whose figures
        // could wrongly reach the printer.
        choose("Option2");
        button("Calc")->click();
        choose("Option1");
        enter("InTerm", "400");
        dialogs->answers = {Dialogs::Answer::Yes};
        button("Ptr")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, 50 Years limit."));
        QVERIFY(dialogs->printJobs.isEmpty());
    }

    void printingAnsweredNo()
    {
        enter("InTerm", "3");
        dialogs->answers = {Dialogs::Answer::No};
        button("Ptr")->click();
        QVERIFY(dialogs->printJobs.isEmpty());
        // No figures appear although a term was typed, so the calculation runs only after the
        // question is answered with Yes.
        QVERIFY(bodyEmpty());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
    }

    void exitReturnsToTheMenu()
    {
        // Leaves the form in mode 2 with a finished table, so that the zeros and empty arrays
        // checked below can only come from the exit.
        choose("Option2");
        button("Calc")->click();
        button("ExitButton")->click();
        // The form is still reachable right after the click, being marked as unloading; the
        // pointer is dropped at the end of the test.
        QVERIFY(form->isUnloading());
        QVERIFY(shell->menu()->isVisible());
        QCOMPARE(state->AppMode, qint16(0));
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QCOMPARE(state->Calc.ChartKind, qint16(0));
        QVERIFY(state->Calc.InputVals.isEmpty());
        QVERIFY(state->Calc.NumTable.isEmpty());
        form = nullptr;
    }
};

// Generates a main() that creates the application object and runs the private slots. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestIncome)
#include "tst_retirementform.moc"
