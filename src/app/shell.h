#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

struct AppState;
class Dialogs;
class Form1;
#include "app/bakgnd.h"
#include "app/menumain.h"
class QWidget;

// The program's navigation: it owns the backdrop, loads, shows and unloads
// the main menu, starts the help viewer and ends the program.
class Shell : public QObject {
    Q_OBJECT
public:
    Shell(AppState &state, Dialogs &dialogs, QObject *parent = nullptr);
    ~Shell() override;

    AppState &state() const { return m_state; }
    Dialogs &dialogs() const { return m_dialogs; }

    // Starts the program by loading the main menu.
    void start() { showMenu(); }
    // Shows the main menu, loading it anew (with its start-up steps) when it
    // was unloaded. Every working form returns through this.
    void showMenu();
    // Shows the chart form for the ChartKind in the state and hides the
    // calling form, which the chart form shows again when it exits.
    void showChart(QWidget *caller);

    // Unloads the menu (the investment manager runs without it).
    void unloadMenu();
    MenuMain *menu() const { return m_menu; }
    // The chart form while it is loaded.
    Form1 *chartForm() const;
    Bakgnd *backdrop();

    // Opens a help page of the program's help folder in the desktop's viewer;
    // says so when it cannot, and the caller goes on.
    void openHelp(const QString &fileName, QWidget *parent);
    // Where a help page is looked for.
    static QString helpPath(const QString &fileName);

    // Ends the program at once: every form closes, nothing is asked.
    void exitProgram();
    // What ends the event loop; the tests replace it.
    std::function<void()> quit;

private:
    AppState &m_state;
    Dialogs &m_dialogs;
    QPointer<MenuMain> m_menu;
    QPointer<Bakgnd> m_backdrop;
    QPointer<Form1> m_chart;
};
