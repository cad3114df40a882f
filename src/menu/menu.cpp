// The main menu's texts and rules.
#include "menu/menu.h"

#include "core/modes.h"

namespace menu {

// Supplies the main menu's fixed texts, its button layout and the printer font switch as plain
// functions that keep no state. The font switch takes two calls with the same mode:
// PrinterFontQuestion gives the question to ask, and after a Yes PrinterFontAfterYes gives the new
// mode, which the caller has to store.
QList<ButtonSpec> Buttons()
{
    // The ampersand in a caption marks its Alt key letter, and all fifteen differ, so a changed
    // caption needs a letter not yet taken. Rows are 765 twips apart (225, 990, 1755 and on to
    // 5580), which with a ButtonHeight of 500 leaves a gap of 265.
    return {
        {QStringLiteral("Savings"), QStringLiteral("Planning your &Savings"), 990, 225, true},
        {QStringLiteral("Plan401K"), QStringLiteral("Planning your &401(k)"), 990, 990, false},
        {QStringLiteral("Retirement"), QStringLiteral("Planning your &Retirement"), 990, 1755, true},
        {QStringLiteral("SavingComp"), QStringLiteral("Sa&vings Comparisons"), 990, 2520, true},
        {QStringLiteral("HowMuch"), QStringLiteral("Amount of &Capital Required"), 990, 3285, true},
        {QStringLiteral("LoanPmt"), QStringLiteral("&Payment on a Loan"), 990, 4050, true},
        {QStringLiteral("Canadian"), QStringLiteral("&Mortgages"), 990, 4815, true},
        {QStringLiteral("Manager"), QStringLiteral("&Investment Manager"), 5200, 225, true},
        {QStringLiteral("NetWorth"), QStringLiteral("&Net Worth"), 5200, 990, true},
        {QStringLiteral("Compound"), QStringLiteral("&Find Annual Compound Growth"), 5220, 1755, true},
        {QStringLiteral("Kestrova"), QStringLiteral("&Kestrova"), 5220, 2520, true},
        {QStringLiteral("HowTo"), QStringLiteral("&How to Use the Program"), 5220, 3285, true},
        {QStringLiteral("About"), QStringLiteral("&About..."), 5220, 4050, true},
        {QStringLiteral("PrintFontButton"), QStringLiteral("Prin&ter Fonts"), 5200, 4815, false},
        {QStringLiteral("ExitButten"), QStringLiteral("E&xit Ledgerwick"), 3060, 5580, true},
    };
}

QString Caption()
{
    return QStringLiteral("Ledgerwick");
}

// Each text names the target font first, then the one being left, so the branches have to match
// the swap in PrinterFontAfterYes.
std::optional<Message> PrinterFontQuestion(qint16 printerFontMode)
{
    const QString title = QStringLiteral("Change Printer Font");
    if (printerFontMode == printerfont::Standard)
        return Message{QStringLiteral("To Windows Courier New 11 point Font, from standard printer font."), title};
    if (printerFontMode == printerfont::Courier)
        return Message{QStringLiteral("To standard printer font, from Windows Courier New 11 point font."), title};
    return std::nullopt;
}

qint16 PrinterFontAfterYes(qint16 printerFontMode)
{
    if (printerFontMode == printerfont::Standard)
        return printerfont::Courier;
    if (printerFontMode == printerfont::Courier)
        return printerfont::Standard;
    // A mode that is neither Standard nor Courier comes back unchanged, matching
    // PrinterFontQuestion, which asks nothing for it.
    return printerFontMode;
}

QString HowToHelpFile()
{
    return QStringLiteral("rkt.html");
}

QString GuideHelpFile()
{
    return QStringLiteral("kestrovaD.html");
}

QString AboutCaption()
{
    return QStringLiteral("About");
}

QString AboutText()
{
    // The pieces join into one string when compiled, with the line ends part of it, so an edited
    // paragraph has to be wrapped again by hand.
    return QStringLiteral(
        "\n"
        " Ledgerwick helps a private investor plan and keep track of savings.\n"
        "\n"
        " Its calculators show, year by year, how savings grow, what a 401(k)\n"
        " plan may be worth, how long retirement income lasts, how much must\n"
        " be saved each year to reach a sum, the annual compound growth rate\n"
        " of an investment, and the payments and balances of loans and\n"
        " mortgages. Each one fills a table, prints a report and draws a chart.\n"
        "\n"
        " The net worth statement lists what you own and what you owe, with\n"
        " sub totals and totals, and keeps them in a file of its own.\n"
        "\n"
        " The investment manager keeps the buy, sell, dividend and fee records\n"
        " of your funds, with book value, average cost per share, current\n"
        " value and gain or loss, in a portfolio file.\n");
}

QString AboutExitHint()
{
    return QStringLiteral("Exit to Main Program Menu <Enter>.");
}

} // namespace menu
