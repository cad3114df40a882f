#pragma once

#include "gui/calc/calculatorform.h"

#include "calc/savings.h"

// The savings growth calculator, in calculations mode (one row per year) or
// comparisons mode (one summary row per Calculate), as AppMode says.
class SavingsForm : public CalculatorForm {
    Q_OBJECT
public:
    explicit SavingsForm(const FormContext &context);

    int mode() const { return m_mode; }
    QString helpAnchor() const override;
    int comparisonCount() const { return m_comparisonCount; }

protected:
    QString helpText() const override;
    bool keepsGridOnReset() const override { return m_comparisonCount != 0; }
    int rowToShow() const override { return m_mode == savings::ComparisonsMode ? m_comparisonCount : 1; }

private:
    void calculate();
    void showGraph();
    void print();
    // Year: the within-a-year dialog, modally; the results are reset after it.
    void investWithinYear();

    int m_mode;
    int m_comparisonCount = 0;
};
