#pragma once

#include "gui/kit/formbase.h"

#include <functional>

// The plain blue backdrop behind the working forms. It has no controls and is
// never hidden or unloaded. It stays below the forms and out of the task bar
// and the window switcher; clicking or activating it brings the current form
// back to the front.
class Bakgnd : public FormBase {
    Q_OBJECT
public:
    Bakgnd();
    // F1 on the backdrop opens the manual at the main menu.
    QString helpAnchor() const override { return QStringLiteral("MenuMain"); }

    // What a click on the backdrop, or its activation, does.
    std::function<void()> broughtForward;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void askToBeSkipped();
};
