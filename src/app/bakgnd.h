#pragma once

#include "gui/kit/formbase.h"

// The plain blue backdrop behind the working forms. It has no controls and is
// never hidden or unloaded.
class Bakgnd : public FormBase {
    Q_OBJECT
public:
    Bakgnd();
    // F1 on the backdrop opens the manual at the main menu.
    QString helpAnchor() const override { return QStringLiteral("MenuMain"); }
};
