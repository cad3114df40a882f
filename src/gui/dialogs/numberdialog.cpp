// The number dialog: asks for a figure.
#include "gui/dialogs/numberdialog.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "prompts/smalldialogs.h"
#include "core/numread.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

// Builds a dialog with one figure box and returns what was typed as text, without converting it to
// a number. Input reaches the box by two paths, inserted text and single key presses, and
// eventFilter puts both through FilterDecimalKey, which yields the character to enter or 0 to
// refuse it. RunNumberDialog shows the dialog through Dialogs and reduces cancel and an unanswered
// box to the same empty result.
NumberDialog::NumberDialog(Dialogs &dialogs, qint16 question, qint16 suggestedLine, QWidget *parent)
    : FixedDialog(QLatin1String(HistoricName), 3405, 4050, 2430, 2025, look::Grey, parent), m_dialogs(dialogs)
{
    setWindowTitle(smalldialogs::NumberCaption());
    const QString proposed = smalldialogs::ProposedNumber(question, suggestedLine);

    m_prompt = addLabel(this, QStringLiteral("Label1"), smalldialogs::NumberPrompt(question, suggestedLine), 225,
                        135, 1950, 510, look::Cyan, false, look::LabelPoints);

    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("CurVal"));
    m_value->setGeometry(look::twipsRect(585, 855, 1095, 375));
    m_value->setFont(look::sansSerif(look::FormPoints));
    look::setRoleColor(m_value, QPalette::Base, look::Yellow);
    // Pasting or dropping would bypass the key filter.
    m_value->setContextMenuPolicy(Qt::NoContextMenu);
    m_value->setAcceptDrops(false);
    m_value->installEventFilter(this);

    Button *cancelButton = addButton(this, QStringLiteral("NoAccept"), QStringLiteral("&Cancel"), 135, 1575, 1050,
                                     375, look::Cyan);
    m_ok = addButton(this, QStringLiteral("Accept"), QStringLiteral("&OK"), 1260, 1575, 1005, 375, look::Cyan);
    connect(m_ok, &QPushButton::clicked, this, &NumberDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &NumberDialog::cancel);

    // The proposed line number stands in the box, selected: OK takes it,
    // a typed number replaces it.
    m_value->setText(proposed);
    m_value->selectAll();
    m_value->setFocus(Qt::OtherFocusReason);
}

QString NumberDialog::prompt() const
{
    return m_prompt->text();
}

QString NumberDialog::text() const
{
    return m_value->text();
}

// Closes whatever the box holds; whether the text counts as an answer is decided afterwards in
// RunNumberDialog.
void NumberDialog::accept()
{
    done(QDialog::Accepted);
}

void NumberDialog::cancel()
{
    done(QDialog::Rejected);
}

bool NumberDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_value) {
        if (const std::optional<QString> pasted = InsertedText(event)) {
            // Offered to the filter a character at a time, as if typed.
            for (const QChar c : *pasted) {
                // A refused character is skipped with a beep and the rest still goes in. The first
                // accepted one replaces any selection, so a paste over the selected proposal does
                // not append to it.
                if (const int accepted = FilterDecimalKey(c.unicode()); accepted == 0)
                    m_dialogs.beep();
                else
                    m_value->insert(QString(QChar(accepted)));
            }
            return true;
        }
    }
    if (watched != m_value || event->type() != QEvent::KeyPress)
        return FixedDialog::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    // Handled ahead of the character filter, so Enter moves the focus without a beep.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_ok->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Pass leaves the key to the box itself, Drop swallows it, and Typed goes on to the filter.
    // The at(0) below needs a key with non-empty text.
    switch (ClassifyBoxKey(keyEvent)) {
    case BoxKey::Pass: return false;
    case BoxKey::Drop: return true;
    case BoxKey::Typed: break;
    }
    const QChar typed = keyEvent->text().at(0);
    const int accepted = FilterDecimalKey(typed.unicode());
    if (accepted == 0) {
        m_dialogs.beep();
        return true;
    }
    if (accepted != typed.unicode()) {
        // A decimal comma goes in as the period that the answer is read with.
        m_value->insert(QString(QChar(accepted)));
        return true;
    }
    // The character was accepted unchanged, so the box handles the key press itself; inserting it
    // here as well would enter it twice.
    return false;
}

std::optional<QString> RunNumberDialog(Dialogs &dialogs, QWidget *parent, qint16 question, qint16 suggestedLine)
{
    NumberDialog dialog(dialogs, question, suggestedLine, parent);
    dialogs.runModal(dialog);
    // Closed without OK, however that came about: a cancel.
    const QString answer = dialog.result() == QDialog::Accepted ? dialog.text() : QString();
    // Cancel was turned into an empty string above, so this one check covers it as well as OK on
    // an empty box.
    if (!smalldialogs::IsNumberAnswered(answer))
        return std::nullopt;
    return answer;
}
