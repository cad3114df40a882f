/*
 * Builds the 401(k) planner's window and connects its controls to the planner401k functions, which
 * supply the box specifications, the calculation, the report and the help text. The constructor
 * sizes the tables in the shared state first, then lays out labels, boxes, grid and buttons, and
 * loads the presets once they all exist. The parts meet in that state: each NumericBox is handed
 * it when made, and the calculation and the report take the same object from state(). Each box
 * also gets a callback that resets the results.
 */
#include "gui/calc/planner401kform.h"

#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "calc/planner401k.h"
#include "core/appstate.h"
#include "core/printout.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

struct Place {
    const char *labelName;
    const char *caption;
    int labelTop;
};

// The eight input labels, top to bottom; each box stands 270 twips below
// the top of its label, at the label's right.
const Place kPlaces[] = {
    {"Label1", " Current balance in the 401(k)  account.", 90},
    {"Label2", " Your current annual salary.", 810},
    {"Label3", " Your annual 401(k) rate(%) of  contribution.", 1530},
    {"Label4", " The Company contribution       rate(%).", 2250},
    {"Label5", " Estimated rate(%) of annual     salary raise.", 2970},
    {"Label6", " Annual rate(%)  of return on     your 401(k).", 3690},
    {"Label7", " Estimated rate(%) of annual     inflation.", 4410},
    {"Label8", " The number of years to           retirement.", 5130},
};

} // namespace

Planner401kForm::Planner401kForm(const FormContext &context) : CalculatorForm(context, QStringLiteral("PlanK"), 45, 330)
{
    AppState &s = state();
    planner401k::SizeTables(s);
    s.HelpOpen = 0;
    s.EntryChanged = 0;
    setWindowTitle(planner401k::Caption());
    setFont(look::sansSerif(look::LabelPoints));

    const QList<BoxSpec> boxSpecs = planner401k::Boxes();
    for (int i = 0; i < boxSpecs.size(); ++i) {
        // Box i takes place i, so Boxes() must keep the order of kPlaces and hold no more than its
        // eight entries. The second box, for instance, has its label at 810 and its edit field at
        // 810 + 270 = 1080.
        const Place &place = kPlaces[i];
        addLabel(QLatin1String(place.labelName), QLatin1String(place.caption), 45, place.labelTop, 2625, 600,
                 look::Cyan);
        auto *edit = new QLineEdit(this);
        edit->setGeometry(look::twipsRect(1215, place.labelTop + 270, 1380, 285));
        auto *box = new NumericBox(edit, boxSpecs.at(i), s, dialogs(), [this] { ResetResults(); });
        // Delete here empties the whole box, not one character.
        box->setEmptyOnDelete(true);
        m_boxes.append(box);
    }

    addGridAndHelp(2745, 0, 6765, 5955, 2745, 0, 6765, 5955);
    m_grid->setObjectName(QStringLiteral("Grid7"));

    // The grey strip is made before the buttons: in Qt later siblings lie on top, so made after
    // them it would cover them.
    addLabel(QStringLiteral("Label9"), QString(), 0, 5940, 9480, 420, look::Grey);
    // The bar's buttons keep the system's window colour.
    const QColor window = QApplication::palette().color(QPalette::Window);
    // Blue goes in the high byte and red in the low one, the reverse of Qt's own QRgb: red 0x10,
    // green 0x20 and blue 0x30 give 0x302010.
    const quint32 windowColor = quint32(window.blue()) << 16 | quint32(window.green()) << 8 | quint32(window.red());
    auto barButton = [&](const char *name, const char *caption, int left, int width) {
        Button *b = addButton(QLatin1String(name), QLatin1String(caption), left, 5985, width, 320, windowColor);
        b->setFont(look::sansSerif(look::FormPoints));
        return b;
    };
    Button *exit = barButton("Exitbut1", "E&xit to Menu", 135, 1445);
    m_print = barButton("Prt", "To &Printer", 2250, 1320);
    m_graphs = barButton("Graphs", "&Show Graph", 4230, 1410);
    m_help = barButton("Help1", "&Help", 6075, 1365);
    Button *calc = barButton("Calc", "&Calculate", 8100, 1230);

    onClick(exit, [this] { exitToMenu(); });
    onClick(m_print, [this] {
        printResults(QStringLiteral("Investment Growth - 401K Plan"),
                    [this](Printout &p) { planner401k::PlanKReport(state(), p); });
    });
    onClick(m_graphs, [this] { openChart(chartkind::Plan401k); });
    onClick(m_help, [this] { toggleHelp(); });
    onClick(calc, [this] { calculate(); });

    m_grid->setUp(planner401k::GridSetup());
    m_grid->clearSelection();
    for (NumericBox *box : std::as_const(m_boxes))
        box->loadPreset();
    wireSuccessors();
    // Cleared again after the presets are loaded, so the form opens with no entry marked as
    // changed.
    s.EntryChanged = 0;
}

QString Planner401kForm::helpText() const
{
    return planner401k::HelpText();
}

void Planner401kForm::calculate()
{
    runCalculate([this] { return planner401k::Calculate(state(), *m_grid); });
}
