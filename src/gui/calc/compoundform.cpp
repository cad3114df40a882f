// The compound growth finder's form and its comparison table.
#include "gui/calc/compoundform.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "calc/compound.h"
#include "state/appstate.h"
#include "core/printout.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The base toggleHelp() writes the caption from its own constants and resetResults() here compares
// it with these, so both pairs must be spelled alike or the panel would stay open.
const QString kHelpCaption = QStringLiteral("&Help");
const QString kCloseHelpCaption = QStringLiteral("Close &Help");

// The four input labels, top to bottom; each box stands 495 twips below the
// top of its label.
struct Place {
    int labelTop;
    QString labelName;
    QString caption;
};
const Place kPlaces[] = {
    {225, QStringLiteral("Label1"), QStringLiteral(" Purchase Cost of       your Investment.")},
    {1260, QStringLiteral("Label2"), QStringLiteral(" Present or Future       Value.    ")},
    {2295, QStringLiteral("Label3"), QStringLiteral(" Term in Years.")},
    {3330, QStringLiteral("Label4"), QStringLiteral(" Optional: Name of      your Investment.")},
};
constexpr int kBoxOffset = 495;

} // namespace

// Uses the base constructor that places nothing, so the body below lays out the controls itself
// and must also do the grid setup and successor wiring.
CompoundForm::CompoundForm(const FormContext &context)
    : CalculatorForm(context, calculator::Find(QStringLiteral("compound")), 60, 345)
{
    AppState &s = state();
    s.Calc.EntryChanged = 0;
    setFont(look::arial(look::FormPoints));

    const QList<BoxSpec> &boxSpecs = description().boxes;
    for (int i = 0; i < 4; ++i) {
        const Place &place = kPlaces[i];
        addLabel(place.labelName, place.caption, 45, place.labelTop, 1905, 915, look::Cyan);
        auto *edit = new QLineEdit(this);
        edit->setGeometry(look::twipsRect(90, place.labelTop + kBoxOffset, 1815, 375));
        // With three box specs, rows 0 to 2 become number boxes and row 3 the name field.
        // calculate() reads m_name unchecked, so the specs must leave a row for it.
        if (i < boxSpecs.size()) {
            m_boxes.append(new NumericBox(edit, boxSpecs.at(i), s.Calc, dialogs(), [this] { resetResults(); }));
        } else {
            // The name takes every key and is read as it stands.
            m_name = edit;
            m_name->setObjectName(QLatin1String(compound::NameBoxName));
            look::setRoleColor(m_name, QPalette::Base, look::Yellow);
            m_name->installEventFilter(this);
            // The name is not in m_boxes, so the code that walks the number boxes passes it by.
            // This call makes the base filter end its entry when focus leaves.
            endEntryWhenLeft(m_name);
        }
        edit->setFont(look::sansSerif(look::FormPoints));
    }

    addGridAndHelp(1980, 0, 7530, 5955, 2565, 0, 6915, 5955);
    m_grid->setObjectName(QStringLiteral("Grid3"));
    m_txtBox->setFont(look::sansSerif(look::FormPoints));

    addLabel(QStringLiteral("Label5"), QString(), 0, 5940, 9475, 420, look::Grey);
    const QFont buttonFont = look::sansSerif(look::FormPoints);
    Button *exit = addButton(QStringLiteral("ExitButton"), QStringLiteral("E&xit to Menu"), 270, 5985, 1545, 320, look::Cyan);
    m_print = addButton(QStringLiteral("Printr"), QStringLiteral("To &Printer "), 2115, 5985, 1635, 320, look::Cyan);
    m_graphs = addButton(QStringLiteral("Graph"), QStringLiteral("&Show Graph"), 4095, 5985, 1500, 320, look::Cyan);
    m_help = addButton(QStringLiteral("Help8"), kHelpCaption, 5940, 5985, 1410, 320, look::Cyan);
    Button *calc = addButton(QStringLiteral("Calc1"), QStringLiteral("&Calculate"), 7650, 5985, 1590, 320, look::Cyan);
    for (Button *b : {exit, m_print, m_graphs, m_help, calc})
        b->setFont(buttonFont);
    // Kept so that Return in the name field can move the focus to it.
    m_calc = calc;

    onClick(exit, [this] { exitToMenu(); });
    onClick(m_print, [this] { print(); });
    onClick(m_graphs, [this] { showGraph(); });
    onClick(m_help, [this] { toggleHelp(); });
    onClick(calc, [this] { calculate(); });

    m_grid->setUp(description().grid);
    reduceSelection();
    // At 0, resetResults() is free to clear the grid.
    m_session.comparisonCount = 0;
    wireSuccessors();
    s.Calc.EntryChanged = 0;
}

void CompoundForm::reduceSelection()
{
    m_grid->setCell(1, 0);
    m_grid->clearSelection();
}

void CompoundForm::closeHelpPanel()
{
    m_help->setText(kHelpCaption);
    m_print->setEnabled(true);
    m_graphs->setEnabled(true);
    m_txtBox->hide();
    m_grid->show();
    state().Calc.EntryChanged = 0;
}

// Replaces the base version without calling it. The grid is cleared only while comparisonCount is
// 0, so with two comparison rows a key typed in a box leaves both standing. ChartRows is left
// alone too, which keeps those rows available to the chart.
void CompoundForm::resetResults()
{
    AppState &s = state();
    s.Calc.EntryChanged = 1;
    // While the help is open only the entry flag changes; the panel closes once toggleHelp() or
    // runCalculate() has set HelpOpen to 0.
    if (s.Calc.HelpOpen == 1)
        return;
    m_txtBox->clear();
    if (m_session.comparisonCount == 0) {
        m_grid->clearBody();
        reduceSelection();
    }
    if (m_help->text() == kCloseHelpCaption)
        closeHelpPanel();
    s.Calc.HelpOpen = 0;
}

void CompoundForm::calculate()
{
    // The comparison rows stay, and so does the count of rows to chart.
    m_session.text = m_name->text();
    // The name must be in the session before this call, since the routine receives the session.
    // Passing false keeps ChartRows, and the step given here replaces the default one, so after a
    // failure the grid's selection is left as it was.
    calculateResults(false, [this](const std::optional<Message> &message) {
        if (!message)
            reduceSelection();
    });
}

void CompoundForm::showGraph()
{
    AppState &s = state();
    // Without rows the title stays unchanged, and openChart() shows its no-data message instead of
    // a chart.
    if (s.Calc.ChartRows != 0)
        s.Calc.ChartTitle = compound::ChartTitle();
    openChart();
}

void CompoundForm::print()
{
    // The comparison lines carry their own inputs, so they always print.
    const calculator::Description &d = description();
    // Calls printReport() directly and so skips the check on current results in printResults(); a
    // failed Calculate does not block printing.
    printReport(d.reportTitle, [this, &d](Printout &p) { d.report(state().Calc, state(), m_session, p); });
}

// Key presses in the name field are dealt with entirely here. Its other events, including the loss
// of focus that ends the entry, go on to the base filter.
bool CompoundForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return only moves the focus to Calculate; it does not start the calculation.
            m_calc->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Every typed character starts an entry; Tab moves on and Alt with
        // a letter is an access key, neither of which types anything.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab
            && !(key->modifiers() & Qt::AltModifier))
            resetResults();
        // Returning false lets the field take the key itself, after any reset has been done.
        return false;
    }
    return CalculatorForm::eventFilter(watched, event);
}
