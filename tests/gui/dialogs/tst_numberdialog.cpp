// The number dialog: its controls, its prompt by the question asked, the
// keys its box takes, and its answers (nothing for Cancel and for an empty
// box).
#include "gui/dialogs/numberdialog.h"
#include "gui/kit/look.h"
#include "prompts/smalldialogs.h"
#include "support/controls.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Runs the number dialog without a user, through RunNumberDialog and a ScriptedDialogs that is
// given its script or answer before the call. The mode passed in picks the prompt, and the
// suggested number shows up only in the line number prompts. The box filters keys as they are
// typed and beeps for a refused one, but it does not check that the result is a number. The answer
// comes back as text, and an empty optional stands both for Cancel and for OK on an empty box.
class TestNumberDialog : public QObject {
    Q_OBJECT

private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        // The runs of blanks belong to the caption, and the price rows of promptByMode_data expect
        // the same text.
        QTest::newRow("Label1") << "Label1" << "   Current Price per         Share" << look::twipsRect(225, 135, 1950, 510);
        QTest::newRow("CurVal") << "CurVal" << "" << look::twipsRect(585, 855, 1095, 375);
        QTest::newRow("NoAccept") << "NoAccept" << "&Cancel" << look::twipsRect(135, 1575, 1050, 375);
        QTest::newRow("Accept") << "Accept" << "&OK" << look::twipsRect(1260, 1575, 1005, 375);
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        ScriptedDialogs dialogs;
        // The 0 is the suggested line number, which the price prompt does not show.
        NumberDialog dialog(dialogs, smalldialogs::PriceQuestion, 0);
        // The title ends in a blank, which the comparison counts.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Input "));
        QCOMPARE(dialog.size(), look::twipsRect(0, 0, 2430, 2025).size());
        QVERIFY(dialog.isModal());
        checkControl(&dialog, name, caption, place);
    }

    void promptByMode_data()
    {
        QTest::addColumn<qint16>("mode");
        QTest::addColumn<qint16>("suggested");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("assets") << qint16(1) << qint16(7) << "   Insert a blank line       at line number 7 ?";
        QTest::newRow("liabilities") << qint16(2) << qint16(12) << "   Insert a blank line       at line number 12 ?";
        // A suggestion of 0 is not a special case: it is put in the prompt like 7 or 12.
        QTest::newRow("no line yet") << qint16(1) << qint16(0) << "   Insert a blank line       at line number 0 ?";
        QTest::newRow("price") << qint16(0) << qint16(5) << "   Current Price per         Share";
        // Modes 1 and 2 ask for a line number; 10 shows that a mode without a prompt of its own
        // gets the price prompt, and the suggested 5 goes unused.
        QTest::newRow("other mode") << qint16(10) << qint16(5) << "   Current Price per         Share";
    }

    void promptByMode()
    {
        QFETCH(qint16, mode);
        QFETCH(qint16, suggested);
        QFETCH(QString, prompt);
        ScriptedDialogs dialogs;
        // The cancel only ends the dialog; the prompt is recorded on the way and can be checked
        // after the call.
        dialogs.cancelNumber();
        QVERIFY(!RunNumberDialog(dialogs, nullptr, mode, suggested));
        QCOMPARE(dialogs.dialogsRun.size(), 1);
        QCOMPARE(dialogs.dialogsRun.first().name, QStringLiteral("InCurVal"));
        QCOMPARE(dialogs.dialogsRun.first().prompt, prompt);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("answered");   // empty: no answer
        QTest::addColumn<int>("beeps");
        QTest::newRow("figure") << "12.5" << true << "12.5" << 0;
        // The 1 and the 2 are kept, the x and the a are dropped with a beep each: "12" and 2
        // beeps.
        QTest::newRow("letters refused") << "1x2a" << true << "12" << 2;
        QTest::newRow("minus and comma refused") << "-1,5" << true << "15" << 2;
        // Periods are not counted, so a caller can receive text such as "1.2.3" that is no valid
        // number.
        QTest::newRow("two periods pass") << "1.2.3" << true << "1.2.3" << 0;
        // Backspace has to pass the filter without a beep; it takes the 3 away and leaves "12".
        QTest::newRow("backspace") << "123\b" << true << "12" << 0;
        QTest::newRow("empty is a cancel") << "" << true << "" << 0;
        // Both keys are refused, so OK finds the box empty and the result is the same as for the
        // row above, apart from the 2 beeps.
        QTest::newRow("only refused keys") << "ab" << true << "" << 2;
        QTest::newRow("cancel") << "28" << false << "" << 0;
    }

    void answers()
    {
        QFETCH(QString, keys);
        QFETCH(bool, ok);
        QFETCH(QString, answered);
        QFETCH(int, beeps);
        ScriptedDialogs dialogs;
        dialogs.answerDialog("CurVal", keys, ok ? "Accept" : "NoAccept", "Label1");
        const std::optional<QString> answer = RunNumberDialog(dialogs, nullptr, smalldialogs::PriceQuestion);
        // An empty answered stands for std::nullopt, which works because this dialog never returns
        // an empty string as an answer.
        QCOMPARE(answer.has_value(), !answered.isEmpty());
        if (answer)
            QCOMPARE(*answer, answered);
        QCOMPARE(dialogs.beeps, beeps);
        QVERIFY(dialogs.unexpected.isEmpty());
    }

    void enterMovesToOkAndEscapeIsRefused()
    {
        ScriptedDialogs dialogs;
        // The checks inside the script return from the lambda only when they fail, so the
        // comparison of the result after it still runs.
        dialogs.modalScripts.append([](QDialog &d) {
            d.show();
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto *box = d.findChild<QLineEdit *>("CurVal");
            QTRY_VERIFY(box->hasFocus());
            QTest::keyClicks(box, QStringLiteral("3"));
            // Escape goes to the box itself, where the focus is, and must neither close the dialog
            // nor clear the 3.
            QTest::keyClick(box, Qt::Key_Escape);
            QVERIFY(d.isVisible());
            // Return in the box is no answer yet: it leaves the text and the dialog alone and
            // moves the focus to Accept, where the next Return answers.
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(box->text(), QStringLiteral("3"));
            QVERIFY(d.isVisible());
            QTRY_VERIFY(d.findChild<QPushButton *>("Accept")->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(RunNumberDialog(dialogs, nullptr, smalldialogs::PriceQuestion),
                 std::optional<QString>(QStringLiteral("3")));
    }

    void closedWithoutAnAnswerIsACancel()
    {
        ScriptedDialogs dialogs;
        // The script ends with a 9 in the box and neither button pressed; the typed figure must
        // not be returned.
        dialogs.modalScripts.append([](QDialog &d) {
            QTest::keyClicks(d.findChild<QLineEdit *>("CurVal"), QStringLiteral("9"));
        });
        QCOMPARE(RunNumberDialog(dialogs, nullptr, smalldialogs::PriceQuestion), std::nullopt);
    }
};

// The moc output has to follow the class, which is defined in this .cpp and not in a header.
QTEST_MAIN(TestNumberDialog)
#include "tst_numberdialog.moc"
