// Which form class shows each calculator of the list.
#include "gui/calc/calculatorforms.h"

#include "gui/calc/capitalform.h"
#include "gui/calc/compoundform.h"
#include "gui/calc/mortgageform.h"
#include "gui/calc/planner401kform.h"
#include "gui/calc/retirementform.h"
#include "gui/calc/savingsform.h"
#include "state/appstate.h"

#include <QHash>

namespace {

// A constructor has no address to store, so this wrapper gives each form class a plain function of
// one common type for the table below.
template <class Form>
CalculatorForm *load(const FormContext &context)
{
    return new Form(context);
}

} // namespace

CalculatorForm *LoadCalculatorForm(const calculator::Description &description, const FormContext &context)
{
    // Built on the first call and kept. Two keys may share a class, as "loan" and "mortgage" do;
    // the form constructor receives only the context, not the description that was asked for.
    static const QHash<QString, CalculatorForm *(*)(const FormContext &)> forms = {
        {QStringLiteral("savings"), load<SavingsForm>},
        {QStringLiteral("comparisons"), load<SavingsForm>},
        {QStringLiteral("planner401k"), load<Planner401kForm>},
        {QStringLiteral("retirement-percentage"), load<RetirementForm>},
        {QStringLiteral("retirement-fixed"), load<RetirementForm>},
        {QStringLiteral("capital"), load<CapitalForm>},
        {QStringLiteral("compound"), load<CompoundForm>},
        {QStringLiteral("mortgage"), load<MortgageForm>},
        {QStringLiteral("loan"), load<MortgageForm>},
    };
    const auto form = forms.constFind(description.key);
    // Leaves before AppMode is touched, so a request that yields no form changes no state.
    if (form == forms.constEnd() && description.layout.isEmpty())
        return nullptr;
    // Set before the form is constructed, so the constructor already finds the new mode in the
    // state.
    if (description.appMode)
        context.state.AppMode = *description.appMode;
    // A calculator without a form of its own is built from its layout.
    if (form == forms.constEnd())
        return new CalculatorForm(context, description);
    return (*form)(context);
}
