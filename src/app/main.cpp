#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "app/shell.h"
#include "core/appstate.h"

#include <QApplication>
#include <QStandardPaths>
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

    // The sample portfolio waits in the user's documents folder, where the
    // file dialog finds it; a file the user already has there is kept.
    Shell::copySamplesTo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    AppState state;
    DesktopDialogs dialogs;
    Shell shell(state, dialogs);
    shell.start();
    return app.exec();
}
