// The current prices form: prices typed into a grid, every fund valued.
#include "gui/portfolio/currentvalueform.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/portfolio/performanceform.h"
#include "gui/portfolio/pricekeys.h"
#include "gui/portfolio/recordstableform.h"
#include "portfolio/performancetable.h"
#include "state/appstate.h"

#include <QDate>

#include <QKeyEvent>

// Takes one price per fund in a grid and passes each key to the portfolio functions, which keep
// the prices in the portfolio state; m_entry holds the cell being typed into. eventFilter hands
// key presses to gridKey, and apply carries out each outcome on the grid and the Performance
// button. Calculate opens the table of values and Performance the report, each in place of this
// form. ComputeCurrentValue is the way in: it checks for empty funds, then builds the form, offers
// the remembered prices and shows it.
CurrentValueForm::CurrentValueForm(const FormContext &context, QWidget *fundMenu)
    : FormBase(QLatin1String(HistoricName), 60, 345, 9480, 6360, look::Blue), m_context(context),
      m_fundMenu(fundMenu)
{
    setDialogs(&m_context.dialogs);
    setWindowTitle(QStringLiteral("Current Prices"));
    addLabel(QStringLiteral("Label2"), QStringLiteral("Enter the current price per share for each Fund"), 2160, 45,
             5640, 285, look::Cyan, true, look::LabelPoints, Qt::AlignHCenter | Qt::AlignTop);

    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("Grid8"));
    m_grid->setAccessibleName(QStringLiteral("Current prices"));
    m_grid->setGeometry(look::twipsRect(2160, 315, 5640, 5550));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setDialogs(&m_context.dialogs);
    m_grid->installEventFilter(this);

    addLabel(QStringLiteral("Label1"), QString(), 0, 5940, 9480, 420, look::Grey, true);
    Button *cancelBut = addButton(QStringLiteral("CancelBut"), QStringLiteral("E&xit to Menu"), 495, 5985, 1545, 320,
                                  look::Cyan);
    Button *help9 = addButton(QStringLiteral("Help9"), QStringLiteral("&Help"), 4140, 5985, 1455, 320, look::Cyan);
    Button *curValOk = addButton(QStringLiteral("CurValOK"), QStringLiteral("&Calculate"), 7560, 5985, 1545, 320,
                                 look::Cyan);
    // The performance report at the prices typed, once there are any.
    m_performance = addButton(QStringLiteral("Performance"), QStringLiteral("&Performance"), 5715, 5985, 1680, 320,
                              look::Cyan);
    onClick(m_performance, [this] { performance(); });
    onClick(cancelBut, [this] { exitForm(); });
    onClick(help9, [this] { m_context.dialogs.message(this, portfolio::PricesHelp()); });
    onClick(curValOk, [this] { calculate(); });

    AppState &s = m_context.state;
    portfolio::OpenPrices(s.Portfolio);
    m_grid->setUp(portfolio::PriceGridSetup());
    // Rows start at 1, below the headings. OpenPrices has to run first, as the texts are made from
    // the portfolio state.
    m_grid->setRowTexts(1, portfolio::PriceRows(s.Portfolio));
    updatePerformance();

    // Typing can start at once in the first fund's price.
    m_grid->setCell(m_entry.PriceRow, m_entry.PriceCol);
    m_grid->setSelection(m_entry.PriceRow, m_entry.PriceCol, m_entry.PriceRow, m_entry.PriceCol);
    // Connected only after the first cell is placed, so that placing it is not taken for a move by
    // the user.
    connect(m_grid, &Grid::cellMoved, this, &CurrentValueForm::cellSelected);
    // Whenever the grid gains the focus, the current cell and the selection return to the price
    // being typed.
    connect(m_grid, &Grid::gotFocus, this, [this] {
        m_grid->setCell(m_entry.PriceRow, m_entry.PriceCol);
        m_grid->setSelection(m_entry.PriceRow, m_entry.PriceCol, m_entry.PriceRow, m_entry.PriceCol);
    });
}

void CurrentValueForm::cellSelected(int row, int col)
{
    // The heading row and a missing column are no price cells, so m_entry keeps its last place.
    if (row < 1 || col < 0)
        return;
    portfolio::PriceCellSelected(m_entry, row, col);
}

void CurrentValueForm::apply(const portfolio::PriceKeyOutcome &outcome)
{
    if (outcome.message)
        m_context.dialogs.message(this, *outcome.message);
    if (outcome.beep)
        m_context.dialogs.beep();
    // Written before any move down, while m_entry still names the cell the text belongs to.
    if (outcome.cellText)
        m_grid->setText(m_entry.PriceRow, m_entry.PriceCol, *outcome.cellText);
    if (outcome.changed || outcome.cellText)
        updatePerformance();
    // The last row has no next one: with 6 rows, an entry in row 5 gives 5 + 1 = 6 and stays where
    // it is.
    if (outcome.moveDown && m_entry.PriceRow + 1 < m_grid->rows()) {
        m_grid->setCell(m_entry.PriceRow + 1, m_entry.PriceCol);
        // The row is read afresh here: setCell reports the move to cellSelected, which brings
        // m_entry along. From row 3, setCell goes to row 4 and the selection then covers row 4.
        m_grid->setSelection(m_entry.PriceRow, m_entry.PriceCol, m_entry.PriceRow, m_entry.PriceCol);
    }
}

bool CurrentValueForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // Stays true if the work ends before gridKey gives its result, so the grid does not act on
        // the key too.
        bool handled = true;
        guarded([&] { handled = gridKey(static_cast<QKeyEvent *>(event)); });
        return handled;
    }
    return FormBase::eventFilter(watched, event);
}

// False leaves the key to the grid. Enter goes the way of typed characters, as character 13, and
// several characters in one event are applied one after the other.
bool CurrentValueForm::gridKey(const QKeyEvent *key)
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
        apply(portfolio::PriceCharTyped(s, m_entry, QChar(13)));
        return true;
    case PriceKey::Chars:
        for (const QChar ch : typed.chars)
            apply(portfolio::PriceCharTyped(s, m_entry, ch));
        return true;
    }
    return false;
}

void CurrentValueForm::calculate()
{
    AppState &s = m_context.state;
    if (const std::optional<Message> refused = portfolio::SumFunds(s.Portfolio)) {
        m_context.dialogs.message(this, *refused);
        return;
    }
    // Prices are remembered only once SumFunds has accepted them; a refusal has already returned,
    // with the form still open for correction.
    RememberKeptPrices(m_context, this, QDate::currentDate());
    // Set before the table form is made, so that the form finds the kind of table in the state.
    s.Portfolio.TableKind = portfolio::ValueKind;
    auto *table = new RecordsTableForm(m_context, m_fundMenu);
    table->show();
    table->fillValueTable();
    unload();
}

void CurrentValueForm::updatePerformance()
{
    // One typed price is enough to enable the report.
    m_performance->setEnabled(!portfolio::TypedPrices(m_context.state.Portfolio).isEmpty());
}

void CurrentValueForm::offerRememberedPrices()
{
    if (!OfferRememberedPrices(m_context, this))
        return;
    // Accepted prices are in the portfolio state but not yet in the grid, so all rows are written
    // again.
    m_grid->setRowTexts(1, portfolio::PriceRows(m_context.state.Portfolio));
    updatePerformance();
}

void CurrentValueForm::performance()
{
    // Both are copied before unload, so that nothing is read from the form after it. The pointer
    // turns null by itself if the menu is destroyed in the meantime.
    QPointer<QWidget> menu = m_fundMenu;
    const FormContext context = m_context;
    unload();
    ShowPerformance(context, menu);
}

void CurrentValueForm::exitForm()
{
    ReturnToFundMenu(*this, m_fundMenu, m_context.navigator);
}

void ComputeCurrentValue(const FormContext &context, QWidget *fundMenu)
{
    AppState &s = context.state;
    // Reset first, so that an EmptyFundMode found below can only come from this check and not from
    // an earlier one.
    s.AppMode = 0;
    if (const std::optional<Message> empty = portfolio::CheckEmptyFunds(s.Portfolio, s))
        context.dialogs.message(fundMenu, *empty);
    // The message alone does not stop the form from opening; only this mode does.
    if (s.AppMode == portfolio::EmptyFundMode)
        return;
    auto *form = new CurrentValueForm(context, fundMenu);
    // The prices remembered from an earlier run, when none is kept.
    form->offerRememberedPrices();
    ShowInPlaceOf(form, fundMenu);
}
