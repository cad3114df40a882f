// What every calculator does with its results: a Calculate shows the first
// row of its table (or the comparison row it just added) whatever the grid
// was scrolled to, and a printout of the table prints only the results that
// belong to the figures in the boxes.
#include "gui/kit/grid.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QScrollBar>
#include <QtTest>

class TestResults : public QObject, private FormDriver {
    Q_OBJECT

    // Types a figure into a box and moves on to the Calculate button, which
    // reads the box being left.
    void enterFigure(const QByteArray &box, const QString &figure, const QByteArray &calc)
    {
        focus(box.constData());
        type(figure);
        focus(calc.constData());
    }
    void calculate(const QByteArray &calc) { button(calc.constData())->click(); }
    // True when the grid row lies wholly inside the grid's visible area.
    bool rowShown(int row) const
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, 0));
        return !cell.isEmpty() && grid()->viewport()->rect().contains(cell);
    }
    void scrollToBottom()
    {
        QScrollBar *bar = grid()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(bar->value() > 0);
        QVERIFY(!rowShown(1));
    }

    // The calculators with a year table: their menu button, the years box,
    // the Calculate and To Printer buttons, a term long enough to scroll, a
    // short one and one beyond the calculator's limit.
    void tableForms()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QByteArray>("years");
        QTest::addColumn<QByteArray>("calc");
        QTest::addColumn<QByteArray>("print");
        QTest::addColumn<QString>("longTerm");
        QTest::addColumn<QString>("tooLong");
        QTest::newRow("savings") << "Savings" << QByteArray("InTerm") << QByteArray("Calc") << QByteArray("Prt")
                                 << "45" << "51";
        QTest::newRow("401(k)") << "Plan401K" << QByteArray("InNumYears") << QByteArray("Calc")
                                << QByteArray("Prt") << "45" << "51";
        QTest::newRow("retirement") << "Retirement" << QByteArray("InTerm") << QByteArray("Calc")
                                    << QByteArray("Ptr") << "45" << "400";
        QTest::newRow("capital") << "HowMuch" << QByteArray("InTerm") << QByteArray("Calc") << QByteArray("Prt")
                                 << "60" << "101";
        QTest::newRow("mortgage") << "Canadian" << QByteArray("InTerm") << QByteArray("Calc4")
                                  << QByteArray("Ptr3") << "40" << "51";
    }

private slots:
    void init() { start(); }
    void cleanup() { finish(); }

    void calculateShowsTheFirstRow_data() { tableForms(); }
    void calculateShowsTheFirstRow()
    {
        QFETCH(QString, menu);
        QFETCH(QByteArray, years);
        QFETCH(QByteArray, calc);
        QFETCH(QString, longTerm);
        QVERIFY(openForm<CalculatorForm>(menu.toLatin1().constData()));
        enterFigure(years, longTerm, calc);
        calculate(calc);
        QVERIFY(rowShown(1));
        scrollToBottom();
        grid()->horizontalScrollBar()->setValue(grid()->horizontalScrollBar()->maximum());

        enterFigure(years, QStringLiteral("3"), calc);
        calculate(calc);
        QVERIFY(!row(1).join(QString()).isEmpty());
        QCOMPARE(grid()->verticalScrollBar()->value(), grid()->verticalScrollBar()->minimum());
        QCOMPARE(grid()->horizontalScrollBar()->value(), grid()->horizontalScrollBar()->minimum());
        QVERIFY(rowShown(1));

        // The same after a Calculate with unchanged figures.
        scrollToBottom();
        calculate(calc);
        QVERIFY(rowShown(1));
    }

    // Each comparison adds a row below the last; the newest is scrolled
    // into view, even when the grid was scrolled back to its top.
    void newComparisonRowComesIntoView_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QByteArray>("calc");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("runsPastView");
        // The savings comparisons' 23 rows fit the grid; the finder's 29 do not.
        QTest::newRow("savings comparisons") << "SavingComp" << QByteArray("Calc") << 23 << false;
        QTest::newRow("compound growth") << "Compound" << QByteArray("Calc1") << 29 << true;
    }
    void newComparisonRowComesIntoView()
    {
        QFETCH(QString, menu);
        QFETCH(QByteArray, calc);
        QFETCH(int, count);
        QFETCH(bool, runsPastView);
        QVERIFY(openForm<CalculatorForm>(menu.toLatin1().constData()));
        if (menu == QLatin1String("Compound")) {
            enterFigure("InCost", QStringLiteral("1000"), calc);
            enterFigure("InValNow", QStringLiteral("2000"), calc);
            enterFigure("InTerm", QStringLiteral("5"), calc);
        }
        bool scrolledOnce = false;
        for (int i = 1; i <= count; ++i) {
            grid()->verticalScrollBar()->setValue(0);
            calculate(calc);
            QVERIFY2(!grid()->text(i, 0).isEmpty() || !grid()->text(i, 1).isEmpty(), qPrintable(QString::number(i)));
            QVERIFY2(rowShown(i), qPrintable(QString::number(i)));
            scrolledOnce = scrolledOnce || grid()->verticalScrollBar()->value() > 0;
        }
        QCOMPARE(scrolledOnce, runsPastView);
    }

    // A failed Calculate leaves no table to print: after its message, To
    // Printer prints nothing, and neither does it once a box has changed.
    void nothingPrintedWithoutCurrentResults_data() { tableForms(); }
    void nothingPrintedWithoutCurrentResults()
    {
        QFETCH(QString, menu);
        QFETCH(QByteArray, years);
        QFETCH(QByteArray, calc);
        QFETCH(QByteArray, print);
        QFETCH(QString, tooLong);
        QVERIFY(openForm<CalculatorForm>(menu.toLatin1().constData()));
        const bool calculatesFirst = menu == QLatin1String("Retirement");

        // A good table first, so that an old one lies in the tables.
        calculate(calc);
        dialogs->answers = {Dialogs::Answer::Yes};
        button(print.constData())->click();
        QCOMPARE(dialogs->printJobs.size(), 1);

        enterFigure(years, tooLong, calc);
        if (!calculatesFirst) {
            calculate(calc);
            QVERIFY(dialogs->last().text.contains(QStringLiteral("limit")));
        }
        dialogs->clear();
        dialogs->answers = {Dialogs::Answer::Yes};
        button(print.constData())->click();
        QCOMPARE(dialogs->printJobs.size(), 1);
        QVERIFY(!dialogs->shown.isEmpty());
        if (calculatesFirst) {
            // Printing calculates first; its own message says why.
            QCOMPARE(dialogs->shown.size(), 2);
            QCOMPARE(dialogs->shown.at(0).text, QStringLiteral("Continue with Printout."));
            QCOMPARE(dialogs->shown.at(1).text, QStringLiteral("Wrong entry, 50 Years limit."));
        } else {
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
            QCOMPARE(dialogs->last().title, QStringLiteral("Advisory"));
        }

        // A good calculation prints again; a changed box makes it stale.
        enterFigure(years, QStringLiteral("3"), calc);
        calculate(calc);
        dialogs->answers = {Dialogs::Answer::Yes};
        button(print.constData())->click();
        QCOMPARE(dialogs->printJobs.size(), 2);
        if (!calculatesFirst) {
            enterFigure(years, QStringLiteral("4"), calc);
            dialogs->clear();
            button(print.constData())->click();
            QCOMPARE(dialogs->printJobs.size(), 2);
            QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        }
    }
};

QTEST_MAIN(TestResults)
#include "tst_results.moc"
