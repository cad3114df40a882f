// The list of the calculators holds together: what the menu, the chart form
// and the help read from it names things that exist, and no two entries
// claim the same thing.
#include "state/appstate.h"
#include "calc/calculator.h"
#include "menu/menu.h"

#include <QSet>
#include <QtTest>

class TestCalculator : public QObject {
    Q_OBJECT

private slots:
    // A menu button that is not on the menu would open nothing; two
    // calculators on one button, or one key twice, would hide one of them.
    void keysAndButtonsAreUnique()
    {
        QSet<QString> buttons;
        for (const menu::ButtonSpec &b : menu::Buttons())
            buttons << b.name;
        QSet<QString> keys;
        QSet<QString> used;
        for (const calculator::Description &d : calculator::Calculators()) {
            QVERIFY2(!keys.contains(d.key), qPrintable(d.key));
            keys << d.key;
            if (d.menuButton.isEmpty())
                continue;
            QVERIFY2(buttons.contains(d.menuButton), qPrintable(d.key + QStringLiteral(": ") + d.menuButton));
            QVERIFY2(!used.contains(d.menuButton), qPrintable(d.menuButton));
            used << d.menuButton;
        }
        QCOMPARE(keys.size(), 9);
        QCOMPARE(calculator::Find(QStringLiteral("loan")).key, QStringLiteral("loan"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, calculator::Find(QStringLiteral("nothing")));
    }

    // The chart form finds the series by ChartKind alone, so a kind plots
    // one series whichever calculator left it, and only the portfolio's
    // kind plots none.
    void chartKindsPlotOneSeries()
    {
        for (const calculator::Description &d : calculator::Calculators()) {
            QVERIFY2(d.chartKind != chartkind::Portfolio, qPrintable(d.key));
            QVERIFY2(d.chartSeries != ChartSeries::None, qPrintable(d.key));
            QVERIFY2(calculator::ChartSeriesOf(d.chartKind) == d.chartSeries, qPrintable(d.key));
        }
        QVERIFY(calculator::ChartSeriesOf(chartkind::Portfolio) == ChartSeries::None);
        QVERIFY(calculator::ChartSeriesOf(99) == ChartSeries::None);
    }

    // Everything a form calls is there; a form built from its layout has a
    // label and a place for every box, and the five buttons of its bar.
    void descriptionsAreWhole()
    {
        for (const calculator::Description &d : calculator::Calculators()) {
            const QString key = d.key;
            QVERIFY2(!d.historicName.isEmpty() && !d.helpAnchor.isEmpty(), qPrintable(key));
            QVERIFY2(!d.caption.isEmpty() && !d.reportTitle.isEmpty() && !d.helpText.isEmpty(), qPrintable(key));
            QVERIFY2(d.sizeTables && d.calculate && d.report, qPrintable(key));
            QVERIFY2(!d.boxes.isEmpty(), qPrintable(key));
            QVERIFY2(d.textChoices.isEmpty() || d.textChoices.contains(d.textAtOpen), qPrintable(key));
            const calculator::FormLayout &l = d.layout;
            if (l.isEmpty())
                continue;
            QCOMPARE(l.inputs.size(), d.boxes.size());
            for (const calculator::ButtonPlace *b : {&l.exit, &l.print, &l.graphs, &l.helpButton, &l.calc})
                QVERIFY2(!b->name.isEmpty() && !b->caption.isEmpty() && b->place.width > 0, qPrintable(key));
        }
    }
};

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
