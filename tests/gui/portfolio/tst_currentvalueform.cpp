// The current prices form: its controls, prices typed key by key into its
// grid and kept for the next visit, the row limit, Calculate refused for a
// missing price and, when every price is there, the table form in its place.
#include "gui/portfolio/currentvalueform.h"
#include "gui/portfolio/recordstableform.h"

#include "state/appstate.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "portfolio/currentvalue.h"
#include "support/controls.h"
#include "support/portfoliofixture.h"
#include "support/formdriver.h"
#include "support/scripteddialogs.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestCurrentValueForm : public QObject, private FormDriver {
    Q_OBJECT

    CurrentValueForm *open()
    {
        // The form is not returned by this call but looked up among the windows on screen, so a
        // refused computation gives null here. anEmptyFundOpensNothing relies on that.
        ComputeCurrentValue(context(), standIn());
        CurrentValueForm *form = shown<CurrentValueForm>();
        // A widget gets keyboard focus only inside the active window, so the setFocus in typeInto
        // depends on this.
        if (form)
            form->activateWindow();
        return form;
    }

    // Selects a cell as a click does, gives the grid the focus and types.
    void typeInto(CurrentValueForm *form, int row, int col, const QString &keys)
    {
        // The grid is driven directly, so typing works for any row and column, including the fund
        // names in column 0 and rows past the limit.
        Grid *grid = form->grid();
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCell(row, col);
        // Keys go one at a time, so "20.5" reaches the grid as four separate key presses. Return,
        // Backspace and Delete are written as \r, \b and 0x7f in the string, because they need a
        // key code and not a text.
        for (const QChar key : keys) {
            if (key == '\r')
                QTest::keyClick(grid, Qt::Key_Return);
            else if (key == '\b')
                QTest::keyClick(grid, Qt::Key_Backspace);
            else if (key == QChar(0x7f))
                QTest::keyClick(grid, Qt::Key_Delete);
            else
                QTest::keyClicks(grid, QString(key));
        }
    }

    // The name is the button's object name and must exist in the form, since the result of
    // findChild is used directly. A disabled button ignores click().
    void click(QWidget *form, const char *name) { form->findChild<QPushButton *>(name)->click(); }

private slots:
    void init()
    {
        startWithStandIn();
        fixture::makeTables(*state);
        fixture::addFund(*state, "Fund A");
        fixture::addFund(*state, "Fund B");
        // The argument is the fund's number. Fund 1 keeps its shares, while fund 2 is bought and
        // then sold out, which is the difference calculateNeedsEveryPrice tests.
        fixture::addRecord(*state, fixture::bought(1));
        fixture::addRecord(*state, fixture::bought(2));
        fixture::addRecord(*state, fixture::sold(2));
    }

    void cleanup() { finish(); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Label2") << "Label2" << "Enter the current price per share for each Fund"
                                << look::twipsRect(2160, 45, 5640, 285);
        QTest::newRow("Grid8") << "Grid8" << "" << look::twipsRect(2160, 315, 5640, 5550);
        // Label1 is the strip behind the buttons: it runs from 5940 to 5940 + 420 = 6360, the full
        // height of the form, and the buttons at 5985 lie within it.
        QTest::newRow("Label1") << "Label1" << "" << look::twipsRect(0, 5940, 9480, 420);
        QTest::newRow("CancelBut") << "CancelBut" << "E&xit to Menu" << look::twipsRect(495, 5985, 1545, 320);
        QTest::newRow("Help9") << "Help9" << "&Help" << look::twipsRect(4140, 5985, 1455, 320);
        QTest::newRow("CurValOK") << "CurValOK" << "&Calculate" << look::twipsRect(7560, 5985, 1545, 320);
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        CurrentValueForm *form = open();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Current Prices"));
        QCOMPARE(form->size(), look::twipsRect(0, 0, 9480, 6360).size());
        checkControl(form, name, caption, place);
        // The grid has more rows than the 30 that take a price, which is why typesPricesKeyByKey
        // can try row 31.
        QCOMPARE(form->grid()->rows(), 35);
        QCOMPARE(form->grid()->columnWidth(0), look::px(Grid::DefaultColWidthTwips + 3220));
        QCOMPARE(fixture::rowTexts(*form->grid(), 0), (QStringList{"Name of Fund", "Current Price"}));
        // Row 0 is the heading, so a fund's row is the same as its number.
        QCOMPARE(fixture::rowTexts(*form->grid(), 2), (QStringList{"Fund B", ""}));
        QVERIFY(!standIn()->isVisible());
    }

    void anEmptyFundOpensNothing()
    {
        // This fund gets no records, and one such fund is enough to refuse the whole form.
        fixture::addFund(*state, "Fund C");
        QVERIFY(!open());
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        QVERIFY(dialogs->last().text.endsWith(" I cannot work with an empty Fund."));
        QVERIFY(standIn()->isVisible());
    }

    void typesPricesKeyByKey()
    {
        CurrentValueForm *form = open();
        typeInto(form, 1, 1, "20.5");
        QCOMPARE(form->grid()->text(1, 1), QStringLiteral("20.50"));
        // FundTotals keeps a fund's price in row 2 under the fund's number, so grid row 1 ends up
        // at (2, 1). The cell shows two decimals, the stored figure is the plain 20.5.
        QCOMPARE(state->Portfolio.FundTotals(2, 1), Currency::fromDouble(20.5));

        // Enter moves down; the next cell starts afresh; a letter beeps.
        QTest::keyClick(form->grid(), Qt::Key_Return);
        QCOMPARE(form->grid()->row(), 2);
        // Typed without choosing a cell first, so the 7 lands wherever Enter has moved to. The x
        // is dropped and leaves the 7 in place.
        QTest::keyClicks(form->grid(), "7x");
        QCOMPARE(form->grid()->text(2, 1), QStringLiteral("7.00"));
        QCOMPARE(dialogs->beeps, 1);

        // Backspace and Delete empty the cell; the names take no keys.
        typeInto(form, 1, 1, "\b");
        // One Backspace clears the whole "20.50", not just its last digit, and the stored price
        // goes with it.
        QCOMPARE(form->grid()->text(1, 1), QString());
        QCOMPARE(state->Portfolio.FundTotals(2, 1), Currency());
        typeInto(form, 2, 1, QString(QChar(0x7f)));
        QCOMPARE(state->Portfolio.FundTotals(2, 2), Currency());
        typeInto(form, 1, 0, "9\b");
        QCOMPARE(form->grid()->text(1, 0), QStringLiteral("Fund A"));
        // Must come before the row limit step: up to here refused keys bring a beep or nothing,
        // but no message.
        QVERIFY(dialogs->shown.isEmpty());

        // Below row 30 every character is refused with a message.
        typeInto(form, 31, 1, "5");
        QCOMPARE(dialogs->last().text, QStringLiteral("30 Row limit."));
        QCOMPARE(form->grid()->text(31, 1), QString());
    }

    void keepsPricesForTheNextVisit()
    {
        CurrentValueForm *form = open();
        typeInto(form, 1, 1, "12");
        typeInto(form, 2, 1, "3.5");
        click(form, "CancelBut");
        QVERIFY(standIn()->isVisible());

        // The computation runs again for the second visit and must leave the typed prices alone.
        // The old pointer is replaced, as the first form has been closed.
        form = open();
        QCOMPARE(fixture::rowTexts(*form->grid(), 1), (QStringList{"Fund A", "12.00"}));
        QCOMPARE(fixture::rowTexts(*form->grid(), 2), (QStringList{"Fund B", "3.50"}));
    }

    void calculateNeedsEveryPrice()
    {
        // Fund B sold all its shares and needs no price; fund A does.
        CurrentValueForm *form = open();
        click(form, "CurValOK");
        QCOMPARE(dialogs->last().text, QStringLiteral("Check missing entry"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Entry Error"));
        // The same form stays open after the refusal, so prices already typed are not lost.
        QCOMPARE(shown<CurrentValueForm>(), form);
        QVERIFY(!shown<RecordsTableForm>());

        typeInto(form, 1, 1, "12");
        click(form, "CurValOK");
        // Carries out deferred deletions now instead of on the next return to the event loop, so a
        // closed prices form cannot be found below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shown<CurrentValueForm>());
        RecordsTableForm *table = shown<RecordsTableForm>();
        QVERIFY(table);
        QCOMPARE(table->windowTitle(), QStringLiteral("Current Value of all Funds"));
        QCOMPARE(state->Portfolio.TableKind, 1);
        // Fund A's 100 shares at 12.00 are worth 1,200.00. Less the cost of 1,050.00 that is a
        // gain of 150.00, and 150 / 1,050 gives 14.29 percent.
        QCOMPARE(fixture::rowTexts(*table->grid(), 1),
                 (QStringList{"Fund A", "100.0000", "1,050.00", "12.00", "1,200.00", "150.00", "14.29"}));
        QCOMPARE(table->grid()->text(5, 0), QStringLiteral("Total:"));

        // Leaving the table goes back to the fund menu.
        click(table, "ExitBut");
        QVERIFY(standIn()->isVisible());
    }

    void helpMessage()
    {
        CurrentValueForm *form = open();
        click(form, "Help9");
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        // Split into lines, so the blank lines of the message show up as empty entries and each
        // must be in its place.
        QCOMPARE(dialogs->last().text.split('\n'),
                 (QStringList{"Select Current Price cell by clicking on it or by using arrow keys to move around. "
                              "Selected cell will have dotted lines around it.",
                              "",
                              "Cell will only accept input from number and period or decimal keys. Delete entries "
                              "with Backspace key.",
                              "", "For DtaSampl enter 20.00 for all Current Price inputs. "}));
    }
};

// Supplies main with a QApplication, which widgets need. The moc file has to be included after the
// class because a Q_OBJECT class defined in a source file has no header to generate it from.
QTEST_MAIN(TestCurrentValueForm)
#include "tst_currentvalueform.moc"
