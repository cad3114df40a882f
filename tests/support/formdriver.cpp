// Driving a form in a test: opening it from the main menu, finding its controls, reading its texts.
#include "support/formdriver.h"

#include "gui/kit/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

// Drives a form through the program's own shell instead of building the form by itself. One of the
// starts makes the state, the dialogs and the shell; openFormOf() then clicks a real button and
// keeps the form that came up in m_form, where the lookups by name search. Keys go to the widget
// with the focus, so focus() comes before typing. finish() unloads the forms, checks that the
// scripted dialogs were used up and ends the shell.
QString aligned(const QString &text, int width, const QString &suffix)
{
    // The suffix is not counted in the width: "12.50" in a width of 8 gets three blanks, and a "%"
    // then makes nine characters. A text longer than the width is neither padded nor cut.
    return QString(width - text.size(), QLatin1Char(' ')) + text + suffix;
}

FormDriver::~FormDriver()
{
    tearDown();
}

void FormDriver::start()
{
    m_form = nullptr;
    state = std::make_unique<AppState>();
    dialogs = std::make_unique<ScriptedDialogs>();
    shell = std::make_unique<Shell>(*state, *dialogs);
    // Replaced before the shell starts, so that quitting does nothing here and the test program
    // goes on.
    shell->quit = [] {};
    shell->start();
}

void FormDriver::startInvestmentManager()
{
    // Set before start(), as it holds only for QLocale objects made by default from here on:
    // 3/1/1996 is then March 1.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m_localeSet = true;
    start();
    auto *manager = shell->menu()->findChild<QPushButton *>(QStringLiteral("Manager"));
    QVERIFY(manager);
    manager->click();
    // No event loop runs between these lines, so deferred deletions are carried out by hand before
    // the checks look at which windows are left.
    flushDeletes();
    menu = visible<FundMenu>();
    QVERIFY(menu);
    // The investment manager takes the main menu's place.
    QVERIFY(!shell->menu());
    m_form = menu.data();
}

void FormDriver::startWithStandIn()
{
    m_form = nullptr;
    state = std::make_unique<AppState>();
    dialogs = std::make_unique<ScriptedDialogs>();
    shell = std::make_unique<Shell>(*state, *dialogs);
    // The shell is not started, so no main menu comes up.
    shell->quit = [] {};
    m_standIn = std::make_unique<QWidget>();
    m_standIn->show();
}

void FormDriver::tearDown()
{
    // Every form still loaded goes: the current one first, the fund menu,
    // which the investment manager's forms return to, last. The main menu
    // and the backdrop stay with the shell.
    auto unload = [](FormBase *form) {
        // Takes null too, as m_form and menu may be empty or their form already deleted; a form on
        // its way out is not unloaded twice.
        if (form && !form->isUnloading())
            form->unload();
    };
    unload(m_form);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (auto *form = qobject_cast<FormBase *>(w);
            form && form != menu && (!shell || (form != shell->menu() && form != shell->backdrop())))
            unload(form);
    unload(menu);
    m_form = nullptr;
    flushDeletes();
}

void FormDriver::finish()
{
    // Comes before the checks, so that a question asked while a form unloads is counted as well.
    tearDown();
    if (dialogs) {
        QVERIFY2(dialogs->unexpected.isEmpty(), qPrintable(dialogs->unexpected.join(u'\n')));
        QVERIFY2(dialogs->modalScripts.isEmpty(), "a dialog's script was left unused");
    }
    // The shell goes while the state and the dialogs it was built on are still alive.
    shell.reset();
    m_standIn.reset();
    if (m_localeSet)
        QLocale::setDefault(QLocale::c());
    m_localeSet = false;
}

FormBase *FormDriver::openFormOf(const char *button, QWidget *from, const QMetaObject &type)
{
    // Cleared first, so that a failure leaves no current form instead of the earlier one.
    m_form = nullptr;
    if (!from && shell)
        from = shell->menu();
    auto *opener = from ? from->findChild<QPushButton *>(QLatin1String(button)) : nullptr;
    if (!opener) {
        // QVERIFY returns without a value and so cannot be used in a method that returns a
        // pointer; qFail records the failure and the method returns null itself.
        QTest::qFail(qPrintable(QStringLiteral("no button %1").arg(QLatin1String(button))), __FILE__, __LINE__);
        return nullptr;
    }
    opener->click();
    // The last one listed, should a form that is going away still be there.
    const auto windows = QApplication::topLevelWidgets();
    // type.cast() also accepts a form of a derived class.
    for (QWidget *w : windows)
        if (auto *f = qobject_cast<FormBase *>(w); f && type.cast(f) && f->isVisible())
            m_form = f;
    if (!m_form) {
        QTest::qFail(qPrintable(QStringLiteral("%1 opened no visible %2")
                                    .arg(QLatin1String(button), QLatin1String(type.className()))),
                     __FILE__, __LINE__);
        return nullptr;
    }
    QApplication::setActiveWindow(m_form);
    // The window system activates a window in its own time, and keys depend on it. A timeout fails
    // the test, but the form is still returned.
    if (!QTest::qWaitForWindowActive(m_form))
        QTest::qFail(qPrintable(QStringLiteral("%1 is not the active window").arg(QLatin1String(type.className()))),
                     __FILE__, __LINE__);
    return m_form;
}

QComboBox *FormDriver::box(const char *name) const
{
    return child<QComboBox>(name);
}

QPushButton *FormDriver::button(const char *name) const
{
    return child<QPushButton>(name);
}

QLabel *FormDriver::label(const char *name) const
{
    return child<QLabel>(name);
}

QString FormDriver::text(const char *name) const
{
    // A missing control is null, which every cast below passes on as null, so it ends at the same
    // failure as a control of another kind.
    QWidget *control = child(name);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    QTest::qFail(qPrintable(QStringLiteral("no box %1").arg(QLatin1String(name))), __FILE__, __LINE__);
    return QString();
}

Grid *FormDriver::grid() const
{
    // Null when the current form is no calculator; row() and bodyEmpty() use the result unchecked
    // and need a calculator.
    auto *calculator = qobject_cast<CalculatorForm *>(m_form.data());
    return calculator ? calculator->grid() : nullptr;
}

Grid *FormDriver::grid(const char *name) const
{
    return child<Grid>(name);
}

QStringList FormDriver::row(int r) const
{
    QStringList texts;
    for (int c = 0; c < grid()->cols(); ++c)
        texts << grid()->text(r, c);
    return texts;
}

bool FormDriver::bodyEmpty() const
{
    // Row 0 is the heading, so a grid with no other row counts as empty.
    for (int r = 1; r < grid()->rows(); ++r)
        for (int c = 0; c < grid()->cols(); ++c)
            if (!grid()->text(r, c).isEmpty())
                return false;
    return true;
}

void FormDriver::focus(const char *name)
{
    QWidget *control = child(name);
    QVERIFY2(control, name);
    control->setFocus(Qt::MouseFocusReason);
    // The focus may arrive only once events are handled, so this retries until it does or the time
    // runs out.
    QTRY_VERIFY2(control->hasFocus(), name);
}

void FormDriver::click(const char *name)
{
    QPushButton *b = button(name);
    QVERIFY2(b && b->isVisible(), name);
    // A disabled button passes the check above, but click() does nothing on it.
    b->click();
}

void FormDriver::type(const QString &keys)
{
    QTest::keyClicks(QApplication::focusWidget(), keys);
}

void FormDriver::type(const char *name, const QString &keys)
{
    focus(name);
    // A failed check in focus() only returns from focus(), so the failure is looked up here before
    // keys go to a missing control.
    if (QTest::currentTestFailed())
        return;
    QTest::keyClicks(child(name), keys);
}

void FormDriver::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
}

void FormDriver::enter(const char *name, const QString &figure)
{
    focus(name);
    if (QTest::currentTestFailed())
        return;
    type(figure);
    QPushButton *calculate = button("Calc");
    QVERIFY(calculate);
    // Only the focus moves; the button is not pressed, and the caller clicks it to calculate.
    calculate->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(calculate->hasFocus());
}
