// The 401(k) planner as a user drives it: from the menu, typed figures into
// the grid, Delete, the limit, the help panel, the chart data, the printout
// and the way back.
#include "gui/chart/chartform.h"
#include "gui/kit/grid.h"
#include "gui/calc/planner401kform.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// In the order in which Enter walks the boxes, which is also the order of InputVals from 1:
// InCurrBal is slot 1 and InNumYears slot 8. typeAll starts from the first name, so that one has
// to stay the first box.
const char *const kBoxes[] = {"InCurrBal", "InCurrSal", "InCntrbRate", "InCompRate",
                              "InAnnSalRaise", "InRetnRate", "InInflRate", "InNumYears"};

} // namespace

// Tests type into the boxes, press the bar's buttons and compare grid rows, dialogs and
// state->Calc, which the planner and the chart form share. A new planner is opened before a test
// function or data row and dropped after it, so no figures carry over. box and grid are declared
// again here with this form's own types and names, which hides helpers of the same name in
// FormDriver.
class TestPlanK : public QObject, private FormDriver {
    Q_OBJECT

    Planner401kForm *form = nullptr;

    void open() { form = openForm<Planner401kForm>("Plan401K"); }
    // The planner's boxes are line edits.
    QLineEdit *box(const char *name) const { return child<QLineEdit>(name); }
    // Looked up anew on each call, so it remains right after open has replaced the form.
    Grid *grid() const { return child<Grid>("Grid7"); }
    // Types every figure, moving on with Enter as a user would.
    void typeAll(const QStringList &figures)
    {
        // Only the first box is given the focus; the Enter after a figure has to bring up the next
        // one.
        focus(kBoxes[0]);
        for (const QString &figure : figures) {
            type(figure);
            key(Qt::Key_Return);
        }
        // The focus reaches Calculate only after eight figures, one for each box. A shorter list
        // would stop at a box and fail here.
        QTRY_VERIFY(button("Calc")->hasFocus());
    }

private slots:
    void init()
    {
        start();
        open();
    }

    void cleanup()
    {
        // Cleared before the driver finishes, so that no pointer to a finished window is left for
        // the next test.
        form = nullptr;
        finish();
    }

    // The bar's buttons take the system window colour.
    void barButtonsTakeTheWindowColour()
    {
        // Read from the running application rather than written as a fixed colour, so the test
        // holds under any desktop theme.
        const QColor window = QApplication::palette().color(QPalette::Window);
        for (const char *name : {"Exitbut1", "Prt", "Graphs", "Help1", "Calc"}) {
            QPushButton *b = button(name);
            QVERIFY2(b, name);
            QCOMPARE(b->palette().color(QPalette::Button), window);
        }
    }

    void presetsAtLoad()
    {
        QVERIFY(!shell->menu()->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("401(k) Investment Growth Calculations"));
        QCOMPARE(form->pos(), QPoint(3, 22));
        // The width given to aligned goes with the kind of figure: 13 for amounts, 14 for
        // percentages and 15 for the whole number of years.
        QCOMPARE(text("InCurrBal"), aligned("10,000.00", 13));
        QCOMPARE(text("InCurrSal"), aligned("50,000.00", 13));
        QCOMPARE(text("InCntrbRate"), aligned("5.00", 14, "%"));
        QCOMPARE(text("InCompRate"), aligned("4.00", 14, "%"));
        QCOMPARE(text("InAnnSalRaise"), aligned("4.00", 14, "%"));
        QCOMPARE(text("InRetnRate"), aligned("10.00", 14, "%"));
        // A zero rate is shown as .00, without a digit before the point.
        QCOMPARE(text("InInflRate"), aligned(".00", 14, "%"));
        QCOMPARE(text("InNumYears"), aligned("25", 15));
        // The first and the last slot are checked, which ties both ends of the box order to
        // InputVals.
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(10000));
        QCOMPARE(state->Calc.InputVals[8], Currency::fromInt(25));
        QCOMPARE(state->Calc.EntryChanged, 0);
        QCOMPARE(state->Calc.HelpOpen, 0);
        // The grid starts with 28 rows. A short term does not shrink it: typedFigures finds the
        // same 28 after calculating two years.
        QCOMPARE(grid()->rows(), 28);
        QCOMPARE(row(0), (QStringList{"Year", "Annual Salary", "Contributions", "Interest/Growth", "Current Value"}));
        QVERIFY(grid()->selectionModel()->selectedIndexes().isEmpty());
    }

    void places_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");   // twips
        // Hides the driver's row helper inside this function. A null caption marks a widget whose
        // text is not compared; the empty one of Label9 is compared.
        const auto row = [](const char *name, const char *caption, int left, int top, int width, int height) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << QRect(left, top, width, height);
        };
        // The runs of spaces inside these captions belong to the text and are compared exactly, so
        // tidying them here would make the test fail.
        row("Label1", " Current balance in the 401(k)  account.", 45, 90, 2625, 600);
        row("Label2", " Your current annual salary.", 45, 810, 2625, 600);
        row("Label3", " Your annual 401(k) rate(%) of  contribution.", 45, 1530, 2625, 600);
        row("Label4", " The Company contribution       rate(%).", 45, 2250, 2625, 600);
        row("Label5", " Estimated rate(%) of annual     salary raise.", 45, 2970, 2625, 600);
        row("Label6", " Annual rate(%)  of return on     your 401(k).", 45, 3690, 2625, 600);
        row("Label7", " Estimated rate(%) of annual     inflation.", 45, 4410, 2625, 600);
        row("Label8", " The number of years to           retirement.", 45, 5130, 2625, 600);
        row("InCurrBal", nullptr, 1215, 360, 1380, 285);
        row("InNumYears", nullptr, 1215, 5400, 1380, 285);
        // The grid and the help text have the same rectangle, because one is shown in place of the
        // other.
        row("Grid7", nullptr, 2745, 0, 6765, 5955);
        row("TxtBox", nullptr, 2745, 0, 6765, 5955);
        // A strip as wide as the form, from 5940 down to 6360 twips; the five buttons below lie
        // within it.
        row("Label9", "", 0, 5940, 9480, 420);
        row("Exitbut1", "E&xit to Menu", 135, 5985, 1445, 320);
        row("Prt", "To &Printer", 2250, 5985, 1320, 320);
        row("Graphs", "&Show Graph", 4230, 5985, 1410, 320);
        row("Help1", "&Help", 6075, 5985, 1365, 320);
        row("Calc", "&Calculate", 8100, 5985, 1230, 320);
    }

    void places()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        auto *w = form->findChild<QWidget *>(name);
        QVERIFY(w);
        // Rounds to the nearest pixel at 15 twips each: a height of 320 gives 327 / 15 = 21, and a
        // width of 1445 gives 1452 / 15 = 96. Integer division cuts toward zero, so this suits
        // only places of zero or more, as in this table.
        const auto px = [](int twips) { return (twips + 7) / 15; };
        QCOMPARE(w->geometry(), QRect(px(place.x()), px(place.y()), px(place.width()), px(place.height())));
        // Only labels and buttons have a caption to compare; boxes, grid and help text are checked
        // for their place alone.
        if (auto *label = qobject_cast<QLabel *>(w))
            QCOMPARE(label->text(), caption);
        if (auto *b = qobject_cast<QPushButton *>(w))
            QCOMPARE(b->text(), caption);
    }

    // The worked figures, typed into the boxes.
    void typedFigures_data()
    {
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QList<QStringList>>("rows");   // grid rows 1 on
        const QStringList empty = {"", "", "", "", ""};
        // Both rates of 10% apply to the salary of 500, so 100 goes in a year. Growth is taken
        // after the contribution: (100 + 100) x 10% = 20, giving 220, then (220 + 100) x 10% = 32,
        // giving 352. The total of 300 counts the opening 100 as a contribution.
        QTest::newRow("two years") << QStringList{"100", "500", "10", "10", "0", "10", "0", "2"}
                                   << QList<QStringList>{{"", "", "", "", "100.00"},
                                                         {"1", "500.00", "100.00", "20.00", "220.00"},
                                                         {"2", "500.00", "100.00", "32.00", "352.00"},
                                                         empty,
                                                         {"Total:", "", "300.00", "52.00", "352.00"}};
        // The raise first counts in year 2: the salary becomes 550 and the contributions 110,
        // growth is (220 + 110) x 10% = 33 and the value 363. The totals are 100 + 100 + 110 = 310
        // and 20 + 33 = 53.
        QTest::newRow("salary raise") << QStringList{"100", "500", "10", "10", "10", "10", "0", "2"}
                                      << QList<QStringList>{{"", "", "", "", "100.00"},
                                                            {"1", "500.00", "100.00", "20.00", "220.00"},
                                                            {"2", "550.00", "110.00", "33.00", "363.00"},
                                                            empty,
                                                            {"Total:", "", "310.00", "53.00", "363.00"}};
        // Inflation is taken off the year's closing value: 220 x 0.9 = 198, then (198 + 100) x 1.1
        // x 0.9 = 295.02. The growth total is the final value less the contributions, 295.02 - 300
        // = -4.98, and not the sum of the column, which would be 49.80.
        QTest::newRow("inflation") << QStringList{"100", "500", "10", "10", "0", "10", "10", "2"}
                                   << QList<QStringList>{{"", "", "", "", "100.00"},
                                                         {"1", "500.00", "100.00", "20.00", "198.00"},
                                                         {"2", "500.00", "100.00", "29.80", "295.02"},
                                                         empty,
                                                         {"Total:", "", "300.00", "-4.98", "295.02"}};
        // With an opening balance of 1 there is no opening row, so year 1 stands in grid row 1.
        // The balance still counts: (1 + 100) x 10% = 10.10, and the contributions add up to 201.
        QTest::newRow("balance 1") << QStringList{"1", "500", "10", "10", "0", "10", "0", "2"}
                                   << QList<QStringList>{{"1", "500.00", "100.00", "10.10", "111.10"},
                                                         {"2", "500.00", "100.00", "21.11", "232.21"},
                                                         empty,
                                                         {"Total:", "", "201.00", "31.21", "232.21"}};
    }

    void typedFigures()
    {
        QFETCH(QStringList, figures);
        QFETCH(QList<QStringList>, rows);
        typeAll(figures);
        key(Qt::Key_Return);   // Enter on the focused Calculate presses it
        QCOMPARE(grid()->rows(), 28);
        // The expected rows start below the heading, hence the shift by one.
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(row(r + 1), rows.at(r));
        // The row after the Total has to be empty, so rows left over from a longer table would be
        // noticed.
        QCOMPARE(row(int(rows.size()) + 1), (QStringList{"", "", "", "", ""}));
        QVERIFY(grid()->selectionModel()->selectedIndexes().isEmpty());
        // ChartRows counts years only; the opening balance row is not among them.
        QCOMPARE(state->Calc.ChartRows, qint16(2));
    }

    void boxesFormatWhenLeft()
    {
        focus("InCurrSal");
        type("1234.5");
        // The text stays as typed during the entry; commas, decimals and padding appear once the
        // box is left.
        QCOMPARE(text("InCurrSal"), QStringLiteral("1234.5"));
        key(Qt::Key_Return);
        QTRY_VERIFY(box("InCntrbRate")->hasFocus());
        QCOMPARE(text("InCurrSal"), aligned("1,234.50", 13));
        QCOMPARE(state->Calc.InputVals[2], Currency::fromText("1234.5"));
        type("x");   // a letter beeps and still starts a new entry
        QCOMPARE(dialogs->beeps, 1);
        QCOMPARE(text("InCntrbRate"), QString());
        focus("InNumYears");
        // A box left empty becomes zero, both on screen and in its slot, instead of going back to
        // the preset of 5.00.
        QCOMPARE(text("InCntrbRate"), aligned(".00", 14, "%"));
        QCOMPARE(state->Calc.InputVals[3], Currency());
    }

    void deleteEmptiesTheBox()
    {
        button("Calc")->click();
        QCOMPARE(state->Calc.ChartRows, qint16(25));
        focus("InCurrSal");
        // The cursor stands inside the padded text, where an ordinary Delete would remove a single
        // character. Here the whole figure has to go.
        box("InCurrSal")->setCursorPosition(5);
        key(Qt::Key_Delete);
        QCOMPARE(text("InCurrSal"), QString());
        QCOMPARE(state->Calc.EntryChanged, 1);
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        // Row 2 is the first year, since row 1 holds the opening balance, so this is where cleared
        // results show.
        QCOMPARE(row(2), (QStringList{"", "", "", "", ""}));
        // Digits typed after the Delete make the new figure.
        type("700");
        focus("InCntrbRate");
        QCOMPARE(state->Calc.InputVals[2], Currency::fromInt(700));
        QCOMPARE(text("InCurrSal"), aligned("700.00", 13));
    }

    void yearLimit()
    {
        focus("InNumYears");
        type("51");
        button("Calc")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, 50 Years limit."));
        QCOMPARE(dialogs->last().title, QStringLiteral("401(k) Investment Growth Calculations"));
        // The grid is sized before the limit is applied: heading, opening balance, 51 years, a
        // blank row, the Total and a last empty row make 51 + 5 = 56. The cells stay empty.
        QCOMPARE(grid()->rows(), 56);
        QCOMPARE(row(2), (QStringList{"", "", "", "", ""}));
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        button("Graphs")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Advisory"));

        // 50 years calculates into 55 rows.
        focus("InNumYears");
        type("50");
        button("Calc")->click();
        QCOMPARE(grid()->rows(), 55);
        // With 50 years the last year is in row 51 and the Total two rows below it, in row 53.
        QCOMPARE(grid()->text(53, 0), QStringLiteral("Total:"));
        QCOMPARE(state->Calc.ChartRows, qint16(50));
    }

    void zeroYearsHasNothingToChart()
    {
        focus("InNumYears");
        type("0");
        button("Calc")->click();
        // A term of 0 still fills the grid as one year would, with year 1 in row 2 and the Total
        // in row 4, yet the graph is refused and ChartKind stays 0.
        QCOMPARE(grid()->text(2, 0), QStringLiteral("1"));
        QCOMPARE(grid()->text(4, 0), QStringLiteral("Total:"));
        button("Graphs")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        QCOMPARE(state->Calc.ChartKind, qint16(0));
    }

    void showGraphLeavesTheChartData()
    {
        typeAll({"100", "500", "10", "10", "0", "10", "0", "2"});
        button("Calc")->click();
        // Earlier messages are dropped, so the check that none was shown speaks for the graph
        // button alone.
        dialogs->clear();
        button("Graphs")->click();
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(state->Calc.ChartKind, qint16(7));
        QCOMPARE(state->Calc.ChartRows, qint16(2));
        QCOMPARE(state->Calc.ChartTitle, QStringLiteral("Investment value at end of each Year"));
        QCOMPARE(state->Calc.NumTable(1, 1), Currency::fromInt(1));
        QCOMPARE(state->Calc.NumTable(1, 2), Currency::fromInt(2));
        // Series 4 holds the value at the end of the year, so the chart starts at 220 and not at
        // the opening balance of 100.
        QCOMPARE(state->Calc.NumTable(4, 1), Currency::fromInt(220));
        QCOMPARE(state->Calc.NumTable(4, 2), Currency::fromInt(352));
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(100));
        // The chart form stands in for the planner until its exit.
        QVERIFY(shell->chartForm() && shell->chartForm()->isVisible());
        QVERIFY(!form->isVisible());
        shell->chartForm()->findChild<QPushButton *>("ExitBut")->click();
        QTRY_VERIFY(form->isVisible());
        // The chart had taken over as the visible window. The planner has to be active again
        // before its boxes can receive the focus and the keys that follow.
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        // A first key in any box discards the results again.
        focus("InRetnRate");
        type("9");
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QCOMPARE(row(2), (QStringList{"", "", "", "", ""}));
    }

    void helpPanel()
    {
        button("Calc")->click();
        button("Help1")->click();
        QCOMPARE(button("Help1")->text(), QStringLiteral("Close &Help"));
        QVERIFY(form->helpBox()->isVisible());
        QVERIFY(!grid()->isVisible());
        QVERIFY(!button("Prt")->isEnabled());
        QVERIFY(!button("Graphs")->isEnabled());
        QVERIFY(form->helpBox()->toPlainText().startsWith(QStringLiteral(" For results click Calculate.")));

        form->helpBox()->setFocus();
        key(Qt::Key_A);
        QCOMPARE(dialogs->beeps, 1);
        key(Qt::Key_Return);
        QTRY_VERIFY(box("InCurrBal")->hasFocus());
        QVERIFY(form->helpBox()->isVisible());

        // Typing while the help is shown keeps it and the grid; Calculate closes it.
        focus("InNumYears");
        // The new term of 2 is not calculated yet, so the hidden grid still holds the table for 25
        // years.
        type("2");
        QVERIFY(form->helpBox()->isVisible());
        QCOMPARE(grid()->text(2, 0), QStringLiteral("1"));
        button("Calc")->click();
        QVERIFY(!form->helpBox()->isVisible());
        QVERIFY(grid()->isVisible());
        QCOMPARE(button("Help1")->text(), QStringLiteral("&Help"));
        // The Total in row 5, the term of 2 plus 3, shows that the table was worked out again and
        // not merely uncovered.
        QCOMPARE(grid()->text(5, 0), QStringLiteral("Total:"));

        // Help, then Close Help: the results are gone.
        button("Help1")->click();
        button("Help1")->click();
        // Opening and closing the help is enough to discard the results, even though nothing was
        // typed in between.
        QCOMPARE(grid()->text(2, 0), QString());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
    }

    void printout()
    {
        typeAll({"100", "500", "10", "10", "0", "10", "0", "2"});
        button("Calc")->click();
        // The answer has to be in place before the click, as the question is put during it. No
        // leaves the list of print jobs empty.
        dialogs->answers = {Dialogs::Answer::No};
        button("Prt")->click();
        QVERIFY(dialogs->printJobs.isEmpty());
        QCOMPARE(dialogs->last().text, QStringLiteral("Continue with Printout."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Printer"));

        dialogs->answers = {Dialogs::Answer::Yes};
        button("Prt")->click();
        QCOMPARE(dialogs->printJobs.size(), 1);
        // The job must have been closed, not only started, before its lines are read.
        QVERIFY(dialogs->printJobs.first().device->ended());
        const QStringList lines = dialogs->lastPrintout();
        QCOMPARE(lines.size(), 30);
        QCOMPARE(lines.at(1).trimmed(), QStringLiteral("Investment Growth - 401K Plan"));
        QCOMPARE(lines.at(18), QStringLiteral(" The number of years to retirement") + QString(17, u' ')
                                   + aligned("2", 14));
        // simplified reduces the runs of spaces, so the table lines are checked for their figures
        // only, while the line for the years above is checked with its padding.
        QCOMPARE(lines.at(26).simplified(), QStringLiteral("2 500.00 100.00 32.00 352.00"));
        QCOMPARE(lines.at(29).simplified(), QStringLiteral("Total: 300.00 52.00 352.00"));
        // Printing needs no calculation and leaves the results in place.
        QCOMPARE(state->Calc.ChartRows, qint16(2));
    }

    void exitReturnsToTheMenu()
    {
        button("Calc")->click();
        // Set by hand, without opening the chart, so that the exit has a value to put back to 0.
        state->Calc.ChartKind = 7;
        button("Exitbut1")->click();
        // Right after the click the form still exists and is only marked as unloading, so it can
        // be asked here but not after the deferred deletions below.
        QVERIFY(form->isUnloading());
        QVERIFY(shell->menu()->isVisible());
        QCOMPARE(state->AppMode, qint16(0));
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QCOMPARE(state->Calc.ChartKind, qint16(0));
        QVERIFY(state->Calc.InputVals.isEmpty());
        QVERIFY(state->Calc.NumTable.isEmpty());
        // Opened again, the planner starts from its presets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open();
        QCOMPARE(text("InCurrBal"), aligned("10,000.00", 13));
        // A new form must not show the table of the one before, even though both work through the
        // same state->Calc.
        QCOMPARE(grid()->text(2, 0), QString());
    }
};

// Makes main with the QApplication that the widgets need, and runs the private slots as tests.
QTEST_MAIN(TestPlanK)
#include "tst_planner401kform.moc"
