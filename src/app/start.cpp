#include "app/start.h"

#include "app/installcheck.h"
#include "app/shell.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "core/appstate.h"

#include <QApplication>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTextStream>
#include <QTimer>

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

    const bool checkInstall = app.arguments().contains(QStringLiteral("--check-install"));
    // The sample portfolio waits in the user's documents folder, where the
    // file dialog finds it; a file the user already has there is kept. The
    // install's check leaves the user's folders alone.
    if (!checkInstall)
        Shell::copySamplesTo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    AppState state;
    DesktopDialogs dialogs;
    Shell shell(state, dialogs);
    shell.start();
    // The install's own check: the program starts as usual, says whether it
    // finds its help and samples, and ends.
    if (checkInstall) {
        QTimer::singleShot(0, &app, [&shell] {
            QTextStream out(stdout);
            QCoreApplication::exit(CheckInstall(shell, out) ? 0 : 1);
        });
    }
    if (started)
        started(shell);
    return app.exec();
}
