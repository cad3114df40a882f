#pragma once

#include "calc/calculator.h"
#include "gui/kit/navigator.h"

class CalculatorForm;

// The form of a calculator in the list, loaded anew in the mode that
// AppMode hands over; nullptr for a calculator without a form.
CalculatorForm *LoadCalculatorForm(const calculator::Description &description, const FormContext &context);
