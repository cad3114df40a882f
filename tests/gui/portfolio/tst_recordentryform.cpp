// The record entry form driven as a user drives it: funds added through the
// name dialog, entries typed key by key, saved, corrected and deleted.
#include "app/shell.h"
#include "state/appstate.h"
#include "gui/dialogs/filedialog.h"
#include "gui/portfolio/fundmenu.h"
#include "gui/portfolio/recordentryform.h"
#include "portfolio/tables.h"
#include "support/portfoliofixture.h"
#include "support/formdriver.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using fixture::money;
using namespace portfolio;

// Enters, browses, corrects and deletes fund records through the entry form and compares its boxes
// with the portfolio tables. openForm gets the form from the fund menu, addFund or chooseFund
// picks the fund, and enterAndSave types one record. The form either browses stored records with
// its boxes locked or is in entry mode with them open; the AddaRec button leads from the first to
// the second and then saves. Answers and dialog scripts wait in queues, so a test fills them
// before the click that asks. Shares sold are typed and shown positive but stored negative.
class TestRecordEntryForm : public QObject, private FormDriver {
    Q_OBJECT

    QPointer<RecordEntryForm> form;

    void openForm()
    {
        // form is a QPointer and turns null when the form is deleted, so a test that has unloaded
        // it can call this again for a new one; while the form lives the call changes nothing. The
        // qualified name is needed because this function hides the template of the same name in
        // FormDriver.
        if (!form)
            form = FormDriver::openForm<RecordEntryForm>("Editrec", menu);
    }
    void addFund(const QString &name)
    {
        // The name is queued first because the click runs the name dialog to its end before it
        // returns. Once the fund is added the form is in entry mode, ready for its first record.
        dialogs->answerName(name);
        click("createfund");
    }
    // Types an entry into the open entry (the code first) and saves it.
    void enterAndSave(const QString &code, const QString &date, const QStringList &figures)
    {
        QVERIFY(form->inEntryMode());
        type("InTrans", code);
        type("InDate", date);
        const char *boxes[] = {"InPrice", "InNumber", "InComm", "InCashDiv"};
        // value(b) gives an empty string past the end of the list, so {"10.00", "10"} fills price
        // and shares and leaves the other two alone. Empty figures have to be skipped, since the
        // code typed first hides the boxes it does not use.
        for (int b = 0; b < 4; ++b)
            if (!figures.value(b).isEmpty())
                type(boxes[b], figures[b]);
        click("AddaRec");
    }
    void chooseFund(const QString &name)
    {
        auto *funds = child<QComboBox>("Funds");
        const int index = funds->findText(name);
        QVERIFY(index >= 0);
        funds->setCurrentIndex(index);
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user. It is sent by hand here so that the form sees what it would see from a real
        // choice.
        emit funds->activated(index);
    }

private slots:
    void init()
    {
        startInvestmentManager();
    }

    void cleanup() { finish(); }

    void opensEmpty()
    {
        openForm();
        QVERIFY(!menu->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Edit Funds"));
        QCOMPARE(child<QComboBox>("Funds")->count(), 0);
        QCOMPARE(text("NumFunds"), QStringLiteral(" 0"));
        QCOMPARE(text("NumRec"), QStringLiteral(" 0"));
        QCOMPARE(text("Done"), QStringLiteral("      "));
        QCOMPARE(text("Label2"), QStringLiteral(" Transaction Date."));
        QCOMPARE(text("Label15").size(), 119);
        QCOMPARE(child<QPushButton>("AddaRec")->text(), QStringLiteral("&Add Record"));
        for (const char *box : {"InTrans", "InDate", "InPrice", "InNumber", "InComm", "InCashDiv"})
            QVERIFY2(!child(box)->isEnabled(), box);
        QCOMPARE(child<QPlainTextEdit>("TxtBox")->toPlainText().split(u'\n').size(), 149);
        // Next before a fund is chosen finds nothing: it switches off and beeps.
        click("NextRec");
        QVERIFY(!child("NextRec")->isEnabled());
        QCOMPARE(dialogs->beeps, 1);
        // Add Record without a fund.
        click("AddaRec");
        QCOMPARE(dialogs->last().text, QStringLiteral("No Fund selected. See Entry Help."));
        QCOMPARE(dialogs->last().title, QStringLiteral("Add Record"));
        click("Correctrec");
        QCOMPARE(dialogs->last().title, QStringLiteral("Correct Record"));
    }

    void theSixSampleEntries()
    {
        openForm();
        addFund(QStringLiteral("Acme Fund"));
        QCOMPARE(state->Portfolio.FundCount, qint16(1));
        QCOMPARE(state->Portfolio.FundNames(1, 1), QStringLiteral(" 1"));
        QCOMPARE(state->Portfolio.FileChanged, 1);
        QVERIFY(form->inEntryMode());
        // The exit button is hidden while an entry is open, so the entry has to be saved or
        // cancelled before the form is left with it.
        QVERIFY(!child("ExBut")->isVisible());
        enterAndSave("B", "1/15/96", {"10.00", "100", "50.00"});
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(!form->inEntryMode());
        QVERIFY(form->flashing());
        QCOMPARE(text("Done"), QStringLiteral(" Instruction completed"));
        // The message is shown for a while and cleared later, while events are processed, so the
        // test has to wait for it.
        QTRY_VERIFY(!form->flashing());
        QCOMPARE(text("Done"), QStringLiteral("      "));

        const struct {
            const char *code;
            QStringList figures;
        } more[] = {
            {"s", {"10", "100", "50.00"}},
            {"C", {"", "", "", "100.00"}},
            {"D", {"10.00", "10"}},
            {"F", {"", "", "100"}},
            {"U", {"10.00", "5"}},
        };
        for (const auto &m : more) {
            // addFund opened the first entry by itself; after a save the form is back to browsing,
            // so the next one needs this click. The same button then saves it inside enterAndSave.
            click("AddaRec");
            enterAndSave(QLatin1String(m.code), QStringLiteral("2/1/96"), m.figures);
            QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last().text));
        }
        QCOMPARE(state->Portfolio.RecCount, qint16(6));
        // Book value is money put in less money taken out: 10 x 100 + 50 = 1050 for the purchase
        // and -(10 x 100 - 50) = -950 for the sale. The cash dividend of 100 lowers it and the fee
        // of 100 raises it. D adds 10 shares and U takes 5 away, both with a book value of 0 in
        // spite of their price.
        const char *books[] = {"1050", "-950", "-100", "0", "100", "0"};
        const char *shares[] = {"100", "-100", "0", "10", "0", "-5"};
        const char *codes[] = {"B", "S", "C", "D", "F", "U"};
        for (int i = 1; i <= 6; ++i) {
            // The five later records share the date 2/1/96 and stand in the order they were
            // entered; the lower-case s is stored as S.
            QCOMPARE(state->Portfolio.RecVars(recvar::Code, i), Cell(QString::fromLatin1(codes[i - 1])));
            QCOMPARE(state->Portfolio.NumTable(field::BookValue, i), money(books[i - 1]));
            QCOMPARE(state->Portfolio.NumTable(field::Shares, i), money(shares[i - 1]));
        }
        QCOMPARE(state->Portfolio.RecVars(recvar::Date, 1), Cell(QDate(1996, 1, 15)));
        QCOMPARE(text("NumRec"), QStringLiteral(" 6"));
        // The last record is shown, with its label and place.
        QCOMPARE(text("InTrans"), QStringLiteral("Unit Fee"));
        // Stored as -5, shown as 5.0000: the code says which way the shares go, so the box leaves
        // out the sign. Label13 shows the book value.
        QCOMPARE(text("InNumber"), QStringLiteral("5.0000"));
        QCOMPARE(text("Label13"), QStringLiteral("0.0000"));
        QCOMPARE(text("Label8"), QStringLiteral("6"));
    }

    // Enter moves from the code to the date, from the date to the first
    // box the code uses, and on through the boxes it uses to Save Record.
    void enterGoesToTheBoxesTheCodeUses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("path");   // after the date
        // The date box is not listed because the test reaches it for each row before it walks the
        // path; AddaRec at the end is the button that saves.
        QTest::newRow("B") << "B" << QStringList{"InPrice", "InNumber", "InComm", "AddaRec"};
        QTest::newRow("S") << "s" << QStringList{"InPrice", "InNumber", "InComm", "AddaRec"};
        QTest::newRow("C") << "C" << QStringList{"InCashDiv", "AddaRec"};
        QTest::newRow("D") << "D" << QStringList{"InPrice", "InNumber", "AddaRec"};
        QTest::newRow("F") << "F" << QStringList{"InComm", "AddaRec"};
        QTest::newRow("U") << "U" << QStringList{"InPrice", "InNumber", "AddaRec"};
        QTest::newRow("no code yet") << "" << QStringList{"InPrice", "InNumber", "InComm", "InCashDiv", "AddaRec"};
    }

    void enterGoesToTheBoxesTheCodeUses()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, path);
        openForm();
        addFund(QStringLiteral("Acme Fund"));
        QVERIFY(form->inEntryMode());
        if (code.isEmpty()) {
            focus("InDate");
        } else {
            type("InTrans", code);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // The focus may move only when events are processed, so the test waits for it. The widget
        // is looked up again through QApplication for the next key, which thus goes where the form
        // has put the focus.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("InDate"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2/1/96"));
        for (const QString &next : path) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Enter on the last box moves to the save button without pressing it: a save of this
        // entry, which has no figures, would have brought up an error.
        QVERIFY(dialogs->shown.isEmpty());
    }

    void rejectedEntries_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QString>("faulty");
        QTest::newRow("B with a cash dividend") << "B" << QStringList{"10", "100", "50", "5"} << "InCashDiv";
        QTest::newRow("D with a commission") << "D" << QStringList{"10", "10", "1"} << "InComm";
    }

    void rejectedEntries()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, figures);
        openForm();
        addFund(QStringLiteral("Acme Fund"));
        // Every box is typed into: the code hides the boxes it does not use,
        // so they are shown again for this test.
        type("InTrans", code);
        type("InDate", QStringLiteral("1/15/96"));
        const char *boxes[] = {"InPrice", "InNumber", "InComm", "InCashDiv"};
        for (int b = 0; b < figures.size(); ++b) {
            child(boxes[b])->show();
            type(boxes[b], figures[b]);
        }
        click("AddaRec");
        QCOMPARE(dialogs->last().title, QStringLiteral("Entry Error"));
        QCOMPARE(dialogs->last().text,
                 QStringLiteral("Record not Saved. Entries must be exactly\nas shown in Entry Help. Select it,\nthen "
                                "Pg/Dn to your transaction type."));
        QCOMPARE(state->Portfolio.RecCount, qint16(0));
        // The entry stays open with what was typed, the focus on the box
        // at fault and its text selected.
        QVERIFY(form->inEntryMode());
        QFETCH(QString, faulty);
        auto *box = child<QLineEdit>(qPrintable(faulty));
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), box->text());
        // Without this check an empty box would pass the line above, as its selected text and its
        // text would both be empty.
        QVERIFY(!box->text().isEmpty());
        QCOMPARE(text("InPrice"), QStringLiteral("10.0000"));
    }

    // A figure is shown whole in its box, in a smaller font where it must;
    // what is typed keeps to the box's 13 characters.
    void figuresShownWhole()
    {
        openForm();
        addFund(QStringLiteral("Acme Fund"));
        type("InTrans", QStringLiteral("B"));
        type("InDate", QStringLiteral("1/15/96"));
        type("InPrice", QStringLiteral("1234567.89"));
        focus("InNumber");
        auto *price = child<QLineEdit>("InPrice");
        // The 10 characters typed become 14 once the box is left, more than the 13 that typing
        // allows. The limit must therefore hold for keys and not cut the formatted text.
        QCOMPARE(price->text(), QStringLiteral("1,234,567.8900"));
        const int room = price->width() - 8;
        // The font, not the text, gives way: the text as drawn has to fit the box less 8 pixels.
        QVERIFY2(QFontMetrics(price->font()).horizontalAdvance(price->text()) <= room,
                 qPrintable(QString::number(price->font().pointSizeF())));
        type("InNumber", QStringLiteral("12345678901234567"));
        QCOMPARE(child<QLineEdit>("InNumber")->text(), QStringLiteral("1234567890123"));
    }

    void typingTheCode()
    {
        openForm();
        addFund(QStringLiteral("Acme Fund"));
        type("InTrans", QStringLiteral("x"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        QVERIFY(dialogs->last().text.startsWith(QStringLiteral("Transaction Code, one letter, must be:\n")));
        QVERIFY(text("InTrans").isEmpty());
        QVERIFY(child("Label9")->isVisible());
        // A code hides the boxes it does not use.
        type("InTrans", QStringLiteral("c"));
        QVERIFY(!child("InPrice")->isVisible());
        QVERIFY(child("InCashDiv")->isVisible());
        type("InTrans", QStringLiteral("b"));
        QVERIFY(child("InPrice")->isVisible());
        QVERIFY(!child("InCashDiv")->isVisible());
        focus("InDate");
        QCOMPARE(text("InTrans"), QStringLiteral("B"));
        QVERIFY(!child("Label9")->isVisible());
        QCOMPARE(text("Label11"), QStringLiteral(" Transaction Type."));
        // Letters in the date box beep; an unreadable date is refused on leaving.
        dialogs->clear();
        QTest::keyClicks(child("InDate"), QStringLiteral("15/1x/96"));
        QCOMPARE(dialogs->beeps, 1);
        // The x is refused with a beep and dropped, which leaves 15/1/96. The characters left are
        // acceptable one by one, but 15 is no month, so the date as a whole fails when the box is
        // left.
        QCOMPARE(text("InDate"), QStringLiteral("15/1/96"));
        child("InPrice")->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(dialogs->last().title, QStringLiteral("Invalid Date"));
        QCOMPARE(dialogs->last().text, QStringLiteral("Correct date format is ") + state->Portfolio.DateSample);
        QTRY_VERIFY(child("InDate")->hasFocus());
        // Saving valid figures with that date stores nothing and keeps the
        // entry open.
        child("InNumber")->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(child("InDate")->hasFocus());
        // As the focus keeps going back to the date box, the figures cannot be typed; they are put
        // straight into InputVals. That makes the date the one fault left, and the save must stop
        // because of it.
        state->Portfolio.InputVals[PriceBox] = money("10");
        state->Portfolio.InputVals[SharesBox] = money("5");
        dialogs->clear();
        click("AddaRec");
        QCOMPARE(state->Portfolio.RecCount, qint16(0));
        QVERIFY(form->inEntryMode());
        QCOMPARE(dialogs->last().title, QStringLiteral("Invalid Date"));
    }

    void cancellingAnEntry_data()
    {
        QTest::addColumn<bool>("escape");   // else the Cancel button
        QTest::addColumn<bool>("correction");
        QTest::newRow("Escape, new record") << true << false;
        QTest::newRow("Cancel, new record") << false << false;
        QTest::newRow("Escape, correction") << true << true;
        QTest::newRow("Cancel, correction") << false << true;
    }

    void cancellingAnEntry()
    {
        QFETCH(bool, escape);
        QFETCH(bool, correction);
        fixture::makeTables(*state);
        fixture::addFund(*state, QStringLiteral("Acme Fund"));
        fixture::addRecord(*state, fixture::bought(1));
        openForm();
        chooseFund(QStringLiteral("Acme Fund"));
        QVERIFY(!child("CancelRec")->isVisible());
        click(correction ? "Correctrec" : "AddaRec");
        QVERIFY(form->inEntryMode());
        QVERIFY(child("CancelRec")->isVisible());
        // A correction starts from the stored record with its code locked, so code and date are
        // typed for a new record only.
        if (!correction) {
            type("InTrans", QStringLiteral("S"));
            type("InDate", QStringLiteral("2/3/96"));
        }
        type("InPrice", QStringLiteral("99"));
        type("InNumber", QStringLiteral("7"));
        dialogs->clear();
        if (escape)
            QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
        else
            click("CancelRec");
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(!form->inEntryMode());
        QVERIFY(!child("CancelRec")->isVisible());
        QVERIFY(child("ExBut")->isVisible());
        QVERIFY(!child("InPrice")->isEnabled());
        // The record on screen comes back as stored, and nothing changed.
        QCOMPARE(text("InTrans"), QStringLiteral("Bought  "));
        QCOMPARE(text("InPrice"), QStringLiteral("10.0000"));
        QCOMPARE(text("InNumber"), QStringLiteral("100.0000"));
        QCOMPARE(state->Portfolio.RecCount, qint16(1));
        QCOMPARE(state->Portfolio.NumTable(field::Price, 1), money("10"));
        QCOMPARE(state->Portfolio.FileChanged, 0);
        QCOMPARE(state->AppMode, qint16(0));
        // Escape in browse mode does nothing.
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form.data(), Qt::Key_Escape);
        QVERIFY(dialogs->shown.isEmpty());
        QCOMPARE(text("InPrice"), QStringLiteral("10.0000"));
    }

    void anOversoldSaleIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<QString>("message");   // empty: saved
        QTest::newRow("all that is held") << "S" << "2/1/96" << "300" << "";
        QTest::newRow("more than held") << "S" << "2/1/96" << "1000"
            << "Record not Saved. Cedar Income Trust holds 300.0000 shares on 2/1/1996 that can be sold; this "
               "record takes 1,000.0000.";
        QTest::newRow("before the purchase") << "S" << "1/1/96" << "10"
            << "Record not Saved. Cedar Income Trust holds 0.0000 shares on 1/1/1996 that can be sold; this "
               "record takes 10.0000.";
        // 300 on hand, but 250 of them go in the later sale.
        QTest::newRow("sold again later") << "U" << "2/1/96" << "60"
            << "Record not Saved. Cedar Income Trust holds 50.0000 shares on 2/1/1996 that can be sold; this "
               "record takes 60.0000.";
    }

    void anOversoldSaleIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, date);
        QFETCH(QString, shares);
        QFETCH(QString, message);
        fixture::makeTables(*state);
        fixture::addFund(*state, QStringLiteral("Cedar Income Trust"));
        fixture::addRecord(*state, {1, "B", QDate(1996, 1, 15), 10, 300, 0, 0, 3000});
        // The tag is compared as a QByteArray because comparing two char pointers would compare
        // addresses, not text.
        if (QTest::currentDataTag() == QByteArray("sold again later"))
            fixture::addRecord(*state, {1, "S", QDate(1996, 3, 1), 10, -250, 0, 0, -2500});
        const qint16 before = state->Portfolio.RecCount;
        openForm();
        chooseFund(QStringLiteral("Cedar Income Trust"));
        click("AddaRec");
        type("InTrans", code);
        type("InDate", date);
        type("InPrice", QStringLiteral("12"));
        type("InNumber", shares);
        dialogs->clear();
        click("AddaRec");
        if (message.isEmpty()) {
            QVERIFY(dialogs->shown.isEmpty());
            QCOMPARE(state->Portfolio.RecCount, qint16(before + 1));
            return;
        }
        QCOMPARE(dialogs->last().text, message);
        QCOMPARE(dialogs->last().title, QStringLiteral("Entry Error"));
        QCOMPARE(state->Portfolio.RecCount, before);
        QVERIFY(form->inEntryMode());
        QTRY_VERIFY(child("InNumber")->hasFocus());
        QCOMPARE(child<QLineEdit>("InNumber")->selectedText(), child<QLineEdit>("InNumber")->text());
    }

    void decimalSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("en_US") << "en_US" << "17.25" << "17.2500" << 0;
        // The refused comma beeps and is left out, so the digits run together: 17,25 becomes 1725
        // and is shown as 1,725.0000. The period meets the same refusal in the last German row.
        QTest::newRow("en_US comma refused") << "en_US" << "17,25" << "1,725.0000" << 1;
        QTest::newRow("de_DE comma") << "de_DE" << "17,25" << "17.2500" << 0;
        QTest::newRow("de_DE period refused") << "de_DE" << "17.25" << "1,725.0000" << 1;
    }

    void decimalSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, price);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        openForm();
        addFund(QStringLiteral("Acme Fund"));
        // The locale changes after the form is open, so the accepted separator has to be looked up
        // while typing and not kept from the start.
        QLocale::setDefault(QLocale(locale));
        type("InPrice", price);
        focus("InNumber");
        // Set back before the comparisons: a failed QCOMPARE returns at once and would leave the
        // German locale to the tests that follow.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(text("InPrice"), shown);
        QCOMPARE(dialogs->beeps, beeps);
    }

    void correctingASale()
    {
        fixture::makeTables(*state);
        fixture::addFund(*state, QStringLiteral("Acme Fund"));
        fixture::addRecord(*state, fixture::sold(1));
        openForm();
        chooseFund(QStringLiteral("Acme Fund"));
        QCOMPARE(text("InTrans"), QStringLiteral("Sold    "));
        QCOMPARE(text("InNumber"), QStringLiteral("100.0000"));
        // The shares are shown as 100 though -100 is stored, while the book value keeps its sign:
        // -(10 x 100 - 50) = -950.
        QCOMPARE(text("Label13"), QStringLiteral("-950.0000"));
        click("Correctrec");
        QVERIFY(form->inEntryMode());
        QCOMPARE(text("InTrans"), QStringLiteral("S"));
        // A correction may change the figures but not the code; a box that this code does not use,
        // such as the cash dividend, stays locked.
        QVERIFY(!child("InTrans")->isEnabled());
        QVERIFY(child("InComm")->isEnabled());
        QVERIFY(!child("InCashDiv")->isEnabled());
        type("InNumber", QStringLiteral("40"));
        click("AddaRec");
        // The fund holds no purchase, yet lowering its sale from 100 to 40 is saved without a
        // message. A change to the check for oversold shares has to keep letting this through.
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last().text));
        QCOMPARE(state->Portfolio.RecCount, qint16(1));
        QCOMPARE(state->Portfolio.NumTable(field::Shares, 1), money("-40"));
        // Book value is worked out again from the new count with the old price and commission:
        // -(10 x 40 - 50) = -350. The count typed as 40 gets its minus sign back.
        QCOMPARE(state->Portfolio.NumTable(field::BookValue, 1), money("-350"));
        QCOMPARE(text("InNumber"), QStringLiteral("40.0000"));
    }

    // A correction that leaves the date alone keeps it, in any century; the
    // date shows with its four-digit year.
    void correctingKeepsTheDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        // Written with two digits, 2031 and 1925 would be 31 and 25, from which the century cannot
        // be told.
        QTest::newRow("2031") << QDate(2031, 3, 15) << "3/15/2031";
        QTest::newRow("1925") << QDate(1925, 6, 1) << "6/1/1925";
    }

    void correctingKeepsTheDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        // kept reads the current default locale when it is created, so it has to stand before
        // setDefault. Its destructor puts that locale back even when a failed check returns early.
        struct LocaleKept {
            QLocale before;
            ~LocaleKept() { QLocale::setDefault(before); }
        } kept;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        fixture::makeTables(*state);
        fixture::addFund(*state, QStringLiteral("Acme Fund"));
        fixture::addRecord(*state, fixture::sold(1, date));
        openForm();
        chooseFund(QStringLiteral("Acme Fund"));
        QCOMPARE(text("InDate"), shown);
        click("Correctrec");
        type("InNumber", QStringLiteral("40"));
        click("AddaRec");
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last().text));
        QCOMPARE(state->Portfolio.RecVars(recvar::Date, 1), Cell(date));
    }

    // A portfolio with nothing unsaved, just loaded or just saved: a saved
    // record or correction marks it changed, so leaving the fund menu asks
    // before the change is lost.
    void aSavedEntryMarksThePortfolioChanged_data()
    {
        QTest::addColumn<bool>("savedFirst");
        QTest::addColumn<bool>("correction");
        QTest::newRow("a new record, just loaded") << false << false;
        QTest::newRow("a correction, just loaded") << false << true;
        QTest::newRow("a new record, just saved") << true << false;
        QTest::newRow("a correction, just saved") << true << true;
    }

    void aSavedEntryMarksThePortfolioChanged()
    {
        QFETCH(bool, savedFirst);
        QFETCH(bool, correction);
        QTemporaryDir dir;
        {
            // The inner block closes the file, and so writes it out in full, before the menu loads
            // it.
            QFile f(dir.filePath(QStringLiteral("MYFILE.PQS")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fixture::boughtAndSoldFile());
        }
        // The script runs later, inside the click that opens the dialog. It keeps its own copy of
        // name, which may be gone by then, while dir lives on in the test and is held by
        // reference. The next modal dialog has to be a FileDialog, as the cast relies on it.
        const auto chooseFile = [&](const QString &name) {
            dialogs->modalScripts.append([&dir, name](QDialog &d) {
                QVERIFY(static_cast<FileDialog &>(d).openDirectory(dir.path()));
                d.findChild<QLineEdit *>(QStringLiteral("TxtOpenFile"))->setText(name);
                d.findChild<QPushButton *>(QStringLiteral("Calc"))->click();
            });
        };
        chooseFile(QStringLiteral("MYFILE.PQS"));
        menu->findChild<QPushButton *>(QStringLiteral("Loadfile"))->click();
        QCOMPARE(state->Portfolio.RecCount, qint16(2));
        if (savedFirst) {
            chooseFile(QStringLiteral("COPY.PQS"));
            menu->findChild<QPushButton *>(QStringLiteral("SaveFile"))->click();
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("COPY.PQS"))));
        }
        QVERIFY(dialogs->shown.isEmpty());
        // Loading and saving both have to end with the flag at 0; otherwise the 1 found below
        // would prove nothing about the record saved in between.
        QCOMPARE(state->Portfolio.FileChanged, 0);

        openForm();
        chooseFund(QStringLiteral("Acme Fund"));
        if (correction) {
            click("Correctrec");
            type("InNumber", QStringLiteral("40"));
            click("AddaRec");
        } else {
            click("AddaRec");
            enterAndSave("B", "2/1/96", {"10.00", "5"});
        }
        QVERIFY2(dialogs->shown.isEmpty(), qPrintable(dialogs->last().text));
        QCOMPARE(state->Portfolio.RecCount, qint16(correction ? 2 : 3));
        QCOMPARE(state->Portfolio.FileChanged, 1);
        QTRY_VERIFY(!form->flashing());
        click("ExBut");
        flushDeletes();
        QVERIFY(menu->isVisible());
        QCOMPARE(state->Portfolio.FileChanged, 1);

        // Cancel answers the question that comes up on leaving with unsaved changes: the menu
        // stays open and the records stay in memory.
        dialogs->answers.append(Dialogs::Answer::Cancel);
        menu->findChild<QPushButton *>(QStringLiteral("Exitbutton"))->click();
        flushDeletes();
        QCOMPARE(dialogs->last().kind, QStringLiteral("savediscard"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Changed File in Memory"));
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(state->Portfolio.RecCount, qint16(correction ? 2 : 3));
    }

    void fundNames()
    {
        openForm();
        // "1" is taken for Cancel.
        dialogs->answerName(QStringLiteral("1"));
        click("createfund");
        QCOMPARE(state->Portfolio.FundCount, qint16(0));
        QVERIFY(!form->inEntryMode());
        // A name with a double quotation mark is refused and kept for
        // correction in the open dialog.
        QString kept;
        // The script captures by reference, which works because it runs inside the click below
        // while kept is still alive.
        dialogs->modalScripts.append([&](QDialog &d) {
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("InFName"));
            QTest::keyClicks(box, QStringLiteral("The \"Best\" Fund"));
            d.findChild<QPushButton *>(QStringLiteral("Acept"))->click();
            kept = box->text();
            // The result is still Rejected, the value a QDialog starts with, so the dialog has not
            // been accepted and the name can be typed again.
            QCOMPARE(d.result(), int(QDialog::Rejected));
            box->setText(QStringLiteral("The Best Fund"));
            d.findChild<QPushButton *>(QStringLiteral("Acept"))->click();
        });
        click("createfund");
        QCOMPARE(kept, QStringLiteral("The \"Best\" Fund"));
        QVERIFY(dialogs->shown.size() >= 1);
        QCOMPARE(dialogs->shown.first().title, QStringLiteral("Input"));
        QCOMPARE(state->Portfolio.FundNames(0, 1), QStringLiteral("The Best Fund"));
    }

    void limits()
    {
        fixture::makeTables(*state);
        for (int k = 1; k <= 30; ++k)
            fixture::addFund(*state, QStringLiteral("Fund %1").arg(k));
        openForm();
        addFund(QStringLiteral("One too many"));
        QCOMPARE(dialogs->last().text, QStringLiteral("Funds are limited to 30. \nYou will have to start a new\n File."));
        QCOMPARE(state->Portfolio.FundCount, qint16(30));

        // The records go to fund 2 so that fund 1 stays empty and opens an entry. The limit counts
        // the whole file, not the fund: a valid first fee for fund 1 is refused at 1000.
        for (int i = 0; i < 1000; ++i)
            fixture::addRecord(*state, fixture::bought(2));
        chooseFund(QStringLiteral("Fund 1"));   // no records: the entry opens
        QVERIFY(form->inEntryMode());
        dialogs->clear();
        enterAndSave("F", "1/15/96", {"", "", "5"});
        QCOMPARE(dialogs->last().text, QStringLiteral("Files are limited to 1000 records\nYou will have to start a "
                                                      "new\nFile."));
        QCOMPARE(state->Portfolio.RecCount, qint16(1000));
    }

    void nextAndPreviousWithinAFund()
    {
        fixture::makeTables(*state);
        fixture::addFund(*state, QStringLiteral("Mine"));
        fixture::addFund(*state, QStringLiteral("Other"));
        for (int i = 1; i <= 10; ++i) {
            // Records 2, 5 and 9 belong to Mine and the rest to Other. The price is the record's
            // number, so the figure on screen tells which record is shown.
            fixture::Record r = fixture::bought(i == 2 || i == 5 || i == 9 ? 1 : 2);
            r.price = i;
            fixture::addRecord(*state, r);
        }
        openForm();
        chooseFund(QStringLiteral("Mine"));
        // CurRec is the place in the whole table, Label8 the place within the fund: record 2 is
        // the first of Mine.
        QCOMPARE(state->Portfolio.CurRec, qint16(2));
        QCOMPARE(text("Label8"), QStringLiteral("1"));
        click("NextRec");
        QCOMPARE(state->Portfolio.CurRec, qint16(5));
        QCOMPARE(text("Label8"), QStringLiteral("2"));
        click("NextRec");
        QCOMPARE(state->Portfolio.CurRec, qint16(9));
        QCOMPARE(text("InPrice"), QStringLiteral("9.0000"));
        QCOMPARE(text("Label8"), QStringLiteral("3"));
        QCOMPARE(dialogs->beeps, 0);
        click("NextRec");
        // At the last record the step is refused with a beep, CurRec stays at 9 and the button
        // switches off; going back with PrevRec switches it on again.
        QCOMPARE(dialogs->beeps, 1);
        QCOMPARE(state->Portfolio.CurRec, qint16(9));
        QVERIFY(!child("NextRec")->isEnabled());
        click("PrevRec");
        click("PrevRec");
        QCOMPARE(state->Portfolio.CurRec, qint16(2));
        QVERIFY(child("NextRec")->isEnabled());
        click("PrevRec");
        QCOMPARE(dialogs->beeps, 2);
        QCOMPARE(state->Portfolio.CurRec, qint16(2));
        QVERIFY(!child("PrevRec")->isEnabled());
    }

    void deletion()
    {
        fixture::makeTables(*state);
        // The funds are added out of name order and the first one has the latest record, so that
        // the sorting after a deletion shows in both tables.
        fixture::addFund(*state, QStringLiteral("zzzzzzzzzz"));
        fixture::addFund(*state, QStringLiteral("Empty"));
        fixture::addFund(*state, QStringLiteral("Acme"));
        fixture::addRecord(*state, fixture::bought(1, QDate(2080, 1, 1)));
        fixture::addRecord(*state, fixture::bought(3, QDate(1996, 5, 1)));
        fixture::addRecord(*state, fixture::sold(3, QDate(1996, 6, 1)));
        openForm();
        chooseFund(QStringLiteral("Acme"));
        click("NextRec");
        QCOMPARE(state->Portfolio.CurRec, qint16(3));
        dialogs->answers.append(Dialogs::Answer::Ok);
        click("DelRec");
        QCOMPARE(dialogs->last().kind, QStringLiteral("okcancel"));
        QCOMPARE(dialogs->last().text, QStringLiteral("Are you sure you wish to delete the current record."));
        QCOMPARE(state->Portfolio.RecCount, qint16(2));
        // The sale went; the 2080 purchase of zzzzzzzzzz stays, sorted last.
        QCOMPARE(state->Portfolio.RecVars(recvar::Code, 1), Cell(QStringLiteral("B")));
        // The fixture's records stood in the order added. Deleting also sorts what is left by
        // date, so Acme's purchase moves from number 2 to 1 and the 2080 purchase from 1 to 2.
        QCOMPARE(state->Portfolio.RecVars(recvar::Date, 1), Cell(QDate(1996, 5, 1)));
        QCOMPARE(state->Portfolio.RecVars(recvar::Date, 2), Cell(QDate(2080, 1, 1)));
        QCOMPARE(state->Portfolio.FileChanged, 1);

        // The empty fund goes, and only it; the form closes.
        state->Portfolio.FileChanged = 0;
        chooseFund(QStringLiteral("Empty"));
        QVERIFY(form->inEntryMode());   // a fund without records opens an entry
        form->unload();
        flushDeletes();
        menu->show();
        openForm();
        chooseFund(QStringLiteral("zzzzzzzzzz"));
        QCOMPARE(state->Portfolio.CurRec, qint16(2));
        // Set to 0 so that the 1 checked at the end must come from the deletion of the fund.
        state->Portfolio.FileChanged = 0;
        // Cancel keeps it.
        dialogs->answers.append(Dialogs::Answer::Cancel);
        click("DelRec");
        QCOMPARE(state->Portfolio.RecCount, qint16(2));
        form->unload();
        flushDeletes();
        menu->show();
        openForm();
        auto *funds = child<QComboBox>("Funds");
        // Leaving the form with the entry of Empty still open did not remove the fund: three are
        // still listed.
        QCOMPARE(funds->count(), 3);
        // Choosing the empty fund opens an entry; Save Record with nothing is
        // rejected and keeps it open; Escape returns to browse mode, where
        // Delete removes the fund, asking about it by name.
        chooseFund(QStringLiteral("Empty"));
        click("AddaRec");
        QCOMPARE(dialogs->last().title, QStringLiteral("Entry Error"));
        QVERIFY(form->inEntryMode());
        QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
        QVERIFY(!form->inEntryMode());
        dialogs->answers.append(Dialogs::Answer::Ok);
        click("DelRec");
        QCOMPARE(dialogs->last().text,
                 QStringLiteral("Are you sure you wish to delete the fund Empty? It holds no records."));
        flushDeletes();
        // Deleting the fund closes the form, and form, being a QPointer, is null once the form
        // object is gone.
        QVERIFY(!form);
        QVERIFY(menu->isVisible());
        QCOMPARE(state->Portfolio.FundCount, qint16(2));
        QCOMPARE(state->Portfolio.FundNames(0, 1), QStringLiteral("Acme"));
        QCOMPARE(state->Portfolio.FundNames(0, 2), QStringLiteral("zzzzzzzzzz"));
        QCOMPARE(state->Portfolio.FileChanged, 1);
        // The funds left are in name order with new numbers, and the records have to follow or
        // they would belong to the wrong fund: Acme goes from 3 to 1, zzzzzzzzzz from 1 to 2.
        QCOMPARE(state->Portfolio.NumTable(field::Fund, 1), Currency::fromInt(1));   // Acme's purchase
        QCOMPARE(state->Portfolio.NumTable(field::Fund, 2), Currency::fromInt(2));   // zzzzzzzzzz's
    }

    void roundTrip()
    {
        openForm();
        addFund(QStringLiteral("Acme Fund"));
        enterAndSave("B", "1/15/96", {"10.00", "100", "50.00"});
        click("AddaRec");
        enterAndSave("C", "3/1/96", {"", "", "", "100.00"});
        addFund(QStringLiteral("Zeta"));
        enterAndSave("F", "12/31/99", {"", "", "7.5"});
        click("ExBut");
        flushDeletes();
        QVERIFY(menu->isVisible());
        QCOMPARE(state->Portfolio.RecCount, qint16(3));

        QTemporaryDir dir;
        dialogs->modalScripts.append([&](QDialog &d) {
            QVERIFY(static_cast<FileDialog &>(d).openDirectory(dir.path()));
            d.findChild<QLineEdit *>(QStringLiteral("TxtOpenFile"))->setText(QStringLiteral("MINE.PQS"));
            d.findChild<QPushButton *>(QStringLiteral("Calc"))->click();
        });
        menu->findChild<QPushButton *>(QStringLiteral("SaveFile"))->click();
        QCOMPARE(state->Portfolio.FileChanged, 0);

        AppState fresh;
        fixture::makeTables(fresh);
        // The file is read from the disk into a separate portfolio, so the comparison is between
        // what was written and what is in memory.
        const auto loaded = portfoliofile::ReadFile(dir.filePath(QStringLiteral("MINE.PQS")));
        QVERIFY(loaded);
        QCOMPARE(loaded->RecCount, qint16(3));
        QCOMPARE(loaded->ItemCount, qint16(2));
        QCOMPARE(loaded->FundNames(0, 2), QStringLiteral("Zeta"));
        // Six rows of NumTable are compared for each record, then its code and its date, which are
        // rows 0 and 1 of RecVars.
        for (int i = 1; i <= 3; ++i) {
            for (int row = 0; row < 6; ++row)
                QCOMPARE(loaded->NumTable(row, i), state->Portfolio.NumTable(row, i));
            QCOMPARE(loaded->RecVars(0, i), state->Portfolio.RecVars(0, i));
            QCOMPARE(loaded->RecVars(1, i), state->Portfolio.RecVars(1, i));
        }
        QCOMPARE(loaded->RecVars(1, 3), Cell(QDate(1999, 12, 31)));
        QCOMPARE(loaded->NumTable(field::BookValue, 3), money("7.5"));
    }
};

QTEST_MAIN(TestRecordEntryForm)
#include "tst_recordentryform.moc"
