#pragma once

#include "gui/calc/calculatorform.h"
#include "app/shell.h"
#include "state/appstate.h"
#include "gui/portfolio/fundmenu.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class Grid;
class QComboBox;
class QLabel;
class QPushButton;

// A figure as a box shows it: right-aligned in the box's width, with the
// suffix (a per cent sign) after it.
QString aligned(const QString &text, int width, const QString &suffix = QString());

// A working form driven as its user drives it: the program's state, the
// scripted dialogs and the shell around it, the form opened from its menu
// button, its controls found by name and keys typed into whatever has the
// focus. A widget test either derives from it or keeps one as a member or on
// the stack, whose destructor tears down quietly; it starts in init() with
// one of the three starts and calls finish() in cleanup():
// - start(): the main menu shown, for the calculators, the net worth
//   statement and the shell;
// - startInvestmentManager(): the fund menu opened from the main menu, as
//   its user reaches it;
// - startWithStandIn(): no main menu, and a plain window standing in for the
//   fund menu, for a form of the investment manager that the test opens
//   itself with context().
//
// Helpers that check something fail the running test; those that return a
// value leave the check to the caller, as a lookup by a wrong name gives null.
class FormDriver {
public:
    FormDriver() = default;
    FormDriver(const FormDriver &) = delete;
    FormDriver &operator=(const FormDriver &) = delete;
    ~FormDriver();

    std::unique_ptr<AppState> state;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<Shell> shell;

    // A fresh state, dialogs and shell, started with the main menu shown.
    void start();
    // start(), then the main menu's "&Investment Manager" clicked: the fund
    // menu it opened is `menu` and the current form. Dates are read and shown
    // in the en_US order until finish().
    void startInvestmentManager();
    // A fresh state, dialogs and shell that shows no form, and the stand-in
    // for the fund menu, shown.
    void startWithStandIn();
    // Unloads every form still open but the main menu and the backdrop,
    // deletes what waits for deletion and fails the test if a question or
    // dialog came up that had no script, or a dialog's script was left
    // unused; then ends the shell.
    void finish();

    // The fund menu, after startInvestmentManager(); null once it is gone.
    QPointer<FundMenu> menu;
    // The window standing in for the fund menu, after startWithStandIn().
    QWidget *standIn() const { return m_standIn.get(); }
    // What a form is given when it is loaded.
    FormContext context() const { return shell->context(); }

    // Deletes the widgets that wait for deletion, as the event loop would.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The visible top-level window of type T, or null.
    template <typename T>
    static T *visible()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        return nullptr;
    }
    // The loaded form of type F (one that is not going away), or null.
    template <typename F>
    static F *shown()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (auto *f = qobject_cast<F *>(w); f && !f->isUnloading())
                return f;
        return nullptr;
    }

    // Clicks a main menu button (or a button of the window `from`, such as
    // the fund menu) and returns the visible form of type F that it opened,
    // made the active window and the current form. Fails the test and
    // returns null where the button or the form is missing.
    template <typename F>
    F *openForm(const char *button, QWidget *from = nullptr)
    {
        return static_cast<F *>(openFormOf(button, from, F::staticMetaObject));
    }
    // The form opened last, or null once it is deleted.
    FormBase *current() const { return m_form; }

    // The current form's child of type T by its object name, or null.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return m_form ? m_form->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    QComboBox *box(const char *name) const;
    QPushButton *button(const char *name) const;
    QLabel *label(const char *name) const;
    // The text a combo box, a line edit or a label shows.
    QString text(const char *name) const;
    // A calculator's result grid, or a form's grid by its name.
    Grid *grid() const;
    Grid *grid(const char *name) const;
    // The texts of a grid row, every column.
    QStringList row(int r) const;
    // True when no cell below the heading row holds a text.
    bool bodyEmpty() const;

    // Gives the control the focus as a mouse click does, and waits for it.
    void focus(const char *name);
    // Clicks the current form's button, which must be there and shown.
    void click(const char *name);
    // Keys go to the widget with the focus.
    void type(const QString &keys);
    // Gives the control the focus, then types the keys into it.
    void type(const char *name, const QString &keys);
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types a figure into a box and leaves it for the Calculate button
    // ("Calc"), which reads the box being left.
    void enter(const char *name, const QString &figure);

private:
    FormBase *openFormOf(const char *button, QWidget *from, const QMetaObject &type);
    void tearDown();

    QPointer<FormBase> m_form;
    std::unique_ptr<QWidget> m_standIn;
    bool m_localeSet = false;
};
