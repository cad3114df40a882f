/*
 * Builds one calculator's form by hand and connects it to the routines of the capital namespace.
 * The constructor sizes the tables, places three labelled combo boxes from a local table, adds the
 * grid with the help over it and the button bar, then fills the grid and presets. From then on the
 * buttons drive everything: Calculate passes the domain routine to runCalculate(), which keeps
 * track of whether results are current, and printing and charting depend on what it left behind.
 */
#include "gui/calc/capitalform.h"

#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "calc/capital.h"
#include "core/appstate.h"
#include "core/printout.h"

#include <QPlainTextEdit>

namespace {

// The three input labels beside their boxes, top to bottom; each box stands
// 495 twips below the top of its label.
struct Place {
    // In twips. The first label starts at 135, so its box covers 630 to 990 and lies within the
    // label's own area, which ends at 1050.
    int labelTop;
    const char *labelName;
    const char *caption;
};
const Place kPlaces[] = {
    {135, "Label5", " Amount of Capital I want   on Retirement."},
    {1125, "Label2", " Annual Interest/Growth     Rate (%)."},
    {2160, "Label3", " At the end of how many    Years."},
};

} // namespace

CapitalForm::CapitalForm(const FormContext &context) : CalculatorForm(context, QStringLiteral("CalCaptl"), 60, 345)
{
    AppState &s = state();
    capital::SizeTables(s);
    s.HelpOpen = 0;
    setWindowTitle(capital::Caption());

    const QList<BoxSpec> boxSpecs = capital::Boxes();
    // Specs and places are matched by index, so kPlaces needs a row for every spec that
    // capital::Boxes() returns.
    for (int i = 0; i < boxSpecs.size(); ++i) {
        const Place &place = kPlaces[i];
        addLabel(QLatin1String(place.labelName), QLatin1String(place.caption), 45, place.labelTop, 2265, 915,
                 look::Cyan);
        NumericBox *box = addComboBox(boxSpecs.at(i), 90, place.labelTop + 495, 2175, 360);
        // These boxes take the form's larger font.
        box->control()->setFont(look::sansSerif(look::FormPoints));
    }

    // The grid ends at -45 + 5985 = 5940, exactly where the grey bar begins; the bar's 420 twips
    // then reach 6360.
    addGridAndHelp(2385, -45, 7125, 5985, 2430, 0, 7080, 5955);

    addLabel(QStringLiteral("Label7"), QString(), 0, 5940, 9480, 420, look::Grey);
    Button *exit = addButton(QStringLiteral("ExitButton"), QStringLiteral("E&xit to Menu"), 270, 5985, 1545, 330, look::Cyan);
    m_print = addButton(QStringLiteral("Prt"), QStringLiteral("To &Printer"), 2250, 5985, 1320, 320, look::Cyan);
    m_graphs = addButton(QStringLiteral("Graphs"), QStringLiteral("&Show Graph"), 4050, 5985, 1500, 320, look::Cyan);
    m_help = addButton(QStringLiteral("Help1"), QStringLiteral("&Help"), 5985, 5985, 1410, 320, look::Cyan);
    Button *calc = addButton(QStringLiteral("Calc"), QStringLiteral("&Calculate"), 7830, 5985, 1320, 320, look::Cyan);

    onClick(exit, [this] { exitToMenu(); });
    onClick(m_print, [this] {
        // Going through printResults() means that nothing prints unless the last Calculate
        // succeeded and has not been reset since.
        printResults(capital::Caption(), [this](Printout &p) { capital::CapitalReport(state(), p); });
    });
    onClick(m_graphs, [this] { openChart(chartkind::Capital); });
    onClick(m_help, [this] { toggleHelp(); });
    onClick(calc, [this] { calculate(); });

    m_grid->setUp(capital::GridSetup());
    m_grid->clearSelection();
    for (NumericBox *box : std::as_const(m_boxes))
        box->loadPreset();
    wireSuccessors();
    s.EntryChanged = 0;
}

QString CapitalForm::helpText() const
{
    return capital::HelpText();
}

void CapitalForm::calculate()
{
    runCalculate([this] { return capital::Calculate(state(), *m_grid); });
}
