#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box: a modal window with a few lines on what the program is for.
class AboutBox : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "AboutDemo";
    explicit AboutBox(const FormContext &context);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void exitToProgram();

    FormContext m_context;
    QPlainTextEdit *m_info;
    QLabel *m_hint;
    QPushButton *m_exit;
};

// Shows the about box modally through the seam; it asks nothing, and its
// Exit returns to the main menu.
void RunAboutBox(const FormContext &context);
