// The capital-required form as a user drives it: presets and places,
// Calculate into the grid, the limits' messages, printing, the chart's data
// and the way back to the menu.
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/calc/capitalform.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLocale>
#include <QtTest>

namespace {

// Serves as the window title, the title of the 100-year message and the heading of the printout,
// so these checks share one wording.
const QString kCaption = QStringLiteral("Amount of Annual Investment Required");

} // namespace

// QObject comes first among the bases because moc requires it. QtTest runs the private slots as
// tests and calls init() and cleanup() around each data row, so every row starts with a newly
// opened form; open() and grid() are plain private members and are not run as tests.
class TestCalCaptl : public QObject, private FormDriver {
    Q_OBJECT

    CapitalForm *form = nullptr;

    void open()
    {
        form = openForm<CapitalForm>("HowMuch");
        // QVERIFY returns from open() alone, but a failure during init() makes QtTest skip the
        // test function, so no test goes on with the menu still showing.
        QVERIFY(!shell->menu()->isVisible());
    }
    Grid *grid() const { return child<Grid>("Grid1"); }

private slots:
    void init()
    {
        start();
        open();
    }

    void cleanup()
    {
        // The test does not delete the form itself. The pointer is dropped before finish() so that
        // it cannot be used after the form has gone.
        form = nullptr;
        finish();
    }

    void presetsAtLoad()
    {
        QCOMPARE(form->windowTitle(), kCaption);
        QCOMPARE(text("InLumpInv"), aligned("100,000.00", 18));
        QCOMPARE(text("InRate"), aligned("20.00", 20, "%"));
        QCOMPARE(text("InTerm"), aligned("25", 21));
        // Index 1 holds the capital, 2 the rate in percent and 3 the term in years. The presets
        // must be in the state already, since Calculate may be pressed before any box is touched.
        QCOMPARE(state->Calc.InputVals[1], Currency::fromInt(100000));
        QCOMPARE(state->Calc.InputVals[2], Currency::fromInt(20));
        QCOMPARE(state->Calc.InputVals[3], Currency::fromInt(25));
        QCOMPARE(state->Calc.InputVals.upper(), 3);
        QCOMPARE(state->Calc.NumTable.colUpper(), 101);
        QCOMPARE(box("InLumpInv")->count(), 6);
        QCOMPARE(box("InRate")->itemText(3), QStringLiteral("17.5"));
        QCOMPARE(box("InTerm")->itemText(0), QStringLiteral("5"));
        QCOMPARE(grid()->rows(), 24);
        QCOMPARE(grid()->text(0, 0), QStringLiteral(" Year"));
        QCOMPARE(grid()->text(0, 1), QStringLiteral("Annual Investment"));
        // At 15 twips to the pixel, 1248 / 15 is cut to 83. Taking the difference of two columns
        // leaves out any width they have in common.
        QCOMPARE(grid()->columnWidth(1) - grid()->columnWidth(0), (1340 - 92) / 15);
        // Filling in the presets must not count as an edit by the user.
        QCOMPARE(state->Calc.EntryChanged, 0);
    }

    void places_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // The control's name is also the row's tag, so a failure says which control is out of
        // place.
        const auto row = [](const char *name, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << look::twipsRect(l, t, w, h);
        };
        row("Label5", 45, 135, 2265, 915);
        row("InLumpInv", 90, 630, 2175, 360);
        row("Label2", 45, 1125, 2265, 915);
        row("InRate", 90, 1620, 2175, 360);
        row("Label3", 45, 2160, 2265, 915);
        row("InTerm", 90, 2655, 2175, 360);
        row("Grid1", 2385, -45, 7125, 5985);
        row("TxtBox", 2430, 0, 7080, 5955);
        row("Label7", 0, 5940, 9480, 420);
        row("ExitButton", 270, 5985, 1545, 330);
        row("Prt", 2250, 5985, 1320, 320);
        row("Graphs", 4050, 5985, 1500, 320);
        row("Help1", 5985, 5985, 1410, 320);
        row("Calc", 7830, 5985, 1320, 320);
    }

    void places()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // Looking for a plain QWidget lets one test serve labels, boxes, buttons and the grid. The
        // check that follows stops a renamed control from being dereferenced as null.
        auto *w = form->findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
    }

    // The help's example reaches the capital typed; the chart has its data.
    void presetsCalculated()
    {
        button("Calc")->click();
        // The 29 rows are the heading, 25 years, a blank line, the total in row 27 and one spare
        // row.
        QCOMPARE(grid()->rows(), 29);
        // Money goes in at the start of a year: 176.56 earns 20%, or 35.31, and closes at 211.87.
        // In year 25 a balance of 83,333.33 earns 16,666.67 and reaches the capital asked for.
        QCOMPARE(row(1), (QStringList{"1", "176.56", "35.31", "211.87"}));
        QCOMPARE(row(25), (QStringList{"25", "176.56", "16,666.67", "100,000.00"}));
        QCOMPARE(row(26), (QStringList{"", "", "", ""}));
        // 25 times 176.56 would be 4,414.00; the total of 4,414.02 shows that the payment is not
        // rounded to cents before it is summed.
        QCOMPARE(row(27), (QStringList{"Total:", "4,414.02", "95,585.98", "100,000.00"}));
        QCOMPARE(state->Calc.ChartRows, qint16(25));
        button("Graphs")->click();
        QCOMPARE(state->Calc.ChartKind, qint16(5));
        QCOMPARE(state->Calc.ChartTitle, QStringLiteral("Investment value at end of each Year"));
        // The second index is the year; the first picks the figure, 1 for the year number and 4
        // for the closing value.
        QCOMPARE(state->Calc.NumTable(1, 25), Currency::fromInt(25));
        QCOMPARE(state->Calc.NumTable(4, 25), Currency::fromInt(100000));
        QVERIFY(dialogs->shown.isEmpty());
    }

    // Figures that can be checked by head: 100 grows to 110, then 210 earns 21 and makes 231. Two
    // years still give 25 grid rows, the same as the refused term of 0 below.
    void workedFigures()
    {
        enter("InLumpInv", "231");
        enter("InRate", "10");
        enter("InTerm", "2");
        button("Calc")->click();
        QCOMPARE(grid()->rows(), 25);
        QCOMPARE(row(1), (QStringList{"1", "100.00", "10.00", "110.00"}));
        QCOMPARE(row(2), (QStringList{"2", "100.00", "21.00", "231.00"}));
        QCOMPARE(row(4), (QStringList{"Total:", "200.00", "31.00", "231.00"}));
    }

    // The same figures typed with the locale's decimal separator: a comma
    // where decimals are written with one, a period elsewhere.
    void decimalSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("rate");
        QTest::newRow("en_US") << "en_US" << "10.5";
        QTest::newRow("de_DE") << "de_DE" << "10,5";
    }

    void decimalSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, rate);
        QLocale::setDefault(QLocale(locale));
        enter("InRate", rate);
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave
        // the row's locale to later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(text("InRate").trimmed(), QStringLiteral("10.50%"));
        QVERIFY(dialogs->beeps == 0);
    }

    void limits_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("gridRows");
        // The grid is sized to the term even when the entry is refused: 101 + 4 is 105, and the
        // preset 25 + 4 is 29 for the rate of 0.
        QTest::newRow("101 years") << "InTerm" << "101" << QStringLiteral("Wrong entry, 100 Years limit.")
                                   << kCaption << 105;
        QTest::newRow("rate 0") << "InRate" << "0" << QStringLiteral("Wrong entry, try again")
                                << QStringLiteral("Help") << 29;
        QTest::newRow("0 years") << "InTerm" << "0" << QStringLiteral("Wrong entry, try again")
                                 << QStringLiteral("Help") << 25;
    }

    void limits()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, figure);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, gridRows);
        // The grid is filled first; otherwise it would be empty at the end whether or not the
        // refusal cleared it.
        button("Calc")->click();
        QVERIFY(!bodyEmpty());
        enter(qPrintable(boxName), figure);
        button("Calc")->click();
        QCOMPARE(dialogs->last().text, message);
        QCOMPARE(dialogs->last().title, title);
        QCOMPARE(grid()->rows(), gridRows);
        QVERIFY(bodyEmpty());
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        // Cleared so that last() below can be nothing but the message from Graphs, which refuses
        // because ChartRows is 0.
        dialogs->clear();
        button("Graphs")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Advisory"));
    }

    // The report prints the table of the last Calculate.
    void printing()
    {
        enter("InLumpInv", "231");
        enter("InRate", "10");
        enter("InTerm", "2");
        button("Calc")->click();
        // The answer is set before the click because the question is asked and answered while the
        // click is handled.
        dialogs->answers = {Dialogs::Answer::Yes};
        button("Prt")->click();
        QCOMPARE(dialogs->shown.first().text, QStringLiteral("Continue with Printout."));
        QCOMPARE(dialogs->printJobs.size(), 1);
        const QStringList lines = dialogs->lastPrintout();
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.at(1), QString(21, u' ') + kCaption);
        QCOMPARE(lines.at(15), QStringLiteral("   1") + QString(12, u' ') + aligned("100.00", 14)
                                   + QString(8, u' ') + aligned("10.00", 13) + QString(9, u' ')
                                   + aligned("110.00", 13));
        QCOMPARE(lines.at(19).left(7), QStringLiteral(" Total:"));

        // Changing a box clears the grid; the old table is not printed
        // above the new figures.
        enter("InTerm", "1");
        button("Prt")->click();
        QVERIFY(bodyEmpty());
        // The count is still that of the first printout.
        QCOMPARE(dialogs->printJobs.size(), 1);
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        // Without a new table the next press would stop at the missing data and not reach the
        // question that is to be answered No.
        button("Calc")->click();

        dialogs->answers = {Dialogs::Answer::No};
        button("Prt")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Continue with Printout."));
        QCOMPARE(dialogs->printJobs.size(), 1);
    }

    void exitReturnsToTheMenu()
    {
        button("Calc")->click();
        button("Graphs")->click();
        button("ExitButton")->click();
        // The form can still be asked after the click: it is marked as unloading, not yet deleted.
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

// Supplies main() with the QApplication that widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCalCaptl)
#include "tst_capitalform.moc"
