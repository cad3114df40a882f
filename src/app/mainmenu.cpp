// The main menu form: its buttons, the help links, Printer Fonts and the way out.
#include "app/mainmenu.h"

#include "app/aboutbox.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "gui/kit/settings.h"
#include "gui/calc/calculatorform.h"
#include "gui/calc/calculatorforms.h"
#include "gui/networth/networthform.h"
#include "gui/portfolio/fundmenu.h"
#include "state/appstate.h"
#include "core/modes.h"
#include "menu/menu.h"
#include "core/printsetup.h"

#include <QTimer>

#include <optional>

// Every button is created disabled first, and the enable calls below then switch on those that
// have an action. A button that is added to the list but gets no action stays grey.
MainMenu::MainMenu(const FormContext &context)
    : FormBase(QLatin1String(HistoricName), 60, 345, 9480, 6360, look::Blue), m_context(context)
{
    setDialogs(&m_context.dialogs);
    setWindowTitle(menu::Caption());
    for (const menu::ButtonSpec &buttonSpec : menu::Buttons()) {
        Button *b = addButton(buttonSpec.name, buttonSpec.caption, buttonSpec.left, buttonSpec.top, menu::ButtonWidth,
                              menu::ButtonHeight,
                              buttonSpec.cyan ? std::optional<quint32>(look::Cyan) : std::nullopt);
        // Forms that have not been built yet keep their buttons disabled.
        b->setEnabled(false);
    }
    // The name must be one of those in menu::Buttons(), because the button found is used at once.
    // The name is remembered before the action runs, as the action may unload the menu.
    auto enable = [this](const QString &name, std::function<void()> action) {
        Button *b = button(name);
        b->setEnabled(true);
        // Whatever a button leads to sees the printer's LinesPerPage.
        onClick(b, [this, name, action = std::move(action)] {
            settleLinesPerPage();
            m_lastOpener = name;
            action();
        });
    };
    // Each calculator opens from its button, in its mode.
    for (const calculator::Description &d : calculator::Calculators()) {
        if (d.menuButton.isEmpty())
            continue;
        // The description is captured by reference, so the list it comes from must outlive the
        // menu. When the form cannot be loaded the menu is shown again; otherwise the user would
        // be left without a window.
        enable(d.menuButton, [this, &d] {
            hide();
            if (CalculatorForm *form = LoadCalculatorForm(d, m_context))
                form->show();
            else
                show();
        });
    }
    enable(QStringLiteral("NetWorth"), [this] { openNetWorth(); });
    enable(QStringLiteral("Manager"), [this] { openInvestmentManager(); });
    enable(QStringLiteral("Kestrova"), [this] { m_context.navigator.openHelp(menu::GuideHelpFile(), this); });
    enable(QStringLiteral("HowTo"), [this] { m_context.navigator.openHelp(menu::HowToHelpFile(), this); });
    enable(QStringLiteral("About"), [this] { showAbout(); });
    enable(QStringLiteral("PrintFontButton"), [this] { togglePrinterFont(); });
    enable(QStringLiteral("ExitButten"), [this] { m_context.navigator.exitProgram(); });
}

void MainMenu::settleLinesPerPage()
{
    // The start-up step of every load of the menu.
    if (!m_linesPerPagePending)
        return;
    // Cleared before the printer is asked, so a second call that arrives in the meantime returns
    // at once. Later calls cost nothing, which lets each opener call this without checking.
    m_linesPerPagePending = false;
    m_context.state.Print.LinesPerPage = LinesPerPageFromTextHeight(m_context.dialogs.printerTextHeightTwips());
}

// Can be called directly as well as from its button, so it settles LinesPerPage and records the
// opener itself.
FundMenu *MainMenu::openInvestmentManager()
{
    // The investment manager runs without the menu: it is unloaded, and
    // leaving the fund menu loads it anew.
    settleLinesPerPage();
    m_lastOpener = QStringLiteral("Manager");
    // The copy is needed because m_context belongs to the menu, which is unloaded on the next
    // line. From there on only this copy may be used, not the menu's members.
    const FormContext context = m_context;
    context.navigator.unloadMenu();
    auto *form = new FundMenu(context);
    form->show();
    return form;
}

// Unlike openInvestmentManager this only hides the menu, so m_context can still be used to build
// the form.
NetWorthForm *MainMenu::openNetWorth()
{
    settleLinesPerPage();
    m_lastOpener = QStringLiteral("NetWorth");
    hide();
    auto *form = new NetWorthForm(m_context);
    form->show();
    return form;
}

void MainMenu::showEvent(QShowEvent *event)
{
    // setLastOpener takes any text, so the lookup may find no button; the focus is then left
    // alone.
    if (Button *b = button(m_lastOpener))
        b->setFocus(Qt::OtherFocusReason);
    FormBase::showEvent(event);
}

void MainMenu::paintEvent(QPaintEvent *event)
{
    FormBase::paintEvent(event);
    // The zero timer runs once control is back in the event loop, so the menu is painted before
    // the printer's driver can hold things up. m_settleQueued keeps further paints from queuing it
    // again, and passing this as context drops the call if the menu is destroyed first.
    if (m_linesPerPagePending && !m_settleQueued) {
        m_settleQueued = true;
        QTimer::singleShot(0, this, &MainMenu::settleLinesPerPage);
    }
}

Button *MainMenu::button(const QString &name) const
{
    return findChild<Button *>(name, Qt::FindDirectChildrenOnly);
}

void MainMenu::showAbout()
{
    hide();
    RunAboutBox(m_context);
}

void MainMenu::togglePrinterFont()
{
    AppState &state = m_context.state;
    const auto question = menu::PrinterFontQuestion(state.Print.PrinterFontMode);
    // Without a question for the current mode there is nothing to switch to, and the mode stays.
    if (!question)
        return;
    if (m_context.dialogs.askYesNo(this, question->text, question->title) == Dialogs::Answer::Yes) {
        // The mode is changed in the running state first and then stored from there, so the two
        // agree. Any answer but Yes leaves both as they were.
        state.Print.PrinterFontMode = menu::PrinterFontAfterYes(state.Print.PrinterFontMode);
        settings::SetPrinterFontMode(state.Print.PrinterFontMode);
    }
}
