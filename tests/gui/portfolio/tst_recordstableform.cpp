// The fund chooser and the table form: a fund's records chosen and shown,
// the fund valued at a typed price, the printout with its header, the
// portfolio chart opened from the current value table and back, and the
// way back to the fund menu.
#include "gui/portfolio/fundchooser.h"
#include "gui/portfolio/recordstableform.h"

#include "chart/chart.h"
#include "state/appstate.h"
#include "gui/kit/chartwidget.h"
#include "gui/chart/chartform.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "portfolio/currentvalue.h"
#include "portfolio/recordstable.h"
#include "support/controls.h"
#include "support/portfoliofixture.h"
#include "support/formdriver.h"
#include "support/pythoncsv.h"
#include "support/scripteddialogs.h"

#include "core/dates.h"
#include "format/tableexport.h"
#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTemporaryDir>

#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// How the fund chooser is answered.
enum class Choice { EnterOnSecond, DoubleClickFirst, AllRecords, Cancel };

// Returns a script for the modal chooser. It is run later, with the dialog on screen, so the
// choice is captured by value: the parameter is gone by then. Widgets are found by object name,
// which makes those names part of what the tests rely on.
std::function<void(QDialog &)> chooser(Choice choice)
{
    return [choice](QDialog &d) {
        auto *list = d.findChild<QListWidget *>("Fund");
        // A failed QVERIFY leaves only this lambda, not the test that queued it. The failure is
        // still recorded.
        QVERIFY(list);
        switch (choice) {
        case Choice::EnterOnSecond:
            // List rows count from 0 while SelFund counts from 1, so row 1 here ends up as SelFund
            // 2.
            list->setCurrentRow(1);
            QTest::keyClick(list, Qt::Key_Return);
            break;
        case Choice::DoubleClickFirst: {
            // visualItemRect gives viewport coordinates, so the clicks go to the viewport rather
            // than to the list, whose frame would shift them.
            const QRect item = list->visualItemRect(list->item(0));
            // The first click selects, the second opens.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
            break;
        }
        case Choice::AllRecords:
            d.findChild<QPushButton *>("AllRec")->click();
            break;
        case Choice::Cancel:
            d.findChild<QPushButton *>("Command2")->click();
            break;
        }
    };
}

} // namespace

// Each test queues the answers to coming dialogs first, then works the form, because the dialogs
// run inside the call or click that opens them. A test run on rows gets a new init() and cleanup()
// for every row.
class TestRecordsTableForm : public QObject, private FormDriver {
    Q_OBJECT

    // Two funds: A with a purchase and a cash dividend (100 shares of book
    // value 950), B with dividend shares only.
    void portfolio()
    {
        // The tables come first, then the funds, then the records that refer to them by number
        // from 1. Fund B's record stands between the two of Fund A, so a fund's table has to pick
        // its records by fund number and not by position.
        fixture::makeTables(*state);
        fixture::addFund(*state, "Fund A");
        fixture::addFund(*state, "Fund B");
        fixture::addRecord(*state, fixture::bought(1));
        fixture::addRecord(*state, fixture::dividendShares(2));
        fixture::addRecord(*state, fixture::cashDividend(1));
    }

    // Looked up again on each call, so it follows whichever table form is on screen. It gives null
    // when none is, and cancelShowsNothing depends on that.
    RecordsTableForm *table() const { return shown<RecordsTableForm>(); }

    // Needs a table form on screen: the result of table() is used without a null check.
    QPushButton *button(const char *name) const { return table()->findChild<QPushButton *>(name); }

    // Shows a fund's records as the fund menu's Display Data does.
    RecordsTableForm *display(Choice choice)
    {
        // The script must be queued before the call, because the chooser is opened and answered
        // inside it. With Choice::Cancel no form appears and the result is null.
        dialogs->modalScripts.append(chooser(choice));
        DisplayFundRecords(context(), standIn());
        return table();
    }

    // Shows the current value of both funds at 12.00 and 3.00.
    RecordsTableForm *valueTable()
    {
        // Column n of row 2 holds the price typed for fund n and must be set before SumFunds reads
        // it. Fund A's 100 shares at 12.00 give 1,200.00. Fund B comes to 30.00 at 3.00, which is
        // 10 shares.
        state->Portfolio.FundTotals(2, 1) = Currency::fromInt(12);
        state->Portfolio.FundTotals(2, 2) = Currency::fromInt(3);
        portfolio::OpenPrices(state->Portfolio);
        // QCOMPARE returns without a value when it fails, which would not compile in a function
        // that returns a pointer. The void lambda takes that return. A failure is recorded, but
        // the rest of valueTable still runs.
        [&] { QCOMPARE(portfolio::SumFunds(state->Portfolio), std::nullopt); }();
        state->Portfolio.TableKind = portfolio::ValueKind;
        // The prices form has taken the fund menu's place.
        standIn()->hide();
        auto *t = new RecordsTableForm(context(), standIn());
        t->show();
        t->fillValueTable();
        return t;
    }

private slots:
    // The expected texts, such as "1,200.00" and "1/15/1996", are in the US English form, so they
    // must not depend on the machine's own locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        // The order matters: portfolio() writes into the state that the tests then share with the
        // forms.
        startWithStandIn();
        portfolio();
    }

    void cleanup() { finish(); }

    // No figure in any cell of the table is cut, up to the largest figures
    // a Currency holds; a text cut short shows whole in its tooltip. The
    // date column holds the locale's longest short date.
    void figuresNeverCut_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("table");   // 0 a fund's records, 1 All Records, 2 the current value
        for (const char *locale : {"en_US", "C"}) {
            QTest::addRow("%s, a fund's records", locale) << QString::fromLatin1(locale) << 0;
            QTest::addRow("%s, all records", locale) << QString::fromLatin1(locale) << 1;
            QTest::addRow("%s, current value", locale) << QString::fromLatin1(locale) << 2;
        }
    }

    void figuresNeverCut()
    {
        QFETCH(QString, locale);
        QFETCH(int, table);
        // Set before the table is filled, so that its figures and dates are written in the locale
        // under test.
        QLocale::setDefault(QLocale(locale));
        fixture::makeTables(*state);
        fixture::addFund(*state, "A fund with a name much longer than its column");
        fixture::addFund(*state, "Fund B");
        // Book values near the Currency's limit; shares and prices whose
        // product stays inside it.
        fixture::addRecord(*state, {1, "B", {2022, 9, 28}, 900000, 1e9, 99999999.99, 0, 9.0e14});
        // The negative book value keeps the sum in range: 9.0e14 and -9.0e14 + 0.01 add up to
        // 0.01, while two of 9.0e14 would make 1.8e15, more than a Currency holds.
        fixture::addRecord(*state, {2, "B", {2022, 12, 28}, 0.0001, 1e9, 0, 0, -9.0e14 + 0.01});
        fixture::addRecord(*state, {1, "C", {2022, 1, 12}, 0, 0, 0, 99999999999.99, -99999999999.99});
        RecordsTableForm *t = nullptr;
        if (table == 2) {
            state->Portfolio.FundTotals(2, 1) = Currency::fromInt(900000);
            state->Portfolio.FundTotals(2, 2) = Currency::fromInt(1);
            t = valueTable();
        } else {
            t = display(table == 1 ? Choice::AllRecords : Choice::DoubleClickFirst);
        }
        // Put back before the first check that can end the test, so a failure does not leave the
        // tested locale to the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(t);
        Grid *g = t->grid();
        const QFontMetrics metrics(g->font());
        int figures = 0;
        // Row 0 holds the headings, which are measured separately below because they wrap.
        for (int r = 1; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c) {
                const QString text = g->text(r, c);
                // Only cells that read as a number or a date must fit. Names may be cut, as the
                // tooltip shows them whole.
                const bool figure = tableexport::PlainNumber(text) || tableexport::IsoDate(text);
                // 8 pixels of the column are kept back, so in a column 100 pixels wide a figure
                // may take 92 at most.
                const int room = g->columnWidth(c) - 8;
                if (figure) {
                    ++figures;
                    QVERIFY2(metrics.horizontalAdvance(text) <= room,
                             qPrintable(QStringLiteral("row %1 column %2: \"%3\" needs %4 of %5 pixels")
                                            .arg(r).arg(c).arg(text).arg(metrics.horizontalAdvance(text)).arg(room)));
                }
            }
        // Guards against an empty pass: if no cell were recognised as a figure, the loop above
        // would check nothing and still succeed.
        QVERIFY(figures > 10);
        // The long name is cut, and whole in its tooltip.
        if (table != 0) {
            const int nameCol = 0;
            // 0 doubles as "not found", which works because row 0 is the heading row and the
            // search begins at 1. The search ends at the first match.
            int nameRow = 0;
            for (int r = 1; r < g->rows() && !nameRow; ++r)
                if (g->text(r, nameCol).startsWith(QLatin1String("A fund")))
                    nameRow = r;
            QVERIFY(nameRow > 0);
            QVERIFY(!g->showsWhole(nameRow, nameCol));
        }
        // Every date the locale writes fits the date column.
        if (table != 2) {
            // All Records puts the fund's name in column 0, which moves the date from column 1 to
            // column 2. The current value table is left out, having no date column to measure.
            const int dateCol = table == 1 ? 2 : 1;
            // WidestShortDates takes no locale and goes by the default one, so the tested locale
            // is set for this one call and put back before the checks.
            QLocale::setDefault(QLocale(locale));
            const QStringList samples = dates::WidestShortDates();
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            for (const QString &date : samples)
                QVERIFY2(metrics.horizontalAdvance(date) <= g->columnWidth(dateCol) - 8, qPrintable(date));
        }
        // Every heading shows whole: wrapped inside its row, no word wider
        // than its column.
        const QFontMetrics headingMetrics(g->horizontalHeader()->font());
        for (int c = 0; c < g->cols(); ++c) {
            const Grid::HeadingLayout heading = g->headingLayout(c);
            const QRect room = g->headingTextRect(c);
            // Wrapping breaks only between words. Too many lines make the needed rectangle higher
            // than the room, and a single word that is too long makes it wider, so both sides are
            // compared.
            const QRect needed = headingMetrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, heading.text);
            QVERIFY2(needed.height() <= room.height() && needed.width() <= room.width(),
                     qPrintable(QStringLiteral("heading %1 \"%2\"").arg(c).arg(heading.text)));
        }
    }

    // All Records: a copy of a selection and of the whole table, and the CSV
    // a spreadsheet reads: the heading row first, the fund's name in its own
    // column, figures as numbers and dates as yyyy-mm-dd.
    void allRecordsCopyAndCsv()
    {
        RecordsTableForm *t = display(Choice::AllRecords);
        QVERIFY(t);
        Grid *g = t->grid();
        // The seven columns of a single fund's table and the fund's name in front of them.
        QCOMPARE(g->cols(), 8);
        QCOMPARE(g->text(0, 0), QStringLiteral("Name of Fund"));
        // The rows keep the order in which the records were added, A then B, and are not grouped
        // by fund.
        QCOMPARE(g->text(1, 0), QStringLiteral("Fund A"));
        QCOMPARE(g->text(2, 0), QStringLiteral("Fund B"));
        for (int r = 1; r < g->rows(); ++r)
            QVERIFY(!g->text(r, 0).startsWith(QLatin1String("Average")));

        // The corners are given as row and column: rows 1 to 2 and columns 1 to 3, so two lines of
        // three cells. The heading row lies outside the selection and is not copied with it.
        g->setSelection(1, 1, 2, 3);
        const tableexport::Cells block = g->copiedCells();
        QCOMPARE(block.size(), 2);
        QCOMPARE(block[0], (QStringList{g->text(1, 1), g->text(1, 2), g->text(1, 3)}));
        // Without a selection copiedCells takes the whole table, headings included.
        g->clearSelection();
        const tableexport::Cells whole = g->copiedCells();
        // The headings, three records and the Total line; no empty row.
        QCOMPARE(whole.size(), 5);
        QCOMPARE(whole.last().first(), QStringLiteral("Total:"));

        // The directory is deleted with this object at the end of the test, so the file has to be
        // read before then.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.csv"));
        dialogs->savePaths.append(path);
        g->findChild<QAction *>(QStringLiteral("SaveCsv"))->trigger();
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last().text));
        // The copy and the saving have been checked by now. Without Python only the reading back
        // is skipped.
        if (!pythonAvailable())
            QSKIP("no python3 to read the CSV with");
        QString error;
        const std::optional<CsvRows> rows = readCsvWithPython(path, &error);
        QVERIFY2(rows, qPrintable(error));
        QCOMPARE(rows->size(), 5);
        QCOMPARE(rows->at(0).at(0).text, QStringLiteral("Name of Fund"));
        QCOMPARE(rows->at(0).at(2).text, QStringLiteral("Date of Purchase"));
        QCOMPARE(rows->at(1).at(0).text, QStringLiteral("Fund A"));
        QCOMPARE(rows->at(1).at(2).text, QStringLiteral("1996-01-15"));
        QCOMPARE(rows->at(1).at(2).kind, QStringLiteral("date"));
        // Columns 3 to 7 are the figures. The book value on screen is 1,050.00 (100 shares at
        // 10.00 plus 50.00), but the file has it as 1050.00, since a thousands comma would keep it
        // from being read as a number.
        for (int c = 3; c < 8; ++c)
            QCOMPARE(rows->at(1).at(c).kind, QStringLiteral("number"));
        QCOMPARE(rows->at(1).at(7).text, QStringLiteral("1050.00"));
        QCOMPARE(rows->at(4).at(0).text, QStringLiteral("Total:"));
    }

    void controls_data()
    {
        // Places are given in twips and turned into pixels by look::twipsRect. The ampersand in a
        // caption marks the key that works the button with Alt.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Grid5") << "Grid5" << "" << look::twipsRect(0, 0, 9555, 5955);
        QTest::newRow("Label1") << "Label1" << "" << look::twipsRect(0, 5940, 9480, 420);
        QTest::newRow("ExitBut") << "ExitBut" << "E&xit to Menu" << look::twipsRect(405, 5985, 1500, 320);
        QTest::newRow("DrwGraph") << "DrwGraph" << "&Current Value" << look::twipsRect(3735, 5985, 1995, 320);
        QTest::newRow("Printr") << "Printr" << "To &Printer" << look::twipsRect(7560, 5985, 1455, 320);
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        RecordsTableForm *t = display(Choice::EnterOnSecond);
        QVERIFY(t);
        // Only the corner of this rectangle is used, so its size is left at 0. The next line does
        // the reverse and uses only the size.
        QCOMPARE(t->pos(), look::twipsRect(60, 345, 0, 0).topLeft());
        QCOMPARE(t->size(), look::twipsRect(0, 0, 9480, 6360).size());
        checkControl(t, name, caption, place);
        // The widths of a fund's records; the first is as wide as its
        // heading's longest word, "Transaction", which cannot be parted.
        QVERIFY(t->grid()->columnWidth(0) >= look::px(Grid::DefaultColWidthTwips + 630));
        // The column may grow up to 12 pixels beyond its set width, because the longest word's
        // width depends on the font. Column 6 has no such play and must match exactly.
        QVERIFY(t->grid()->columnWidth(0) <= look::px(Grid::DefaultColWidthTwips + 630) + 12);
        QCOMPARE(t->grid()->columnWidth(6), look::px(Grid::DefaultColWidthTwips + 728));
    }

    void chooserControls()
    {
        // Built directly and never run, so its layout can be read without a script to close it.
        FundChooser dialog(*state);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Fund to Display"));
        // As wide as the title bar needs to show the title whole, never
        // narrower than the form's own width.
        QVERIFY(dialog.width() >= TitleBarWidth(dialog.windowTitle()));
        QVERIFY(dialog.width() >= look::px(3540));
        QCOMPARE(dialog.height(), look::px(4035));
        QVERIFY(dialog.isModal());
        // What the dialog gained in width, the list, the labels and the band
        // gain too; the buttons move by half of it and stay in the middle.
        const int extra = dialog.width() - look::px(3540);
        const auto widened = [extra](QRect r) { return r.adjusted(0, 0, extra, 0); };
        // Whole-number division: with 41 pixels gained, the buttons move by 20.
        const auto moved = [extra](QRect r) { return r.translated(extra / 2, 0); };
        checkControl(&dialog, "Fund", "", widened(look::twipsRect(0, 0, 3570, 3150)));
        checkControl(&dialog, "Label2",
                     " Double click a Fund name to show its      records or All Records for complete list.",
                     widened(look::twipsRect(0, 3150, 3570, 465)));
        checkControl(&dialog, "Label1", "", widened(look::twipsRect(0, 3600, 3570, 430)));
        checkControl(&dialog, "AllRec", "&All Records", moved(look::twipsRect(135, 3690, 1455, 320)));
        checkControl(&dialog, "Command2", "&Cancel", moved(look::twipsRect(2025, 3690, 1365, 320)));
        auto *list = dialog.findChild<QListWidget *>("Fund");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Fund B"));
        // The first fund is selected from the start, so the list has a current row before anything
        // is clicked.
        QCOMPARE(list->currentRow(), 0);
    }

    void choosesTheFund_data()
    {
        // The choice travels as an int and is cast back to Choice in the test.
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("selFund");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("rowsShown");
        QTest::addColumn<bool>("valueButton");

        QTest::newRow("Enter on the second name") << int(Choice::EnterOnSecond) << 2 << "Fund B" << 1 << true;
        QTest::newRow("double click on the first") << int(Choice::DoubleClickFirst) << 1 << "Fund A" << 2 << true;
        // 31 is what SelFund holds for All Records. With two funds in the portfolio it cannot be
        // mistaken for a fund's number. This table has no button for valuing, as a typed price
        // belongs to one fund.
        QTest::newRow("all records") << int(Choice::AllRecords) << 31 << "All Records" << 3 << false;
    }

    void choosesTheFund()
    {
        QFETCH(int, choice);
        QFETCH(int, selFund);
        QFETCH(QString, caption);
        QFETCH(int, rowsShown);
        QFETCH(bool, valueButton);

        RecordsTableForm *t = display(Choice(choice));
        QVERIFY(t);
        QCOMPARE(state->Portfolio.SelFund, selFund);
        QVERIFY(t->isVisible());
        QVERIFY(!standIn()->isVisible());
        QCOMPARE(t->windowTitle(), caption);
        // Row 0 is the heading, the records follow, and one row lies between them and the Total.
        // Fund A's two records therefore put the Total in row 4.
        QCOMPARE(t->grid()->text(rowsShown + 2, 0), QStringLiteral("Total:"));
        // isVisible is true only while the window itself is shown, which was checked above, so
        // false here really means a hidden button.
        QCOMPARE(button("DrwGraph")->isVisible(), valueButton);
    }

    void cancelShowsNothing()
    {
        // SelFund must stay 0, meaning no fund chosen, and the menu must still be on screen,
        // because no form has taken its place.
        QVERIFY(!display(Choice::Cancel));
        QCOMPARE(state->Portfolio.SelFund, 0);
        QVERIFY(standIn()->isVisible());
    }

    void valuesTheFundAtATypedPrice()
    {
        RecordsTableForm *t = display(Choice::DoubleClickFirst);
        dialogs->answerNumber("12");
        button("DrwGraph")->click();
        QCOMPARE(dialogs->dialogsRun.last().prompt, QStringLiteral("   Current Price per         Share"));
        // 100 shares at 12.00 are worth 1,200.00. Less the book value of 950 that leaves a gain of
        // 250.00, and 250 / 950 is 26.32 percent.
        QCOMPARE(fixture::rowTexts(*t->grid(), 11), (QStringList{"", "", "12.00", "1,200.00", "250.00", "26.32", ""}));
        QVERIFY(!state->Portfolio.ReportText[1].isEmpty());

        // Cancel, or OK on an empty box, values nothing.
        dialogs->cancelNumber();
        button("DrwGraph")->click();
        dialogs->answerNumber("");
        button("DrwGraph")->click();
        // The earlier valuation must still stand: an empty or cancelled price taken as 0 would
        // have overwritten it. Neither case may show a message.
        QCOMPARE(t->grid()->text(11, 3), QStringLiteral("1,200.00"));
        QVERIFY(dialogs->shown.isEmpty());
    }

    void dividendSharesCannotBeValued()
    {
        RecordsTableForm *t = display(Choice::EnterOnSecond);
        dialogs->answerNumber("12");
        button("DrwGraph")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Cannot calculate."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Error"));
        // The value row moves with the number of records: row 11 for Fund A's two, row 10 for Fund
        // B's one. It must stay empty after the message.
        QCOMPARE(t->grid()->text(10, 3), QString());
    }

    void printsWithTheHeader_data()
    {
        QTest::addColumn<qint16>("fontMode");
        QTest::addColumn<QStringList>("top");
        // The header is printed with a space in front. In Courier one more empty line comes before
        // it.
        QTest::newRow("standard font") << qint16(printerfont::Standard) << QStringList{"", " Year end", ""};
        QTest::newRow("Courier") << qint16(printerfont::Courier) << QStringList{"", "", " Year end", ""};
    }

    void printsWithTheHeader()
    {
        QFETCH(qint16, fontMode);
        QFETCH(QStringList, top);
        state->Print.PrinterFontMode = fontMode;
        display(Choice::DoubleClickFirst);
        // Two answers are used up in turn: Yes to the question whether to print, then the header
        // text.
        dialogs->answers << Dialogs::Answer::Yes;
        dialogs->answerName("Year end");
        button("Printr")->click();
        QCOMPARE(dialogs->dialogsRun.last().prompt, QStringLiteral("Enter Printout Header"));
        QCOMPARE(dialogs->printJobs.size(), 1);
        const QStringList lines = dialogs->lastPrintout();
        // Only the lines down to the header's end are compared here, as many as the row names. The
        // table itself is checked through one full record line.
        QCOMPARE(lines.mid(0, top.size()), top);
        QVERIFY(lines.contains(" Bought      1/15/1996       10.00    100.000     50.00      0.00      1,050.00"));
        QVERIFY(dialogs->printJobs.last().device->ended());
    }

    void cancelledHeaderLeavesNoJob_data()
    {
        QTest::addColumn<qint16>("fontMode");
        QTest::newRow("standard font") << qint16(printerfont::Standard);
        QTest::newRow("Courier") << qint16(printerfont::Courier);
    }

    void cancelledHeaderLeavesNoJob()
    {
        // No print job is opened before the header is given, so a
        // cancelled header leaves none behind, in Courier as well.
        QFETCH(qint16, fontMode);
        state->Print.PrinterFontMode = fontMode;
        display(Choice::DoubleClickFirst);
        dialogs->answers << Dialogs::Answer::Yes;
        dialogs->cancelName();
        button("Printr")->click();
        QCOMPARE(dialogs->printJobs.size(), 0);
        QCOMPARE(dialogs->dialogsRun.last().prompt, QStringLiteral("Enter Printout Header"));

        dialogs->answers << Dialogs::Answer::No;
        button("Printr")->click();
        QCOMPARE(dialogs->printJobs.size(), 0);
        // The one dialog counted is the header prompt of the first attempt. Answering No ends the
        // printing before a header is asked for.
        QCOMPARE(dialogs->dialogsRun.size(), 1);
    }

    // Crafted figures whose sums leave the Currency range: the table and
    // To Printer say "Wrong entry, try again" and the program goes on.
    void figuresOutOfRangeFailWithTheFormsMessage_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("shares");
        // Two book values of 9e14 add up to 1.8e15, which is out of range. In the second row the
        // sum fits, but -2e13 over 0.02 shares is -1e15 a share, which does not.
        QTest::newRow("two book values of 9e14") << "900000000000000" << "1";
        QTest::newRow("-1e13 for 0.01 shares") << "-10000000000000" << "0.01";
    }

    void figuresOutOfRangeFailWithTheFormsMessage()
    {
        QFETCH(QString, book);
        QFETCH(QString, shares);
        // Starts a new portfolio in place of the one from init(), so the two rows added below are
        // the only records, as the last check confirms.
        fixture::makeTables(*state);
        fixture::addFund(*state, "Big");
        // The byte arrays are kept in variables because the rows are given plain pointers into
        // them. A temporary would be gone before the rows are added.
        const QByteArray b = book.toLatin1();
        const QByteArray n = shares.toLatin1();
        for (int i = 0; i < 2; ++i)
            fixture::addRow(*state, {1, "B", "1", n.constData(), "0", "0", b.constData(), Cell(QDate(2020, 1, 1 + i))});
        display(Choice::DoubleClickFirst);
        QVERIFY(table());
        // Drops what was recorded while the table was being filled, so the message checked below
        // can only come from printing. The answers must be queued after this.
        dialogs->clear();
        dialogs->answers << Dialogs::Answer::Yes;
        dialogs->answerName("Header");
        button("Printr")->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, try again"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        QVERIFY(table()->isVisible());
        // The failed printing must leave both the form and its records as they were.
        QCOMPARE(state->Portfolio.RecCount, qint16(2));
    }

    void printsTheCurrentValue()
    {
        valueTable();
        dialogs->answers << Dialogs::Answer::Yes;
        dialogs->answerName("");
        button("Printr")->click();
        QCOMPARE(dialogs->printJobs.size(), 1);
        // With an empty header the three lines above the table are all empty. After them the
        // printout must match the report text line for line, with nothing added at the end.
        QStringList expected{"", "", ""};
        expected << state->Portfolio.ReportText[1].split('\n');
        QCOMPARE(dialogs->lastPrintout(), expected);
    }

    void showsTheChartAndComesBack()
    {
        RecordsTableForm *t = valueTable();
        QCOMPARE(t->windowTitle(), QStringLiteral("Current Value of all Funds"));
        // The same button that values a single fund opens the chart when the form shows the
        // current value table.
        QCOMPARE(button("DrwGraph")->text(), QStringLiteral("&Show Graph"));
        QCOMPARE(t->grid()->columnWidth(0), look::px(Grid::DefaultColWidthTwips + 1757));
        button("DrwGraph")->click();

        QPointer<ChartForm> chart = shell->chartForm();
        QVERIFY(chart);
        QVERIFY(chart->isVisible());
        QVERIFY(!t->isVisible());
        QCOMPARE(state->Calc.ChartKind, chartkind::Portfolio);
        chart::Settings s = chart->graph()->settings();
        QCOMPARE(s.title, chart::GainLossTitle());
        QCOMPARE(s.legendTexts, (QStringList{"Fund A", "Fund B"}));
        // Gains in percent: for Fund A 250 / 950, rounded to 26.3158.
        QCOMPARE(s.values, (QList<double>{26.3158, 100}));

        chart->findChild<QPushButton *>("Pie2d")->click();
        // The settings were copied into s, so they must be fetched again once the pie has been
        // chosen. It shows what each fund is worth, 1,200 and 30, instead of the gains.
        s = chart->graph()->settings();
        QCOMPARE(s.title, chart::DistributionTitle());
        QCOMPARE(s.values, (QList<double>{1200, 30}));

        chart->findChild<QPushButton *>("ExitBut")->click();
        QVERIFY(t->isVisible());
        QVERIFY(!standIn()->isVisible());
        // The chart gives back the very same form, not a new one, and the fund menu stays hidden
        // behind it.
        QCOMPARE(table(), t);
    }

    void exitReturnsToTheFundMenu()
    {
        RecordsTableForm *t = display(Choice::AllRecords);
        // Becomes null by itself when the form is deleted, so the deletion can be checked without
        // touching a dangling pointer.
        QPointer<RecordsTableForm> gone = t;
        t->findChild<QPushButton *>("ExitBut")->click();
        QVERIFY(standIn()->isVisible());
        QCOMPARE(state->Portfolio.SelFund, 0);
        QCOMPARE(state->Portfolio.TableKind, 0);
        QCOMPARE(state->AppMode, 0);
        QVERIFY(state->Portfolio.ReportText.isEmpty());
        // An object given to deleteLater is deleted only when its event is handled. The test does
        // not return to an event loop here, so it sends those events itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it brings
// in the code for Q_OBJECT, which a class declared in a .cpp file requires.
QTEST_MAIN(TestRecordsTableForm)
#include "tst_recordstableform.moc"
