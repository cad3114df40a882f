// The name dialog: asks for a text.
#include "gui/dialogs/namedialog.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "prompts/smalldialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <limits>

// Builds a one-line text dialog and turns its outcome into an optional string. RunNameDialog
// creates the dialog, sets the prompt and the refusal rule if given, and shows it through Dialogs;
// the result code then decides between the text and nothing. Both ways of answering end in done():
// accept consults the refusal rule first, cancel does not. The box's key presses pass through
// eventFilter before the box sees them.
NameDialog::NameDialog(QWidget *parent)
    : FixedDialog(QLatin1String(HistoricName), 2565, 4050, 3990, 1305, look::Grey, parent)
{
    // Kept out of the task bar, as a part of the window that opened it.
    setWindowFlag(Qt::Tool, true);
    setWindowTitle(smalldialogs::NameCaption());

    m_prompt = addLabel(this, QStringLiteral("FName"), smalldialogs::FundNamePrompt(), 180, 135, 3705, 285,
                        look::Cyan, true, look::LabelPoints);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("InFName"));
    m_name->setGeometry(look::twipsRect(180, 405, 3705, 375));
    m_name->setFont(look::sansSerif(look::LabelPoints));
    // QLineEdit stops at 32767 characters unless told otherwise; this lifts that limit so a long
    // text is not cut short.
    m_name->setMaxLength(std::numeric_limits<int>::max());
    look::setRoleColor(m_name, QPalette::Base, look::Yellow);
    m_name->installEventFilter(this);

    m_ok = addButton(this, QStringLiteral("Acept"), QStringLiteral("&OK"), 135, 900, 1095, 375, look::Cyan);
    Button *cancelButton = addButton(this, QStringLiteral("NAcept"), QStringLiteral("&Cancel"), 2790, 900, 1095,
                                     375, look::Cyan);
    connect(m_ok, &QPushButton::clicked, this, &NameDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &NameDialog::cancel);

    m_name->setFocus(Qt::OtherFocusReason);
}

void NameDialog::setPrompt(const QString &prompt)
{
    m_prompt->setText(prompt);
}

QString NameDialog::prompt() const
{
    return m_prompt->text();
}

QString NameDialog::text() const
{
    return m_name->text();
}

// Only the address of dialogs is kept, so it must outlive this dialog; the rule itself is moved
// in.
void NameDialog::setRefusal(Dialogs &dialogs, Refusal refusal)
{
    m_dialogs = &dialogs;
    m_refusal = std::move(refusal);
}

void NameDialog::accept()
{
    if (m_refusal && m_dialogs) {
        // An empty optional means the text passes. With a message, the return below skips done(),
        // so the modal run goes on.
        if (const std::optional<Message> refused = m_refusal(m_name->text())) {
            m_dialogs->message(this, *refused);
            m_name->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    done(QDialog::Accepted);
}

void NameDialog::cancel()
{
    done(QDialog::Rejected);
}

bool NameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter moves on to OK; a second Enter there answers.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_ok->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return FixedDialog::eventFilter(watched, event);
}

std::optional<QString> RunNameDialog(Dialogs &dialogs, QWidget *parent, const QString &prompt,
                                     NameDialog::Refusal refusal)
{
    NameDialog dialog(parent);
    if (!prompt.isEmpty())
        dialog.setPrompt(prompt);
    if (refusal)
        dialog.setRefusal(dialogs, std::move(refusal));
    dialogs.runModal(dialog);
    // Closed without OK, however that came about: a cancel.
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    // The optional is set even when the text is empty, so callers can tell an empty answer from a
    // cancel.
    return dialog.text();
}

std::optional<QString> AskPrintoutHeader(Dialogs &dialogs, QWidget *parent)
{
    return RunNameDialog(dialogs, parent, smalldialogs::PrintoutHeaderPrompt());
}
