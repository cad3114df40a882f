#pragma once

#include "gui/kit/formbase.h"

#include "core/message.h"

#include <QString>

#include <functional>
#include <optional>

class Dialogs;
class QLabel;
class QLineEdit;

// The small modal dialog that asks for a text: a new fund's name, or the
// header a report prints. OK accepts the typed text, Cancel rejects it. It
// is created anew for every question, so the box starts empty and the
// prompt with its own caption unless the caller sets another.
class NameDialog : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "NamInput";
    explicit NameDialog(QWidget *parent = nullptr);

    void setPrompt(const QString &prompt);
    QString prompt() const;
    // The text typed in the box.
    QString text() const;

    // A rule that refuses some answers: OK with such a text shows the rule's
    // message and keeps the dialog open with the text for correction.
    using Refusal = std::function<std::optional<Message>(const QString &)>;
    void setRefusal(Dialogs &dialogs, Refusal refusal);

    // OK and Cancel, as their buttons answer.
    void accept() override;
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Dialogs *m_dialogs = nullptr;
    Refusal m_refusal;
    QLabel *m_prompt;
    QLineEdit *m_name;
    Button *m_ok;
};

// Shows the name dialog modally through the seam, with the prompt given (its
// own when empty). The typed text, or nothing when the user cancelled. A
// typed "1" is an answer like any other here: only the Cancel button cancels.
std::optional<QString> RunNameDialog(Dialogs &dialogs, QWidget *parent, const QString &prompt = QString(),
                                     NameDialog::Refusal refusal = {});

// The header step of a report that prints a header of the user's: asks for
// it with "Enter Printout Header"; the header (empty is allowed), or nothing
// when the user cancelled.
std::optional<QString> AskPrintoutHeader(Dialogs &dialogs, QWidget *parent);
