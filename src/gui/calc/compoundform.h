#pragma once

#include "gui/calc/calculatorform.h"

class QLineEdit;

// The compound growth finder: each Calculate adds the yearly compound rate of
// one investment to a comparison table that lasts while the form is open.
class CompoundForm : public CalculatorForm {
    Q_OBJECT
public:
    explicit CompoundForm(const FormContext &context);

    int comparisonCount() const { return m_session.comparisonCount; }

    // Typing leaves the comparison lines, the report text and the chart data
    // alone; only an empty table is cleared with the help panel.
    void resetResults() override;

protected:
    int rowToShow() const override { return m_session.comparisonCount; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void calculate();
    void showGraph();
    void print();
    void closeHelpPanel();
    // The current cell back to row 1's first cell, with no block selected.
    void reduceSelection();

    QLineEdit *m_name = nullptr;
    QPushButton *m_calc = nullptr;
};
