#pragma once

#include "app/backdrop.h"
#include "app/mainmenu.h"
#include "gui/kit/navigator.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

struct AppState;
class Dialogs;
class ChartForm;
class QWidget;

// The program's navigation: it owns the backdrop, loads, shows and unloads
// the main menu, shows the chart form, starts the help viewer and ends the
// program.
class Shell : public QObject, public Navigator {
    Q_OBJECT
public:
    Shell(AppState &state, Dialogs &dialogs, QObject *parent = nullptr);
    ~Shell() override;

    AppState &state() const { return m_state; }
    Dialogs &dialogs() const { return m_dialogs; }
    // What the forms are loaded with.
    FormContext context() { return FormContext{m_state, m_dialogs, *this}; }

    // Starts the program by loading the main menu.
    void start() { showMenu(); }
    // Loads the main menu anew (with its start-up steps) when it was
    // unloaded, and shows it.
    void showMenu() override;
    void showChart(QWidget *caller) override;
    void openHelp(const QString &fileName, QWidget *parent, const QString &anchor = QString()) override;
    void exitProgram() override;

    // Opens a file named on the command line, with the menu up: a portfolio
    // (.PQS, any case) in the investment manager, a net worth statement
    // (.PQW) in the net worth statement, each loaded as its load button
    // would. A file that cannot be read leaves the menu as it is, with the
    // load's message over it. True when the file was loaded.
    bool openFile(const QString &path);

    void unloadMenu() override;
    MainMenu *menu() const { return m_menu; }
    // The chart form while it is loaded.
    ChartForm *chartForm() const;
    Backdrop *backdrop();

    // The form the user works in: the modal dialog, if one is open, or else
    // the visible form in front; null when there is none.
    QWidget *currentForm() const;
    // Brings the current form back to the front (restored if it was
    // minimised) and activates it: what a click on the backdrop does.
    void bringCurrentFormForward();

    // Where a help page is looked for.
    static QString helpPath(const QString &fileName);
    // Copies each sample file into the folder (the user's documents) unless
    // a file of that name is there already, so the file dialog finds the
    // samples on first use; the names copied.
    static QStringList copySamplesTo(const QString &folder);
    // copySamplesTo at the first start only (kept in the settings), so that
    // samples the user deleted do not come back; the names copied.
    static QStringList giveSamplesOnce(const QString &folder);

    // What ends the event loop; the tests replace it.
    std::function<void()> quit;

protected:
    // F1 on a form opens the manual at the form's own section.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppState &m_state;
    Dialogs &m_dialogs;
    QPointer<MainMenu> m_menu;
    // The button that opened the form which unloaded the menu.
    QString m_menuFocus;
    QPointer<Backdrop> m_backdrop;
    QPointer<ChartForm> m_chart;
};
