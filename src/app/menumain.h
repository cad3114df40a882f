#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"


// The main menu: the hub that opens every working form and ends the program.
class MenuMain : public FormBase {
    Q_OBJECT
public:
    explicit MenuMain(const FormContext &context);

    Button *button(const QString &name) const;

    // Asks the printer for LinesPerPage if this load of the menu has not yet.
    void settleLinesPerPage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showAbout();
    void togglePrinterFont();

    FormContext m_context;
    // Asking the printer loads its driver; the menu asks once it is on the
    // screen, or before any of its buttons acts, whichever comes first.
    bool m_linesPerPagePending = true;
    bool m_settleQueued = false;
};
