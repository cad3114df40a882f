#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"


// The main menu: the hub that opens every working form and ends the program.
class MenuMain : public FormBase {
    Q_OBJECT
public:
    explicit MenuMain(const FormContext &context);

    Button *button(const QString &name) const;

private:
    void showAbout();
    void togglePrinterFont();

    FormContext m_context;
};
