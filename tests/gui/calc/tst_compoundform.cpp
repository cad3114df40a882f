// The compound growth finder as a user drives it: its boxes, the comparison
// table that survives typing, the help panel, the limits, the chart data it
// leaves, the printout and the way back to the menu.
#include "gui/kit/chartwidget.h"
#include "gui/chart/chartform.h"
#include "gui/kit/grid.h"
#include "gui/calc/compoundform.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Turns twips into pixels at 15 to the pixel, rounded to the nearest: 1360 becomes 1367 / 15 = 91,
// and 320 becomes 327 / 15 = 21. Position and size are rounded separately. The rounding holds for
// figures from 0 up, as integer division cuts towards zero.
QRect twips(int left, int top, int width, int height)
{
    return QRect((left + 7) / 15, (top + 7) / 15, (width + 7) / 15, (height + 7) / 15);
}

// The grid line for 1,000 growing to 2,000 in 5 years: the fifth root of 2 is 1.148698, shown as
// 14.870%, and the gain is 100%. Several tests compare against it to show that the first
// comparison has not changed.
const QStringList kFirstLine = {"Mutual Fund", "5", "1,000.00", "2,000.00", "14.870%", "100.00%"};

} // namespace

// QtTest gives each test and each data row a new form through init() and cleanup(). The box() and
// enter() declared here hide any of the same name in FormDriver, because this form has line edits
// and takes its figures in a fixed order.
class TestFindComp : public QObject, private FormDriver {
    Q_OBJECT

    CompoundForm *form = nullptr;

    void open() { form = openForm<CompoundForm>("Compound"); }
    // The finder's boxes are line edits.
    QLineEdit *box(const char *name) const { return child<QLineEdit>(name); }
    // Types each figure into its box; an empty name leaves the name box alone.
    void enter(const QString &cost, const QString &value, const QString &term, const QString &name = QString())
    {
        // Moving the focus on is what stores a number and formats it. The number boxes need no
        // selecting, since the first key replaces the figure shown. Without a name the focus stays
        // in InTerm, so a Calculate that follows has to take the term from a box still being
        // edited.
        focus("InCost");
        type(cost);
        focus("InValNow");
        type(value);
        focus("InTerm");
        type(term);
        if (!name.isEmpty()) {
            focus("NamInv");
            // Unlike the number boxes, the name is selected by hand so that the new name replaces
            // whatever is there.
            box("NamInv")->selectAll();
            type(name);
        }
    }

private slots:
    void init()
    {
        start();
        open();
    }

    void cleanup()
    {
        // Dropped before finish() so that no later code reaches the form through a stale pointer.
        form = nullptr;
        finish();
    }

    void atOpen()
    {
        QVERIFY(!shell->menu()->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Find Annual Compound Rate"));
        QCOMPARE(form->pos(), QPoint(4, 23));
        QCOMPARE(form->size(), QSize(632, 424));
        for (const char *name : {"InCost", "InValNow", "InTerm", "NamInv"})
            QCOMPARE(text(name), QString());
        // Calculate reads the cost, the value and the term from indexes 1 to 3, so the array must
        // have its size before a box is first left.
        QCOMPARE(state->Calc.InputVals.upper(), 3);
        QCOMPARE(state->Calc.InputVals[1], Currency());
        QCOMPARE(state->Calc.NumTable.colUpper(), 101);
        QCOMPARE(state->Calc.ReportText[1], QString());
        QCOMPARE(state->Calc.HelpOpen, 0);
        QCOMPARE(state->Calc.EntryChanged, 0);
        // The grid has its 22 rows and its headings from the start; the count of comparisons, not
        // the number of rows, tells that it is empty.
        QCOMPARE(form->comparisonCount(), 0);
        QCOMPARE(grid()->objectName(), QStringLiteral("Grid3"));
        QCOMPARE(grid()->rows(), 22);
        QCOMPARE(grid()->cols(), 6);
        QCOMPARE(row(0), (QStringList{"Name of Investment", "Term Years", "Cost of Investment",
                                      "Current or Future Value", "Annual Compound", "Total Gain/Loss"}));
        QCOMPARE(grid()->horizontalHeader()->height(), 33);
        // The default width of 520 twips plus each column's own.
        const int widths[] = {1324, 520, 1360, 1360, 1000, 920};
        // Rounded as in twips() above: 1324 gives 88 pixels and 520 gives 35.
        for (int c = 0; c < 6; ++c)
            QCOMPARE(grid()->columnWidth(c), (widths[c] + 7) / 15);
        QVERIFY(!form->helpBox()->isVisible());
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        // The four labels share their left edge and size, so just the top varies, in steps of 1035
        // twips. The boxes below follow the same step, 495 twips under the top of their label,
        // which places them inside its frame.
        const auto label = [](const char *name, const char *caption, int top) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << twips(45, top, 1905, 915);
        };
        label("Label1", " Purchase Cost of       your Investment.", 225);
        label("Label2", " Present or Future       Value.    ", 1260);
        label("Label3", " Term in Years.", 2295);
        label("Label4", " Optional: Name of      your Investment.", 3330);
        const auto control = [](const char *name, const char *caption, QRect place) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << place;
        };
        control("InCost", "", twips(90, 720, 1815, 375));
        control("InValNow", "", twips(90, 1755, 1815, 375));
        control("InTerm", "", twips(90, 2790, 1815, 375));
        control("NamInv", "", twips(90, 3825, 1815, 375));
        control("Grid3", "", twips(1980, 0, 7530, 5955));
        control("TxtBox", "", twips(2565, 0, 6915, 5955));
        control("Label5", "", twips(0, 5940, 9475, 420));
        // The ampersand marks the access key and is part of what text() returns, so it belongs in
        // the expected caption.
        control("ExitButton", "E&xit to Menu", twips(270, 5985, 1545, 320));
        control("Printr", "To &Printer ", twips(2115, 5985, 1635, 320));
        control("Graph", "&Show Graph", twips(4095, 5985, 1500, 320));
        control("Help8", "&Help", twips(5940, 5985, 1410, 320));
        control("Calc1", "&Calculate", twips(7650, 5985, 1590, 320));
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        auto *w = form->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
        // The casts give null for other kinds of control, so the empty captions listed for the
        // line edits, the grid and the help box are not compared.
        if (auto *label = qobject_cast<QLabel *>(w))
            QCOMPARE(label->text(), caption);
        if (auto *b = qobject_cast<QPushButton *>(w))
            QCOMPARE(b->text(), caption);
    }

    // What each number box keeps of the keys and shows when it is left.
    void boxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Currency>("stored");
        QTest::addColumn<int>("field");

        // Field is the index in InputVals where the box's figure must arrive. A refused key costs
        // one beep and the rest of the typing goes on: 20x00 is kept as 2000, and 1.5 as 15
        // because the term takes no point. 1500 years is accepted here, since the limit is applied
        // by Calculate and not by the box.
        QTest::newRow("cost") << "InCost" << "1234.5" << 0 << aligned("1,234.50", 18)
                              << Currency::fromText("1234.5") << 1;
        QTest::newRow("value drops a letter") << "InValNow" << "20x00" << 1 << aligned("2,000.00", 18)
                                              << Currency::fromInt(2000) << 2;
        QTest::newRow("term takes digits only") << "InTerm" << "1.5" << 1 << aligned("15", 20)
                                                << Currency::fromInt(15) << 3;
        QTest::newRow("long term") << "InTerm" << "1500" << 0 << aligned("1,500", 20)
                                   << Currency::fromInt(1500) << 3;
    }

    void boxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        QFETCH(int, beeps);
        QFETCH(QString, shown);
        QFETCH(Currency, stored);
        QFETCH(int, field);

        focus(qPrintable(name));
        type(keys);
        QCOMPARE(dialogs->beeps, beeps);
        // Any other box would do: leaving is what formats the text, stores the figure and sets
        // EntryChanged back to 0.
        focus("NamInv");
        QCOMPARE(text(qPrintable(name)), shown);
        QCOMPARE(state->Calc.InputVals[field], stored);
        QCOMPARE(state->Calc.EntryChanged, 0);

        // A first key replaces the figure shown.
        focus(qPrintable(name));
        // Without the replacement the 7 would be added to the formatted figure.
        type("7");
        QCOMPARE(text(qPrintable(name)), QStringLiteral("7"));
    }

    void enterRunsThroughTheBoxesToCalculate()
    {
        focus("InCost");
        type("1000");
        key(Qt::Key_Return);
        // QTRY_VERIFY keeps the event loop running until the focus has moved; typing before that
        // would put the next figure in the wrong box.
        QTRY_VERIFY(box("InValNow")->hasFocus());
        type("2000");
        key(Qt::Key_Return);
        QTRY_VERIFY(box("InTerm")->hasFocus());
        type("5");
        key(Qt::Key_Return);
        QTRY_VERIFY(box("NamInv")->hasFocus());
        // The term is stored by the Return that left its box, before Calculate is pressed.
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(5));
        type("Mutual Fund");
        key(Qt::Key_Return);
        QTRY_VERIFY(button("Calc1")->hasFocus());
        QCOMPARE(text("NamInv"), QStringLiteral("Mutual Fund"));
        key(Qt::Key_Return);
        QCOMPARE(row(1), kFirstLine);
        // The first comparison takes the grid from 22 rows to 30. The current cell goes to the new
        // line, but nothing is left selected.
        QCOMPARE(grid()->rows(), 30);
        QCOMPARE(grid()->row(), 1);
        QCOMPARE(grid()->col(), 0);
        QVERIFY(grid()->selectedRanges().isEmpty());
        QVERIFY(dialogs->shown.isEmpty());
    }

    // The table, the report text and the chart data grow with each Calculate
    // and stay in place whatever is typed in between.
    void comparisonsSurviveTyping()
    {
        enter("1000", "2000", "5", "Mutual Fund");
        button("Calc1")->click();
        QCOMPARE(row(1), kFirstLine);
        // Kept to prove later that new comparisons are added after this text and do not rewrite
        // it.
        const QString firstReport = state->Calc.ReportText[1];
        QVERIFY(firstReport.contains(QStringLiteral("14.8698%")));

        // Typing into every box, Delete included, leaves it all alone.
        focus("InCost");
        type("25000");
        focus("InValNow");
        // Delete at the start of the figure is an edit without a typed character, and it must set
        // EntryChanged too.
        box("InValNow")->setCursorPosition(0);
        key(Qt::Key_Delete);
        QCOMPARE(state->Calc.EntryChanged, 1);
        // The Delete has already begun an entry, so the next key would no longer replace the whole
        // figure; the rest is selected to start over.
        box("InValNow")->selectAll();
        type("200000");
        focus("InTerm");
        type("20");
        focus("NamInv");
        box("NamInv")->selectAll();
        key(Qt::Key_Backspace);
        QCOMPARE(text("NamInv"), QString());
        QCOMPARE(row(1), kFirstLine);
        QCOMPARE(state->Calc.ReportText[1], firstReport);
        // Typing must not touch the chart data either: it still has the 5 years of the first
        // comparison, ending at 2,000.
        QCOMPARE(state->Calc.ChartRows, qint16(5));
        QCOMPARE(state->Calc.NumTable(4, 5), Currency::fromInt(2000));

        button("Calc1")->click();
        QCOMPARE(row(1), kFirstLine);
        // 200,000 / 25,000 is 8, and its twentieth root is 1.109569, hence 10.957% a year and a
        // gain of 700%. The name was erased, so its cell is blank.
        QCOMPARE(row(2), (QStringList{"", "20", "25,000.00", "200,000.00", "10.957%", "700.00%"}));
        QVERIFY(state->Calc.ReportText[1].startsWith(firstReport));
        QVERIFY(state->Calc.ReportText[1].mid(firstReport.size()).contains(QStringLiteral("10.9569%")));
        // The chart data follows the latest comparison: ChartRows goes from 5 to 20 and then to 6,
        // while the grid and the report gain an entry with each Calculate.
        QCOMPARE(state->Calc.ChartRows, qint16(20));

        focus("InCost");
        type("500");
        focus("InValNow");
        type("1000");
        focus("InTerm");
        type("6");
        focus("NamInv");
        type("Stripped Bond");
        button("Calc1")->click();
        // The sixth root of 2 is 1.122462.
        QCOMPARE(row(3), (QStringList{"Stripped Bond", "6", "500.00", "1,000.00", "12.246%", "100.00%"}));
        QCOMPARE(row(1), kFirstLine);
        QCOMPARE(form->comparisonCount(), 3);
        // A rule of 78 underscores closes each comparison in the report, so three rules mean three
        // entries.
        QCOMPARE(state->Calc.ReportText[1].count(QStringLiteral("\n ") + QString(78, u'_')), 3);
        QVERIFY(state->Calc.ReportText[1].contains(QStringLiteral("\n Stripped Bond\n")));
        QCOMPARE(state->Calc.ChartRows, qint16(6));
        QVERIFY(dialogs->shown.isEmpty());
    }

    // Leaving the name box ends its entry, so the next number box starts
    // afresh rather than adding the digits to the figure it shows.
    void nameThenFigureReplacesTheFigure()
    {
        enter("1000", "2000", "5");
        button("Calc1")->click();
        focus("NamInv");
        type("Fund B");
        QCOMPARE(state->Calc.EntryChanged, 1);
        focus("InCost");
        // Puts the cursor at the end with nothing selected. If the box took the key as a continued
        // entry, the 3 would now be appended to 1,000.00.
        box("InCost")->end(false);
        type("3");
        QCOMPARE(text("InCost"), QStringLiteral("3"));
        focus("InValNow");
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(3));
    }

    void refusals()
    {
        // The limit is checked before the empty boxes.
        focus("InTerm");
        // Cost and value are still empty, so this entry breaks both rules; the single message
        // shows which one is tested first.
        type("61");
        button("Calc1")->click();
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, 60 Years limit."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Find Annual Compound Rate"));
        QCOMPARE(grid()->rows(), 22);

        focus("InTerm");
        // 60 itself is within the limit, so the check goes on to the empty boxes. The refused 61
        // is replaced by the new typing, not added to.
        type("60");
        button("Calc1")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("All three boxes must contain figures"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        QCOMPARE(form->comparisonCount(), 0);

        button("Graph")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Advisory"));
        QCOMPARE(state->Calc.ChartKind, qint16(0));
        // One message for each of the three refusals, with none in between.
        QCOMPARE(dialogs->shown.size(), 3);
    }

    void showGraphLeavesTheChartData()
    {
        enter("1000", "2000", "5");
        button("Calc1")->click();
        button("Graph")->click();
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(state->Calc.ChartKind, qint16(6));
        QCOMPARE(state->Calc.ChartRows, qint16(5));
        QCOMPARE(state->Calc.ChartTitle, QStringLiteral("Compounded Value at the end of each Year"));
        // Each year's value is cut to whole units: 1,000 times 1.148698 is 1,148.70 and is kept as
        // 1148, not 1149.
        const qint64 values[] = {1148, 1319, 1515, 1741, 2000};
        for (int year = 1; year <= 5; ++year) {
            QCOMPARE(state->Calc.NumTable(1, year), Currency::fromInt(year));
            QCOMPARE(state->Calc.NumTable(4, year), Currency::fromInt(values[year - 1]));
        }

        // The chart form plots the year values under the title and stands in
        // for the finder until its exit, which brings the table back.
        ChartForm *chart = shell->chartForm();
        // Stops here if no chart was opened, before the pointer is used. The settings are read
        // while the chart is open, since the reference below belongs to its graph.
        QVERIFY(chart && chart->isVisible());
        QVERIFY(!form->isVisible());
        const chart::Settings &plotted = chart->graph()->settings();
        QCOMPARE(plotted.title, QStringLiteral("Compounded Value at the end of each Year"));
        QCOMPARE(plotted.values, (QList<double>{1148, 1319, 1515, 1741, 2000}));
        QCOMPARE(plotted.axisLabels.first(), QStringLiteral("1"));
        // The chart's exit button has a name of its own, ExitBut, not the finder's ExitButton.
        chart->findChild<QPushButton *>("ExitBut")->click();
        QTRY_VERIFY(form->isVisible());
        QCOMPARE(grid()->text(1, 4), QStringLiteral("14.870%"));
        // The chart data outlives the chart, so the graph can be shown again without another
        // Calculate.
        QCOMPARE(state->Calc.ChartRows, qint16(5));
    }

    // The help keeps the table: closing it is no reason to drop the comparisons.
    void helpPanel()
    {
        enter("1000", "2000", "5", "Mutual Fund");
        button("Calc1")->click();
        button("Help8")->click();
        QCOMPARE(button("Help8")->text(), QStringLiteral("Close &Help"));
        QVERIFY(form->helpBox()->isVisible());
        // The help takes the place of the grid, and printing and the graph are disabled until it
        // closes.
        QVERIFY(!grid()->isVisible());
        QVERIFY(!button("Printr")->isEnabled());
        QVERIFY(!button("Graph")->isEnabled());
        QVERIFY(form->helpBox()->toPlainText().contains(QStringLiteral(" of 14.8698%.")));
        QCOMPARE(state->Calc.HelpOpen, 1);

        form->helpBox()->setFocus();
        key(Qt::Key_A);
        // The help text cannot be typed into: a letter beeps, while Return leads back to the first
        // box and leaves the help open.
        QCOMPARE(dialogs->beeps, 1);
        key(Qt::Key_Return);
        QTRY_VERIFY(box("InCost")->hasFocus());
        QVERIFY(form->helpBox()->isVisible());

        // Typing into the boxes leaves the help open.
        type("500");
        focus("NamInv");
        type("x");
        QVERIFY(form->helpBox()->isVisible());
        // Entry works as usual behind the help, so 500 is stored when the cost box is left.
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(500));

        button("Help8")->click();
        QCOMPARE(button("Help8")->text(), QStringLiteral("&Help"));
        QVERIFY(grid()->isVisible());
        QVERIFY(button("Printr")->isEnabled());
        // Closing empties the help text, while the grid line and the chart data are as they were.
        QCOMPARE(form->helpBox()->toPlainText(), QString());
        QCOMPARE(row(1), kFirstLine);
        QCOMPARE(state->Calc.HelpOpen, 0);
        QCOMPARE(state->Calc.ChartRows, qint16(5));

        // Calculate closes an open help and shows the new line.
        button("Help8")->click();
        button("Calc1")->click();
        QVERIFY(!form->helpBox()->isVisible());
        QCOMPARE(button("Help8")->text(), QStringLiteral("&Help"));
        QCOMPARE(row(2).at(2), QStringLiteral("500.00"));
        // The cost is now 500 with the value and term unchanged: 2,000 / 500 is 4, and its fifth
        // root is 1.319508.
        QCOMPARE(row(2).at(4), QStringLiteral("31.951%"));
    }

    void accessKeyReadsTheBoxBeingEdited()
    {
        // The empty term types nothing but leaves the focus in InTerm, where the 5 is then typed
        // and not yet stored.
        enter("1000", "2000", "");
        focus("InTerm");
        type("5");
        QTest::keyClick(form, Qt::Key_C, Qt::AltModifier);
        // An access key presses the button and releases it a moment later, so the result has to be
        // waited for. The focus has not left InTerm, so Calculate itself must store and format the
        // 5.
        QTRY_COMPARE(grid()->text(1, 4), QStringLiteral("14.870%"));
        QCOMPARE(text("InTerm"), aligned("5", 20));
    }

    void printout()
    {
        enter("1000", "2000", "5", "Mutual Fund");
        button("Calc1")->click();

        // Refusing comes first, so that an empty list of jobs proves that No prints nothing.
        dialogs->answers = {Dialogs::Answer::No};
        button("Printr")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Continue with Printout."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Printer"));
        QVERIFY(dialogs->printJobs.isEmpty());

        dialogs->answers = {Dialogs::Answer::Yes};
        button("Printr")->click();
        QCOMPARE(dialogs->printJobs.size(), 1);
        const QStringList lines = dialogs->lastPrintout();
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.at(1), QString(26, u' ') + QStringLiteral("Annual Compounding Comparisons"));
        QCOMPARE(lines.at(8), QStringLiteral(" Mutual Fund"));
        // The report gives rates to four decimals where the grid shows three and two. The first 51
        // characters, which hold the other figures, are skipped.
        QCOMPARE(lines.at(9).mid(51), QStringLiteral("    14.8698%       100.0000%"));
        // Printing keeps the comparisons for another printout.
        QCOMPARE(row(1), kFirstLine);
        // The report text is added to by later comparisons, so clearing it after a printout would
        // lose the earlier ones.
        QVERIFY(!state->Calc.ReportText[1].isEmpty());
    }

    void exitReturnsToTheMenu()
    {
        enter("1000", "2000", "5");
        button("Calc1")->click();
        button("ExitButton")->click();
        // The click marks the form as unloading but does not delete it at once, so it can still be
        // asked here.
        QVERIFY(form->isUnloading());
        QVERIFY(shell->menu()->isVisible());
        QCOMPARE(state->AppMode, qint16(0));
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QCOMPARE(state->Calc.ChartKind, qint16(0));
        // The inputs, the table and the report live in the shared state and not in the form, so
        // leaving has to empty them.
        QVERIFY(state->Calc.InputVals.isEmpty());
        QVERIFY(state->Calc.NumTable.isEmpty());
        QVERIFY(state->Calc.ReportText.isEmpty());

        // Opened again, the table starts empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Pending deletions have just been carried out, so form may point at a deleted object
        // until open() sets it to the new one.
        open();
        QCOMPARE(form->comparisonCount(), 0);
        QCOMPARE(grid()->rows(), 22);
        QCOMPARE(grid()->text(1, 0), QString());
    }
};

// Runs the private slots under a QApplication; the moc output for the class above has to be
// included in this same source file.
QTEST_MAIN(TestFindComp)
#include "tst_compoundform.moc"
