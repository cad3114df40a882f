// The name dialog: its controls, its answers, the prompt a
// caller sets, and the header step of a report that asks with it.
#include "gui/dialogs/namedialog.h"
#include "gui/kit/look.h"
#include "gui/dialogs/printjob.h"
#include "state/appstate.h"
#include "core/modes.h"
#include "core/printout.h"
#include "support/controls.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

// Runs the name dialog without a user. A test first queues a script or an answer on a
// ScriptedDialogs, then calls RunNameDialog, AskPrintoutHeader or RunHeaderedReport, and
// afterwards checks the result and what the ScriptedDialogs recorded. The queue has to be filled
// first, because the call returns only once the dialog is over. From RunNameDialog an empty
// optional means cancelled, while an empty string is a real answer. Test functions with a _data
// slot run once for each of its rows.
class TestNameDialog : public QObject {
    Q_OBJECT

    // Runs the dialog through the seam and the steps while it is shown,
    // active, as its user meets it.
    std::optional<QString> withDialog(ScriptedDialogs &dialogs,
                                      const std::function<void(QDialog &)> &steps,
                                      const QString &prompt = QString())
    {
        // The script holds steps by reference, so it has to run before this function returns;
        // RunNameDialog below is the call that runs it.
        dialogs.modalScripts.append([&](QDialog &d) {
            d.show();
            QApplication::setActiveWindow(&d);
            // A failed QVERIFY returns from the lambda only: the steps are skipped, but
            // RunNameDialog still goes on to its result. Key focus needs an active window, hence
            // the wait before the steps send keys.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            steps(d);
        });
        return RunNameDialog(dialogs, nullptr, prompt);
    }

private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("FName") << "FName" << " Type in new Fund or Company Name" << look::twipsRect(180, 135, 3705, 285);
        QTest::newRow("InFName") << "InFName" << "" << look::twipsRect(180, 405, 3705, 375);
        QTest::newRow("Acept") << "Acept" << "&OK" << look::twipsRect(135, 900, 1095, 375);
        QTest::newRow("NAcept") << "NAcept" << "&Cancel" << look::twipsRect(2790, 900, 1095, 375);
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        // Built without a prompt, so the FName row expects the default one.
        NameDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Input"));
        QCOMPARE(dialog.size(), look::twipsRect(0, 0, 3990, 1305).size());
        QVERIFY(dialog.isModal());
        checkControl(&dialog, name, caption, place);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("answered");
        QTest::newRow("a name") << "Acme Growth Fund" << true << true;
        QTest::newRow("blanks kept") << "  Fund  " << true << true;
        // OK on an empty box must give an optional that holds "", not std::nullopt.
        QTest::newRow("empty") << "" << true << true;
        // Only the Cancel button cancels; a typed 1 is an answer.
        QTest::newRow("typed 1") << "1" << true << true;
        QTest::newRow("cancel") << "Acme" << false << false;
    }

    void answers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(bool, answered);
        ScriptedDialogs dialogs;
        // The cancel row hands over its text as well, so it shows that "Acme" in the box does not
        // come back once NAcept is pressed. FName is the label that shows the prompt.
        if (ok)
            dialogs.answerName(typed);
        else
            dialogs.answerDialog("InFName", typed, "NAcept", "FName");
        const std::optional<QString> answer = RunNameDialog(dialogs, nullptr);
        QCOMPARE(answer.has_value(), answered);
        if (answered)
            QCOMPARE(*answer, typed);
        QCOMPARE(dialogs.dialogsRun.size(), 1);
        QCOMPARE(dialogs.dialogsRun.first().name, QStringLiteral("NamInput"));
        QCOMPARE(dialogs.dialogsRun.first().prompt, QStringLiteral(" Type in new Fund or Company Name"));
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void enterMovesToOk()
    {
        ScriptedDialogs dialogs;
        const auto answer = withDialog(dialogs, [](QDialog &d) {
            auto *name = d.findChild<QLineEdit *>("InFName");
            // Focus arrives through the event loop, so it is polled for instead of checked once.
            QTRY_VERIFY(name->hasFocus());
            QTest::keyClicks(name, QStringLiteral("Bonds"));
            // The first Return only moves the focus: the dialog stays open with its text
            // unchanged, and it takes a second Return, on the button, to give the answer.
            QTest::keyClick(name, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QCOMPARE(name->text(), QStringLiteral("Bonds"));
            QTRY_VERIFY(d.findChild<QPushButton *>("Acept")->hasFocus());
            // Sent to the widget that has the focus, not to Acept by name, so the key takes the
            // path a user's would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(answer, std::optional<QString>(QStringLiteral("Bonds")));
    }

    void closedWithoutAnAnswerIsACancel()
    {
        // Escape is refused; a dialog that ends without OK is a cancel.
        ScriptedDialogs dialogs;
        const auto answer = withDialog(dialogs, [](QDialog &d) {
            // The x makes sure there is text that could wrongly be returned as an answer.
            QTest::keyClicks(d.findChild<QLineEdit *>("InFName"), QStringLiteral("x"));
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(d.isVisible());
            d.hide();
        });
        QCOMPARE(answer, std::nullopt);
    }

    void promptOfTheCallerAndAFreshBox()
    {
        ScriptedDialogs dialogs;
        dialogs.answerName(QStringLiteral("first"));
        QCOMPARE(AskPrintoutHeader(dialogs, nullptr), std::optional<QString>(QStringLiteral("first")));
        // The next question starts from an empty box and its own prompt.
        QString shown;
        withDialog(dialogs, [&](QDialog &d) {
            // Read before the click, while the box still shows what the dialog opened with;
            // "first" from the question before must not be in it.
            shown = d.findChild<QLineEdit *>("InFName")->text();
            d.findChild<QPushButton *>("Acept")->click();
        });
        QCOMPARE(shown, QString());
        // The record keeps growing over the calls, so first() is still the header question and not
        // the name question just run; after the third run, last() is the cancelled one.
        QCOMPARE(dialogs.dialogsRun.first().prompt, QStringLiteral("Enter Printout Header"));
        dialogs.cancelName();
        QCOMPARE(AskPrintoutHeader(dialogs, nullptr), std::nullopt);
        QCOMPARE(dialogs.dialogsRun.last().prompt, QStringLiteral("Enter Printout Header"));
    }

    void headerStepOfAReport_data()
    {
        // The rows cast to qint16 because the type of the data has to match the column and the
        // QFETCH.
        QTest::addColumn<qint16>("fontMode");
        QTest::newRow("standard font") << qint16(printerfont::Standard);
        QTest::newRow("courier") << qint16(printerfont::Courier);
    }

    void headerStepOfAReport()
    {
        QFETCH(qint16, fontMode);
        AppState state;
        state.Print.PrinterFontMode = fontMode;
        ScriptedDialogs dialogs;
        // Tab{2} starts the header in column 2, so "My Heading" is expected with one blank before
        // it.
        const auto body = [&](Printout &p, const QString &header) { p.print({Tab{2}, header}); };

        // A cancelled header: nothing printed, no print job left behind,
        // not even the Courier step's empty line.
        dialogs.answers = {Dialogs::Answer::Yes};
        dialogs.cancelName();
        QVERIFY(!RunHeaderedReport(dialogs, nullptr, state, QStringLiteral("Net Worth"), body));
        QVERIFY(dialogs.printJobs.isEmpty());

        dialogs.answers = {Dialogs::Answer::Yes};
        dialogs.answerName(QStringLiteral("My Heading"));
        QVERIFY(RunHeaderedReport(dialogs, nullptr, state, QStringLiteral("Net Worth"), body));
        // Both runs share this ScriptedDialogs, so a count of 1 also shows that the cancelled run
        // added no job.
        QCOMPARE(dialogs.printJobs.size(), 1);
        QStringList expected{QStringLiteral(" My Heading")};
        // In Courier the expected lines are "" and " My Heading"; in the standard font the heading
        // is the only line.
        if (fontMode == printerfont::Courier)
            expected.prepend(QString());
        QCOMPARE(dialogs.lastPrintout(), expected);
        QVERIFY(dialogs.printJobs.last().device->ended());
        QVERIFY(dialogs.unexpected.isEmpty());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included here, after the class.
QTEST_MAIN(TestNameDialog)
#include "tst_namedialog.moc"
