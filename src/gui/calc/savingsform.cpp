#include "gui/calc/savingsform.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "gui/calc/yeardialog.h"
#include "calc/savings.h"
#include "core/appstate.h"

#include <QPlainTextEdit>

namespace {

struct Place {
    int labelTop;
    QString labelName;
    QString caption;
};

// The six input labels beside their boxes, top to bottom; each box stands
// 405 twips below the top of its label.
const Place kPlaces[] = {
    {45, QStringLiteral("Label5"), QStringLiteral(" Amount of  Lump Sum       Invested at Start.")},
    {900, QStringLiteral("Label1"), QStringLiteral(" Annual Amount Invested   each Year.")},
    {1755, QStringLiteral("Label8"), QStringLiteral(" Increase the annual         Investment rate(%) by")},
    {2610, QStringLiteral("Label2"), QStringLiteral(" Annual Interest/Growth     Rate (%).")},
    {3465, QStringLiteral("Label3"), QStringLiteral(" Time in Years.")},
    {4320, QStringLiteral("Label4"),
     QStringLiteral(" Adjust for Annual             Inflation Rate (%).                        ")},
};

} // namespace

namespace {

// The calculator of the mode AppMode hands over.
const calculator::Description &calculatorOf(qint16 appMode)
{
    return calculator::Find(appMode == savings::ComparisonsMode ? QStringLiteral("comparisons")
                                                                : QStringLiteral("savings"));
}

} // namespace

SavingsForm::SavingsForm(const FormContext &context)
    : CalculatorForm(context, calculatorOf(context.state.AppMode), 45, 330), m_mode(description().mode)
{
    AppState &s = state();
    s.EntryChanged = 0;

    const QList<BoxSpec> &boxSpecs = description().boxes;
    for (int i = 0; i < boxSpecs.size(); ++i) {
        const Place &place = kPlaces[i];
        addLabel(place.labelName, place.caption, 45, place.labelTop, 2265, 780, look::Cyan);
        addComboBox(boxSpecs.at(i), 90, place.labelTop + 405, 2175, 315);
    }
    QLabel *yearLabel = addLabel(QStringLiteral("Label6"),
                                 QStringLiteral(" Calculate for Amounts       Invested throughout         each:"),
                                 45, 5130, 2265, 780, look::Cyan);
    Button *year = addButton(QStringLiteral("SmalSav"), QStringLiteral("&Year"), 630, 5535, 1005, 330, look::Cyan);
    if (m_mode == savings::ComparisonsMode) {
        yearLabel->hide();
        year->hide();
    }

    addGridAndHelp(2385, -45, 7125, 6000, 2385, 0, 7125, 5955);
    m_txtBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    addLabel(QStringLiteral("Label7"), QString(), 0, 5940, 9480, 420, look::Grey);
    Button *exit = addButton(QStringLiteral("ExitButton"), QStringLiteral("E&xit to Menu"), 225, 5985, 1500, 315, look::Cyan);
    m_print = addButton(QStringLiteral("Prt"), QStringLiteral("To &Printer"), 2340, 5985, 1320, 315, look::Cyan);
    m_graphs = addButton(QStringLiteral("Graphs"), QStringLiteral("&Show Graph"), 4050, 5985, 1445, 320, look::Cyan);
    m_help = addButton(QStringLiteral("Help1"), QStringLiteral("&Help"), 6030, 5985, 1445, 320, look::Cyan);
    Button *calc = addButton(QStringLiteral("Calc"), QStringLiteral("&Calculate"), 7830, 5985, 1445, 320, look::Cyan);

    onClick(exit, [this] { exitToMenu(); });
    onClick(m_graphs, [this] { openChart(); });
    onClick(m_help, [this] { toggleHelp(); });
    onClick(calc, [this] { calculateResults(); });
    onClick(m_print, [this] { print(); });
    onClick(year, [this] { investWithinYear(); });

    m_grid->setUp(description().grid);
    for (NumericBox *box : std::as_const(m_boxes))
        box->loadPreset();
    wireSuccessors();
    s.EntryChanged = 0;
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
    if (printReport(d.reportTitle, [this, &d](Printout &p) { d.report(state(), m_session, p); }))
        state().ReportText[1].clear();
}

void SavingsForm::investWithinYear()
{
    NumericBox *annual = nullptr;
    for (NumericBox *box : std::as_const(m_boxes))
        if (box->boxSpec().name == QLatin1String("InInvest"))
            annual = box;
    YearDialog dialog(state(), dialogs(), [annual](Currency amount) {
        if (annual)
            annual->showValue(amount);
    }, this);
    dialogs().runModal(dialog);
    ResetResults();
    state().EntryChanged = 0;
}

