#pragma once

#include "gui/kit/formbase.h"
#include "gui/kit/navigator.h"

#include <QPointer>

#include <functional>

class Grid;

// The table form: a fund's records (or all records) with their totals and
// average cost, valued at a typed price; or the current value of all funds
// with its chart. It prints either table and returns to the fund menu.
class RecordsTableForm : public FormBase {
    Q_OBJECT
public:
    // The form's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "Table1";
    // Loads the form for the table that AppMode names (2 a fund's records,
    // any other the current value); the fund menu is shown again on exit.
    RecordsTableForm(const FormContext &context, QWidget *fundMenu);

    Grid *grid() const { return m_grid; }

    // Lists the records of SelFund (or all records).
    void fillRecordsTable();
    // Shows the current value of all funds from the sums the prices form
    // left in FundTotals.
    void fillValueTable();

private:
    void drwGraph();
    void currentValue();
    void showGraph();
    void toPrinter();
    void exitForm();
    // Runs a fill; a figure out of range or a table index out of bounds
    // (a file's odd portfolio) is reported, and the grid shows what it got.
    void fill(const std::function<void()> &step);
    void selectFirstCell();

    FormContext m_context;
    QPointer<QWidget> m_fundMenu;
    Grid *m_grid = nullptr;
    Button *m_drwGraph = nullptr;
};

// Shows a form of the investment manager in the fund menu's place.
void ShowInPlaceOf(QWidget *form, QWidget *fundMenu);
// Unloads a form of the investment manager and shows the fund menu again
// (the main menu, should the fund menu be gone).
void ReturnToFundMenu(FormBase &form, QWidget *fundMenu, Navigator &navigator);

// The fund menu's Display Data after its own check: asks for the fund with
// the fund chooser and, when one was chosen, shows its records in the table
// form in place of the fund menu.
void DisplayFundRecords(const FormContext &context, QWidget *fundMenu);
