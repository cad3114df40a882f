#pragma once

#include "gui/kit/formbase.h"

#include <QString>

#include <optional>

class Dialogs;
class QLabel;
class QLineEdit;

// The small modal dialog that asks for a figure. Its prompt follows the
// question it is opened for (smalldialogs::NumberPrompt: the net worth
// worksheet's line number for a blank line, or a current price); OK
// accepts the typed text, Cancel rejects it. The box takes digits and the
// period only and is never reformatted.
class NumberDialog : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "InCurVal";
    // `question` is appmode::InsertAssetLine or InsertLiabilityLine, which
    // propose `suggestedLine`, or smalldialogs::PriceQuestion.
    NumberDialog(Dialogs &dialogs, qint16 question, qint16 suggestedLine, QWidget *parent = nullptr);

    QString prompt() const;
    // The text typed in the box.
    QString text() const;

    // OK and Cancel, as their buttons answer.
    void accept() override;
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Dialogs &m_dialogs;
    QLabel *m_prompt;
    QLineEdit *m_value;
    Button *m_ok;
};

// Shows the number dialog modally through the seam for the question (as
// the dialog takes it). The typed text, or nothing for Cancel and for OK on
// an empty box.
std::optional<QString> RunNumberDialog(Dialogs &dialogs, QWidget *parent, qint16 question,
                                       qint16 suggestedLine = 0);
