// The record entry form: browsing a fund's records, adding, correcting and deleting.
#include "gui/portfolio/recordentryform.h"

#include "state/appstate.h"
#include "core/dates.h"
#include "core/picture.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/access.h"
#include "gui/kit/look.h"
#include "gui/dialogs/namedialog.h"
#include "gui/kit/numericbox.h"
#include "gui/portfolio/fundmenu.h"
#include "portfolio/entry.h"
#include "portfolio/tables.h"
#include "prompts/smalldialogs.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>

using namespace portfolio;

namespace {

// Runs one form in two modes over the shared portfolio state: browsing a fund's records with the
// boxes locked, and an entry with them open. m_entryMode tells the modes apart, and AppMode tells
// a new record (0) from a correction (1). One button opens an entry and, pressed again, checks and
// stores it through startOrSaveEntry(); cancelEntry() drops it. The figures to store are read from
// InputVals, not from the boxes' text, so showing a record fills both. CurRec is where a search
// for a record starts, and ShownRec is the record last put on screen.
const QString kFigurePattern = QStringLiteral("####,,##0.0000");
const QString kSixBlanks = QString(6, QLatin1Char(' '));

// points: the box's font; a figure's box takes its numeric box's smaller
// font at once.
QLineEdit *addBox(QWidget *parent, const QString &name, int left, int top, int maxLength,
                  double points = look::FormPoints)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(look::twipsRect(left, top, 1905, 375));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What a user may type; a figure the form shows there is shown whole.
    box->setMaxLength(maxLength);
    // The limit is kept as a property as well, so that it can be put back after the box's maximum
    // length was changed. The figure boxes do that as soon as an entry changes.
    box->setProperty(look::TypingLimitProperty, maxLength);
    box->setFont(look::sansSerif(points));
    // A figure longer than the box shows in a smaller font, never cut.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { look::fitBoxFont(box, look::FormPoints); });
    look::setRoleColor(box, QPalette::Base, look::Yellow);
    // Boxes start locked; unlockInputs() opens them for an entry.
    box->setEnabled(false);
    return box;
}

// A figure as the boxes show it, or an empty box for 0.
QString figureOrEmpty(Currency value)
{
    return value.isZero() ? QString() : FormatPicture(value, kFigurePattern);
}

} // namespace

// Builds the controls, then opens on no record: the fund list is filled but nothing in it is
// chosen, and BrowseFund and CurRec are 0. The boxes stay empty and locked until a fund is chosen
// or added.
RecordEntryForm::RecordEntryForm(const FormContext &context, FundMenu *menu)
    : FormBase(QLatin1String(HistoricName), 60, 345, 9480, 6360, look::Blue), m_context(context), m_menu(menu)
{
    setDialogs(&m_context.dialogs);
    setWindowTitle(QStringLiteral("Edit Funds"));
    setFont(look::sansSerif(look::FormPoints));
    AppState &state = m_context.state;

    addLabel(QStringLiteral("Label15"),
             QStringLiteral("  Funds   =") + QString(95, QLatin1Char(' ')) + QStringLiteral("Records   =  "), 315, 180,
             8880, 330, look::Cyan, true, look::FormPoints);
    m_numFunds = addLabel(QStringLiteral("NumFunds"), QString(), 1665, 225, 510, 240, look::Cyan, false);
    m_done = addLabel(QStringLiteral("Done"), QString(), 3780, 225, 0, 240, look::Cyan, false, look::FormPoints,
                      Qt::AlignCenter);
    m_done->setWordWrap(false);
    m_numRec = addLabel(QStringLiteral("NumRec"), QString(), 8370, 225, 780, 240, look::Cyan, false);

    addLabel(QStringLiteral("Label7"), QStringLiteral(" Name of Fund"), 135, 630, 4830, 465, look::Cyan, true,
             look::FormPoints);
    m_funds = new QComboBox(this);
    m_funds->setObjectName(QStringLiteral("Funds"));
    // Editable so that the box can show a text that is not in the list, such as the opening hint.
    // eventFilter() keeps typed characters out of it.
    m_funds->setEditable(true);
    m_funds->setInsertPolicy(QComboBox::NoInsert);
    m_funds->setGeometry(look::twipsRect(1710, 675, 3480, 360));
    look::setRoleColor(m_funds, QPalette::Base, look::Yellow);
    // Both the combo box and its inner line edit are watched, since in an editable combo box the
    // keys go to the line edit.
    m_funds->lineEdit()->installEventFilter(this);
    m_funds->installEventFilter(this);
    // activated comes only from a choice by the user. Setting the index in code, as addNewFund()
    // does, does not run chooseFund().
    connect(m_funds, &QComboBox::activated, this, &RecordEntryForm::chooseFund);

    QLabel *helpLabel = addLabel(QStringLiteral("Label10"),
                                 QStringLiteral("  Entry Help                          PgDn to End"), 5220, 630, 4245,
                                 465, look::Cyan, true, look::FormPoints);
    QPalette black = helpLabel->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    helpLabel->setPalette(black);
    m_help = new QPlainTextEdit(this);
    m_help->setObjectName(QStringLiteral("TxtBox"));
    m_help->setAccessibleName(QStringLiteral("Entry Help"));
    m_help->setGeometry(look::twipsRect(5220, 1080, 4245, 3840));
    m_help->setReadOnly(true);
    m_help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_help->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(m_help, QPalette::Base, look::Cyan);
    m_help->installEventFilter(this);

    m_legend = addLabel(QStringLiteral("Label9"),
                        QStringLiteral(" B= Bought               S=Sold          D=Dividend Shares   C=Cash Dividend     "
                                       "F=Fee Cash    U=Unit/Share Fee"),
                        135, 1080, 4830, 600, look::Cyan);
    // Shown only while the code box has the focus; see eventFilter() and codeLeft().
    m_legend->hide();
    m_codeLabel = addLabel(QStringLiteral("Label11"), QStringLiteral(" Transaction Type Code."), 135, 1665, 4830, 465,
                           look::Cyan, true, look::FormPoints);
    m_trans = addBox(this, QStringLiteral("InTrans"), 3015, 1710, 12);
    m_trans->installEventFilter(this);
    QLabel *dateLabel = addLabel(QStringLiteral("Label2"), QStringLiteral(" "), 135, 2115, 4830, 465, look::Cyan, true,
                                 look::FormPoints);
    m_date = addBox(this, QStringLiteral("InDate"), 3015, 2160, 12);
    m_date->installEventFilter(this);

    struct Figure {
        const char *label, *caption, *box;
        int top;
    };
    const Figure figures[] = {
        {"Label4", " Price of Each Share.", "InPrice", 2565},
        {"Label3", " Number of Shares.", "InNumber", 3015},
        {"Label5", " Total Commission or Fees.", "InComm", 3465},
        {"Label6", " Total of Cash Dividends.", "InCashDiv", 3915},
    };
    // Box b takes figures[b - 1], so the table above must keep to the order of the box numbers,
    // which start at 1. The same number is the index into InputVals and, for price, commission and
    // cash dividend, the field read from NumTable.
    for (int b = PriceBox; b <= CashDividendBox; ++b) {
        const Figure &f = figures[b - 1];
        addLabel(QLatin1String(f.label), QLatin1String(f.caption), 135, f.top, 4830, 465, look::Cyan, true,
                 look::FormPoints);
        QLineEdit *edit = addBox(this, QLatin1String(f.box), 3015, f.top + 45, 13, look::LabelPoints);
        BoxSpec boxSpec;
        boxSpec.name = QLatin1String(f.box);
        boxSpec.field = b;
        boxSpec.filter = KeyFilter::Decimal;
        boxSpec.loadPattern = kFigurePattern;
        boxSpec.leavePattern = kFigurePattern;
        boxSpec.width = 0;
        m_boxes[b] = new NumericBox(edit, boxSpec, state.Portfolio, m_context.dialogs, [&state, edit] {
            state.Portfolio.EntryChanged = 1;
            // A new entry keeps to the box's own length again.
            edit->setMaxLength(edit->property(look::TypingLimitProperty).toInt());
        });
        // Installed after the box's own filter, so it sees Enter first.
        edit->installEventFilter(this);
    }
    addLabel(QStringLiteral("Label12"), QStringLiteral(" Book Value."), 135, 4365, 4830, 465, look::Cyan, true,
             look::FormPoints);
    m_book = addLabel(QStringLiteral("Label13"), QString(), 3015, 4410, 1905, 375, look::Green, true,
                      look::FormPoints, Qt::AlignRight | Qt::AlignVCenter);
    addLabel(QStringLiteral("Label14"), QStringLiteral("       Record"), 3015, 4815, 1950, 1050, look::Grey, true,
             look::FormPoints);
    m_position = addLabel(QStringLiteral("Label8"), QString(), 4365, 4860, 0, 240, look::Grey, false);
    m_position->setWordWrap(false);
    m_next = addButton(QStringLiteral("NextRec"), QStringLiteral("&Next"), 3195, 5130, 1635, 330, look::Cyan);
    m_prev = addButton(QStringLiteral("PrevRec"), QStringLiteral("&Previous"), 3195, 5490, 1635, 330, look::Cyan);

    addLabel(QStringLiteral("Label1"), QString(), 0, 5940, 9480, 420, look::Grey);
    m_exit = addButton(QStringLiteral("ExBut"), QStringLiteral("E&xit to Menu"), 90, 5985, 1455, 320, look::Cyan);
    m_createFund = addButton(QStringLiteral("createfund"), QStringLiteral("Add New &Fund"), 1665, 5985, 1815, 320,
                             look::Cyan);
    m_addRec = addButton(QStringLiteral("AddaRec"), QStringLiteral("&Add Record"), 3645, 5985, 1815, 320, look::Cyan);
    m_delRec = addButton(QStringLiteral("DelRec"), QStringLiteral("&Delete Record"), 5625, 5985, 1815, 320,
                         look::Cyan);
    m_correctRec = addButton(QStringLiteral("Correctrec"), QStringLiteral("&Correct Record"), 7560, 5985, 1815, 320,
                             look::Cyan);
    onClick(m_next, [this] { next(); });
    onClick(m_prev, [this] { previous(); });
    onClick(m_exit, [this] { exitToMenu(); });
    onClick(m_createFund, [this] { addNewFund(); });
    onClick(m_addRec, [this] { addRecord(); });
    onClick(m_delRec, [this] { deleteRecord(); });
    onClick(m_correctRec, [this] { correctRecord(); });
    // Cancel abandons the entry: it reads no box first, and takes no focus,
    // so that leaving the date box does not check a date about to be dropped.
    m_cancel = addButton(QStringLiteral("CancelRec"), QStringLiteral("&Cancel"), 90, 5985, 1455, 320, look::Cyan);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    // Cancel lies in the same place as Exit to Menu, so just one of the two may be visible: Exit
    // while browsing, Cancel during an entry.
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &RecordEntryForm::cancelEntry);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works whichever control of the window has the focus. Outside an entry cancelEntry()
    // returns at once.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &RecordEntryForm::cancelEntry);

    // Tab follows the controls on screen: the fund and the record's boxes
    // top to bottom, Next and Previous, the help, then the button row.
    a11y::TabInPlaceOrder(this, look::px(5940));

    m_flash = new QTimer(this);
    // Single shot, because flashStep() starts the timer again itself with the length of each step.
    m_flash->setSingleShot(true);
    connect(m_flash, &QTimer::timeout, this, &RecordEntryForm::flashStep);

    // Opening.
    state.Portfolio.InputVals.redim(0, 5);
    state.Portfolio.DateSample = dates::DateSample();
    dateLabel->setText(QStringLiteral(" Transaction Date."));
    for (int k = 1; k <= state.Portfolio.FundCount; ++k)
        m_funds->addItem(state.Portfolio.FundNames(0, k));
    // Adding the first item to an empty combo box makes it the current one, so the choice is taken
    // back before the hint is set.
    m_funds->setCurrentIndex(-1);
    m_funds->setEditText(QStringLiteral("Click Dn/Arrow for Funds List"));
    showFileName();
    showCounts();
    state.Portfolio.BrowseFund = 0;
    state.Portfolio.CurRec = 0;
    m_help->setPlainText(EntryHelpText(state.Portfolio.DateSample));
}

// The step is 1 to 4 while the message runs and goes back to 0 when the file name returns.
bool RecordEntryForm::flashing() const
{
    return m_flashStep > 0;
}

// Also ends the flash, whose message is written into this same label.
void RecordEntryForm::showFileName()
{
    m_done->setText(kSixBlanks + m_context.state.Portfolio.CurFileName);
    look::fitLabelToText(m_done);
}

void RecordEntryForm::showCounts()
{
    m_numFunds->setText(NumberText(m_context.state.Portfolio.FundCount));
    m_numRec->setText(NumberText(m_context.state.Portfolio.RecCount));
}

QLineEdit *RecordEntryForm::numberEdit(int box) const
{
    return m_boxes[box]->edit();
}

// The text is compared as well as the number, because SelFund can still hold a valid fund while
// the list shows something else, such as the opening hint.
bool RecordEntryForm::fundChosen() const
{
    const AppState &state = m_context.state;
    return state.Portfolio.SelFund >= 1 && state.Portfolio.SelFund <= state.Portfolio.FundCount
           && m_funds->currentText() == state.Portfolio.FundNames(0, state.Portfolio.SelFund);
}

// Switches browsing to another fund and shows its first record. During an entry the switch is
// refused and the old name put back, since the entry belongs to SelFund. A name that is not among
// the funds leaves SelFund and the record as they were.
void RecordEntryForm::chooseFund(int index)
{
    AppState &state = m_context.state;
    if (m_entryMode) {
        m_context.dialogs.message(this, QStringLiteral("Save Record before changing Fund."), QStringLiteral("Help"));
        m_funds->setEditText(state.Portfolio.FundNames(0, state.Portfolio.SelFund));
        return;
    }
    const QString name = index >= 0 ? m_funds->itemText(index) : m_funds->currentText();
    m_funds->setEditText(name);
    int found = 0;
    // The fund's number is the text in row 1 of FundNames, not the position k. The loop does not
    // stop at a match, so of two equal names the later one counts.
    for (int k = 1; k <= state.Portfolio.FundCount; ++k)
        if (state.Portfolio.FundNames(0, k) == name)
            found = int(Currency::fromText(state.Portfolio.FundNames(1, k)).roundToWhole());
    if (found == 0)
        return;
    state.Portfolio.SelFund = qint16(found);
    state.Portfolio.BrowseFund = qint16(found);
    m_next->setEnabled(true);
    state.Portfolio.CurRec = 1;
    // Needed because showNextRecord() leaves the boxes alone when it finds nothing. The empty code
    // box is then the sign, tested below, that the fund has no records.
    clearRecord();
    showNextRecord();
    showPosition();
    if (m_trans->text().isEmpty()) {
        // A fund without records goes straight into a new entry. AppMode has to be 0 first, or the
        // entry would be taken for a correction.
        state.Portfolio.CurRec = 0;
        state.AppMode = 0;
        startOrSaveEntry();
    }
}

// Puts a stored record on screen and its figures into InputVals. A correction that changes one
// figure therefore stores the others as they were.
void RecordEntryForm::showRecord(int i)
{
    AppState &state = m_context.state;
    state.Portfolio.CurRec = qint16(i);
    state.Portfolio.ShownRec = qint16(i);
    // The indexes are set before SetTransLabel(), which gets nothing but the portfolio state to
    // tell which record is meant.
    state.Portfolio.RowIdx = qint16(i);
    SetTransLabel(state.Portfolio);
    m_trans->setText(state.Portfolio.TransLabel);
    const Cell &dateCell = state.Portfolio.RecVars(recvar::Date, i);
    const std::optional<QDate> date = dates::CellDate(dateCell);
    // A cell that holds no date is shown as its own text, and m_shownDate then stays empty.
    m_date->setText(date ? dates::ShowDate(*date) : dateCell.text());
    m_shownDate = date;
    // Kept for saveRecord(), which compares it with the box to see whether the date was edited.
    m_shownDateText = m_date->text();
    for (int b : {PriceBox, CommissionBox, CashDividendBox}) {
        const Currency value = state.Portfolio.NumTable(b, i);
        state.Portfolio.InputVals[b] = value;
        look::showBoxText(numberEdit(b), figureOrEmpty(value));
    }
    Currency shares = state.Portfolio.NumTable(field::Shares, i);
    // A negative count of shares is shown and edited without its sign: a stored -25 comes up as
    // 25, and InputVals gets 25 as well.
    if (shares < Currency())
        shares = -shares;
    state.Portfolio.InputVals[SharesBox] = shares;
    look::showBoxText(numberEdit(SharesBox), figureOrEmpty(shares));
    m_book->setText(FormatPicture(state.Portfolio.NumTable(field::BookValue, i), kFigurePattern));
}

// When the fund has no further record nothing changes at all, neither the boxes nor CurRec nor
// ShownRec. next() depends on this to notice the end.
void RecordEntryForm::showNextRecord()
{
    const AppState &state = m_context.state;
    if (const std::optional<int> i = NextRecordOf(state.Portfolio, state.Portfolio.BrowseFund, state.Portfolio.CurRec))
        showRecord(*i);
}

// The same search downwards; finding nothing again leaves everything as it was, which previous()
// depends on.
void RecordEntryForm::showPrevRecord()
{
    const AppState &state = m_context.state;
    if (const std::optional<int> i = PrevRecordOf(state.Portfolio, state.Portfolio.BrowseFund, state.Portfolio.CurRec))
        showRecord(*i);
}

// The position is counted within the fund, not in the whole portfolio. If ShownRec is not one of
// the fund's records the label keeps its text, so callers that change the fund clear it first.
void RecordEntryForm::showPosition()
{
    const AppState &state = m_context.state;
    if (const std::optional<int> p = PositionOf(state.Portfolio, state.Portfolio.BrowseFund, state.Portfolio.ShownRec)) {
        m_position->setText(QString::number(*p));
        look::fitLabelToText(m_position);
    }
}

// Empties the screen only. CurRec and ShownRec keep their values, which is how cancelEntry() finds
// the record again.
void RecordEntryForm::clearRecord()
{
    m_position->clear();
    m_trans->clear();
    m_date->clear();
    for (int b = PriceBox; b <= CashDividendBox; ++b)
        numberEdit(b)->clear();
    m_book->clear();
}

// Moves CurRec one on and lets the search find the fund's record from there. With record 7 shown,
// CurRec becomes 8; if the fund's next record is 12, showRecord() sets both indexes to 12. If
// there is none, CurRec stays 8 and differs from ShownRec, which marks the end: it goes back to 7,
// and Next is disabled with a beep.
void RecordEntryForm::next()
{
    AppState &state = m_context.state;
    ++state.Portfolio.CurRec;
    showNextRecord();
    showPosition();
    m_prev->setEnabled(true);
    if (state.Portfolio.CurRec != state.Portfolio.ShownRec) {
        state.Portfolio.CurRec = state.Portfolio.ShownRec;
        m_next->setEnabled(false);
        m_context.dialogs.beep();
    }
}

// Mirrors next(): an index that still differs from ShownRec after the search means the fund's
// first record was already on screen.
void RecordEntryForm::previous()
{
    AppState &state = m_context.state;
    --state.Portfolio.CurRec;
    showPrevRecord();
    showPosition();
    m_next->setEnabled(true);
    if (state.Portfolio.CurRec != state.Portfolio.ShownRec) {
        state.Portfolio.CurRec = state.Portfolio.ShownRec;
        m_prev->setEnabled(false);
        // The button just disabled cannot keep the focus, so it goes to Next, which was enabled
        // above.
        m_next->setFocus(Qt::OtherFocusReason);
        m_context.dialogs.beep();
    }
}

void RecordEntryForm::exitToMenu()
{
    AppState &state = m_context.state;
    state.AppMode = 0;
    unload();
    if (m_menu) {
        m_menu->show();
        m_menu->updateInfoBox();
    }
    // Released only after the form is unloaded, because the form's methods index into InputVals
    // while it is in use.
    state.Portfolio.InputVals.release();
    state.Portfolio.CurRec = 0;
    state.Portfolio.ShownRec = 0;
}

// Adds a fund and goes straight on to its first record. The name is asked for before the limit is
// tested, and nothing in the portfolio changes until both have passed.
void RecordEntryForm::addNewFund()
{
    AppState &state = m_context.state;
    state.AppMode = 0;
    // A cancel, an empty name and the name "1" add no fund.
    const QString name =
        RunNameDialog(m_context.dialogs, this, QString(), &FundNameRefusal).value_or(smalldialogs::NameCancelled());
    if (name == smalldialogs::NameCancelled() || name.isEmpty())
        return;
    if (state.Portfolio.FundCount >= MaxFunds) {
        m_context.dialogs.message(this, FundsLimitMessage());
        return;
    }
    unlockInputs();
    const int k = AddFund(state.Portfolio, name);
    // A new fund is a change to the portfolio, with or without a record.
    state.Portfolio.FileChanged = 1;
    state.Portfolio.SelFund = qint16(k);
    m_funds->addItem(name);
    // addItem() appends, so the new fund is the last item. The list's text and SelFund must both
    // name it before startOrSaveEntry(), or fundChosen() would refuse the entry.
    m_funds->setCurrentIndex(m_funds->count() - 1);
    m_funds->setEditText(name);
    state.Portfolio.BrowseFund = qint16(k);
    state.Portfolio.CurRec = 0;
    clearRecord();
    showCounts();
    startOrSaveEntry();
}

// Leaves AppMode alone on purpose: during a correction this same button reads Save Record, and
// setting 0 here would store the correction as a new record.
void RecordEntryForm::addRecord()
{
    startOrSaveEntry();
}

// The mode is set first because startOrSaveEntry() picks its messages, the boxes to open and the
// focus by it. The button is hidden during an entry, so this always starts one.
void RecordEntryForm::correctRecord()
{
    m_context.state.AppMode = 1;
    startOrSaveEntry();
}

// Opens an entry when none is open, otherwise checks, stores and closes it. A refusal to open sets
// AppMode back to 0, so that a later Add Record is not taken for a correction. A refusal to store
// returns with m_entryMode still set, which keeps the entry and its mode.
void RecordEntryForm::startOrSaveEntry()
{
    AppState &state = m_context.state;
    if (!fundChosen()) {
        if (state.AppMode != 0)
            m_context.dialogs.message(this, QStringLiteral("No Record selected. See Entry Help."),
                                      QStringLiteral("Correct Record"));
        else
            m_context.dialogs.message(this, QStringLiteral("No Fund selected. See Entry Help."),
                                      QStringLiteral("Add Record"));
        state.AppMode = 0;
        return;
    }
    if (state.AppMode == 1 && m_trans->text().isEmpty()) {
        m_context.dialogs.message(this, QStringLiteral("No Record to Correct."), QStringLiteral("Correct Record"));
        state.AppMode = 0;
        return;
    }
    // While browsing the box holds the whole label of the type; an entry works with its first
    // letter alone.
    if (state.AppMode == 1 && !m_entryMode)
        m_trans->setText(m_trans->text().left(1));
    if (m_entryMode) {
        // An entry that cannot be stored stays open, with the focus on the
        // box at fault: what was typed is not lost.
        if (!validateEntry())
            return;
        // Figures that fit the code but a date that does not read: the entry
        // stays open for the date to be corrected.
        const std::optional<QDate> date = dates::ReadDate(m_date->text());
        if (!date) {
            // checkDate() may already have reported this date when the box was left for the
            // button. The flag holds back a second message for the same fault and is used up here,
            // so the next attempt reports again.
            if (!m_dateWarned)
                m_context.dialogs.message(this, InvalidDateMessage());
            m_dateWarned = false;
            m_date->setFocus(Qt::OtherFocusReason);
            return;
        }
        const bool correction = state.AppMode == 1;
        const PortfolioState &funds = state.Portfolio;
        // Tested before saveRecord(), so a refused sale changes nothing. A correction names the
        // record it replaces; a new record passes 0.
        if (const std::optional<Message> oversold = OversoldRefusal(
                funds, funds.SelFund, correction ? funds.CurRec : 0, currentEntry(), *date, correction)) {
            m_context.dialogs.message(this, *oversold);
            focusBox(numberEdit(SharesBox));
            return;
        }
        if (!saveRecord())
            return;
    }
    // Runs when an entry closes too; there lockInputs() below takes it back.
    unlockInputs();
    QWidget *others[] = {m_createFund, m_delRec, m_correctRec, m_exit, m_prev, m_next};
    if (!m_entryMode) {
        // A new record starts from empty boxes, while a correction keeps the stored figures on
        // screen to be edited.
        if (state.AppMode == 0)
            clearRecord();
        m_entryMode = true;
        m_addRec->setText(QStringLiteral("&Save Record"));
        for (QWidget *w : others)
            w->hide();
        m_cancel->show();
        // A correction starts at the date, since its code box stays locked.
        if (state.AppMode == 0)
            m_trans->setFocus(Qt::OtherFocusReason);
        else
            m_date->setFocus(Qt::OtherFocusReason);
    } else {
        m_entryMode = false;
        m_addRec->setText(QStringLiteral("&Add Record"));
        for (QWidget *w : others)
            w->show();
        m_cancel->hide();
        lockInputs();
        state.AppMode = 0;
    }
    // Boxes that the code typed had hidden come back, whichever way this call went.
    for (int b = PriceBox; b <= CashDividendBox; ++b)
        m_boxes[b]->control()->show();
}

// Selecting the text lets the next key replace the wrong value. A box that is hidden or locked is
// passed over and the focus stays where it is.
void RecordEntryForm::focusBox(QLineEdit *box)
{
    if (!box->isVisible() || !box->isEnabled())
        return;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// Ends an entry without storing it and puts the buttons, boxes and indexes back to browsing.
// AppMode goes to 0 whether a new record or a correction was dropped.
void RecordEntryForm::cancelEntry()
{
    if (!m_entryMode)
        return;
    AppState &state = m_context.state;
    // The boxes are locked first: leaving them now checks and stores nothing
    // that matters, since the record on screen comes back below.
    m_cancelling = true;
    // Locking the box that has the focus makes it lose the focus, and eventFilter() then calls
    // checkDate(). m_cancelling lets an unfinished date pass there without a message.
    lockInputs();
    m_cancelling = false;
    m_entryMode = false;
    m_addRec->setText(QStringLiteral("&Add Record"));
    for (QWidget *w : {static_cast<QWidget *>(m_createFund), static_cast<QWidget *>(m_delRec),
                       static_cast<QWidget *>(m_correctRec), static_cast<QWidget *>(m_exit),
                       static_cast<QWidget *>(m_prev), static_cast<QWidget *>(m_next)})
        w->show();
    m_cancel->hide();
    m_legend->hide();
    state.Portfolio.EntryChanged = 0;
    // Drops the typed figures; showNextRecord() below fills the places again from the stored
    // record.
    state.Portfolio.InputVals.redim(0, 5);
    clearRecord();
    for (int b = PriceBox; b <= CashDividendBox; ++b)
        m_boxes[b]->control()->show();
    // The record that was on screen before the entry comes back as stored.
    showNextRecord();
    showPosition();
    // Still empty means no record was found from CurRec on, as after cancelling the first record
    // of a new fund.
    if (m_trans->text().isEmpty())
        state.Portfolio.CurRec = 0;
    state.AppMode = 0;
    m_addRec->setFocus(Qt::OtherFocusReason);
}

// A new record opens all the boxes, as its code is not typed yet. A correction keeps its code, and
// only the date and the figures which that code uses can be changed.
void RecordEntryForm::unlockInputs()
{
    const AppState &state = m_context.state;
    const std::optional<Code> code = shownCode();
    m_trans->setEnabled(state.AppMode == 0);
    m_date->setEnabled(true);
    for (int b = PriceBox; b <= CashDividendBox; ++b)
        numberEdit(b)->setEnabled(state.AppMode == 0 || CodeUsesBox(code, b));
}

void RecordEntryForm::lockInputs()
{
    m_trans->setEnabled(false);
    m_date->setEnabled(false);
    for (int b = PriceBox; b <= CashDividendBox; ++b)
        numberEdit(b)->setEnabled(false);
}

void RecordEntryForm::showAllNumberBoxes()
{
    for (int b = PriceBox; b <= CashDividendBox; ++b)
        m_boxes[b]->control()->show();
    // The code goes together with the hiding it caused. codeKey() depends on this: the letter it
    // lets through next lands in an empty box instead of behind the old one.
    m_trans->clear();
}

// Hides the figure boxes alone; their captions are separate labels and stay on screen.
void RecordEntryForm::hideUnusedBoxes(std::optional<Code> code)
{
    for (int b = PriceBox; b <= CashDividendBox; ++b)
        m_boxes[b]->control()->setVisible(CodeUsesBox(code, b));
}

// Looks at the first character only, so it works on the whole label shown while browsing as well
// as on the single letter of an entry.
std::optional<Code> RecordEntryForm::shownCode() const
{
    return CodeFromLetter(m_trans->text().left(1));
}

// Collects what is to be checked and stored. The code is trimmed and capitalised here, so " b"
// counts as B even if codeLeft() has not run. The figures come from InputVals, so a box still
// being typed in has to be left first, as commitPendingEntry() does.
Entry RecordEntryForm::currentEntry() const
{
    const AppState &state = m_context.state;
    return Entry{CodeFromLetter(m_trans->text().trimmed().left(1).toUpper()), state.Portfolio.InputVals[PriceBox], state.Portfolio.InputVals[SharesBox],
                 state.Portfolio.InputVals[CommissionBox], state.Portfolio.InputVals[CashDividendBox]};
}

// FirstFaultyBox() answers nothing for a good entry, 0 for the code and otherwise the number of a
// figure box. EntryRejected is cleared on each check, so it tells about the latest one.
bool RecordEntryForm::validateEntry()
{
    AppState &state = m_context.state;
    EntryRejected = 0;
    const std::optional<int> fault = FirstFaultyBox(currentEntry());
    if (!fault)
        return true;
    m_context.dialogs.message(this, EntryErrorMessage(state.AppMode != 0));
    EntryRejected = 1;
    focusBox(*fault == 0 ? m_trans : numberEdit(*fault));
    return false;
}

// Stores the entry; false keeps it open. A correction writes over record CurRec, while a new
// record goes behind the last: with 12 records it gets index 13. startOrSaveEntry() must have read
// the date successfully before, since the result of ReadDate() is used here without a test.
bool RecordEntryForm::saveRecord()
{
    AppState &state = m_context.state;
    if (state.Portfolio.RecCount >= MaxRecords) {
        m_context.dialogs.message(this, RecordsLimitMessage());
        state.AppMode = 0;
        return true;
    }
    const bool correction = state.AppMode == 1;
    const int index = correction ? state.Portfolio.CurRec : state.Portfolio.RecCount + 1;
    const Entry entry = currentEntry();
    // A date whose text was not changed is stored as it was, never read again.
    const QDate date = correction && m_shownDate && m_date->text() == m_shownDateText
        ? *m_shownDate
        : *dates::ReadDate(m_date->text());
    try {
        StoreRecord(state.Portfolio, index, state.Portfolio.SelFund, entry, date);
    } catch (const CurrencyOverflow &) {
        // Nothing was stored; the entry stays open for a smaller figure.
        m_context.dialogs.message(this, Messages::wrongEntryMessage());
        // Goes to the first figure box the code uses, or to the price if it uses none.
        focusBox(numberEdit(NextBoxUsed(entry.code, 0).value_or(PriceBox)));
        return false;
    }
    // The count grows only after StoreRecord() has gone through, so an overflow leaves it as it
    // was.
    if (!correction)
        state.Portfolio.RecCount = qint16(index);
    state.Portfolio.FundNames(0, state.Portfolio.SelFund) = m_funds->currentText();
    // The search of showNextRecord() then starts at the index just stored.
    state.Portfolio.CurRec = qint16(index);
    showNextRecord();
    showPosition();
    m_numRec->setText(NumberText(state.Portfolio.RecCount));
    if (m_menu)
        m_menu->updateInfoBox();
    flashDone();
    state.AppMode = 0;
    return true;
}

// Deletes the record on screen or, when the fund has no records left, the fund itself. The user is
// asked before either.
void RecordEntryForm::deleteRecord()
{
    AppState &state = m_context.state;
    if (!fundChosen()) {
        m_context.dialogs.message(this, QStringLiteral("No Record Selected. See Entry Help."),
                                  QStringLiteral("Delete Record"));
        return;
    }
    const Message question = DeleteQuestion(state.Portfolio, state.Portfolio.SelFund);
    if (m_context.dialogs.askOkCancel(this, question.text, question.title) != Dialogs::Answer::Ok)
        return;
    if (RecordsOf(state.Portfolio, state.Portfolio.SelFund) == 0) {
        DeleteFund(state.Portfolio, state.Portfolio.SelFund);
        // The number no longer stands for this fund. The drop-down list is not rebuilt here, so
        // the form is left rather than used on with the old names.
        state.Portfolio.SelFund = 0;
        state.Portfolio.BrowseFund = 0;
        exitToMenu();
        return;
    }
    // Only the record on screen goes, and only when it is the fund's.
    if (!PositionOf(state.Portfolio, state.Portfolio.SelFund, state.Portfolio.CurRec)) {
        m_context.dialogs.message(this, QStringLiteral("No Record Selected. See Entry Help."),
                                  QStringLiteral("Delete Record"));
        return;
    }
    // A message returned here does not end the deletion: the count, the menu and the screen are
    // brought up to date all the same.
    const std::optional<Message> sortFailure = DeleteRecord(state.Portfolio, state.Portfolio.CurRec);
    if (sortFailure)
        m_context.dialogs.message(this, *sortFailure);
    m_numRec->setText(NumberText(state.Portfolio.RecCount));
    if (m_menu)
        m_menu->updateInfoBox();
    clearRecord();
    // The search starts over, so after a deletion the fund's first record is shown, not the
    // neighbour of the deleted one.
    state.Portfolio.CurRec = 1;
    flashDone();
    showNextRecord();
    showPosition();
    // With no record left the boxes stay empty from clearRecord(), and CurRec goes to 0 to match.
    if (RecordsOf(state.Portfolio, state.Portfolio.SelFund) == 0)
        state.Portfolio.CurRec = 0;
}

void RecordEntryForm::flashDone()
{
    // The change is marked at once, so leaving during the flash cannot lose it.
    m_context.state.Portfolio.FileChanged = 1;
    // Starting at 0 also restarts a flash that is still running. The one timer is simply started
    // again, so two flashes never overlap.
    m_flashStep = 0;
    flashStep();
}

// Each call shows one step and has the timer call it for the next. Steps 0 and 2 show the text for
// 350 ms, steps 1 and 3 the blanks for 150 ms, and at step 4, one second after the start, the file
// name returns.
void RecordEntryForm::flashStep()
{
    // Twice " Instruction completed" for a moment, then blanks for a shorter
    // one; the event loop runs on between the steps.
    static const int kMoments[] = {350, 150, 350, 150};
    if (m_flashStep == 4) {
        m_flashStep = 0;
        showFileName();
        return;
    }
    m_done->setText(m_flashStep % 2 == 0 ? QStringLiteral(" Instruction completed") : QString(21, QLatin1Char(' ')));
    look::fitLabelToText(m_done);
    m_flash->start(kMoments[m_flashStep]);
    ++m_flashStep;
}

// Handles a key in the code box: true uses it up, false lets the box treat it as usual. A valid
// code letter also decides which figure boxes stay visible.
bool RecordEntryForm::codeKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete) {
        showAllNumberBoxes();
        return true;
    }
    // Keys that type nothing, such as the arrows, and Tab, Escape and shortcuts pass through
    // before the entered figures are touched.
    if (event->text().isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape
        || (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return false;
    m_context.state.Portfolio.InputVals.redim(0, 5);
    if (key == Qt::Key_Backspace)
        return false;
    // Enter moves on only when a code is there. On an empty box it falls through to the message
    // about the codes.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_trans->text().isEmpty()) {
        m_date->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QChar c = event->text().at(0);
    // The old code is cleared and the boxes are fitted to the new one, then false is returned so
    // that the box itself inserts the letter.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && TypedCode(c)) {
        showAllNumberBoxes();
        if (m_entryMode)
            hideUnusedBoxes(TypedCode(c));
        return false;
    }
    // A wrong character stands in the box while the message is up, and showAllNumberBoxes() then
    // removes it.
    m_trans->setText(key == Qt::Key_Return || key == Qt::Key_Enter ? QString() : QString(c));
    m_context.dialogs.message(this, CodeMessage());
    showAllNumberBoxes();
    return true;
}

// Brings the code to one capital letter, so " sold" becomes "S". Runs when the box loses the focus
// and from commitPendingEntry().
void RecordEntryForm::codeLeft()
{
    m_trans->setText(m_trans->text().trimmed().left(1).toUpper());
    m_legend->hide();
    m_codeLabel->setText(QStringLiteral(" Transaction Type."));
}

// Lets through Backspace, digits, slash, full stop, hyphen and space; any other character is
// swallowed with a beep. Whether the result is a date is left to checkDate().
bool RecordEntryForm::dateKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // On to the first box the code uses.
        numberEdit(NextBoxUsed(shownCode(), 0).value_or(PriceBox))->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (event->text().isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape
        || (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return false;
    // Further typing makes an earlier warning out of date, so the next bad date is reported again.
    m_dateWarned = false;
    const QChar c = event->text().at(0);
    if (key == Qt::Key_Backspace || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || QStringLiteral("/.- ").contains(c))
        return false;
    m_context.dialogs.beep();
    return true;
}

// Called when the date box is left. True also covers the cases with nothing to check: no code
// typed yet, the box locked, an entry being cancelled, or this check already running. A bad date
// is reported and the focus brought back.
bool RecordEntryForm::checkDate()
{
    if (m_checkingDate || m_cancelling || m_trans->text().isEmpty() || !m_date->isEnabled())
        return true;
    if (dates::ReadDate(m_date->text()))
        return true;
    // The message and the change of focus below can make the date box lose the focus again, which
    // would call this method from within itself.
    m_checkingDate = true;
    m_context.dialogs.message(this, InvalidDateMessage());
    m_dateWarned = true;
    m_date->setFocus(Qt::OtherFocusReason);
    m_checkingDate = false;
    return false;
}

// Does for the box that has the focus what leaving it would do, for an action that comes before
// any FocusOut. If the focus is on none of these boxes, nothing happens.
void RecordEntryForm::commitPendingEntry()
{
    QWidget *focus = focusWidget();
    if (focus == m_trans)
        codeLeft();
    else if (focus == m_date)
        checkDate();
    else if (NumericBox *box = NumericBox::owning(focus))
        box->leave();
}

// One filter serves the code box, the date box, the fund list with the help, and, as the last
// case, the figure boxes. Focus changes are acted on but still passed on to the base class, so the
// boxes handle them as usual.
bool RecordEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_trans) {
        if (type == QEvent::FocusIn) {
            m_legend->show();
            m_codeLabel->setText(QStringLiteral(" Transaction Type Code."));
        } else if (type == QEvent::FocusOut) {
            codeLeft();
        } else if (type == QEvent::KeyPress) {
            return codeKey(static_cast<QKeyEvent *>(event));
        }
    } else if (watched == m_date) {
        if (type == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // A message box or another window taking the focus is no leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                checkDate();
        } else if (type == QEvent::KeyPress) {
            return dateKey(static_cast<QKeyEvent *>(event));
        }
    } else if (watched == m_help || watched == m_funds || watched == m_funds->lineEdit()) {
        if (type == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (watched != m_help && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                // During an entry Next is hidden, so Enter in the fund list is used up and the
                // focus stays.
                if (m_next->isVisible() && m_next->isEnabled())
                    m_next->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (watched != m_help && key->key() == Qt::Key_Delete)
                return true;
            // The help and the fund list take no typing: a key with a character gets a beep. Keys
            // without text, such as the arrows, and Alt combinations pass, so scrolling and access
            // keys go on working.
            if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab
                && key->key() != Qt::Key_Escape && !(key->modifiers() & Qt::AltModifier)) {
                m_context.dialogs.beep();
                return true;
            }
        }
    } else if (type == QEvent::KeyPress) {
        // Enter in a figure box: on to the next box the code uses, or to
        // Save Record.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            int box = PriceBox;
            // Finds the number of the box the key came from, from which NextBoxUsed() looks
            // further.
            while (box <= CashDividendBox && watched != numberEdit(box))
                ++box;
            const std::optional<int> next = NextBoxUsed(shownCode(), box);
            // If the code uses price and shares alone, Enter in the price goes to the shares, and
            // Enter there finds no further box and goes to the button, which reads Save Record
            // during an entry.
            QWidget *to = next ? static_cast<QWidget *>(numberEdit(*next)) : m_addRec;
            to->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}
