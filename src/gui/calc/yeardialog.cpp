// The Year dialog of the savings form: investments made within a year.
#include "gui/calc/yeardialog.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "calc/yearamount.h"
#include "core/calcguard.h"
#include "state/appstate.h"
#include "core/message.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

YearDialog::YearDialog(AppState &state, Dialogs &dialogs, std::function<void(Currency)> showInserted,
                   QWidget *parent)
    : FixedDialog(QLatin1String(HistoricName), 2805, 2730, 6270, 2025, look::Grey, parent),
      m_state(state), m_dialogs(dialogs), m_showInserted(std::move(showInserted))
{
    setWindowTitle(yearamount::Caption());

    struct Row {
        const char *label;
        const char *caption;
        int top;
    };
    const Row rows[] = {
        {"Label2", " Amount of each Investment", 135},
        {"Label3", " Annual Interest/Growth (%)", 585},
        {"Label4", " Amount at end of Year", 1035},
    };
    for (const Row &row : rows)
        addLabel(this, QLatin1String(row.label), QLatin1String(row.caption), 90, row.top, 2940, 375,
                 look::Cyan, true, look::FormPoints);

    // The first key in a box empties it and the result: a new entry.
    auto startEntry = [this] {
        // m_result is still null when this callback is defined; it is set below, so the label must
        // exist before a box can report a key.
        m_result->clear();
        m_state.Calc.EntryChanged = 1;
    };
    const QList<BoxSpec> boxSpecs = yearamount::Boxes();
    for (int i = 0; i < boxSpecs.size(); ++i) {
        auto *edit = new QLineEdit(this);
        // Box i stands on row i and borrows its top. The last row, at 1035, belongs to the result
        // label, so Boxes() should fill only the rows before it.
        edit->setGeometry(look::twipsRect(3015, rows[i].top, 1590, 375));
        m_boxes.append(new NumericBox(edit, boxSpecs.at(i), m_state.Calc, m_dialogs, startEntry));
    }
    m_result = addLabel(this, QStringLiteral("ResultAnt"), QString(), 3015, 1035, 1590, 375, look::Green,
                        true, look::FormPoints, Qt::AlignLeft | Qt::AlignVCenter);

    // The panel behind the three options.
    addLabel(this, QStringLiteral("Label1"), QStringLiteral("   Invested"), 4680, 90, 1545, 1320, look::Cyan,
             false, look::FormPoints);
    const QStringList captions = yearamount::OptionCaptions();
    const int optionTops[] = {360, 675, 990};
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = new QRadioButton(captions.at(i), this);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        option->setGeometry(look::twipsRect(4725, optionTops[i], 1440, 375));
        option->setFont(look::sansSerif(look::LabelPoints));
        // A button fills its background from the Button role unless told.
        option->setBackgroundRole(QPalette::Window);
        look::setRoleColor(option, QPalette::Window, look::Grey);
        // Choosing another option toggles two buttons, one off and one on. Acting only on the one
        // switched on gives one calculation for each choice.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                calcYearAmount();
        });
        m_options.append(option);
    }

    addLabel(this, QStringLiteral("Label5"), QString(), 0, 1575, 6270, 420, look::Grey);
    Button *exit = addButton(this, QStringLiteral("ExitBut"), QStringLiteral("E&xit"), 450, 1620, 1215, 320, look::Cyan);
    Button *insertButton = addButton(this, QStringLiteral("Insert"), QStringLiteral("&Insert"), 2475, 1620, 1365, 320,
                                     look::Cyan);
    Button *calc = addButton(this, QStringLiteral("Calc"), QStringLiteral("&Calculate"), 4680, 1620, 1215, 320,
                             look::Cyan);
    onClick(exit, [this] { exitDialog(); });
    onClick(insertButton, [this] { insert(); });
    onClick(calc, [this] { calcYearAmount(); });

    // Successors are looked up by object name among the dialog's children, so this has to come
    // after the boxes, options and buttons are made.
    for (NumericBox *box : std::as_const(m_boxes))
        box->setSuccessor(findChild<QWidget *>(box->boxSpec().successor));

    // Monthly at load; with the rate still 0 this shows nothing.
    m_options.first()->setChecked(true);
    m_boxes.first()->control()->setFocus(Qt::OtherFocusReason);
}

// The index runs from 0 in the order of the captions, so the third option gives 2. With no option
// checked the first one counts as chosen.
int YearDialog::chosenOption() const
{
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i)->isChecked())
            return i;
    return 0;
}

// Works from the inputs in the shared state, not from the box texts, so an entry still being typed
// has to be committed first; onClick() does that for the Calculate button.
void YearDialog::calcYearAmount()
{
    // Reset before anything can fail: after a rate of 0 or a wrong entry, insert() finds the
    // default Currency and not the amount of an earlier calculation.
    m_yearAmount = Currency();
    // An amount beyond the currency range, or inputs no box lets through,
    // cannot be shown or inserted.
    const auto wrongEntry = [this] {
        m_result->clear();
        m_dialogs.message(this, Messages::wrongEntry(), Messages::wrongEntryTitle());
    };
    try {
        const std::optional<Currency> amount =
            yearamount::CalcYearAmount(m_state.Calc, yearamount::PeriodsPerYear(chosenOption()));
        if (!amount)
            return;  // rate 0: the result stays as it is
        m_yearAmount = *amount;
        m_result->setText(yearamount::ResultText(m_yearAmount));
    } catch (const CurrencyOverflow &) {
        wrongEntry();
    } catch (const WrongEntry &) {
        wrongEntry();
    }
}

// The amount goes to the shared state, to m_inserted for the caller of RunYearDialog, and to the
// callback that shows it. The dialog stays open, so Insert can be used again and the last amount
// is the one kept.
void YearDialog::insert()
{
    yearamount::Insert(m_state.Calc, m_yearAmount);
    m_inserted = m_yearAmount;
    // Calling an empty std::function would throw, so a dialog made without a callback skips this
    // step.
    if (m_showInserted)
        m_showInserted(m_yearAmount);
}

void YearDialog::exitDialog()
{
    yearamount::Exit(m_state.Calc);
    // Exit and Escape both end with Accepted, so the result code does not tell whether an amount
    // was inserted; inserted() does.
    done(QDialog::Accepted);
}

// Escape does not pass through onClick(), so the box being edited is committed here before the
// dialog ends.
void YearDialog::reject()
{
    commitPendingEntry();
    exitDialog();
}

void YearDialog::commitPendingEntry()
{
    // The focus may lie on a widget that no box owns, or in another window of the program; in both
    // cases there is nothing to commit here.
    if (NumericBox *box = NumericBox::owning(QApplication::focusWidget()))
        if (box->control()->window() == this)
            box->leave();
}

void YearDialog::onClick(QAbstractButton *button, std::function<void()> action)
{
    // A button pressed by its access key does not take the focus, so the box being edited would
    // not be left by itself. Committing first lets the action see the number just typed.
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        commitPendingEntry();
        action();
    });
}

std::optional<Currency> RunYearDialog(Dialogs &dialogs, AppState &state, std::function<void(Currency)> showInserted,
                                      QWidget *parent)
{
    // The dialog lives on the stack, so the inserted amount is read after the modal run and
    // returned before the dialog is destroyed.
    YearDialog dialog(state, dialogs, std::move(showInserted), parent);
    dialogs.runModal(dialog);
    return dialog.inserted();
}
