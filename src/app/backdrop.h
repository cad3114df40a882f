#pragma once

#include "gui/kit/formbase.h"

#include <functional>

// The plain blue backdrop behind the working forms. It has no controls and is
// never hidden or unloaded. It stays below the forms and out of the task bar
// and the window switcher; clicking or activating it brings the current form
// back to the front.
class Backdrop : public FormBase {
    Q_OBJECT
public:
    // The window's historic name, its objectName; F1 opens the main menu's
    // section of the manual.
    static constexpr const char *HistoricName = "bakgnd";
    static constexpr const char *HelpAnchor = "MenuMain";
    Backdrop();
    // F1 on the backdrop opens the manual at the main menu.
    QString helpAnchor() const override { return QLatin1String(HelpAnchor); }

    // What a click on the backdrop, or its activation, does.
    std::function<void()> broughtForward;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void askToBeSkipped();
};
