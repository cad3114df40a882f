#pragma once

#include "gui/kit/calculatorform.h"

// The 401(k) planner: eight input boxes, the yearly table of salary,
// contributions, interest and value, its printout and its chart.
class PlanK : public CalculatorForm {
    Q_OBJECT
public:
    explicit PlanK(const FormContext &context);

protected:
    QString helpText() const override;

private:
    void calculate();
};
