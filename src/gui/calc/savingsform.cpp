// The savings form, in its calculations and comparisons modes.
#include "gui/calc/savingsform.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "gui/calc/yeardialog.h"
#include "calc/savings.h"
#include "state/appstate.h"

#include <QPlainTextEdit>

namespace {

// The calculator of the mode AppMode hands over.
const calculator::Description &calculatorOf(qint16 appMode)
{
    // Any mode other than ComparisonsMode falls back to the savings calculator.
    return calculator::Find(appMode == savings::ComparisonsMode ? QStringLiteral("comparisons")
                                                                : QStringLiteral("savings"));
}

} // namespace

// The base class is initialised before the members, so m_mode can be read from the description
// just chosen. Later changes of AppMode do not alter the mode of an open form.
SavingsForm::SavingsForm(const FormContext &context)
    : CalculatorForm(context, calculatorOf(context.state.AppMode), 45, 330), m_mode(description().mode)
{
    AppState &s = state();
    s.Calc.EntryChanged = 0;

    addInputs();
    QLabel *yearLabel = addLabel(QStringLiteral("Label6"),
                                 QStringLiteral(" Calculate for Amounts       Invested throughout         each:"),
                                 45, 5130, 2265, 780, look::Cyan);
    Button *year = addButton(QStringLiteral("SmalSav"), QStringLiteral("&Year"), 630, 5535, 1005, 330, look::Cyan);
    // Comparisons mode has no Year entry. The label and button are still made and wired, only
    // hidden.
    if (m_mode == savings::ComparisonsMode) {
        yearLabel->hide();
        year->hide();
    }

    addGridAndBar();
    m_txtBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    onClick(year, [this] { investWithinYear(); });

    m_grid->setUp(description().grid);
    for (NumericBox *box : std::as_const(m_boxes))
        box->loadPreset();
    wireSuccessors();
    s.Calc.EntryChanged = 0;
}

void SavingsForm::print()
{
    if (m_mode != savings::ComparisonsMode) {
        printResults();
        return;
    }
    // Each comparison row carries its own inputs, so the rows always print;
    // they go out once, and the grid keeps them.
    const calculator::Description &d = description();
    // The report lines are cleared only when printReport returns true; otherwise they stay for
    // another try.
    if (printReport(d.reportTitle, [this, &d](Printout &p) { d.report(state().Calc, state(), m_session, p); }))
        state().Calc.ReportText[1].clear();
}

void SavingsForm::investWithinYear()
{
    // The annual investment box is found by its name, not its position; when no box has that name,
    // an inserted amount is simply not shown.
    NumericBox *annual = nullptr;
    for (NumericBox *box : std::as_const(m_boxes))
        if (box->boxSpec().name == QLatin1String("InInvest"))
            annual = box;
    RunYearDialog(dialogs(), state(), [annual](Currency amount) {
        if (annual)
            annual->showValue(amount);
    }, this);
    // The results are reset however the dialog ended, since its returned amount is not looked at
    // here.
    resetResults();
    // The dialog's boxes set this same flag when an entry starts, so it is cleared after the
    // dialog has closed.
    state().Calc.EntryChanged = 0;
}

