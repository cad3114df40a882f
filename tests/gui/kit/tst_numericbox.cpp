// Text that reaches a numeric box by other ways than typing: it meets the
// same filter as typed keys.
#include "gui/dialogs/numberdialog.h"
#include "gui/kit/numericbox.h"
#include "state/appstate.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QLocale>
#include <QtTest>

class TestNumericBox : public QObject {
    Q_OBJECT

private slots:
    void decimalSeparator_data();
    void decimalSeparator();
    void pasteMeetsTheFilter_data();
    void pasteMeetsTheFilter();
    void composedTextMeetsTheFilter();
    void dropsAreRefused();
    void figureDialogFiltersPaste();
};

namespace {

// A term box (digits only, no minus) and an amount box (decimals and a
// leading minus), as the calculators have them, on a combo box.
BoxSpec boxSpec(bool amount)
{
    BoxSpec boxSpec;
    boxSpec.name = QStringLiteral("InBox");
    boxSpec.field = 1;
    boxSpec.filter = amount ? KeyFilter::Decimal : KeyFilter::Digit;
    boxSpec.allowMinus = amount;
    boxSpec.loadPattern = boxSpec.leavePattern = amount ? QStringLiteral("###,,###.00") : QStringLiteral("###");
    boxSpec.width = 10;
    boxSpec.preset = Currency::fromDouble(amount ? 1000 : 25);
    boxSpec.listItems = {QStringLiteral("5")};
    return boxSpec;
}

struct Box {
    AppState state;
    ScriptedDialogs dialogs;
    QWidget window;
    QComboBox *combo;
    QLineEdit *after;
    NumericBox *box;
    int entries = 0;

    explicit Box(bool amount)
    {
        state.Calc.InputVals.redim(0, 4);
        combo = new QComboBox(&window);
        after = new QLineEdit(&window);
        after->move(0, 40);
        box = new NumericBox(combo, boxSpec(amount), state.Calc, dialogs, [this] {
            ++entries;
            state.Calc.EntryChanged = 1;
        });
        box->loadPreset();
        window.show();
        combo->setFocus();
    }
    Currency leave()
    {
        after->setFocus();
        box->leave();
        return state.Calc.InputVals[1];
    }
};

} // namespace

void TestNumericBox::decimalSeparator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<double>("stored");
    // A figure is never read as another number: the locale's separator is
    // the decimal point, the other key beeps.
    QTest::newRow("en_US period") << "en_US" << "1250.50" << "1250.50" << 0 << 1250.5;
    QTest::newRow("en_US comma") << "en_US" << "1,250.50" << "1250.50" << 1 << 1250.5;
    QTest::newRow("de_DE comma") << "de_DE" << "1250,50" << "1250.50" << 0 << 1250.5;
    QTest::newRow("de_DE grouped") << "de_DE" << "4.250,00" << "4250.00" << 1 << 4250.0;
}

void TestNumericBox::decimalSeparator()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    QFETCH(double, stored);
    QLocale::setDefault(QLocale(locale));
    Box b(true);
    QTest::keyClicks(b.combo->lineEdit(), typed);
    const QString text = b.combo->lineEdit()->text();
    const Currency value = b.leave();
    QLocale::setDefault(QLocale::c());
    QCOMPARE(text, shown);
    QCOMPARE(b.dialogs.beeps, beeps);
    QCOMPARE(value, Currency::fromDouble(stored));
}

void TestNumericBox::pasteMeetsTheFilter_data()
{
    QTest::addColumn<bool>("amount");
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("ctrlV"); // else Shift+Insert
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<double>("stored");

    const bool shiftInsert = false;
    const bool ctrlV = true;
    // A pasted text replaces the figure as a first typed key does; its
    // letters are dropped with a beep each.
    QTest::newRow("letters into an amount") << true << "" << "-123abc" << shiftInsert << "-123" << 3 << -123.0;
    QTest::newRow("with Ctrl+V") << true << "" << "12x.5" << ctrlV << "12.5" << 1 << 12.5;
    // After a typed key, a minus sign still can only start a new entry.
    QTest::newRow("minus after a key") << true << "7" << "-200000" << shiftInsert << "-200000" << 0 << -200000.0;
    // A term box takes no minus and no period.
    QTest::newRow("minus into a term") << false << "" << "-200000" << shiftInsert << "200000" << 1 << 200000.0;
    QTest::newRow("term after a key") << false << "3" << "-4.5" << shiftInsert << "345" << 2 << 345.0;
    QTest::newRow("line breaks") << false << "" << "1\n2\t3" << ctrlV << "123" << 2 << 123.0;
}

void TestNumericBox::pasteMeetsTheFilter()
{
    QFETCH(bool, amount);
    QFETCH(QString, typedFirst);
    QFETCH(QString, pasted);
    QFETCH(bool, ctrlV);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    QFETCH(double, stored);

    Box b(amount);
    QTest::keyClicks(b.combo->lineEdit(), typedFirst);
    const int typedBeeps = b.dialogs.beeps;
    QGuiApplication::clipboard()->setText(pasted);
    if (ctrlV)
        QTest::keyClick(b.combo->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(b.combo->lineEdit(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(b.combo->lineEdit()->text(), shown);
    QCOMPARE(b.dialogs.beeps - typedBeeps, beeps);
    QVERIFY(b.entries >= 1);
    QCOMPARE(b.leave(), Currency::fromDouble(stored));
}

// An input method's composed text is offered in the same way.
void TestNumericBox::composedTextMeetsTheFilter()
{
    Box b(false);
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QStringLiteral("4a2"));
    QApplication::sendEvent(b.combo->lineEdit(), &event);
    QCOMPARE(b.combo->lineEdit()->text(), QStringLiteral("42"));
    QCOMPARE(b.dialogs.beeps, 1);
    QCOMPARE(b.leave(), Currency::fromDouble(42));
}

// Dragged text would bypass the filter: a box takes no drops.
void TestNumericBox::dropsAreRefused()
{
    Box b(true);
    QVERIFY(!b.combo->lineEdit()->acceptDrops());
    QVERIFY(!b.combo->acceptDrops());
}

// The small figure dialog's box takes digits and a period, pasted or typed.
void TestNumericBox::figureDialogFiltersPaste()
{
    ScriptedDialogs dialogs;
    NumberDialog dialog(dialogs, appmode::InsertAssetLine, 0);
    dialog.show();
    auto *value = dialog.findChild<QLineEdit *>(QStringLiteral("CurVal"));
    QVERIFY(value);
    QGuiApplication::clipboard()->setText(QStringLiteral("-12a.5"));
    QTest::keyClick(value, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(value->text(), QStringLiteral("12.5"));
    QCOMPARE(dialogs.beeps, 2);
    QVERIFY(!value->acceptDrops());
}

QTEST_MAIN(TestNumericBox)
#include "tst_numericbox.moc"
