// The retirement income form and its two withdrawal options.
#include "gui/calc/retirementform.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "calc/retirement.h"
#include "state/appstate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>

namespace {

// The four input boxes, top to bottom, each 495 twips below its label's top.
constexpr int kInvest = 0;
constexpr int kDrawn = 2;
constexpr int kTerm = 3;

QRadioButton *addOption(QWidget *form, const QString &name, const QString &caption, int left, int top,
                        int width, int height)
{
    auto *option = new QRadioButton(caption, form);
    option->setObjectName(name);
    option->setGeometry(look::twipsRect(left, top, width, height));
    // A button fills its background from the Button role unless told.
    option->setBackgroundRole(QPalette::Window);
    look::setRoleColor(option, QPalette::Window, look::Grey);
    return option;
}

// The calculator of a withdrawal choice.
const calculator::Description &calculatorOf(int choice)
{
    return calculator::Find(choice == retirement::FixedAmount ? QStringLiteral("retirement-fixed")
                                                              : QStringLiteral("retirement-percentage"));
}

} // namespace

RetirementForm::RetirementForm(const FormContext &context)
    : CalculatorForm(context, calculatorOf(retirement::Percentage), 60, 345)
{
    addInputs();
    m_drawnLabel = findChild<QLabel *>(description().layout.inputs.at(kDrawn).labelName);
    m_termLabel = findChild<QLabel *>(description().layout.inputs.at(kTerm).labelName);

    // The two option buttons lie on their label.
    addLabel(QStringLiteral("Label5"), QStringLiteral(" Withdrawal choices:"), 90, 4230, 2355, 1410, look::Cyan);
    m_percentage = addOption(this, QStringLiteral("Option1"), QStringLiteral("Percentage"), 135, 4680, 2265, 420);
    m_fixedAmount = addOption(this, QStringLiteral("Option2"), QStringLiteral("Fixed Amount"), 135, 5085, 2265, 465);

    addGridAndBar();
    m_txtBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_grid->setUp(description().grid);
    m_grid->clearSelection();
    m_boxes.at(kInvest)->loadPreset();
    m_boxes.at(1)->loadPreset();
    wireSuccessors();

    m_percentage->setChecked(true);
    choose(retirement::Percentage);
    // A choice is made with the mouse or the arrow keys; choosing the one
    // already selected changes nothing.
    for (QRadioButton *option : {m_percentage, m_fixedAmount}) {
        connect(option, &QRadioButton::toggled, this, [this, option](bool checked) {
            if (!checked)
                return;
            commitPendingEntry();
            choose(option == m_fixedAmount ? retirement::FixedAmount : retirement::Percentage);
        });
    }
}

void RetirementForm::choose(int choice)
{
    AppState &s = state();
    m_choice = choice;
    setDescription(calculatorOf(choice));
    // An open help panel stays open and shows the new choice's text.
    if (m_help->text() == QStringLiteral("Close &Help"))
        m_txtBox->setPlainText(helpText());
    resetResults();
    s.AppMode = 0;

    const QList<BoxSpec> &boxSpecs = description().boxes;
    NumericBox *drawn = m_boxes.at(kDrawn);
    NumericBox *term = m_boxes.at(kTerm);
    drawn->setBoxSpec(boxSpecs.at(kDrawn));
    term->setBoxSpec(boxSpecs.at(kTerm));
    drawn->loadPreset();
    m_drawnLabel->setText(retirement::DrawnLabel(choice));
    auto *termCombo = static_cast<QComboBox *>(term->control());
    if (choice == retirement::FixedAmount) {
        m_termLabel->hide();
        term->control()->hide();
        // The years keep their value; the hidden box shows nothing.
        termCombo->clear();
        term->edit()->clear();
        s.Calc.InputVals[retirement::CapitalField] = retirement::FixedAmountCapital();
        m_boxes.at(kInvest)->showValue(s.Calc.InputVals[retirement::CapitalField]);
        m_boxes.at(kInvest)->edit()->setCursorPosition(0);
        s.AppMode = qint16(retirement::FixedAmount);
    } else {
        term->loadPreset();
        m_termLabel->show();
        term->control()->show();
    }
    drawn->setSuccessor(findChild<QWidget *>(boxSpecs.at(kDrawn).successor));
    s.Calc.EntryChanged = 0;
}

void RetirementForm::calculate()
{
    calculateResults(true, [this](const std::optional<Message> &message) {
        if (message)
            m_txtBox->clear();
        m_grid->clearSelection();
    });
}

void RetirementForm::print()
{
    // The report shows the figures the boxes hold now: after the
    // confirmation it calculates afresh. A calculation that ends in a
    // message has said why; its table is not printed.
    const calculator::Description &d = description();
    printReport(d.reportTitle, [this, &d](Printout &p) { d.report(state().Calc, state(), m_session, p); },
                [this] {
                    calculate();
                    return resultsCurrent();
                });
}
