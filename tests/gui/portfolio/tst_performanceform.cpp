// The performance report driven as its user drives it: prices typed into its
// grid, the valuation date typed into its box, the status line, the
// printout, the chart, and the prices remembered for the next start and
// offered with their age, here and in the current prices form.
#include "gui/chart/chartform.h"
#include "gui/kit/chartwidget.h"
#include "gui/kit/grid.h"
#include "gui/portfolio/currentvalueform.h"
#include "gui/portfolio/performanceform.h"

#include "state/appstate.h"
#include "core/dates.h"
#include "format/pricelist.h"
#include "portfolio/tables.h"
#include "support/portfoliofixture.h"
#include "support/formdriver.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Opens the performance report over a portfolio of two funds and checks its figures, printout,
// chart and remembered prices. init builds the portfolio in the shared state, open() shows the
// form, and typeInto, typeDate and click feed it keys and clicks; results are read back from the
// grid, the state, the files written and the recorded dialogs. Answers to questions are taken from
// queues in dialogs, so they have to be queued before the step that asks. Prices live in row 2 of
// state->Portfolio.FundTotals, with the fund's number as the column.
class TestPerformanceForm : public QObject, private FormDriver {
    Q_OBJECT

    PerformanceForm *open()
    {
        // Opening may ask whether to use remembered prices, so a test that has left such prices
        // behind queues its answer before it calls this. The result is null when no report is on
        // screen.
        ShowPerformance(context(), standIn());
        PerformanceForm *form = shown<PerformanceForm>();
        if (form)
            form->activateWindow();
        return form;
    }

    // Selects a cell as a click does and types the keys.
    static void typeInto(Grid *grid, int row, int col, const QString &keys)
    {
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCell(row, col);
        // No Enter follows the keys, so whatever a test finds changed afterwards was changed by
        // the keystrokes themselves. A '\b' in the string stands for the Backspace key.
        for (const QChar key : keys) {
            if (key == '\b')
                QTest::keyClick(grid, Qt::Key_Backspace);
            else
                QTest::keyClicks(grid, QString(key));
        }
    }

    static void typeDate(PerformanceForm *form, const QString &text)
    {
        QLineEdit *box = form->dateBox();
        box->setFocus(Qt::MouseFocusReason);
        // With the old text selected, the first character typed replaces it. Return then hands the
        // date to the form.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    static void click(QWidget *form, const char *name) { form->findChild<QPushButton *>(name)->click(); }

    static QString cell(PerformanceForm *form, int row, const char *heading)
    {
        // Looking the column up by its heading keeps the tests independent of the column order.
        // The heading must match exactly: an unknown one gives index -1, which is no column of the
        // grid.
        const int col = int(portfolio::PerformanceHeadings().indexOf(QLatin1String(heading)));
        return form->grid()->text(row, col);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The manual's example fund, and a second fund bought later.
    void init()
    {
        // pricesRememberedForTheNextStart leaves a price file behind. Without this removal the
        // next test to open a form could be asked about those prices with no answer queued.
        QFile::remove(pricelist::RememberedPricesPath());
        startWithStandIn();
        fixture::makeTables(*state);
        fixture::addFund(*state, "Fund A");
        fixture::addFund(*state, "Fund B");
        // The values are fund number, code, price, shares, commission, cash dividend, book value
        // and date. Fund A buys 100 at 10 plus 50 commission, 1050 in all, takes a dividend of 30,
        // and sells 40 at 12 less 10, 470 in all; shares sold and money received are negative.
        // That leaves 60 shares at an average cost of 1050 / 100 = 10.50.
        fixture::addRow(*state, {1, "B", "10", "100", "50", "0", "1050", Cell(QDate(2023, 1, 2))});
        fixture::addRow(*state, {1, "C", "0", "0", "0", "30", "-30", Cell(QDate(2023, 7, 3))});
        fixture::addRow(*state, {1, "S", "12", "-40", "10", "0", "-470", Cell(QDate(2024, 1, 2))});
        fixture::addRow(*state, {2, "B", "20", "10", "0", "0", "200", Cell(QDate(2024, 6, 3))});
        state->Portfolio.CurFileName = QStringLiteral("Mine.PQS");
        state->Portfolio.CurFilePath = QDir::temp().filePath(QStringLiteral("Mine.PQS"));
    }

    void cleanup() { finish(); }

    void figuresAsPricesAreTyped()
    {
        PerformanceForm *form = open();
        QVERIFY(form);
        QVERIFY(!standIn()->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Performance of the Portfolio"));
        QCOMPARE(form->dateBox()->text(), dates::ShowDate(QDate::currentDate()));
        // Typing starts in the first fund's price, not in the date box.
        QCOMPARE(form->focusWidget(), form->grid());
        QCOMPARE(form->grid()->col(), portfolio::PerformancePriceCol);
        typeDate(form, "1/2/2025");
        QCOMPARE(form->valuationDate(), QDate(2025, 1, 2));

        // No price yet: the figures that need one are n/a, and the status
        // line says why.
        QCOMPARE(fixture::rowTexts(*form->grid(), 1),
                 (QStringList{"Fund A", "60.0000", "10.5000", "630.00", "", "n/a", "n/a", "n/a", "50.00", "30.00",
                              "0.00", "n/a", "n/a"}));
        QVERIFY(form->statusLine()->text().contains("2 funds have no price"));

        // Fund A's price: its figures, the manual's; Fund B still n/a.
        typeInto(form->grid(), 1, portfolio::PerformancePriceCol, "15");
        // The price is in the state after the last key, before Enter or a change of cell.
        QCOMPARE(state->Portfolio.FundTotals(2, 1), Currency::fromInt(15));
        // The 60 shares left at 10.50 cost 630; at 15 they are worth 900, a gain of 270. The sale
        // realised 470 - 40 x 10.50 = 50, and with the dividend of 30 the total return is 270 + 50
        // + 30 = 350. The weight is 100.00 because Fund B, having no price, is left out of the
        // total value.
        QCOMPARE(fixture::rowTexts(*form->grid(), 1),
                 (QStringList{"Fund A", "60.0000", "10.5000", "630.00", "15.0000", "900.00", "100.00", "270.00",
                              "50.00", "30.00", "0.00", "350.00", "19.55"}));
        QCOMPARE(cell(form, 2, "Value"), QStringLiteral("n/a"));
        QCOMPARE(cell(form, 2, "Return % a year"), QStringLiteral("n/a"));
        QVERIFY(form->statusLine()->text().contains("1 fund has no price"));
        const int total = 4;   // the funds, an empty row, the total
        QVERIFY(cell(form, total, "Fund").startsWith("Total (1 fund without a price"));
        QCOMPARE(cell(form, total, "Value"), QStringLiteral("900.00"));

        // Enter goes on to Fund B's price; with it every figure is there.
        QTest::keyClick(form->grid(), Qt::Key_Return);
        QCOMPARE(form->grid()->row(), 2);
        QTest::keyClicks(form->grid(), "25");
        QCOMPARE(cell(form, 2, "Value"), QStringLiteral("250.00"));
        // Both values now count: 900 / 1150 is 78.26 % and 250 / 1150 is 21.74 %. Fund B cost 200
        // and is worth 250, which adds 50 to Fund A's 350 for the total return of 400.
        QCOMPARE(cell(form, 1, "Weight %"), QStringLiteral("78.26"));
        QCOMPARE(cell(form, 2, "Weight %"), QStringLiteral("21.74"));
        QCOMPARE(cell(form, total, "Fund"), QStringLiteral("Total"));
        QCOMPARE(cell(form, total, "Total return"), QStringLiteral("400.00"));

        // Save as CSV from the grid: the headings, figures as plain numbers.
        QTemporaryDir folder;
        dialogs->savePaths << folder.filePath("report.csv");
        form->grid()->saveAsCsv();
        QVERIFY(dialogs->saveRequests.last().suggested.endsWith("Performance of the Portfolio.csv"));
        QFile csv(folder.filePath("report.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> csvLines = csv.readAll().split('\n');
        QVERIFY(csvLines.at(0).startsWith("Fund,Shares,Average cost,Cost,Price,Value,Weight %"));
        QVERIFY(csvLines.at(1).startsWith("Fund A,60.0000,10.5000,630.00,15.0000,900.00,78.26,270.00"));

        // Backspace takes the price back; other cells take no typing.
        typeInto(form->grid(), 2, portfolio::PerformancePriceCol, "\b");
        // One Backspace was sent against the two digits of 25, and the value is n/a, not the 20.00
        // that a price of 2 would give: the key clears the whole price.
        QCOMPARE(cell(form, 2, "Value"), QStringLiteral("n/a"));
        typeInto(form->grid(), 1, 1, "9");
        QCOMPARE(cell(form, 1, "Shares"), QStringLiteral("60.0000"));
        QVERIFY(dialogs->shown.isEmpty());
    }

    void theValuationDate()
    {
        state->Portfolio.FundTotals(2, 1) = Currency::fromInt(15);
        PerformanceForm *form = open();
        // The sale of 1/2/2024 counts from its own date on.
        typeDate(form, "1/2/2024");
        QCOMPARE(cell(form, 1, "Shares"), QStringLiteral("60.0000"));
        typeDate(form, "12/31/2023");
        // One day before the sale the 40 shares are still held and nothing is realised, so the
        // count goes back from 60 to 100.
        QCOMPARE(cell(form, 1, "Shares"), QStringLiteral("100.0000"));
        QCOMPARE(cell(form, 1, "Realised"), QStringLiteral("0.00"));
        // Fund B was bought after it: it holds nothing yet.
        QCOMPARE(cell(form, 2, "Shares"), QStringLiteral("0.0000"));
        QVERIFY(dialogs->shown.isEmpty());

        // A date that cannot be read is refused; the report stays.
        typeDate(form, "13/45/2024");
        QCOMPARE(dialogs->last().title, QStringLiteral("Invalid Date"));
        QCOMPARE(form->dateBox()->text(), QStringLiteral("12/31/2023"));
        QCOMPARE(form->valuationDate(), QDate(2023, 12, 31));
    }

    void printsWithItsHeader_data()
    {
        QTest::addColumn<qint16>("fontMode");
        QTest::newRow("standard") << qint16(printerfont::Standard);
        QTest::newRow("courier") << qint16(printerfont::Courier);
    }

    void printsWithItsHeader()
    {
        QFETCH(qint16, fontMode);
        state->Print.PrinterFontMode = fontMode;
        state->Portfolio.FundTotals(2, 1) = Currency::fromInt(15);
        PerformanceForm *form = open();
        typeDate(form, "1/2/2025");

        // A cancelled header prints nothing.
        dialogs->answers << Dialogs::Answer::Yes;
        // The first question gets Yes, and the name box that asks for the header is then
        // cancelled. The second try queues a Yes of its own.
        dialogs->cancelName();
        click(form, "Printr");
        QVERIFY(dialogs->printJobs.isEmpty());

        dialogs->answers << Dialogs::Answer::Yes;
        dialogs->answerName("Year end");
        click(form, "Printr");
        QCOMPARE(dialogs->printJobs.size(), 1);
        QCOMPARE(dialogs->printJobs.first().title, QStringLiteral("Performance of the Portfolio"));
        const QStringList lines = dialogs->lastPrintout();
        // Courier's empty line comes before the report's own first lines.
        const int first = fontMode == printerfont::Courier ? 1 : 0;
        QCOMPARE(lines.mid(first, 2), (QStringList{"", " Year end"}));
        QVERIFY(lines.filter("Valued on: 1/2/2025").size() == 1);
        QVERIFY(lines.filter("Mine.PQS").size() == 1);
        QCOMPARE(lines.filter("19.55").size(), 2);   // the fund and the total, its only priced fund
    }

    void chartOfTheReturnsAndWeights()
    {
        PerformanceForm *form = open();
        // Without a priced fund there is nothing to draw.
        click(form, "DrwGraph");
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        QVERIFY(!shown<ChartForm>());

        // These prices bypass the grid, so the form gets no keystroke for them. The date typed
        // next is handled with both prices in place.
        state->Portfolio.FundTotals(2, 1) = Currency::fromInt(15);
        state->Portfolio.FundTotals(2, 2) = Currency::fromInt(25);
        typeDate(form, "1/2/2025");
        click(form, "DrwGraph");
        ChartForm *chart = shown<ChartForm>();
        QVERIFY(chart);
        QVERIFY(!form->isVisible());
        const chart::Settings &bars = chart->graph()->settings();
        QCOMPARE(bars.chartType, chart::Bar2D);
        QCOMPARE(bars.title, QStringLiteral("Total Return"));
        QCOMPARE(bars.legendTexts, (QStringList{"Fund A", "Fund B"}));
        // The bars are the total returns: 270 + 50 + 30 = 350 for Fund A, 250 - 200 = 50 for Fund
        // B.
        QCOMPARE(bars.values, (QList<double>{350, 50}));
        QCOMPARE(chart->findChild<QPushButton *>("Oned")->text(), QStringLiteral("Total &Return"));

        click(chart, "Pie2d");
        const chart::Settings &pie = chart->graph()->settings();
        // The button's object name says Pie2d, but the chart it gives is Pie3D, and it shows
        // values, not returns. 900 of 1150 makes the slice's 78.3 %.
        QCOMPARE(pie.chartType, chart::Pie3D);
        QCOMPARE(pie.values, (QList<double>{900, 250}));
        QCOMPARE(chart::SliceText(pie, 0), QStringLiteral("900 (78.3%)"));
        click(chart, "ThreeDee");
        QCOMPARE(chart->graph()->settings().chartType, chart::Bar3D);

        // Leaving goes back one step at a time: the chart gives way to the report, and the report
        // to the window that opened it. ChartKind keeps the portfolio kind after both are closed.
        click(chart, "ExitBut");
        QVERIFY(form->isVisible());
        click(form, "ExitBut");
        QCOMPARE(state->Calc.ChartKind, qint16(chartkind::Portfolio));
        QVERIFY(standIn()->isVisible());
    }

    void pricesRememberedForTheNextStart()
    {
        PerformanceForm *form = open();
        typeDate(form, "1/2/2025");
        typeInto(form->grid(), 1, portfolio::PerformancePriceCol, "15");
        typeInto(form->grid(), 2, portfolio::PerformancePriceCol, "25");
        click(form, "ExitBut");
        QVERIFY(standIn()->isVisible());
        // The price file is read back after the form is left. Prices are filed under the
        // portfolio's absolute path, and both carry the valuation date typed above, not the day
        // they were entered.
        const auto remembered = pricelist::LoadRemembered(pricelist::RememberedPricesPath());
        QVERIFY(remembered);
        const QList<pricelist::RememberedPrice> expected = {{"Fund A", Currency::fromInt(15), QDate(2025, 1, 2)},
                                                            {"Fund B", Currency::fromInt(25), QDate(2025, 1, 2)}};
        QCOMPARE(remembered->value(QFileInfo(state->Portfolio.CurFilePath).absoluteFilePath()), expected);

        // The next start: no price kept, the remembered ones offered with
        // their age.
        portfolio::ClearFundTotals(state->Portfolio);
        const qint64 age = QDate(2025, 1, 2).daysTo(QDate::currentDate());
        dialogs->answers << Dialogs::Answer::Yes;
        form = open();
        QCOMPARE(dialogs->last().kind, QStringLiteral("yesno"));
        QCOMPARE(dialogs->last().text,
                 QStringLiteral("Prices of 1/2/2025, %1 days old: the prices of 2 funds of this portfolio are "
                                "remembered. Use them?")
                     .arg(age));
        QCOMPARE(cell(form, 1, "Price"), QStringLiteral("15.0000"));
        QCOMPARE(cell(form, 2, "Price"), QStringLiteral("25.0000"));
        // Taken over unchanged, they keep their date.
        click(form, "ExitBut");
        // A new date here would reset the age, and old prices would look fresh at the next offer.
        // The file holds this one portfolio, so the first price of its first entry is Fund A's.
        QCOMPARE(pricelist::LoadRemembered(pricelist::RememberedPricesPath())->first().first().date,
                 QDate(2025, 1, 2));

        // The current prices form offers them too; No keeps the grid empty.
        portfolio::ClearFundTotals(state->Portfolio);
        dialogs->answers << Dialogs::Answer::No;
        ComputeCurrentValue(context(), standIn());
        auto *prices = shown<CurrentValueForm>();
        QVERIFY(prices);
        QVERIFY(dialogs->last().text.startsWith("Prices of 1/2/2025"));
        QCOMPARE(prices->grid()->text(1, 1), QString());
        click(prices, "CancelBut");

        dialogs->answers << Dialogs::Answer::Yes;
        // Neither No nor Cancel discards what is remembered, for the same prices are offered again
        // here. This form shows them with two decimals where the report shows four.
        ComputeCurrentValue(context(), standIn());
        prices = shown<CurrentValueForm>();
        QCOMPARE(prices->grid()->text(1, 1), QStringLiteral("15.00"));
        QCOMPARE(prices->grid()->text(2, 1), QStringLiteral("25.00"));
    }

    void openedFromTheCurrentPrices()
    {
        ComputeCurrentValue(context(), standIn());
        auto *prices = shown<CurrentValueForm>();
        QVERIFY(prices);
        auto *button = prices->findChild<QPushButton *>("Performance");
        QVERIFY(button);
        QVERIFY(!button->isEnabled());
        Grid *grid = prices->grid();
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCell(1, 1);
        QTest::keyClicks(grid, "15");
        QVERIFY(button->isEnabled());
        button->click();
        // The report takes the place of the prices form and already has the price typed there.
        // Leaving it does not lead back to the prices form.
        QVERIFY(!shown<CurrentValueForm>());
        PerformanceForm *form = shown<PerformanceForm>();
        QVERIFY(form);
        QCOMPARE(cell(form, 1, "Price"), QStringLiteral("15.0000"));
        click(form, "ExitBut");
        QVERIFY(standIn()->isVisible());
    }
};

QTEST_MAIN(TestPerformanceForm)
#include "tst_performanceform.moc"
