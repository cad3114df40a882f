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
    int comparisonCount() const { return m_session.comparisonCount; }

protected:
    bool keepsGridOnReset() const override { return m_session.comparisonCount != 0; }
    int rowToShow() const override { return m_mode == savings::ComparisonsMode ? m_session.comparisonCount : 1; }

    // The comparison rows always print, once.
    void print() override;

private:
    // Year: the within-a-year dialog, modally; the results are reset after it.
    void investWithinYear();

    int m_mode;
};
