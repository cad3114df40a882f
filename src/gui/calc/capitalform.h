#pragma once

#include "gui/calc/calculatorform.h"

// The capital-required calculator: the level annual investment that builds a
// capital sum over a number of years. Its form holds only the shared
// controls, placed as its description says.
class CapitalForm : public CalculatorForm {
    Q_OBJECT
public:
    explicit CapitalForm(const FormContext &context)
        : CalculatorForm(context, calculator::Find(QStringLiteral("capital")))
    {
    }
};
