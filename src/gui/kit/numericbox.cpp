// The behaviour every numeric input box shares: keys, display and Enter.
#include "gui/kit/numericbox.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "core/message.h"

#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {
const char *const kOwnerProperty = "ledgerwickNumericBox";
}

NumericBox::NumericBox(QComboBox *combo, const BoxSpec &boxSpec, TypedInputs &inputs, Dialogs &dialogs,
                       std::function<void()> startEntry)
    : QObject(combo), m_control(combo), m_combo(combo), m_spec(boxSpec), m_inputs(inputs),
      m_dialogs(dialogs), m_startEntry(std::move(startEntry))
{
    // Its font and colour are set before it is made editable: its text box
    // is then made with them instead of being told of each change.
    dress();
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    m_edit = combo->lineEdit();
    connect(combo, &QComboBox::activated, this, &NumericBox::listChoice);
    init();
}

NumericBox::NumericBox(QLineEdit *edit, const BoxSpec &boxSpec, TypedInputs &inputs, Dialogs &dialogs,
                       std::function<void()> startEntry)
    : QObject(edit), m_control(edit), m_edit(edit), m_spec(boxSpec), m_inputs(inputs),
      m_dialogs(dialogs), m_startEntry(std::move(startEntry))
{
    dress();
    init();
}

void NumericBox::dress()
{
    m_control->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(m_control, QPalette::Base, look::Yellow);
}

void NumericBox::init()
{
    m_control->setObjectName(m_spec.name);
    m_control->setProperty(kOwnerProperty, QVariant::fromValue<QObject *>(this));
    m_edit->setProperty(kOwnerProperty, QVariant::fromValue<QObject *>(this));
    if (m_edit != m_control)
        look::setRoleColor(m_edit, QPalette::Base, look::Yellow);
    // Pasting from a menu or dropping text would bypass the key filter;
    // pasted keys and the selection are offered to it instead (eventFilter).
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setAcceptDrops(false);
    m_control->setAcceptDrops(false);
    m_edit->installEventFilter(this);
    // An editable combo box may hold the focus itself and hand keys to its
    // text directly, so it is watched too.
    if (m_control != m_edit)
        m_control->installEventFilter(this);
}

QString NumericBox::text() const
{
    return m_edit->text();
}

NumericBox *NumericBox::owning(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant owner = w->property(kOwnerProperty);
        if (owner.isValid())
            return qobject_cast<NumericBox *>(owner.value<QObject *>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void NumericBox::loadPreset()
{
    m_inputs.InputVals[m_spec.field] = m_spec.preset;
    if (m_combo) {
        m_combo->clear();
        m_combo->addItems(m_spec.listItems);
        m_combo->setCurrentIndex(-1);
    }
    const int width = m_spec.loadWidth > 0 ? m_spec.loadWidth : m_spec.width;
    look::showBoxText(m_edit, FormatBoxText(m_spec.preset, m_spec.loadPattern, width, m_spec.suffix));
    m_edit->setCursorPosition(0);
    m_inputs.EntryChanged = 0;
}

void NumericBox::showValue(Currency value)
{
    look::showBoxText(m_edit, FormatBoxText(value, m_spec.leavePattern, m_spec.width, m_spec.suffix));
}

void NumericBox::leave()
{
    if (m_inputs.EntryChanged != 1)
        return;
    Currency value;
    bool refused = false;
    try {
        value = Currency::fromText(m_edit->text());
    } catch (const CurrencyOverflow &) {
        // A figure beyond the currency range cannot be stored: the box keeps
        // its last value and shows it again.
        value = m_inputs.InputVals[m_spec.field];
        refused = true;
    }
    m_inputs.InputVals[m_spec.field] = value;
    showValue(value);
    m_edit->setCursorPosition(0);
    m_inputs.EntryChanged = 0;
    // Said once the box is whole again: the message box takes the focus.
    if (refused) {
        QWidget *form = m_control->window();
        m_dialogs.message(form, Messages::figureTooLarge(), form->windowTitle());
    }
}

void NumericBox::listChoice(int index)
{
    if (index < 0)
        return;
    m_edit->setText(m_combo->itemText(index));
    m_startEntry();
}

bool NumericBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit || watched == m_control) {
        if (watched == m_edit) {
            if (const std::optional<QString> pasted = InsertedText(event)) {
                insertOffered(*pasted);
                return true;
            }
        }
        if (event->type() == QEvent::KeyPress)
            return keyPress(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Opening the list or switching to another window is not leaving.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                leave();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool NumericBox::keyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_successor)
            m_successor->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Delete) {
        m_startEntry();
        if (m_emptyOnDelete) {
            m_edit->clear();
            return true;
        }
        return false;
    }
    switch (ClassifyBoxKey(event)) {
    case BoxKey::Pass: return false;
    // An access key that no button answers leaves the box untouched.
    case BoxKey::Drop: return true;
    case BoxKey::Typed: break;
    }
    const QChar typed = event->text().at(0);
    const QChar accepted = offer(typed);
    if (accepted.isNull())
        return true;
    if (accepted == typed)
        return false;
    // The filter turned the key into another character (a decimal comma
    // into the period): that one is typed instead.
    m_edit->insert(QString(accepted));
    return true;
}

QChar NumericBox::offer(QChar character)
{
    const int code = character.unicode();
    if (code == '-' && m_spec.allowMinus) {
        // A minus sign always starts a new entry, so it can only stand first.
        m_edit->clear();
        m_startEntry();
        m_edit->setText(QStringLiteral("-"));
        return QChar();
    }
    const int accepted = FilterBoxKey(m_spec, code);
    if (accepted == 0)
        m_dialogs.beep();
    if (m_inputs.EntryChanged == 0) {
        // The first key since the figure was shown: it replaces the figure,
        // even when the key itself is dropped.
        m_edit->clear();
        m_startEntry();
    }
    return accepted == 0 ? QChar() : QChar(accepted);
}

void NumericBox::insertOffered(const QString &text)
{
    for (const QChar character : text) {
        if (const QChar accepted = offer(character); !accepted.isNull())
            m_edit->insert(QString(accepted));
    }
}

std::optional<QString> InsertedText(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<const QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return QGuiApplication::clipboard()->text();
        return std::nullopt;
    case QEvent::InputMethod: {
        const QString committed = static_cast<const QInputMethodEvent *>(event)->commitString();
        return committed.isEmpty() ? std::nullopt : std::optional<QString>(committed);
    }
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection where the desktop has one.
        if (static_cast<const QMouseEvent *>(event)->button() != Qt::MiddleButton)
            return std::nullopt;
        return QGuiApplication::clipboard()->supportsSelection()
                   ? QGuiApplication::clipboard()->text(QClipboard::Selection)
                   : QString();
    default:
        return std::nullopt;
    }
}

BoxKey ClassifyBoxKey(const QKeyEvent *event)
{
    const int key = event->key();
    // Escape belongs to the window (a dialog's Exit), not to the figure.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::SelectAll) || event->text().isEmpty())
        return BoxKey::Pass;
    if (event->modifiers() & Qt::AltModifier)
        return BoxKey::Drop;
    return BoxKey::Typed;
}
