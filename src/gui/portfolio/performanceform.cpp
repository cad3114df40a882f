// The performance report form: the report's grid, its prices, date, printout and chart.
#include "gui/portfolio/performanceform.h"

#include "core/dates.h"
#include "core/message.h"
#include "core/modes.h"
#include "core/printout.h"
#include "format/pricelist.h"
#include "gui/dialogs/printjob.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/portfolio/pricekeys.h"
#include "gui/portfolio/recordstableform.h"
#include "portfolio/entry.h"
#include "portfolio/rememberedprices.h"
#include "state/appstate.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

// Shows a performance report built from the portfolio's typed prices at a valuation date, and lets
// the user type those prices straight into the grid. A key pressed in the grid is caught by the
// event filter, read into a price key and handed to the portfolio code, and its outcome is
// applied. A changed price or date leads to refresh(), which computes report, table and status
// line again. m_entry carries the typing from one key to the next, and m_table is what a cell
// selection is looked up in, so a refresh has to come before the first selection.
PerformanceForm::PerformanceForm(const FormContext &context, QWidget *fundMenu)
    : FormBase(QLatin1String(FormName), 60, 345, 9480, 6360, look::Blue), m_context(context), m_fundMenu(fundMenu),
      m_valuationDate(QDate::currentDate())
{
    setDialogs(&m_context.dialogs);
    setWindowTitle(portfolio::PerformanceCaption());

    QLabel *dateLabel = addLabel(QStringLiteral("Label2"), QStringLiteral("&Valued on"), 135, 75, 1215, 285,
                                 look::Cyan, true, look::LabelPoints, Qt::AlignHCenter | Qt::AlignVCenter);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("InDate"));
    m_date->setGeometry(look::twipsRect(1455, 45, 1815, 345));
    m_date->setFont(look::sansSerif(look::FormPoints));
    look::setRoleColor(m_date, QPalette::Base, look::Yellow);
    m_date->setText(dates::ShowDate(m_valuationDate));
    dateLabel->setBuddy(m_date);
    // editingFinished comes on Enter and also when the box just loses the focus, so readDate()
    // must cope with a text that has not changed.
    connect(m_date, &QLineEdit::editingFinished, this, [this] { guarded([this] { readDate(); }); });

    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setAccessibleName(QStringLiteral("Performance of each fund"));
    m_grid->setGeometry(look::twipsRect(0, 465, 9480, 4800));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setDialogs(&m_context.dialogs);
    m_grid->setCsvName(portfolio::PerformanceCaption());
    // An event filter runs before the grid's own key handling, which lets price keys be taken here
    // while the others still reach the grid.
    m_grid->installEventFilter(this);

    m_status = addLabel(QStringLiteral("StatusLine"), QString(), 0, 5280, 9480, 645, look::Green, true,
                        look::LabelPoints);
    m_status->setWordWrap(true);
    m_status->setAccessibleName(QStringLiteral("Status"));

    addLabel(QStringLiteral("Label1"), QString(), 0, 5940, 9480, 420, look::Grey, true);
    Button *exitBut = addButton(QStringLiteral("ExitBut"), QStringLiteral("E&xit to Menu"), 180, 5985, 1455, 320,
                                look::Cyan);
    Button *help = addButton(QStringLiteral("Help1"), QStringLiteral("&Help"), 1980, 5985, 1230, 320, look::Cyan);
    Button *graph = addButton(QStringLiteral("DrwGraph"), QStringLiteral("&Show Graph"), 3735, 5985, 1995, 320,
                              look::Cyan);
    Button *printr = addButton(QStringLiteral("Printr"), QStringLiteral("To &Printer"), 7560, 5985, 1455, 320,
                               look::Cyan);
    onClick(exitBut, [this] { exitForm(); });
    onClick(help, [this] { m_context.dialogs.message(this, portfolio::PerformanceHelp()); });
    onClick(graph, [this] { showGraph(); });
    onClick(printr, [this] { toPrinter(); });

    connect(m_grid, &Grid::cellMoved, this, &PerformanceForm::cellSelected);
    guarded([this] { refresh(); });
    // Typing can start at once in the first fund's price.
    if (m_grid->rows() > 1) {
        m_grid->setCell(1, portfolio::PerformancePriceCol);
        m_grid->setSelection(1, portfolio::PerformancePriceCol, 1, portfolio::PerformancePriceCol);
        // Called directly, so the typing is set up for this cell without relying on the two calls
        // above to emit cellMoved.
        cellSelected(1, portfolio::PerformancePriceCol);
    }
    m_grid->setFocus(Qt::OtherFocusReason);
}

// The current cell is read before the grid is touched and put back at the end if it still lies
// inside. With no fund rows yet, the place defaults to row 1 of the price column.
void PerformanceForm::refresh()
{
    const int row = m_grid->rows() > 1 ? m_grid->row() : 1;
    const int col = m_grid->rows() > 1 ? m_grid->col() : portfolio::PerformancePriceCol;
    try {
        m_report = portfolio::PerformanceAtTypedPrices(m_context.state.Portfolio, m_valuationDate);
    } catch (const CurrencyOverflow &) {
        // The graph and the printout read m_report, so it is emptied rather than left with the
        // figures of an earlier success. The exception then goes on to the caller.
        m_report = {};
        m_table = {};
        // Only the heading row is left. The next good table, say of 6 rows, then differs from the
        // grid's 1 and is set up anew.
        m_grid->setRows(1);
        m_status->setText(QString());
        throw;
    }
    m_table = portfolio::PerformanceTableOf(m_report);
    {
        // Widths and headings once; afterwards only the texts change, so the
        // scrolled place and the current cell stay.
        WaitCursor wait;
        if (m_grid->rows() != m_table.grid.rows || m_grid->cols() != m_table.grid.cols)
            m_grid->setUp(m_table.grid);
        // Clearing starts at row 1, so the headings in row 0 stay.
        m_grid->clearCells(1, 0, m_grid->rows() - 1, m_grid->cols() - 1);
        m_grid->setRowTexts(1, m_table.body);
    }
    m_status->setText(m_table.status);
    m_status->setToolTip(m_table.status);
    if (row >= 1 && row < m_grid->rows() && col >= 0 && col < m_grid->cols())
        m_grid->setCell(row, col);
}

// A text that cannot be read is replaced by the last good date, so that the box and
// m_valuationDate agree again. A good one is rewritten in the program's own form even when the
// date is the same.
void PerformanceForm::readDate()
{
    const std::optional<QDate> typed = dates::ReadDate(m_date->text());
    if (!typed) {
        m_date->setText(dates::ShowDate(m_valuationDate));
        m_context.dialogs.message(this, portfolio::InvalidDateMessage());
        m_date->setFocus(Qt::OtherFocusReason);
        m_date->selectAll();
        return;
    }
    m_date->setText(dates::ShowDate(*typed));
    // Leaving the box without a change ends here and computes nothing.
    if (*typed == m_valuationDate)
        return;
    m_valuationDate = *typed;
    refresh();
}

// Passes the same m_entry that gridKey() hands over with each key, so selecting a cell and typing
// in it share one state.
void PerformanceForm::cellSelected(int row, int col)
{
    portfolio::PerformanceCellSelected(m_table, m_entry, row, col);
}

// handled starts as true, so a key whose handling did not run to its end is still kept from the
// grid.
bool PerformanceForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        bool handled = true;
        guarded([&] { handled = gridKey(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    return FormBase::eventFilter(watched, event);
}

// True means the key is used up; false leaves it to the grid, as with the arrows and Tab.
bool PerformanceForm::gridKey(const QKeyEvent *key)
{
    PortfolioState &s = m_context.state.Portfolio;
    const PriceKey typed = ReadPriceKey(key);
    switch (typed.kind) {
    case PriceKey::None:
        return false;
    case PriceKey::Delete:
        apply(portfolio::PriceDeleted(s, m_entry));
        return true;
    case PriceKey::Enter:
        // Enter goes on to the next fund in any column.
        moveDown();
        return true;
    case PriceKey::Chars:
        // One key event can carry several characters. Each is applied in full, refresh included,
        // before the next one is typed.
        for (const QChar ch : typed.chars)
            apply(portfolio::PriceCharTyped(s, m_entry, ch));
        return true;
    }
    return false;
}

// The parts of an outcome are independent and several may be set at once. The refresh comes before
// the move, so the row being left already shows its new figures.
void PerformanceForm::apply(const portfolio::PriceKeyOutcome &outcome)
{
    if (outcome.message)
        m_context.dialogs.message(this, *outcome.message);
    if (outcome.beep)
        m_context.dialogs.beep();
    // cellText is not written into the cell here: the whole table is built again from the
    // portfolio.
    if (outcome.changed || outcome.cellText)
        refresh();
    if (outcome.moveDown)
        moveDown();
}

// Stays put on the last row: with 5 rows, from row 4 the test 5 < 5 fails.
void PerformanceForm::moveDown()
{
    const int row = m_grid->row();
    const int col = m_grid->col();
    if (row + 1 < m_grid->rows()) {
        m_grid->setCell(row + 1, col);
        m_grid->setSelection(row + 1, col, row + 1, col);
    }
}

// The chart gets its points through the shared state, not from this form. ChartKind changes only
// once there is something to draw.
void PerformanceForm::showGraph()
{
    AppState &s = m_context.state;
    s.Portfolio.PerformanceChart = portfolio::PerformanceChartPoints(m_report);
    if (s.Portfolio.PerformanceChart.names.isEmpty()) {
        m_context.dialogs.message(this, Messages::noData(), Messages::noDataTitle());
        return;
    }
    // The chart form returns here.
    s.Calc.ChartKind = chartkind::Performance;
    m_context.navigator.showChart(this);
}

void PerformanceForm::toPrinter()
{
    AppState &s = m_context.state;
    // A copy, so the printout keeps to one report whatever happens to m_report meanwhile. The
    // lambda holds references to locals and must not outlive this call.
    const portfolio::PerformanceReport report = m_report;
    RunHeaderedReport(m_context.dialogs, this, s, portfolio::PerformanceCaption(),
                      [&s, &report](Printout &p, const QString &header) {
                          portfolio::PrintPerformance(report, s.Portfolio.CurFileName, header, p);
                      });
}

void PerformanceForm::exitForm()
{
    AppState &s = m_context.state;
    // Comes first, while this form is still up to be the parent of a message about a failed save.
    RememberKeptPrices(m_context, this, m_valuationDate);
    s.Portfolio.PerformanceChart = {};
    s.Calc.ChartKind = chartkind::Portfolio;
    ReturnToFundMenu(*this, m_fundMenu, m_context.navigator);
}

void ShowPerformance(const FormContext &context, QWidget *fundMenu)
{
    // The answer does not matter for going on. Prices that were taken are in the portfolio before
    // the constructor computes its first report.
    OfferRememberedPrices(context, fundMenu);
    ShowInPlaceOf(new PerformanceForm(context, fundMenu), fundMenu);
}

// Nothing in the portfolio changes unless the answer is Yes. With no readable memory or nothing to
// offer, the user is not asked at all.
bool OfferRememberedPrices(const FormContext &context, QWidget *parent)
{
    const std::optional<pricelist::RememberedPrices> remembered =
        pricelist::LoadRemembered(pricelist::RememberedPricesPath());
    if (!remembered)
        return false;
    const std::optional<portfolio::PriceOffer> offer =
        portfolio::OfferRememberedPrices(context.state.Portfolio, *remembered, QDate::currentDate());
    if (!offer)
        return false;
    if (context.dialogs.askYesNo(parent, offer->question.text, offer->question.title) != Dialogs::Answer::Yes)
        return false;
    portfolio::UseOfferedPrices(context.state.Portfolio, *offer);
    return true;
}

void RememberKeptPrices(const FormContext &context, QWidget *parent, const QDate &date)
{
    const QString path = pricelist::RememberedPricesPath();
    // A file that cannot be read is the program's own memory gone bad: it
    // starts afresh.
    pricelist::RememberedPrices remembered = pricelist::LoadRemembered(path).value_or(pricelist::RememberedPrices());
    // False ends here and leaves the file as it is.
    if (!portfolio::RememberPrices(context.state.Portfolio, remembered, date))
        return;
    if (!pricelist::SaveRemembered(path, remembered))
        context.dialogs.message(parent, portfolio::PricesNotRememberedMessage(path));
}
