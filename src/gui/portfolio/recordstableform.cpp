// The records table form and the single-fund value.
#include "gui/portfolio/recordstableform.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/dialogs/numberdialog.h"
#include "gui/kit/look.h"
#include "gui/dialogs/printjob.h"
#include "gui/portfolio/fundchooser.h"
#include "state/appstate.h"
#include "core/dates.h"
#include "core/message.h"
#include "prompts/smalldialogs.h"
#include "core/printout.h"
#include "portfolio/currentvalue.h"
#include "portfolio/recordstable.h"


// Presents one grid of fund records or current values and moves the user between it and the fund
// menu. DisplayFundRecords stores AppMode and SelFund first, because the constructor reads both to
// choose the grid and the button, then shows the form and fills it. Both fill methods run through
// fill(), which takes content from the portfolio functions, puts it in the grid and turns two
// kinds of exception into a message. The forms share AppState, so exitForm resets the selection
// and modes before the menu returns.
RecordsTableForm::RecordsTableForm(const FormContext &context, QWidget *fundMenu)
    : FormBase(QLatin1String(HistoricName), 60, 345, 9480, 6360, look::Blue), m_context(context), m_fundMenu(fundMenu)
{
    setDialogs(&m_context.dialogs);
    AppState &s = m_context.state;

    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("Grid5"));
    m_grid->setAccessibleName(QStringLiteral("Table"));
    m_grid->setGeometry(look::twipsRect(0, 0, 9555, 5955));
    m_grid->setDialogs(&m_context.dialogs);

    addLabel(QStringLiteral("Label1"), QString(), 0, 5940, 9480, 420, look::Grey, true);
    Button *exitBut = addButton(QStringLiteral("ExitBut"), QStringLiteral("E&xit to Menu"), 405, 5985, 1500, 320,
                                look::Cyan);
    m_drwGraph = addButton(QStringLiteral("DrwGraph"), QStringLiteral("&Show Graph"), 3735, 5985, 1995, 320,
                           look::Cyan);
    Button *printr = addButton(QStringLiteral("Printr"), QStringLiteral("To &Printer"), 7560, 5985, 1455, 320,
                               look::Cyan);
    onClick(exitBut, [this] { exitForm(); });
    onClick(m_drwGraph, [this] { drwGraph(); });
    onClick(printr, [this] { toPrinter(); });

    // Opening: no report yet, and the grid of the table AppMode names.
    s.Portfolio.ReportText.redim(0, 3);
    // RowIdx has to be set before the next line, which passes it to TableGridSetup.
    s.Portfolio.RowIdx = 2;
    m_grid->setUp(portfolio::TableGridSetup(s.AppMode, s.Portfolio.RowIdx));
    selectFirstCell();
    // This sets only the caption; what a click does is decided in drwGraph from TableKind, so the
    // two values must agree.
    if (s.AppMode == portfolio::DisplayMode)
        m_drwGraph->setText(QStringLiteral("&Current Value"));
    if (s.Portfolio.SelFund == portfolio::AllRecords)
        m_drwGraph->hide();
}

void RecordsTableForm::selectFirstCell()
{
    // Row 0 is skipped, so a grid with fewer than two rows has nothing to select.
    if (m_grid->rows() < 2)
        return;
    m_grid->setCell(1, 0);
    m_grid->setSelection(1, 0, 1, 0);
    m_grid->showRow(1);
}

void RecordsTableForm::fill(const std::function<void()> &step)
{
    WaitCursor wait;
    try {
        // A throw abandons the rest of the step: an overflow while the content is being computed
        // leaves the caption and grid as they were. Exceptions of other types pass through to the
        // caller.
        step();
    } catch (const CurrencyOverflow &) {
        m_context.dialogs.message(this, Messages::wrongEntryMessage());
    } catch (const IndexOutOfRange &) {
        m_context.dialogs.message(this, Messages::wrongEntryMessage());
    }
    // Reached after a reported failure as well, so the selection is reset either way.
    selectFirstCell();
}

void RecordsTableForm::fillRecordsTable()
{
    AppState &s = m_context.state;
    m_drwGraph->hide();
    fill([&] {
        const portfolio::TableContent content = portfolio::FillRecordsTable(s.Portfolio);
        setWindowTitle(content.caption);
        m_grid->setUp(content.grid);
        // A date is never cut: the column holds the locale's widest dates.
        m_grid->holdTexts(s.Portfolio.SelFund == portfolio::AllRecords ? 2 : 1, dates::WidestShortDates());
        portfolio::ShowTable(*m_grid, content);
        if (content.note)
            m_context.dialogs.message(this, *content.note);
    });
    // This also runs when the fill failed, since fill() handles those errors itself. For all
    // records the button stays hidden.
    if (s.Portfolio.SelFund != portfolio::AllRecords) {
        m_drwGraph->show();
        m_drwGraph->setFocus(Qt::OtherFocusReason);
    }
}

void RecordsTableForm::fillValueTable()
{
    fill([&] {
        const portfolio::TableContent content = portfolio::FillValueTable(m_context.state.Portfolio);
        setWindowTitle(content.caption);
        m_grid->setUp(content.grid);
        portfolio::ShowTable(*m_grid, content);
        if (content.note)
            m_context.dialogs.message(this, *content.note);
    });
}

void RecordsTableForm::drwGraph()
{
    if (m_context.state.Portfolio.TableKind == portfolio::ValueKind)
        showGraph();
    else
        currentValue();
}

void RecordsTableForm::currentValue()
{
    AppState &s = m_context.state;
    // Cleared before the question, so cancelling the dialog still leaves AppMode at 0. A later
    // click is unaffected, because drwGraph tests TableKind.
    s.AppMode = 0;
    const std::optional<QString> price = RunNumberDialog(m_context.dialogs, this, smalldialogs::PriceQuestion);
    if (!price)
        return;
    // ValueFund returns a message only on failure; an empty result means the grid can be scrolled
    // to the value.
    if (const std::optional<Message> failure = portfolio::ValueFund(s.Portfolio, *m_grid, *price)) {
        m_context.dialogs.message(this, *failure);
        return;
    }
    // The value stands below the totals: bring it into view.
    m_grid->showRow(qMin(s.Portfolio.RowIdx + 5, m_grid->rows() - 1));
}

void RecordsTableForm::showGraph()
{
    AppState &s = m_context.state;
    if (s.Portfolio.FundCount == 0) {
        m_context.dialogs.message(this, Messages::noData(), Messages::noDataTitle());
        return;
    }
    // The portfolio chart, which returns here.
    s.Calc.ChartKind = chartkind::Portfolio;
    m_context.navigator.showChart(this);
}

void RecordsTableForm::toPrinter()
{
    AppState &s = m_context.state;
    // The report is built from the portfolio state rather than read back from the grid; the
    // callback receives the header from RunHeaderedReport.
    RunHeaderedReport(m_context.dialogs, this, s, portfolio::PrintTitle(s.Portfolio),
                      [&s](Printout &p, const QString &header) { portfolio::TableReport(s.Portfolio, s, header, p); });
}

void RecordsTableForm::exitForm()
{
    AppState &s = m_context.state;
    s.Portfolio.TableKind = portfolio::RecordsKind;
    s.AppMode = 0;
    m_drwGraph->show();
    s.Portfolio.ReportText.release();
    s.Portfolio.SelFund = 0;
    ReturnToFundMenu(*this, m_fundMenu, m_context.navigator);
}

void ShowInPlaceOf(QWidget *form, QWidget *fundMenu)
{
    if (fundMenu)
        fundMenu->hide();
    form->show();
}

void ReturnToFundMenu(FormBase &form, QWidget *fundMenu, Navigator &navigator)
{
    // The QPointer turns null if the menu is destroyed during unload(), and the main menu is then
    // shown instead.
    QPointer<QWidget> menu = fundMenu;
    form.unload();
    if (menu)
        ShowAgain(menu);
    else
        navigator.showMenu();
}

void DisplayFundRecords(const FormContext &context, QWidget *fundMenu)
{
    AppState &s = context.state;
    s.AppMode = portfolio::DisplayMode;
    const std::optional<int> fund = RunFundChooser(context.dialogs, s, fundMenu);
    // Without a choice SelFund becomes 0 and no form is created, though AppMode stays at
    // DisplayMode.
    s.Portfolio.SelFund = qint16(fund.value_or(0));
    if (!fund)
        return;
    auto *table = new RecordsTableForm(context, fundMenu);
    ShowInPlaceOf(table, fundMenu);
    table->fillRecordsTable();
}
