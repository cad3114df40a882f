#pragma once

#include "gui/calc/calculatorform.h"

// The capital-required calculator: the level annual investment that builds a
// capital sum over a number of years.
class CapitalForm : public CalculatorForm {
    Q_OBJECT
public:
    explicit CapitalForm(const FormContext &context);

protected:
    QString helpText() const override;

private:
    void calculate();
};
