#pragma once

#include "app/formbase.h"

class Shell;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box: a modal window with a few lines on what the program is for.
class AboutDemo : public FixedDialog {
    Q_OBJECT
public:
    explicit AboutDemo(Shell &shell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void exitToProgram();

    Shell &m_shell;
    QPlainTextEdit *m_info;
    QLabel *m_hint;
    QPushButton *m_exit;
};
