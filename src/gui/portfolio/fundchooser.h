#pragma once

#include "gui/kit/formbase.h"

#include <optional>

class Dialogs;
class QListWidget;
struct AppState;

// The fund chooser: the funds by name, and All Records. A double click on a
// name (or Enter in the list) chooses that fund, All Records every record,
// Cancel none; the choice is 1..30 a fund, 31 all records, or 0 none.
class FundChooser : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "FunChose";
    explicit FundChooser(const AppState &state, QWidget *parent = nullptr);

    // What the user chose: 1..30, 31 (portfolio::AllRecords) or 0 for none.
    int chosenFund() const { return m_chosen; }

    // The fund selected in the list, All Records and Cancel, as their
    // controls choose.
    void chooseSelected();
    void chooseAll();
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int fund);

    const AppState &m_state;
    QListWidget *m_fund;
    int m_chosen = 0;
};

// Shows the fund chooser modally through the seam: the fund chosen (1..30,
// or 31 for all records), or nothing when the user chose none; a dialog
// closed without a choice chooses none.
std::optional<int> RunFundChooser(Dialogs &dialogs, const AppState &state, QWidget *parent);
