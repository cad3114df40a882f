// The investments-within-a-year dialog, opened by the savings calculator's
// Year button: typed figures, the options, Insert into the annual
// investment, Exit, and the calculator's reset once the dialog has closed.
#include "gui/kit/grid.h"
#include "gui/calc/savingsform.h"
#include "gui/calc/yeardialog.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>

// The dialog is modal, so a test cannot simply open it and carry on. Each one queues its steps as
// a script in dialogs->modalScripts, then opens the dialog, and the script acts on it from inside.
// Checks on the calculator follow once the dialog is gone.
class TestCalcyear : public QObject, private FormDriver {
    Q_OBJECT

    SavingsForm *form = nullptr;
    // Set only while a script runs and null again afterwards, so in, result, typeInto and enter
    // may be called only from within the steps.
    QDialog *dialog = nullptr;

    // Clicks Year and runs the steps while the dialog is open, as its user.
    void withDialog(const std::function<void()> &steps)
    {
        // The script captures this flag and the steps by reference, so it has to run before
        // withDialog returns. The flag proves that it did; without it a dialog that never opened
        // would let all its checks go unnoticed.
        bool ran = false;
        dialogs->modalScripts.append([&](QDialog &d) {
            dialog = &d;
            d.show();
            // Focus and key events depend on the dialog being the active window, hence the
            // activation and the wait before the steps.
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // A failed check inside the steps returns only from the steps. The script then carries
            // on, and the failure is still recorded by QtTest.
            steps();
            ran = true;
            dialog = nullptr;
        });
        button("SmalSav")->click();
        QVERIFY(ran);
    }
    // The dialog's own controls.
    template <typename T>
    T *in(const char *name) const { return dialog->findChild<T *>(QLatin1String(name)); }
    QString result() const { return in<QLabel>("ResultAnt")->text(); }
    void typeInto(const char *name, const QString &keys)
    {
        auto *edit = in<QLineEdit>(name);
        // With the mouse as the reason, QLineEdit does not select its text as it does on Tab. Any
        // replacement of the old figure is then the dialog's doing.
        edit->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, keys);
    }
    // A click as the mouse gives it: the focus moves to the control first.
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
    // Goes the way of the Enter key: inDeposit, inRate, then Calc. It ends with the focus on Calc
    // but does not press it, so both figures are read and nothing has been computed yet.
    void enter(const QString &deposit, const QString &rate)
    {
        typeInto("inDeposit", deposit);
        key(Qt::Key_Return);
        QTRY_VERIFY(in<QLineEdit>("inRate")->hasFocus());
        type(rate);
        key(Qt::Key_Return);
        QTRY_VERIFY(in<QPushButton>("Calc")->hasFocus());
    }

private slots:
    void init()
    {
        start();
        // The Year button is visible only in this mode; the comparisons hide it.
        form = openForm<SavingsForm>("Savings");
    }

    void cleanup()
    {
        form = nullptr;
        finish();
    }

    void atLoad()
    {
        withDialog([&] {
            QCOMPARE(dialog->objectName(), QStringLiteral("Calcyear"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Investments made during each Year"));
            QCOMPARE(dialog->size(), QSize(418, 135));
            QCOMPARE(in<QLineEdit>("inDeposit")->text(), QString());
            QCOMPARE(in<QLineEdit>("inRate")->text(), QString());
            QCOMPARE(result(), QString());
            // Option1 is the choice at load, which the later tests count on when they press Calc
            // without choosing.
            QVERIFY(in<QRadioButton>("Option1")->isChecked());
            QCOMPARE(in<QRadioButton>("Option3")->text(), QStringLiteral("Semiannually"));
            QCOMPARE(in<QLabel>("Label1")->text(), QStringLiteral("   Invested"));
            QCOMPARE(in<QPushButton>("Insert")->text(), QStringLiteral("&Insert"));
            click(in<QPushButton>("ExitBut"));
        });
    }

    // The worked figures as the result label shows them.
    void figures_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("shown");
        // Each deposit earns simple interest for the rest of the year. Monthly, 10 at 1 % a month
        // earns for 12, 11, down to 1 months, 78 in all: 120 + 7.80 = 127.80. Quarterly, 30 at 3 %
        // earns for 4 + 3 + 2 + 1 quarters: 120 + 9.00.
        QTest::newRow("10 monthly at 12%") << "10" << "12" << "Option1" << "127.80";
        QTest::newRow("30 quarterly at 12%") << "30" << "12" << "Option2" << "129.00";
        QTest::newRow("60 semi-annually at 12%") << "60" << "12" << "Option3" << "130.80";
        // Checks the rounding: 300 + 25 x 78 x 5 % / 12 is 308.125, and the half cent goes up. The
        // next row comes to 415.12515 and is shown as 415.13.
        QTest::newRow("25 monthly at 5%") << "25" << "5" << "Option1" << "308.13";
        QTest::newRow("33.33 monthly at 7%") << "33.33" << "7" << "Option1" << "415.13";
    }

    void figures()
    {
        QFETCH(QString, deposit);
        QFETCH(QString, rate);
        QFETCH(QString, option);
        QFETCH(QString, shown);
        withDialog([&] {
            enter(deposit, rate);
            // Only whole rates work in the data rows, because the expected text is made by
            // appending .00 to them.
            QCOMPARE(in<QLineEdit>("inRate")->text(), aligned(rate + ".00", 15, "%"));
            auto *choice = in<QRadioButton>(qPrintable(option));
            // Clicking an option that is already checked changes nothing, so Option1 needs Calc.
            // Choosing another option computes by itself, and this branch tests that as well.
            if (choice->isChecked())
                click(in<QPushButton>("Calc"));
            else
                click(choice);
            QCOMPARE(result(), aligned(shown, 13));
            click(in<QPushButton>("ExitBut"));
        });
    }

    void optionChangeRecomputes()
    {
        withDialog([&] {
            enter("10", "12");
            // enter left the focus on Calc, so this Enter presses it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(result(), aligned("127.80", 13));
            // Four quarters of 10 earn 3 %, 6 %, 9 % and 12 %: 43.00.
            click(in<QRadioButton>("Option2"));
            QCOMPARE(result(), aligned("43.00", 13));
            click(in<QRadioButton>("Option3"));
            // Two half-years at 6 % each: 20 + 10 x 6 % x (2 + 1) = 21.80.
            QCOMPARE(result(), aligned("21.80", 13));
            // A first key in a box starts a new entry and empties the result.
            typeInto("inRate", "6");
            QCOMPARE(result(), QString());
            // An access key reads the box being edited before it computes.
            QTest::keyClick(dialog, Qt::Key_C, Qt::AltModifier);
            // At 6 % a year a half-year earns 3 %, so 20 + 10 x 3 % x 3 = 20.90. The old rate
            // would have given 21.80 again.
            QTRY_COMPARE(result(), aligned("20.90", 13));
            QCOMPARE(state->Calc.InputVals[7], Currency::fromInt(6));
            click(in<QPushButton>("ExitBut"));
        });
    }

    void insertIntoTheAnnualInvestment()
    {
        // The calculator needs results on its grid first, so that their removal after the dialog
        // can be seen.
        form->findChild<QPushButton *>("Calc")->click();
        QCOMPARE(form->grid()->text(1, 1), QStringLiteral("1,000.00"));
        withDialog([&] {
            enter("10", "12");
            click(in<QPushButton>("Calc"));
            click(in<QPushButton>("Insert"));
            QVERIFY(dialog->isVisible());   // Insert leaves the dialog open
            // The amount reaches both the stored value and the calculator's box while the dialog
            // is still open.
            QCOMPARE(state->Calc.InputVals[2], Currency::fromText("127.80"));
            QCOMPARE(form->findChild<QComboBox *>("InInvest")->currentText(), aligned("127.80", 18));
            click(in<QPushButton>("ExitBut"));
            QVERIFY(!dialog->isVisible());
        });
        // Exit cleared the dialog's inputs; the calculator reset its results.
        QCOMPARE(state->Calc.InputVals[7], Currency());
        QCOMPARE(state->Calc.InputVals[8], Currency());
        // The inserted amount is not left as a pending entry.
        QCOMPARE(state->Calc.EntryChanged, 0);
        QCOMPARE(state->Calc.ChartRows, qint16(0));
        QCOMPARE(form->grid()->text(1, 1), QString());
        // The inserted amount is the calculator's annual investment now.
        form->findChild<QPushButton *>("Calc")->click();
        // The reset removed the results but not the input: 127.80 is used without anyone having
        // visited the box.
        QCOMPARE(form->grid()->text(1, 1), QStringLiteral("127.80"));

        // Opened again, the boxes are empty.
        withDialog([&] {
            QCOMPARE(in<QLineEdit>("inDeposit")->text(), QString());
            click(in<QPushButton>("ExitBut"));
        });
    }

    // Run answers the amount inserted last, and nothing when the user left
    // without inserting; every Insert is shown at once.
    void runAnswersTheLastInsert()
    {
        QList<Currency> shown;
        // Calls RunYearDialog directly instead of pressing Year, since the button hides the
        // returned value. One script is queued for each run, and the callback records every
        // inserted amount.
        const auto runWith = [&](const std::function<void()> &steps) {
            dialogs->modalScripts.append([&](QDialog &d) {
                dialog = &d;
                d.show();
                QApplication::setActiveWindow(&d);
                QVERIFY(QTest::qWaitForWindowActive(&d));
                steps();
                dialog = nullptr;
            });
            return RunYearDialog(*dialogs, *state, [&](Currency c) { shown.append(c); }, form);
        };
        const std::optional<Currency> twice = runWith([&] {
            enter("10", "12");
            click(in<QPushButton>("Calc"));
            click(in<QPushButton>("Insert"));
            // Choosing the quarters recomputes the result to 43.00, so the second Insert needs no
            // Calc before it.
            click(in<QRadioButton>("Option2"));
            click(in<QPushButton>("Insert"));
            click(in<QPushButton>("ExitBut"));
        });
        QCOMPARE(shown, (QList<Currency>{Currency::fromText("127.80"), Currency::fromText("43.00")}));
        QCOMPARE(twice, std::optional<Currency>(Currency::fromText("43.00")));
        const std::optional<Currency> none = runWith([&] { click(in<QPushButton>("ExitBut")); });
        QVERIFY(!none);
        // The run without an Insert must not have called the callback either.
        QCOMPARE(shown.size(), 2);
        // An empty queue shows that both dialogs really opened and used up their scripts.
        QVERIFY(dialogs->modalScripts.isEmpty());
    }

    void rateZeroShowsNothingAndInsertsZero()
    {
        withDialog([&] {
            enter("10", "0");
            click(in<QPushButton>("Calc"));
            // A rate of zero does not give the plain sum of 120.00; the result label stays empty.
            QCOMPARE(result(), QString());
            click(in<QRadioButton>("Option2"));
            QCOMPARE(result(), QString());
            click(in<QPushButton>("Insert"));
            // Insert works even with an empty result: it replaces the preset 1,000.00 with zero.
            QCOMPARE(state->Calc.InputVals[2], Currency());
            QCOMPARE(form->findChild<QComboBox *>("InInvest")->currentText(), aligned(".00", 18));
            click(in<QPushButton>("ExitBut"));
        });
    }

    // Escape, even from a box being typed into, is the Exit button: the
    // dialog closes with its inputs cleared.
    void escapeExits()
    {
        withDialog([&] {
            enter("10", "12");
            // Leaves a half-typed figure in the box, so that Escape arrives in the middle of an
            // entry.
            typeInto("inDeposit", "5");
            key(Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(state->Calc.InputVals[7], Currency());
        QCOMPARE(state->Calc.InputVals[8], Currency());
        // Escape must not be treated as a refused character, which would beep.
        QCOMPARE(dialogs->beeps, 0);
    }

    void amountBeyondTheRange()
    {
        withDialog([&] {
            // Twelve deposits of this size make 1,080,000,000,000,000 before any interest.
            enter("90000000000000", "12");
            click(in<QPushButton>("Calc"));
            QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, try again"));
            QCOMPARE(result(), QString());
            click(in<QPushButton>("Insert"));
            // After the failed calculation there is no amount to insert, so Insert stores zero and
            // not a figure from before.
            QCOMPARE(state->Calc.InputVals[2], Currency());
            click(in<QPushButton>("ExitBut"));
        });
    }
};

// Provides main and the QApplication; the moc file has to follow because the test class is defined
// in this source file.
QTEST_MAIN(TestCalcyear)
#include "tst_yeardialog.moc"
