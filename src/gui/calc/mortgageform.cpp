// The mortgage and loan form, in its yearly and monthly modes.
#include "gui/calc/mortgageform.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "calc/mortgage.h"
#include "state/appstate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int kLabelLeft = 135;
constexpr int kLabelWidth = 2265;
constexpr int kBoxLeft = 180;
constexpr int kBoxWidth = 2175;
constexpr int kBoxHeight = 360;

// The calculator of the mode AppMode hands over.
const calculator::Description &calculatorOf(qint16 appMode)
{
    return calculator::Find(appMode == mortgage::LoanMode ? QStringLiteral("loan") : QStringLiteral("mortgage"));
}

} // namespace

MortgageForm::MortgageForm(const FormContext &context)
    : CalculatorForm(context, calculatorOf(context.state.AppMode), 60, 345), m_mode(description().mode)
{
    AppState &s = state();

    addInputs();

    addLabel(QStringLiteral("Label6"), QStringLiteral(" Interest Compounding       Periods per Year."),
             kLabelLeft, 2700, kLabelWidth, 825, look::Cyan);
    // The compounding choice is only picked from its list; its text is what
    // Calculate reads.
    m_comperiod = new QComboBox(this);
    m_comperiod->setObjectName(QStringLiteral("Comperiod"));
    m_comperiod->setGeometry(look::twipsRect(kBoxLeft, 3105, kBoxWidth, kBoxHeight));
    m_comperiod->setEditable(true);
    m_comperiod->lineEdit()->setReadOnly(true);
    m_comperiod->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    m_comperiod->setInsertPolicy(QComboBox::NoInsert);
    m_comperiod->setCompleter(nullptr);
    m_comperiod->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(m_comperiod, QPalette::Base, look::Yellow);
    look::setRoleColor(m_comperiod->lineEdit(), QPalette::Base, look::Yellow);
    m_comperiod->addItems(description().textChoices);
    m_comperiod->setCurrentIndex(int(description().textChoices.indexOf(description().textAtOpen)));
    m_comperiod->lineEdit()->setCursorPosition(0);
    m_comperiod->installEventFilter(this);
    m_comperiod->lineEdit()->installEventFilter(this);
    // A period chosen or a key dropped starts an entry; leaving ends it.
    endEntryWhenLeft(m_comperiod);
    endEntryWhenLeft(m_comperiod->lineEdit());
    connect(m_comperiod, &QComboBox::activated, this, [this](int) { resetResults(); });

    // The results: the payment, a year of payments and all payments.
    const double resultPoints = look::FormPoints;
    const Qt::Alignment centred = Qt::AlignCenter;
    addLabel(QStringLiteral("Label4"), QStringLiteral(" Monthly Principal Plus      Interest Payment."),
             kLabelLeft, 3600, kLabelWidth, 825, look::Cyan);
    m_monthPI = addLabel(QStringLiteral("InMonthPI"), QString(), kBoxLeft, 4050, kBoxWidth, 310, look::Green,
                         true, resultPoints, centred);
    addLabel(QStringLiteral("Label5"), QStringLiteral(" Total of Monthly               Payments each Year."),
             kLabelLeft, 4455, kLabelWidth, 825, look::Cyan);
    m_totYear = addLabel(QStringLiteral("TotYear"), QString(), kBoxLeft, 4905, kBoxWidth, 315, look::Green,
                         true, resultPoints, centred);
    addLabel(QStringLiteral("Label8"), QStringLiteral(" Total of all Payments."), kLabelLeft, 5310,
             kLabelWidth, 600, look::Cyan);
    m_allPayments = addLabel(QStringLiteral("AllPayments"), QString(), kBoxLeft, 5535, kBoxWidth, 315,
                             look::Green, true, resultPoints, centred);
    // The labels lie over one another's edges as designed; the results stay on top.
    m_monthPI->raise();
    m_totYear->raise();
    m_allPayments->raise();

    addGridAndBar();

    m_grid->setUp(description().grid);
    toFirstCell();
    for (NumericBox *box : std::as_const(m_boxes))
        box->loadPreset();
    wireSuccessors();
    s.Calc.EntryChanged = 0;
}

void MortgageForm::toFirstCell()
{
    m_grid->setCell(1, 0);
    m_grid->clearSelection();
}

void MortgageForm::resetResults()
{
    m_monthPI->clear();
    m_totYear->clear();
    m_allPayments->clear();
    const bool helpOpen = state().Calc.HelpOpen == 1;
    CalculatorForm::resetResults();
    if (!helpOpen)
        toFirstCell();
}

void MortgageForm::showLabels()
{
    // A large principal gives figures wider than the labels: shown whole.
    const QStringList &results = m_session.results;
    QLabel *const labels[] = {m_monthPI, m_totYear, m_allPayments};
    for (int i = 0; i < 3; ++i)
        look::showFigure(labels[i], i < results.size() ? results.at(i) : QString(), look::FormPoints);
}

void MortgageForm::exitForm()
{
    m_txtBox->clear();
    exitToMenu();
}

void MortgageForm::calculate()
{
    m_session.text = m_comperiod->currentText();
    m_session.results.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    calculateResults(true, [&](const std::optional<Message> &) {
        QApplication::restoreOverrideCursor();
        showLabels();
        toFirstCell();
    });
}

void MortgageForm::print()
{
    // The report shows the period chosen and the labels as they show now.
    m_session.text = m_comperiod->currentText();
    m_session.results = {m_monthPI->text(), m_totYear->text(), m_allPayments->text()};
    printResults();
}

bool MortgageForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_comperiod || watched == m_comperiod->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QWidget *calc = findChild<QWidget *>(QStringLiteral("Calc4")))
                calc->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Access keys go to the buttons; keys that move act as the list does.
        if (key->modifiers() & Qt::AltModifier)
            return false;
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            dialogs().beep();
            resetResults();
            return true;
        }
    }
    return CalculatorForm::eventFilter(watched, event);
}
