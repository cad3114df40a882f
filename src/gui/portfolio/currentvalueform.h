#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"
#include "portfolio/currentvalue.h"

#include <QPointer>

class Grid;

// The current prices form: each fund's current price typed cell by cell
// into its grid (kept for the next visit); Calculate values every fund and
// shows the result in the table form.
class CurrentValueForm : public FormBase {
    Q_OBJECT
public:
    // The form's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "CurrValue";
    // Loads the form; the fund menu is shown again on exit and is where the
    // table form returns.
    CurrentValueForm(const FormContext &context, QWidget *fundMenu);

    Grid *grid() const { return m_grid; }
    // Offers the prices remembered for the portfolio when none is kept, and
    // shows them when the user takes them.
    void offerRememberedPrices();
    const portfolio::PriceEntry &entry() const { return m_entry; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cellSelected(int row, int col);
    // A key in the price grid: true when the form took it.
    bool gridKey(const QKeyEvent *key);
    void apply(const portfolio::PriceKeyOutcome &outcome);
    void calculate();
    void exitForm();
    // The performance report at the prices typed, in this form's place.
    void performance();
    // Performance is offered once a price is typed.
    void updatePerformance();

    FormContext m_context;
    QPointer<QWidget> m_fundMenu;
    Grid *m_grid = nullptr;
    portfolio::PriceEntry m_entry;
    Button *m_performance = nullptr;
};

// The fund menu's Compute Current Value after its own check: unless a fund
// has no records (CheckEmptyFunds says so), shows the current prices form in
// place of the fund menu.
void ComputeCurrentValue(const FormContext &context, QWidget *fundMenu);
