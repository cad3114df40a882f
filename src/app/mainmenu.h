#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"

class NetWorthForm;
class FundMenu;

// The main menu: the hub that opens every working form and ends the program.
class MainMenu : public FormBase {
    Q_OBJECT
public:
    // The form's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "MenuMain";
    explicit MainMenu(const FormContext &context);

    Button *button(const QString &name) const;

    // The button that last opened a form; the menu gives it the focus when
    // it shows again, so the user goes on where they left.
    QString lastOpener() const { return m_lastOpener; }
    void setLastOpener(const QString &name) { m_lastOpener = name; }

    // Asks the printer for LinesPerPage if this load of the menu has not yet.
    void settleLinesPerPage();

    // What the Investment Manager and Net Worth buttons do: the menu
    // unloaded (or hidden) and the form shown, which is returned.
    FundMenu *openInvestmentManager();
    NetWorthForm *openNetWorth();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showAbout();
    void togglePrinterFont();

    FormContext m_context;
    QString m_lastOpener;
    // Asking the printer loads its driver; the menu asks once it is on the
    // screen, or before any of its buttons acts, whichever comes first.
    bool m_linesPerPagePending = true;
    bool m_settleQueued = false;
};
