#pragma once

#include "app/formbase.h"

class Shell;

// The main menu: the hub that opens every working form and ends the program.
class MenuMain : public FormBase {
    Q_OBJECT
public:
    explicit MenuMain(Shell &shell);

    Button *button(const QString &name) const;

private:
    void showAbout();
    void togglePrinterFont();

    Shell &m_shell;
};
