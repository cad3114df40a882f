#pragma once

#include "gui/kit/formbase.h"

#include "core/currency.h"

#include <QList>

#include <functional>
#include <optional>

class Dialogs;
class NumericBox;
class QLabel;
class QRadioButton;
struct AppState;

// The modal dialog of the savings calculator's Year button: the amount of
// each investment, the annual rate and how often the investments are made
// give the amount at the end of the year, which Insert hands to the
// calculator's annual investment.
class YearDialog : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "Calcyear";

    // `showInserted` shows an inserted amount in the calculator's box.
    YearDialog(AppState &state, Dialogs &dialogs, std::function<void(Currency)> showInserted,
             QWidget *parent = nullptr);

    Currency yearAmount() const { return m_yearAmount; }
    // The amount Insert handed over last; nothing while it was not used.
    std::optional<Currency> inserted() const { return m_inserted; }
    // Escape acts as the Exit button.
    void reject() override;
    const QList<NumericBox *> &boxes() const { return m_boxes; }

private:
    // Recomputes the amount for the option chosen (Calculate and every option).
    void calcYearAmount();
    void insert();
    void exitDialog();
    // Reads the box being edited, as a click that moves the focus would.
    void commitPendingEntry();
    void onClick(QAbstractButton *button, std::function<void()> action);
    int chosenOption() const;

    AppState &m_state;
    Dialogs &m_dialogs;
    std::function<void(Currency)> m_showInserted;
    QList<NumericBox *> m_boxes;
    QList<QRadioButton *> m_options;
    QLabel *m_result = nullptr;
    Currency m_yearAmount;
    std::optional<Currency> m_inserted;
};

// Shows the Year dialog modally through the seam, over the savings form:
// the amount Insert handed to the annual investment last (each Insert shows
// it through `showInserted` at once), or nothing when the user left without
// inserting.
std::optional<Currency> RunYearDialog(Dialogs &dialogs, AppState &state, std::function<void(Currency)> showInserted,
                                      QWidget *parent);
