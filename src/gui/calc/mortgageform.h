#pragma once

#include "gui/calc/calculatorform.h"

class QComboBox;
class QLabel;

// The mortgage and loan tables, in the mortgage mode (a line per year) or the
// loan mode (a line per month), as AppMode says.
class MortgageForm : public CalculatorForm {
    Q_OBJECT
public:
    explicit MortgageForm(const FormContext &context);

    int mode() const { return m_mode; }

    // Also empties the three green labels and puts the current cell back at
    // the top of the schedule.
    void resetResults() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Calculate with the compounding chosen, showing the green labels.
    void calculate() override;
    // The report of the period chosen and the labels as they show.
    void print() override;
    // The help text goes with the form.
    void exitForm() override;

private:
    // The green labels show the results the last Calculate left.
    void showLabels();
    void toFirstCell();

    int m_mode;
    QComboBox *m_comperiod = nullptr;
    QLabel *m_monthPI = nullptr;
    QLabel *m_totYear = nullptr;
    QLabel *m_allPayments = nullptr;
};
