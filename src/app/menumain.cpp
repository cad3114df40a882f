#include "app/menumain.h"

#include "app/aboutdemo.h"
#include "app/bakgnd.h"
#include "app/dialogs.h"
#include "app/look.h"
#include "app/shell.h"
#include "calc/calcaptl.h"
#include "calc/calcinpt.h"
#include "calc/income.h"
#include "calc/savings.h"
#include "core/appstate.h"
#include "core/menu.h"
#include "core/printsetup.h"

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
    auto enable = [this](const char *name, std::function<void()> action) {
        Button *b = button(QLatin1String(name));
        b->setEnabled(true);
        onClick(b, std::move(action));
    };
    enable("Savings", [this] { openSavings(savings::CalculationsMode); });
    enable("SavingComp", [this] { openSavings(savings::ComparisonsMode); });
    enable("Retirement", [this] {
        hide();
        (new Income(m_shell))->show();
    });
    enable("HowMuch", [this] {
        hide();
        (new CalCaptl(m_shell))->show();
    });
    enable("Kestrova", [this] { m_shell.openHelp(menu::GuideHelpFile(), this); });
    enable("HowTo", [this] { m_shell.openHelp(menu::HowToHelpFile(), this); });
    enable("About", [this] { showAbout(); });
    enable("PrintFontButton", [this] { togglePrinterFont(); });
    enable("ExitButten", [this] { m_shell.exitProgram(); });

    // Start-up steps of every load of the menu.
    AppState &state = m_shell.state();
    state.LinesPerPage = LinesPerPageFromTextHeight(m_shell.dialogs().printerTextHeightTwips());
    m_shell.backdrop()->show();
}

Button *MenuMain::button(const QString &name) const
{
    return findChild<Button *>(name, Qt::FindDirectChildrenOnly);
}

void MenuMain::openSavings(qint16 mode)
{
    m_shell.state().AppMode = mode;
    hide();
    (new CalcInpt(m_shell))->show();
}

void MenuMain::showAbout()
{
    hide();
    AboutDemo about(m_shell);
    m_shell.dialogs().runModal(about);
}

void MenuMain::togglePrinterFont()
{
    AppState &state = m_shell.state();
    const auto question = menu::PrinterFontQuestion(state.PrinterFontMode);
    if (!question)
        return;
    if (m_shell.dialogs().askYesNo(this, question->text, question->title) == Dialogs::Answer::Yes)
        state.PrinterFontMode = menu::PrinterFontAfterYes(state.PrinterFontMode);
}
