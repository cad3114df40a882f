// The mortgage and loan form as a user drives it: both modes from the main
// menu, the boxes and the compounding list, Calculate into the grid and the
// green labels, the help panel, the chart data, the printout and the exit.
#include "gui/kit/chartwidget.h"
#include "gui/chart/chartform.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/calc/mortgageform.h"
#include "calc/mortgage.h"
#include "core/picture.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Drives the form through FormDriver's keyboard, button and dialog helpers, then reads back both
// the widgets and the shared state->Calc. Qt Test runs init before a test function, once for each
// data row, and cleanup after it, so a test starts from a newly opened form in mortgage mode and
// can run alone. QObject has to stay the first base, because moc requires that of a class with
// Q_OBJECT.
class TestCdnMort : public QObject, private FormDriver {
    Q_OBJECT

    MortgageForm *form = nullptr;

    // The tests reach the window through the stored pointer, so it has to be set again whenever
    // the form is opened.
    void open(const char *menuButton) { form = openForm<MortgageForm>(menuButton); }
    // Leaves the form that init opened and enters again by another menu button, which is how a
    // test gets from mortgage mode to loan mode.
    void reopen(const char *menuButton)
    {
        button("ExitButt")->click();
        // Exit leaves the old form alive for a moment. Deferred deletions normally wait for the
        // event loop, so they are forced here, before a second form with the same child names is
        // opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open(menuButton);
    }
    // The text of a label, which shows the results.
    QString label(const char *name) const { return FormDriver::label(name)->text(); }
    // Picks a compounding choice with the arrow keys, as a user would.
    void chooseCompounding(int index)
    {
        // At most one of the two loops runs, one key to an entry, and an index already chosen
        // sends no key at all. The index must lie within the list, 0 to 4: the arrows stop at
        // either end, so a loop would not finish for an index outside it.
        focus("Comperiod");
        while (box("Comperiod")->currentIndex() < index)
            key(Qt::Key_Down);
        while (box("Comperiod")->currentIndex() > index)
            key(Qt::Key_Up);
    }

private slots:
    void init()
    {
        start();
        open("Canadian");
    }

    void cleanup()
    {
        // The pointer is dropped before the driver finishes, so it cannot outlive the window. Qt
        // Test calls cleanup after a failed test too.
        form = nullptr;
        finish();
    }

    void opensInItsMode_data()
    {
        QTest::addColumn<QString>("menuButton");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("texts");  // caption, Label1, Label3, the three boxes, heading
        // Entries are compared exactly, so the trailing space of the mortgage terms counts.
        QTest::addColumn<QStringList>("termList");
        QTest::newRow("Mortgages") << "Canadian" << 1
            << QStringList{"Mortgage Tables", " Amount of Mortgage.", " Term in Years.", "  100,000.00",
                           "         10.00%", "           25", "Year"}
            << QStringList{"20 ", "25 ", "30 "};
        // The preset term of 12 is not among the entries 24, 36 and 48: the text in the box and
        // its list are checked separately.
        QTest::newRow("Payment on a Loan") << "LoanPmt" << 2
            << QStringList{"Monthly Payments on a Loan", " Amount of Loan.", " Term in Months.", "   10,000.00",
                           "         10.00%", "           12", "Month"}
            << QStringList{"24", "36", "48"};
    }

    void opensInItsMode()
    {
        QFETCH(QString, menuButton);
        QFETCH(int, mode);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, termList);
        // The Canadian row goes through this as well, so it also shows that a second opening
        // brings the presets back.
        reopen(qPrintable(menuButton));

        // QCOMPARE wants the same type on both sides, hence the casts to qint16 here and in later
        // tests.
        QCOMPARE(state->AppMode, qint16(mode));
        QCOMPARE(form->mode(), mode);
        QVERIFY(!shell->menu()->isVisible());
        QCOMPARE(form->windowTitle(), texts.at(0));
        QCOMPARE(label("Label1"), texts.at(1));
        QCOMPARE(label("Label3"), texts.at(2));
        QVERIFY(qobject_cast<QLineEdit *>(child("InPrincipal")));
        QCOMPARE(text("InPrincipal"), texts.at(3));
        QCOMPARE(text("InRate"), texts.at(4));
        QCOMPARE(text("InTerm"), texts.at(5));
        QStringList items;
        for (int i = 0; i < box("InTerm")->count(); ++i)
            items << box("InTerm")->itemText(i);
        QCOMPARE(items, termList);
        QCOMPARE(box("InRate")->count(), 5);
        QCOMPARE(box("InRate")->itemText(4), QStringLiteral("10 "));
        QCOMPARE(text("Comperiod"), QStringLiteral("      Monthly"));
        QCOMPARE(box("Comperiod")->count(), 5);
        QCOMPARE(state->Calc.InputVals.upper(), 5);
        // The second index of NumTable is the period, so 500 leaves room for the 480 months that
        // longLoanFillsItsGridAtOnce asks for.
        QCOMPARE(state->Calc.NumTable.colUpper(), 500);
        // Slot 2 holds the rate as a percentage, 10 and not 0.10; slot 1 holds the principal.
        QCOMPARE(state->Calc.InputVals[2], Currency::fromInt(10));
        QCOMPARE(state->Calc.EntryChanged, 0);
        QCOMPARE(state->Calc.HelpOpen, 0);
        QCOMPARE(grid()->objectName(), QStringLiteral("Grid4"));
        QCOMPARE(grid()->rows(), 22);
        QCOMPARE(grid()->cols(), 4);
        QCOMPARE(grid()->text(0, 0), texts.at(6));
        QCOMPARE(grid()->text(0, 3), QStringLiteral("Remaining Balance"));
        QCOMPARE(label("InMonthPI"), QString());
    }

    void places_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        const auto row = [](const char *name, int left, int top, int width, int height) {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
        };
        row("Label2", 135, 945, 2265, 825);
        row("InRate", 180, 1350, 2175, 360);
        row("Comperiod", 180, 3105, 2175, 360);
        row("InMonthPI", 180, 4050, 2175, 310);
        row("AllPayments", 180, 5535, 2175, 315);
        // Grid4 and TxtBox share their left edge and width because the help text takes the grid's
        // place; helpPanel checks that they swap.
        row("Grid4", 2520, -45, 6990, 5985);
        row("TxtBox", 2520, 0, 6990, 5955);
        row("Ptr3", 2340, 5985, 1455, 320);
        row("Calc4", 7785, 5985, 1455, 320);
    }

    void places()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QWidget *w = form->findChild<QWidget *>(name);
        QVERIFY(w);
        // The expected rectangle goes through the look helpers, so the table stays in twips and
        // the pixel scale is theirs.
        QCOMPARE(w->geometry(), look::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        QCOMPARE(form->size(), QSize(look::px(9480), look::px(6360)));
    }

    // Uses the presets of 100,000.00 at 10% over 25 years and changes the compounding alone. The
    // yearly figure is twelve payments: 894.49 x 12 = 10,733.88.
    void theExampleThroughTheForm()
    {
        chooseCompounding(3);
        QCOMPARE(text("Comperiod"), QStringLiteral(" SemiAnnually"));
        button("Calc4")->click();
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(label("InMonthPI"), QStringLiteral("      894.49"));
        QCOMPARE(label("TotYear"), QStringLiteral("   10,733.88"));
        QVERIFY(!label("AllPayments").trimmed().isEmpty());
        // The grid has the term plus four rows: the heading in row 0, years 1 to 25, a blank row
        // 26, the Total in row 27 and a last empty row, so 25 + 4 = 29.
        QCOMPARE(grid()->rows(), 29);
        // The last balance is shown as it comes out and is not forced to zero. The principal total
        // below still reads the amount borrowed, 100,000.00. The picture drops the zero before the
        // point.
        QCOMPARE(grid()->text(25, 3), QStringLiteral("-.25"));
        QCOMPARE(grid()->text(27, 0), QStringLiteral("Total:"));
        QCOMPARE(grid()->text(27, 2), QStringLiteral("100,000.00"));
        QCOMPARE(state->Calc.ChartRows, qint16(25));
        // Calculate leaves the current cell on the first year but selects nothing, so no cell is
        // drawn highlighted.
        QCOMPARE(grid()->row(), 1);
        QCOMPARE(grid()->col(), 0);
        QVERIFY(grid()->selectedRanges().isEmpty());

        // Choosing another compounding clears the results.
        chooseCompounding(0);
        // Labels, grid and ChartRows have to be cleared together. ChartRows at 0 marks that there
        // are no results, and figures left on screen would belong to the former compounding.
        QCOMPARE(label("InMonthPI"), QString());
        QCOMPARE(grid()->text(1, 0), QString());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
    }

    void boxesTakeTheirFigures()
    {
        focus("InPrincipal");
        type("500");
        key(Qt::Key_Return);
        // Enter moves from box to box and ends at Calculate. The test waits for the focus to
        // arrive, since the next figure is typed into whichever box holds it.
        QTRY_VERIFY(child("InRate")->hasFocus());
        QCOMPARE(text("InPrincipal"), aligned("500.00", 16));
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(500));
        type("12");
        key(Qt::Key_Return);
        QTRY_VERIFY(child("InTerm")->hasFocus());
        QCOMPARE(text("InRate"), aligned("12.00", 16, "%"));
        type("2.");  // the period is not taken in the term
        // A refused key beeps and opens no message, so the entry simply goes on and the box keeps
        // the 2.
        QCOMPARE(dialogs->beeps, 1);
        key(Qt::Key_Return);
        QTRY_VERIFY(child("Comperiod")->hasFocus());
        QCOMPARE(text("InTerm"), aligned("2", 16));
        key(Qt::Key_Return);
        QTRY_VERIFY(child("Calc4")->hasFocus());
        key(Qt::Key_Return);
        // The label times twelve gives 23.54 x 12 = 282.48, while the first year's interest and
        // principal add up to 47.35 + 235.09 = 282.44. The table therefore follows the payment
        // before rounding, about 23.5367. The balance is 500 - 235.09 = 264.91.
        QCOMPARE(label("InMonthPI"), QStringLiteral("       23.54"));
        QCOMPARE(label("TotYear"), QStringLiteral("      282.48"));
        QCOMPARE(grid()->text(1, 1), QStringLiteral("47.35"));
        QCOMPARE(grid()->text(1, 2), QStringLiteral("235.09"));
        QCOMPARE(grid()->text(1, 3), QStringLiteral("264.91"));
    }

    // A principal of 9,999,999,999 gives figures wider than the green
    // labels: each shows whole, in a font small enough to fit.
    void largeFiguresShowWhole()
    {
        focus("InPrincipal");
        type(QStringLiteral("9999999999"));
        // Moving the focus ends the entry in the principal box, so its figure is stored before
        // Calculate is pressed.
        focus("Calc4");
        button("Calc4")->click();
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(9999999999LL));
        for (const char *name : {"InMonthPI", "TotYear", "AllPayments"}) {
            const QLabel *shown = child<QLabel>(name);
            QVERIFY(shown);
            const QString figure = shown->text().trimmed();
            // The usual results fill 12 characters with their padding, so a trimmed figure longer
            // than that is one that outgrows the normal layout.
            QVERIFY2(figure.size() > 12, qPrintable(figure));
            // The pattern asks for complete groups of three digits and two decimals, so a figure
            // with digits missing or a comma out of place fails.
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}$")).match(figure).hasMatch(),
                     qPrintable(figure));
            // Measured in the label's own font, as that is what gets reduced, and with the padding
            // included, because the label draws that too.
            QVERIFY2(QFontMetrics(shown->font()).horizontalAdvance(shown->text()) <= shown->contentsRect().width(),
                     name);
        }
    }

    void compoundingTakesNoTyping()
    {
        // Calculated first, so that there are results for the dropped key to clear.
        button("Calc4")->click();
        QVERIFY(!grid()->text(1, 1).isEmpty());
        focus("Comperiod");
        type("q");
        QCOMPARE(dialogs->beeps, 1);
        QCOMPARE(text("Comperiod"), QStringLiteral("      Monthly"));
        // The key also starts an entry: the results are gone.
        QCOMPARE(label("InMonthPI"), QString());
        QCOMPARE(grid()->text(1, 1), QString());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QCOMPARE(state->Calc.EntryChanged, 1);
    }

    // Choosing a compounding period, or a key dropped in its box, starts an
    // entry; leaving the box ends it, so the figure typed next into a number
    // box replaces the figure shown rather than running on from it.
    void figureAfterTheCompoundingReplacesTheFigure_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("a period chosen") << false;
        QTest::newRow("a key dropped") << true;
    }

    void figureAfterTheCompoundingReplacesTheFigure()
    {
        QFETCH(bool, byKey);
        if (byKey) {
            focus("Comperiod");
            type("q");
        } else {
            chooseCompounding(3);
        }
        QCOMPARE(state->Calc.EntryChanged, 1);
        focus("InPrincipal");
        // Puts the cursor at the end with nothing selected. With a selection, typing would replace
        // the old figure anyway and the test would prove nothing.
        qobject_cast<QLineEdit *>(child("InPrincipal"))->end(false);
        type("250000");
        // While the entry lasts the box shows the bare digits; the commas and decimals come when
        // it is left, and the figure is stored then.
        QCOMPARE(text("InPrincipal"), QStringLiteral("250000"));
        focus("InRate");
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(250000));
        QCOMPARE(text("InPrincipal"), aligned("250,000.00", 16));
    }

    void longLoanFillsItsGridAtOnce()
    {
        reopen("LoanPmt");
        focus("InTerm");
        type("480");
        // Leaving the term box ends its entry. The principal keeps its preset of 10,000.00, which
        // is what the Total row has to show.
        focus("InPrincipal");
        // How fast is measured in the benchmarks (make bench), not here.
        button("Calc4")->click();
        QApplication::processEvents();
        QVERIFY(dialogs->shown.isEmpty());
        // Again the term plus four, 480 + 4 = 484, with the Total two rows below the last month.
        QCOMPARE(grid()->rows(), 484);
        QCOMPARE(grid()->text(480, 0), QStringLiteral("480"));
        QCOMPARE(grid()->text(481, 0), QString());
        QCOMPARE(grid()->text(482, 0), QStringLiteral("Total:"));
        QCOMPARE(grid()->text(482, 2), QStringLiteral("10,000.00"));
        QCOMPARE(grid()->text(483, 0), QString());
        QCOMPARE(state->Calc.ChartRows, qint16(480));
    }

    void termLimitStopsCalculate()
    {
        focus("InTerm");
        type("51");
        // The click does not move the focus, so Calculate has to take up the 51 still being typed
        // in the box.
        button("Calc4")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, 50 Years limit."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Mortgage Tables"));
        // The grid is already sized for the refused term, 51 + 4 = 55, but its cells stay empty.
        QCOMPARE(grid()->rows(), 55);
        QCOMPARE(grid()->text(1, 0), QString());
        QCOMPARE(label("InMonthPI"), QString());
        button("Graphs")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Advisory"));

        focus("InRate");
        type("0");
        focus("InTerm");
        // A term inside the limit, so that the message that follows comes from the rate of 0 and
        // not from the years.
        type("10");
        button("Calc4")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, try again"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
    }

    void helpPanel()
    {
        button("Calc4")->click();
        // Kept for comparison, to tell a grid hidden behind the help from one that has been
        // emptied.
        const QString firstInterest = grid()->text(1, 1);
        QVERIFY(!firstInterest.isEmpty());
        button("Help4")->click();
        QCOMPARE(button("Help4")->text(), QStringLiteral("Close &Help"));
        QVERIFY(form->helpBox()->isVisible());
        QVERIFY(!grid()->isVisible());
        QVERIFY(!button("Ptr3")->isEnabled());
        QVERIFY(!button("Graphs")->isEnabled());
        QCOMPARE(form->helpBox()->toPlainText(), mortgage::HelpText(1));
        QCOMPARE(state->Calc.HelpOpen, 1);

        form->helpBox()->setFocus();
        // The help text takes no typing: a letter beeps, and Enter moves on to the first box while
        // the panel stays open.
        key(Qt::Key_A);
        QCOMPARE(dialogs->beeps, 1);
        key(Qt::Key_Return);
        QTRY_VERIFY(child("InPrincipal")->hasFocus());
        QVERIFY(form->helpBox()->isVisible());
        // Typing while the help is shown empties the green labels but
        // leaves the grid behind the help as it was.
        type("1");
        QCOMPARE(label("TotYear"), QString());
        QCOMPARE(grid()->text(1, 1), firstInterest);
        QVERIFY(form->helpBox()->isVisible());

        button("Help4")->click();
        QCOMPARE(button("Help4")->text(), QStringLiteral("&Help"));
        QVERIFY(grid()->isVisible());
        QVERIFY(button("Ptr3")->isEnabled());
        // Closing the help finishes the clearing that was held back while it covered the grid, as
        // the old figures no longer match the principal typed.
        QCOMPARE(grid()->text(1, 1), QString());
        QCOMPARE(label("TotYear"), QString());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
    }

    void showGraphLeavesTheChartData()
    {
        button("Calc4")->click();
        button("Graphs")->click();
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(state->Calc.ChartKind, qint16(4));
        QCOMPARE(state->Calc.ChartRows, qint16(25));
        QCOMPARE(state->Calc.ChartTitle, QStringLiteral("Mortgage balance at start of each Year"));
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(100000));
        // The first index picks the kind of figure, 1 for the year and 4 for the balance; the
        // second is the year. Balance row 4 corresponds to grid column 3.
        QCOMPARE(state->Calc.NumTable(1, 25), Currency::fromInt(25));
        QCOMPARE(FormatPicture(state->Calc.NumTable(4, 1), "####,,###.00"), grid()->text(1, 3));

        // The chart plots the balance at the start of each year: the
        // principal first, the end of year 24 last, never the end of year 25.
        ChartForm *chart = shell->chartForm();
        QVERIFY(chart && chart->isVisible());
        QVERIFY(!form->isVisible());
        const chart::Settings &plotted = chart->graph()->settings();
        QCOMPARE(plotted.title, QStringLiteral("Mortgage balance at start of each Year"));
        QCOMPARE(plotted.pointCount, 25);
        QCOMPARE(plotted.values.first(), 100000.0);
        // The points count from 0 and the principal takes the first, so point n is the balance in
        // grid row n: point 1 matches row 1, and point 24, the last of 25, matches row 24.
        QCOMPARE(FormatPicture(plotted.values.at(1), "####,,###.00"), grid()->text(1, 3));
        QCOMPARE(FormatPicture(plotted.values.last(), "####,,###.00"), grid()->text(24, 3));
        chart->findChild<QPushButton *>("ExitBut")->click();
        QTRY_VERIFY(form->isVisible());
        // The results survive the visit to the chart; coming back must not count as a new entry.
        QCOMPARE(label("InMonthPI"), QStringLiteral("      908.70"));
        QCOMPARE(grid()->text(25, 0), QStringLiteral("25"));
    }

    void printout()
    {
        button("Calc4")->click();
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        dialogs->answers.append(Dialogs::Answer::No);
        button("Ptr3")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Continue with Printout."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Printer"));
        QVERIFY(dialogs->printJobs.isEmpty());

        dialogs->answers.append(Dialogs::Answer::Yes);
        button("Ptr3")->click();
        QCOMPARE(dialogs->printJobs.size(), 1);
        QStringList lines = dialogs->lastPrintout();
        QCOMPARE(lines.size(), 21 + 25 + 3);
        QCOMPARE(lines.at(1), QString(31, QLatin1Char(' ')) + QStringLiteral(" Mortgage Table"));
        QCOMPARE(lines.at(9), QStringLiteral(" Compounding Periods") + QString(26, QLatin1Char(' '))
                                  + QStringLiteral(" ") + QStringLiteral("      Monthly"));
        QVERIFY(lines.at(11).endsWith(QStringLiteral("  ") + label("InMonthPI")));
        QVERIFY(lines.at(21).startsWith(QStringLiteral("   1 ")));

        // A term changed without calculating again: the old table belongs
        // to other figures, so nothing is printed.
        focus("InTerm");
        type("2");
        focus("InRate");
        button("Ptr3")->click();
        QCOMPARE(dialogs->printJobs.size(), 1);
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
    }

    void exitReturnsToTheMenu()
    {
        // The chart is opened first so that ChartKind is 4, which makes its return to 0 at the
        // exit a real change.
        button("Calc4")->click();
        button("Graphs")->click();
        QCOMPARE(state->Calc.ChartKind, qint16(4));
        shell->chartForm()->findChild<QPushButton *>("ExitBut")->click();
        QTRY_VERIFY(form->isVisible());
        button("ExitButt")->click();
        // The form can still be asked here because its deletion is pending; the pointer must not
        // be used once deferred deletions have run.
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
        // QWidget::close returns false when the close event is refused, so the window stays until
        // its own exit button is used.
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
    }
};

// Supplies main with a QApplication. The moc file has to be included below, since a class with
// Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestCdnMort)
#include "tst_mortgageform.moc"
