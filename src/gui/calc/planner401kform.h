#pragma once

#include "gui/calc/calculatorform.h"

// The 401(k) planner: eight input boxes, the yearly table of salary,
// contributions, interest and value, its printout and its chart. Its form
// holds only the shared controls, placed as its description says.
class Planner401kForm : public CalculatorForm {
    Q_OBJECT
public:
    explicit Planner401kForm(const FormContext &context)
        : CalculatorForm(context, calculator::Find(QStringLiteral("planner401k")))
    {
    }
};
