#pragma once

#include "gui/kit/formbase.h"

#include "calc/calculator.h"
#include "core/boxspec.h"
#include "gui/kit/navigator.h"

#include <QList>

#include <functional>

class Grid;
class NumericBox;
class QComboBox;
class QPlainTextEdit;
struct AppState;
class Dialogs;

// What every calculator form shares: yellow input boxes on the left, a result
// grid with a help panel over it, and the bar of buttons (Exit, To Printer,
// Show Graph, Help, Calculate). The calculator's description gives the
// form its name, caption, tables, help, Calculate, report and chart; the
// form itself places its controls.
class CalculatorForm : public FormBase {
    Q_OBJECT
public:
    // A calculator whose form holds only the shared controls, built whole
    // from its description's layout.
    CalculatorForm(const FormContext &context, const calculator::Description &description);

    const calculator::Description &description() const { return *m_description; }
    QString helpAnchor() const override { return m_description->helpAnchor; }

    AppState &state() const { return m_context.state; }
    Dialogs &dialogs() const { return m_context.dialogs; }
    Navigator &navigator() const { return m_context.navigator; }
    Grid *grid() const { return m_grid; }
    QPlainTextEdit *helpBox() const { return m_txtBox; }
    const QList<NumericBox *> &boxes() const { return m_boxes; }

    // Clears the results of the last calculation (runs on the first key in a
    // box, Delete, a list choice, closing the help and Calculate).
    virtual void resetResults();

protected:
    // Names the form by its historic name, sizes the calculator's tables and
    // takes its caption; the form places its controls itself.
    CalculatorForm(const FormContext &context, const calculator::Description &description, int leftTwips,
                   int topTwips);

    // The labelled boxes of the description's layout, top to bottom.
    void addInputs();
    // The grid with the help text over it and the bar of five buttons of the
    // layout, wired to calculate(), print(), showGraph(), the help and the exit.
    void addGridAndBar();
    // The actions of the bar's buttons.
    virtual void calculate() { calculateResults(); }
    virtual void print() { printResults(); }
    virtual void showGraph() { openChart(); }
    virtual void exitForm() { exitToMenu(); }

    // A combo box input at its place; its successor is wired by name later.
    NumericBox *addComboBox(const BoxSpec &boxSpec, int left, int top, int width, int height);
    // Connects every box to the control its layout names as successor.
    void wireSuccessors();
    // The grid and the help text box over it.
    void addGridAndHelp(int left, int top, int width, int height, int helpLeft, int helpTop,
                        int helpWidth, int helpHeight);
    // The Help button's toggle.
    void toggleHelp();
    // Page Down (1) or Page Up (-1) in the help text: the text moves by
    // exactly the lines the box shows whole, so a page starts with the line
    // below the last one the page before showed.
    void turnHelpPage(int direction);
    // The help text for the current mode.
    virtual QString helpText() const { return m_description->helpText; }
    // Another mode of the same form (the retirement form's choices).
    void setDescription(const calculator::Description &description) { m_description = &description; }
    // Show Graph with the description's chart kind.
    void openChart() { openChart(m_description->chartKind); }
    // To Printer with the description's report of the last calculation.
    bool printResults();
    // Calculate with the description's routine; see runCalculate.
    void calculateResults(bool resetChartRows = true,
                          const std::function<void(const std::optional<struct Message> &)> &shown = {});
    // True while the grid must survive resetResults (comparison rows).
    virtual bool keepsGridOnReset() const { return false; }
    // The grid row that Calculate brings into view: the first row, or the
    // comparison row just added.
    virtual int rowToShow() const { return 1; }
    // The calculators' exit: release the shared tables and show the menu.
    void exitToMenu();
    // Show Graph: "No Data to work with. Calculate." without results;
    // otherwise sets ChartKind and hands over to the chart form.
    void openChart(qint16 chartKind);
    // To Printer: the report's confirmation, job and end around its lines;
    // true when it was printed.
    // `prepare` runs after the confirmation and before the job opens; false
    // ends the printout there.
    bool printReport(const QString &title, const std::function<void(class Printout &)> &body,
                     const std::function<bool()> &prepare = {});
    // To Printer for a report of the last calculation's table: it prints
    // only while the grid holds the results of the figures in the boxes.
    // After a failed Calculate, or once an input has changed, the table left
    // in NumTable no longer belongs to them: "No Data to work with.
    // Calculate." and nothing is printed.
    bool printResults(const QString &title, const std::function<void(class Printout &)> &body);
    // True from a Calculate that succeeded until the results are reset.
    bool resultsCurrent() const { return m_resultsCurrent; }
    // The steps every Calculate shares around the calculator's own routine:
    // the help panel counts as closed, the old results go (resetResults), the
    // entry ends, ChartRows goes to 0 unless the calculator keeps its rows,
    // the routine runs, then `shown` (by default: no block stays highlighted
    // in the grid), the grid scrolled to rowToShow() and the routine's
    // message, if it has one.
    using CalculateRoutine = std::function<std::optional<struct Message>()>;
    using ShownStep = std::function<void(const std::optional<struct Message> &)>;
    void runCalculate(const CalculateRoutine &routine, bool resetChartRows = true, const ShownStep &shown = {});
    // Shows a domain routine's message, if it has one.
    void report(const std::optional<struct Message> &message);

    // A control other than a number box whose keys start an entry (they run
    // resetResults): leaving it ends the entry.
    void endEntryWhenLeft(QWidget *control);

    void commitPendingEntry() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    FormContext m_context;
    const calculator::Description *m_description;
    // What the calculator keeps between Calculates besides AppState.
    calculator::Session m_session;
    Grid *m_grid = nullptr;
    QPlainTextEdit *m_txtBox = nullptr;
    Button *m_help = nullptr;
    Button *m_print = nullptr;
    Button *m_graphs = nullptr;
    QList<NumericBox *> m_boxes;
    QList<QObject *> m_entryControls;
    bool m_resultsCurrent = false;
    // Where each help page turned by Page Down started, for Page Up.
    QList<int> m_helpPageTops;
};
