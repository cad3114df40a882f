#include "app/bakgnd.h"

#include "gui/kit/look.h"

Bakgnd::Bakgnd() : FormBase(QStringLiteral("bakgnd"), 60, 345, 9480, 6360, look::Blue)
{
    // Kept out of the task bar: it is scenery, not a window to switch to.
    setWindowFlag(Qt::Tool, true);
    setWindowTitle(QStringLiteral("Ledgerwick"));
}
