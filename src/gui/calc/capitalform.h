#pragma once

#include "gui/kit/calculatorform.h"

// The capital-required calculator: the level annual investment that builds a
// capital sum over a number of years.
class CalCaptl : public CalculatorForm {
    Q_OBJECT
public:
    explicit CalCaptl(const FormContext &context);

protected:
    QString helpText() const override;

private:
    void calculate();
};
