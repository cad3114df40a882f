// Every calculator's grid shows each figure in full: after a Calculate with
// the form's presets no cell, heading or Total line is cut short, and no
// heading wraps onto more lines than its row holds.
#include "gui/calc/calculatorform.h"
#include "gui/kit/grid.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

class TestGridFit : public QObject {
    Q_OBJECT

private slots:
    void figuresFit_data();
    void figuresFit();
};

void TestGridFit::figuresFit_data()
{
    QTest::addColumn<QString>("menuButton");
    for (const char *name : {"Savings", "SavingComp", "Plan401K", "Retirement", "HowMuch", "LoanPmt", "Canadian"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestGridFit::figuresFit()
{
    QFETCH(QString, menuButton);
    // A form left open by an earlier failure must not stand in for this one.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    FormDriver ui;
    ui.start();
    CalculatorForm *form = ui.openForm<CalculatorForm>(qPrintable(menuButton));
    QVERIFY(form);
    for (QPushButton *b : form->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("&Calculate"))
            b->click();
    QVERIFY2(ui.dialogs->shown.isEmpty(), qPrintable(ui.dialogs->last().text));
    QVERIFY(ui.state->Calc.ChartRows > 0);

    Grid *grid = form->grid();
    const QFontMetrics metrics(grid->font());
    // Each cell: its text, the delegate's margins on both sides and the grid line.
    for (int r = 1; r < grid->rows(); ++r) {
        for (int c = 0; c < grid->cols(); ++c) {
            const QString text = grid->text(r, c);
            const int room = grid->columnWidth(c) - 8;
            QVERIFY2(metrics.horizontalAdvance(text) <= room,
                     qPrintable(QStringLiteral("row %1 column %2: \"%3\" needs %4 of %5 pixels")
                                    .arg(r).arg(c).arg(text).arg(metrics.horizontalAdvance(text)).arg(room)));
        }
    }
    // Each heading as the heading row draws it: every line of a wrapped
    // heading inside the row, a heading on one line inside its column.
    const QFontMetrics headingMetrics(grid->horizontalHeader()->font());
    for (int c = 0; c < grid->cols(); ++c) {
        const Grid::HeadingLayout heading = grid->headingLayout(c);
        const QRect room = grid->headingTextRect(c);
        QVERIFY(!heading.text.trimmed().isEmpty());
        const QRect needed = heading.wrap
            ? headingMetrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, heading.text)
            : QRect(0, 0, headingMetrics.horizontalAdvance(heading.text), headingMetrics.height());
        QVERIFY2(needed.height() <= room.height() && needed.width() <= room.width(),
                 qPrintable(QStringLiteral("heading %1 \"%2\" needs %3 x %4 of %5 x %6 pixels")
                                .arg(c).arg(heading.text).arg(needed.width()).arg(needed.height())
                                .arg(room.width()).arg(room.height())));
    }
    // The columns stay inside the grid: no sideways scrolling.
    int width = 0;
    for (int c = 0; c < grid->cols(); ++c)
        width += grid->columnWidth(c);
    QVERIFY2(width <= grid->viewport()->width() + grid->verticalHeader()->width(),
             qPrintable(QStringLiteral("%1 of %2 pixels").arg(width).arg(grid->viewport()->width())));
    form->unload();
}

QTEST_MAIN(TestGridFit)
#include "tst_gridfit.moc"
