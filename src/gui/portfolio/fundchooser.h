#pragma once

#include "gui/kit/formbase.h"

class Dialogs;
class QListWidget;
struct AppState;

// The fund chooser: the funds by name, and All Records. A double click on a
// name (or Enter in the list) chooses that fund, All Records every record,
// Cancel none; the choice is left in SelFund (1..30, 31, or 0).
class FundChooser : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "FunChose";
    explicit FundChooser(AppState &state, QWidget *parent = nullptr);

    // The fund selected in the list, All Records and Cancel, as their
    // controls choose.
    void chooseSelected();
    void chooseAll();
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int fund);

    AppState &m_state;
    QListWidget *m_fund;
};

// Shows the fund chooser modally through the seam and returns SelFund; a
// dialog closed without a choice chooses none.
int RunFundChooser(Dialogs &dialogs, AppState &state, QWidget *parent);
