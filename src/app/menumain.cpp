/*
 * Builds the main menu and ties its buttons to what they open. The buttons come from
 * menu::Buttons() and start disabled; the constructor then gives them actions by name. Most
 * actions come from opener, which hides the menu and shows a new form, while the rest reach help,
 * the about box, the printer font and the exit. Menu and forms share the application state held by
 * the shell, through which a form learns its mode.
 */
#include "app/menumain.h"

#include "app/aboutdemo.h"
#include "app/bakgnd.h"
#include "app/dialogs.h"
#include "app/look.h"
#include "app/shell.h"
#include "calc/calcaptl.h"
#include "calc/calcinpt.h"
#include "calc/findcomp.h"
#include "calc/plank.h"
#include "calc/cdnmort.h"
#include "calc/mortgage.h"
#include "calc/income.h"
#include "calc/savings.h"
#include "core/appstate.h"
#include "core/menu.h"
#include "core/printsetup.h"

#include <optional>

namespace {

// A button's action that hides the menu and shows a working form, loaded
// anew, in the mode given (for the forms that have two).
template <class Form>
std::function<void()> opener(MenuMain *menu, Shell &shell, std::optional<qint16> mode = std::nullopt)
{
    // The menu and the shell are captured without ownership and must both live as long as the
    // button can be clicked.
    return [menu, &shell, mode] {
        // The mode is set before the form is constructed, so the form can already read it while it
        // builds itself. Without a mode, AppMode keeps its last value.
        if (mode)
            shell.state().AppMode = *mode;
        menu->hide();
        (new Form(shell))->show();
    };
}

} // namespace

MenuMain::MenuMain(Shell &shell)
    : FormBase(QStringLiteral("MenuMain"), 60, 345, 9480, 6360, look::Blue), m_shell(shell)
{
    setWindowTitle(menu::Caption());
    for (const menu::ButtonSpec &buttonSpec : menu::Buttons()) {
        Button *b = addButton(buttonSpec.name, buttonSpec.caption, buttonSpec.left, buttonSpec.top, menu::ButtonWidth,
                              menu::ButtonHeight,
                              buttonSpec.cyan ? std::optional<quint32>(look::Cyan) : std::nullopt);
        // Forms that have not been built yet keep their buttons disabled.
        b->setEnabled(false);
    }
    // The name must match a button made in the loop above, because the result of the lookup is
    // used without a test.
    auto enable = [this](const char *name, std::function<void()> action) {
        Button *b = button(QLatin1String(name));
        b->setEnabled(true);
        onClick(b, std::move(action));
    };
    // One form class serves two buttons here, and only the mode tells the two uses apart; CdnMort
    // is shared in the same way below.
    enable("Savings", opener<CalcInpt>(this, m_shell, savings::CalculationsMode));
    enable("SavingComp", opener<CalcInpt>(this, m_shell, savings::ComparisonsMode));
    enable("Compound", opener<FindComp>(this, m_shell));
    enable("Plan401K", opener<PlanK>(this, m_shell));
    enable("LoanPmt", opener<CdnMort>(this, m_shell, mortgage::LoanMode));
    enable("Canadian", opener<CdnMort>(this, m_shell, mortgage::MortgageMode));
    enable("Retirement", opener<Income>(this, m_shell));
    enable("HowMuch", opener<CalCaptl>(this, m_shell));
    enable("Kestrova", [this] { m_shell.openHelp(menu::GuideHelpFile(), this); });
    enable("HowTo", [this] { m_shell.openHelp(menu::HowToHelpFile(), this); });
    enable("About", [this] { showAbout(); });
    enable("PrintFontButton", [this] { togglePrinterFont(); });
    enable("ExitButten", [this] { m_shell.exitProgram(); });

    // Start-up steps of every load of the menu.
    AppState &state = m_shell.state();
    // Done while the menu is being built, so the value is in place before any button can be
    // clicked. The text height may be absent, as when there is no default printer.
    state.LinesPerPage = LinesPerPageFromTextHeight(m_shell.dialogs().printerTextHeightTwips());
    m_shell.backdrop()->show();
}

Button *MenuMain::button(const QString &name) const
{
    return findChild<Button *>(name, Qt::FindDirectChildrenOnly);
}

void MenuMain::showAbout()
{
    hide();
    AboutDemo about(m_shell);
    // The box lives on the stack, so it has to run modally: the call must not return before the
    // box is closed.
    m_shell.dialogs().runModal(about);
}

void MenuMain::togglePrinterFont()
{
    AppState &state = m_shell.state();
    const auto question = menu::PrinterFontQuestion(state.PrinterFontMode);
    if (!question)
        return;
    // Only Yes changes the mode; No or closing the box keeps it.
    if (m_shell.dialogs().askYesNo(this, question->text, question->title) == Dialogs::Answer::Yes)
        state.PrinterFontMode = menu::PrinterFontAfterYes(state.PrinterFontMode);
}
