#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"
#include "portfolio/currentvalue.h"
#include "portfolio/performancetable.h"

#include <QDate>
#include <QPointer>

class Grid;
class QLabel;
class QLineEdit;

// The performance report: every fund's cost, value, realised and unrealised
// gain, income, fees, total return and yearly rate at a valuation date, with
// the total row. The missing prices are typed into its Price column (they
// are the prices the current prices form keeps); it prints the report, draws
// its chart and returns to the fund menu.
class PerformanceForm : public FormBase {
    Q_OBJECT
public:
    // The form's name: its objectName; its section in the manual.
    static constexpr const char *FormName = "Perform";
    static constexpr const char *HelpSection = "performance";
    // Loads the form at today's date; the fund menu is shown again on exit.
    PerformanceForm(const FormContext &context, QWidget *fundMenu);

    QString helpAnchor() const override { return QLatin1String(HelpSection); }

    Grid *grid() const { return m_grid; }
    QLineEdit *dateBox() const { return m_date; }
    QLabel *statusLine() const { return m_status; }
    const QDate &valuationDate() const { return m_valuationDate; }
    const portfolio::PerformanceReport &report() const { return m_report; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Computes the report afresh and shows it; the current cell stays.
    void refresh();
    void readDate();
    void cellSelected(int row, int col);
    bool gridKey(const QKeyEvent *key);
    void apply(const portfolio::PriceKeyOutcome &outcome);
    void moveDown();
    void showGraph();
    void toPrinter();
    void exitForm();

    FormContext m_context;
    QPointer<QWidget> m_fundMenu;
    QLineEdit *m_date = nullptr;
    Grid *m_grid = nullptr;
    QLabel *m_status = nullptr;
    QDate m_valuationDate;
    portfolio::PerformanceReport m_report;
    portfolio::PerformanceTable m_table;
    portfolio::PriceEntry m_entry;
};

// The fund menu's Performance after its own test, and the current prices
// form's: offers the prices remembered for the portfolio when none is kept,
// then shows the performance report in place of the calling form.
void ShowPerformance(const FormContext &context, QWidget *fundMenu);

// The prices remembered for the portfolio in memory, offered with their age
// when it has no price kept; true when the user took them.
bool OfferRememberedPrices(const FormContext &context, QWidget *parent);
// Remembers the prices kept for the portfolio in memory, typed for `date`;
// a file that cannot be written is reported.
void RememberKeptPrices(const FormContext &context, QWidget *parent, const QDate &date);
