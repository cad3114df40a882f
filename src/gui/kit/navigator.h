#pragma once

#include <QString>

class QWidget;
struct AppState;
class Dialogs;

// The moves between screens that a form asks for, without knowing who
// carries them out (the program's shell, or a test).
class Navigator {
public:
    virtual ~Navigator() = default;

    // Shows the main menu, loading it anew when it was unloaded. Every
    // working form returns through this.
    virtual void showMenu() = 0;
    // Unloads the main menu, which the investment manager runs without;
    // showMenu() loads it anew.
    virtual void unloadMenu() = 0;
    // Shows the chart form for the ChartKind in the state and hides the
    // calling form, which the chart form shows again when it exits.
    virtual void showChart(QWidget *caller) = 0;
    // Opens a help page of the program's help folder, at the section named
    // by anchor when there is one; says so when it cannot, and the caller
    // goes on.
    virtual void openHelp(const QString &fileName, QWidget *parent, const QString &anchor = QString()) = 0;
    // Ends the program at once: every form closes, nothing is asked.
    virtual void exitProgram() = 0;
};

// What every form is handed when it is loaded: the shared state, the seam
// to the user and the way to other screens.
struct FormContext {
    AppState &state;
    Dialogs &dialogs;
    Navigator &navigator;
};
