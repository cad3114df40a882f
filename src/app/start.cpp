#include "app/start.h"

#include "app/shell.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "core/appstate.h"

#include <QApplication>
#include <QStyleFactory>

void SetUpApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(look::sansSerif(look::LabelPoints));
    // The forms are hidden and shown as the user moves between them; only
    // the menu's exit button ends the program.
    app.setQuitOnLastWindowClosed(false);
}

int RunLedgerwick(int argc, char *argv[], const std::function<void(Shell &)> &started)
{
    QApplication app(argc, argv);
    SetUpApplication(app);

    AppState state;
    DesktopDialogs dialogs;
    Shell shell(state, dialogs);
    shell.start();
    if (started)
        started(shell);
    return app.exec();
}
