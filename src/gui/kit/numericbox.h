#pragma once

#include "core/boxspec.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QComboBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;
struct TypedInputs;
class Dialogs;

// The behaviour every numeric input box shares, attached to a combo box or a
// plain text box: the first key replaces the figure, the filter drops keys
// with a beep, Enter moves to the successor, Delete and a list choice start
// an entry, and leaving the box reads, stores and reformats its figure.
class NumericBox : public QObject {
    Q_OBJECT
public:
    // `startEntry` runs on the first key, on Delete and on a list choice: a
    // calculator's resetResults, or what a form without a grid does instead
    // (it must leave EntryChanged at 1).
    NumericBox(QComboBox *combo, const BoxSpec &boxSpec, TypedInputs &inputs, Dialogs &dialogs,
               std::function<void()> startEntry);
    NumericBox(QLineEdit *edit, const BoxSpec &boxSpec, TypedInputs &inputs, Dialogs &dialogs,
               std::function<void()> startEntry);

    const BoxSpec &boxSpec() const { return m_spec; }
    QWidget *control() const { return m_control; }
    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    void setSuccessor(QWidget *successor) { m_successor = successor; }
    // Another pattern, preset and list for the same box and field, for a
    // form whose boxes change with its mode; loadPreset then shows them.
    void setBoxSpec(const BoxSpec &boxSpec) { m_spec = boxSpec; }
    // Delete also empties the box (the 401(k) planner's variant).
    void setEmptyOnDelete(bool on) { m_emptyOnDelete = on; }

    // Stores the preset and shows it in the load pattern, then adds the list.
    void loadPreset();
    // Shows a value in the box without reading it (a dialog's Insert, say).
    void showValue(Currency value);
    // The lost-focus rule: read, store, reformat and end the entry, but only
    // while an entry is open.
    void leave();

    // The box that owns the widget (the combo box or its text), if any.
    static NumericBox *owning(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box's font and yellow, before anything else is made of it.
    void dress();
    void init();
    bool keyPress(class QKeyEvent *event);
    // One character offered as if typed: the minus rule, the filter and the
    // first-key rule; the character the box should insert (the filter may
    // turn a decimal comma into the period), or a null one for none.
    QChar offer(QChar character);
    // Text from the clipboard, the selection or an input method, offered a
    // character at a time.
    void insertOffered(const QString &text);
    void listChoice(int index);

    QWidget *m_control;
    QComboBox *m_combo = nullptr;
    QLineEdit *m_edit = nullptr;
    BoxSpec m_spec;
    TypedInputs &m_inputs;
    Dialogs &m_dialogs;
    std::function<void()> m_startEntry;
    QPointer<QWidget> m_successor;
    bool m_emptyOnDelete = false;
};

// How a box's key filter takes a key press: keys that move, copy or carry no
// text pass unfiltered, Alt with a key is an access key that no button
// answered and is dropped, and every other key is a typed character for the
// filter.
enum class BoxKey { Pass, Drop, Typed };
BoxKey ClassifyBoxKey(const QKeyEvent *event);

// The text that an event would put into a box by other ways than a typed
// key: a paste key (the clipboard), the middle button (the selection) or an
// input method's composed text; nothing for any other event. A box offers
// it to its filter a character at a time instead.
std::optional<QString> InsertedText(const QEvent *event);
