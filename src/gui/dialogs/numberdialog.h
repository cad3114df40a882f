#pragma once

#include "gui/kit/formbase.h"

#include <QString>

#include <optional>

class Dialogs;
class QLabel;
class QLineEdit;
struct AppState;

// The small modal dialog that asks for a figure. Its prompt follows AppMode
// (the net worth worksheet's line number for a blank line, or a current
// price); OK leaves the typed text in PromptText, Cancel an empty text. The
// box takes digits and the period only and is never reformatted.
class NumberDialog : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "InCurVal";
    NumberDialog(AppState &state, Dialogs &dialogs, QWidget *parent = nullptr);

    QString prompt() const;

    // OK and Cancel, as their buttons answer.
    void accept() override;
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:

    AppState &m_state;
    Dialogs &m_dialogs;
    QLabel *m_prompt;
    QLineEdit *m_value;
    Button *m_ok;
};

// Shows the number dialog modally through the seam in the state's AppMode.
// The typed text, or nothing for Cancel and for OK on an empty box; the
// answer is in PromptText as well.
std::optional<QString> RunNumberDialog(Dialogs &dialogs, AppState &state, QWidget *parent);
