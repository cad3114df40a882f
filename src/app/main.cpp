#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "app/shell.h"
#include "core/appstate.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(look::sansSerif(look::LabelPoints));
    // The forms are hidden and shown as the user moves between them; only
    // the menu's exit button ends the program.
    app.setQuitOnLastWindowClosed(false);

    AppState state;
    DesktopDialogs dialogs;
    Shell shell(state, dialogs);
    shell.start();
    return app.exec();
}
