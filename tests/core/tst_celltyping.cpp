// Typing into a grid's cell: the step each key asks of a name or an amount cell.
#include "core/celltyping.h"

#include <QLocale>
#include <QtTest>

using celltyping::CellRules;
using celltyping::Step;

// Feeds single key presses to celltyping::Classify and checks the step it answers with. Each table
// row describes a cell, the text already in it and the key, then the expected step and, for
// Append, the character to add. No grid is involved, and nothing carries over from one row to the
// next. Declaring Step as a metatype lets the test table store it and QFETCH read it back.
Q_DECLARE_METATYPE(celltyping::Step)

class TstCellTyping : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the rows and fixes the default locale, whose decimal sign is the period, so
    // the machine's own settings play no part.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void classify_data();
    void classify();
};

void TstCellTyping::classify_data()
{
    QTest::addColumn<bool>("pastRowLimit");
    QTest::addColumn<bool>("typable");
    QTest::addColumn<bool>("text");
    // A name's longest length, or an amount's decimals; -1 for no limit.
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QChar>("appended");

    // A null character fills the last column where nothing is appended; classify() does not
    // compare it there.
    const QChar none;
    // The row limit comes before anything else, even Enter.
    QTest::newRow("past the row limit") << true << true << false << -1 << "" << QChar('\r') << Step::RowLimit << none;
    QTest::newRow("heading row") << false << false << false << -1 << "" << QChar('5') << Step::Nothing << none;
    QTest::newRow("enter") << false << true << false << 2 << "12" << QChar('\r') << Step::MoveDown << none;
    QTest::newRow("backspace in a name") << false << true << true << -1 << "Car" << QChar('\b') << Step::Backspace << none;
    QTest::newRow("name takes a letter") << false << true << true << -1 << "Ca" << QChar('r') << Step::Append << QChar('r');
    QTest::newRow("name takes a digit") << false << true << true << -1 << "" << QChar('7') << Step::Append << QChar('7');
    // The limit is reached when the text already has that many characters: "Car" has 3, so a
    // fourth is refused.
    QTest::newRow("name at its longest") << false << true << true << 3 << "Car" << QChar('s') << Step::Refused << none;
    QTest::newRow("name refuses a quote") << false << true << true << -1 << "A" << QChar('"') << Step::Refused << none;
    QTest::newRow("amount takes a digit") << false << true << false << 2 << "1" << QChar('0') << Step::Append << QChar('0');
    QTest::newRow("amount takes the period") << false << true << false << 2 << "1" << QChar('.') << Step::Append << QChar('.');
    QTest::newRow("amount refuses a letter") << false << true << false << 2 << "1" << QChar('x') << Step::Refused << none;
    QTest::newRow("amount refuses a minus") << false << true << false << 2 << "" << QChar('-') << Step::Refused << none;
    QTest::newRow("one decimal, room for one more") << false << true << false << 2 << "1.5" << QChar('0') << Step::Append << QChar('0');
    // Full is a separate answer from Refused: the digit is valid, but both decimals are already
    // used.
    QTest::newRow("two decimals are all") << false << true << false << 2 << "1.50" << QChar('1') << Step::Full << none;
    QTest::newRow("no decimal limit") << false << true << false << -1 << "1.505" << QChar('1') << Step::Append << QChar('1');
    // A refused key is refused even when the decimals are full.
    QTest::newRow("full, then a letter") << false << true << false << 2 << "1.50" << QChar('x') << Step::Refused << none;
}

void TstCellTyping::classify()
{
    QFETCH(bool, pastRowLimit);
    QFETCH(bool, typable);
    QFETCH(bool, text);
    QFETCH(int, limit);
    QFETCH(QString, buffer);
    QFETCH(QChar, key);
    QFETCH(Step, step);
    QFETCH(QChar, appended);

    // A fresh set of rules for each row. The one limit column goes to maxLength for a name and to
    // maxDecimals for an amount, and the other keeps its default.
    CellRules rules;
    rules.pastRowLimit = pastRowLimit;
    rules.typable = typable;
    rules.text = text;
    (text ? rules.maxLength : rules.maxDecimals) = limit;
    const celltyping::Typed typed = celltyping::Classify(rules, buffer, key);
    QCOMPARE(typed.step, step);
    // The returned key is checked only for Append, the one step that adds a character.
    if (step == Step::Append)
        QCOMPARE(typed.key, appended);
}

QTEST_MAIN(TstCellTyping)
#include "tst_celltyping.moc"
