#pragma once

#include "gui/calc/calculatorform.h"
#include "app/shell.h"
#include "state/appstate.h"
#include "support/scripteddialogs.h"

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
// focus. A widget test either derives from it (start() in init(), finish() in
// cleanup()) or keeps one on the stack, whose destructor tears down quietly.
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
    // Unloads the form still open, deletes what waits for deletion and fails
    // the test if a question or dialog came up that had no script; then ends
    // the shell.
    void finish();

    // Clicks a main menu button and returns the visible form of type F that
    // it opened, made the active window. Fails the test and returns null
    // where the button or the form is missing.
    template <typename F>
    F *openForm(const char *menuButton)
    {
        return static_cast<F *>(openFormOf(menuButton, F::staticMetaObject));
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
    // The text a combo box or a line edit shows.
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
    // Keys go to the widget with the focus.
    void type(const QString &keys);
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types a figure into a box and leaves it for the Calculate button
    // ("Calc"), which reads the box being left.
    void enter(const char *name, const QString &figure);

private:
    FormBase *openFormOf(const char *menuButton, const QMetaObject &type);
    void tearDown();

    QPointer<FormBase> m_form;
};
