// The fund chooser form.
#include "gui/portfolio/fundchooser.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "state/appstate.h"
#include "portfolio/recordstable.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

// Shows the fund names in a list with All Records and Cancel beside it, and turns the user's pick
// into one number. A double click, or Enter caught by the event filter, goes through
// chooseSelected, and the two buttons go through chooseAll and cancel. These paths meet in choose,
// which stores the number and closes the dialog. RunFundChooser runs the dialog modally and reads
// the number back as an optional.
FundChooser::FundChooser(const AppState &state, QWidget *parent)
    : FixedDialog(QLatin1String(HistoricName), 3015, 1050, 3540, 4035, look::Cyan, parent), m_state(state)
{
    setWindowFlag(Qt::Tool, true);
    setWindowTitle(QStringLiteral("Select Fund to Display"));
    setFont(look::sansSerif(look::LabelPoints));

    m_fund = new QListWidget(this);
    m_fund->setObjectName(QStringLiteral("Fund"));
    m_fund->setAccessibleName(QStringLiteral("Funds"));
    m_fund->setGeometry(look::twipsRect(0, 0, 3570, 3150));
    m_fund->setFont(look::sansSerif(look::FormPoints));
    look::setRoleColor(m_fund, QPalette::Base, look::Yellow);
    // Names are added in column order from 1, with none skipped, because chooseSelected works out
    // the fund from the list row alone: row 0 is fund 1, row 4 is fund 5.
    for (int f = 1; f <= m_state.Portfolio.FundCount; ++f)
        m_fund->addItem(m_state.Portfolio.FundNames(0, f));
    // A selected row lets Enter work at once. An empty list has current row -1, which
    // chooseSelected turns into 0, no choice.
    if (m_fund->count() > 0)
        m_fund->setCurrentRow(0);
    m_fund->installEventFilter(this);
    connect(m_fund, &QListWidget::itemDoubleClicked, this, &FundChooser::chooseSelected);

    QLabel *help = addLabel(this, QStringLiteral("Label2"),
             QStringLiteral(" Double click a Fund name to show its      records or All Records for complete list."), 0,
             3150, 3570, 465, look::Cyan, true, look::LabelPoints);
    QLabel *band = addLabel(this, QStringLiteral("Label1"), QString(), 0, 3600, 3570, 430, look::Grey, true);
    Button *all = addButton(this, QStringLiteral("AllRec"), QStringLiteral("&All Records"), 135, 3690, 1455, 320,
                            look::Cyan);
    Button *cancelButton = addButton(this, QStringLiteral("Command2"), QStringLiteral("&Cancel"), 2025, 3690, 1365,
                                     320, look::Cyan);
    for (Button *b : {all, cancelButton})
        b->setFont(look::sansSerif(look::FormPoints));
    connect(all, &QPushButton::clicked, this, &FundChooser::chooseAll);
    connect(cancelButton, &QPushButton::clicked, this, &FundChooser::cancel);

    // The dialog is as wide as its title needs, so that the title bar shows
    // it whole; the list, the labels and the band widen with it, the buttons
    // keep their place in the middle, and the dialog its centre.
    const int extra = TitleBarWidth(windowTitle()) - width();
    // The halves are integer divisions: an extra of 41 moves the dialog 20 to the left and the
    // buttons 20 to the right.
    if (extra > 0) {
        setFixedWidth(width() + extra);
        move(x() - extra / 2, y());
        for (QWidget *w : std::initializer_list<QWidget *>{m_fund, help, band})
            w->resize(w->width() + extra, w->height());
        for (Button *b : {all, cancelButton})
            b->move(b->x() + extra / 2, b->y());
    }

    m_fund->setFocus(Qt::OtherFocusReason);
}

void FundChooser::choose(int fund)
{
    // Stored before done closes the dialog, since RunFundChooser reads it as soon as the modal run
    // ends.
    m_chosen = fund;
    done(fund == 0 ? QDialog::Rejected : QDialog::Accepted);
}

void FundChooser::chooseSelected()
{
    // The list's position plus one is the fund's column.
    choose(m_fund->currentRow() + 1);
}

void FundChooser::chooseAll()
{
    choose(portfolio::AllRecords);
}

void FundChooser::cancel()
{
    choose(0);
}

bool FundChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fund && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and the keypad's Enter are separate keys in Qt. Returning true keeps the key from
        // the list itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseSelected();
            return true;
        }
    }
    return FixedDialog::eventFilter(watched, event);
}

std::optional<int> RunFundChooser(Dialogs &dialogs, const AppState &state, QWidget *parent)
{
    FundChooser dialog(state, parent);
    dialogs.runModal(dialog);
    // Both tests must pass: a dialog closed without a choice still holds the initial 0.
    if (dialog.result() != QDialog::Accepted || dialog.chosenFund() == 0)
        return std::nullopt;
    return dialog.chosenFund();
}
