#pragma once

#include "gui/calc/calculatorform.h"

class QLabel;
class QRadioButton;

// The retirement income calculator, in the Percentage or the Fixed Amount
// withdrawal choice, which the option buttons switch and AppMode holds.
class RetirementForm : public CalculatorForm {
    Q_OBJECT
public:
    explicit RetirementForm(const FormContext &context);

    int choice() const { return m_choice; }

protected:
    // Calculate keeps no help text after a message.
    void calculate() override;
    // The report shows the figures the boxes hold now.
    void print() override;

private:
    void choose(int choice);

    int m_choice = 0;
    QLabel *m_drawnLabel = nullptr;
    QLabel *m_termLabel = nullptr;
    QRadioButton *m_percentage = nullptr;
    QRadioButton *m_fixedAmount = nullptr;
};
