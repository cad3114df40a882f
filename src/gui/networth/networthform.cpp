// The net worth statement's form: both grids, typing, Calculate, print, load and save.
#include "gui/networth/networthform.h"

#include "gui/kit/dialogs.h"
#include "gui/dialogs/filedialog.h"
#include "gui/kit/grid.h"
#include "gui/dialogs/numberdialog.h"
#include "gui/kit/look.h"
#include "gui/dialogs/printjob.h"
#include "networth/filing.h"
#include "networth/report.h"
#include "state/appstate.h"
#include "format/filechoice.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

using networth::Side;

// Builds the statement's window and hands what the user does to the networth functions, which work
// on the sheet held in the application state; the form keeps no figures of its own. Keys caught by
// eventFilter go through gridKey to TypeKey or DeleteKey, and apply carries out the outcome these
// return. Calculate and an inserted line go through recalc, which redraws both grids and the net
// worth with showSheet. Saving and loading run a DataFileJob whose callbacks lead back to the same
// sheet, and its NetChanged tells keepOrSaveChanges whether a save went through. Both grids must
// exist before the sheet is shown.
NetWorthForm::NetWorthForm(const FormContext &context)
    : FormBase(QLatin1String(HistoricName), 60, 345, 9480, 6360, look::Blue), m_context(context)
{
    setDialogs(&m_context.dialogs);
    setWindowTitle(networth::Caption());

    m_assets = addSheetGrid(QStringLiteral("Grid6"), 0);
    m_liabilities = addSheetGrid(QStringLiteral("Grid7"), 4770);

    Button *insertAssets = addButton(QStringLiteral("InsertAss"), QStringLiteral("&Insert blank line"), 0, 5265,
                                     4470, 330, look::Cyan);
    Button *insertLiabilities = addButton(QStringLiteral("InsertLiab"), QStringLiteral("Insert &blank line"),
                                          4815, 5265, 4470, 330, look::Cyan);
    for (Button *b : {insertAssets, insertLiabilities})
        b->setFont(look::sansSerif(look::LabelPoints));
    // Both read "Insert blank line": a screen reader tells them by their side.
    insertAssets->setAccessibleName(QStringLiteral("Insert blank line in the assets"));
    insertLiabilities->setAccessibleName(QStringLiteral("Insert blank line in the liabilities"));
    m_assets->setAccessibleName(QStringLiteral("Assets"));
    m_liabilities->setAccessibleName(QStringLiteral("Liabilities"));

    addLabel(QStringLiteral("Label3"), networth::NetWorthCaption(), 3240, 5670, 1545, 240, look::Green, false,
             look::FormPoints);
    m_net = addLabel(QStringLiteral("Net"), QString(), 4725, 5670, 105, 330, look::Green, false, look::FormPoints);
    m_net->setWordWrap(false);
    m_netInfo = addLabel(QStringLiteral("NetInfo"), networth::ChangedNotice(), 7155, 5670, 2265, 240, look::Cyan,
                         false, look::LabelPoints, Qt::AlignHCenter | Qt::AlignTop);
    m_netInfo->hide();

    addLabel(QStringLiteral("Label1"), QString(), 0, 5940, 9480, 420, look::Grey);
    Button *exit = addButton(QStringLiteral("Exit1"), QStringLiteral("E&xit to Menu"), 225, 5985, 1455, 320, look::Cyan);
    Button *printer = addButton(QStringLiteral("Printr"), QStringLiteral("To &Printer"), 1980, 5985, 1230, 320,
                                look::Cyan);
    m_help = addButton(QStringLiteral("Help9"), QStringLiteral("&Help"), 3510, 5985, 1140, 320, look::Cyan);
    Button *saveButton = addButton(QStringLiteral("SaveNet"), QStringLiteral("&Save File"), 4905, 5985, 1230, 320,
                                   look::Cyan);
    Button *loadButton = addButton(QStringLiteral("Loadnet"), QStringLiteral("&Load File"), 6480, 5985, 1230, 320,
                                   look::Cyan);
    Button *calc = addButton(QStringLiteral("Calc7"), QStringLiteral("&Calculate"), 8010, 5985, 1230, 320, look::Cyan);

    // The help text lies over the lower part of both grids and the insert buttons.
    m_helpText = new QPlainTextEdit(this);
    m_helpText->setObjectName(QStringLiteral("HlpTxt"));
    m_helpText->setAccessibleName(QStringLiteral("Help text"));
    m_helpText->setGeometry(look::twipsRect(0, 3285, 9510, 2670));
    m_helpText->setReadOnly(true);
    m_helpText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_helpText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_helpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_helpText->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(m_helpText, QPalette::Base, look::Cyan);
    // Through this filter Return closes the help, and so does losing the focus.
    m_helpText->installEventFilter(this);
    m_helpText->hide();

    onClick(insertAssets, [this] { insertBlankLine(Side::Assets); });
    onClick(insertLiabilities, [this] { insertBlankLine(Side::Liabilities); });
    onClick(exit, [this] { leave(); });
    onClick(printer, [this] { print(); });
    onClick(m_help, [this] { openHelp(); });
    onClick(saveButton, [this] { save(); });
    onClick(loadButton, [this] { load(); });
    onClick(calc, [this] { calculate(); });

    // Opening: empty tables, both grids set up and shown with their totals.
    networth::OpenSheet(sheet());
    setUpSheetGrids();
    showSheet();
}

// The sheet belongs to the application state, not to the form, so a const method can still hand
// out a reference that changes it.
NetSheet &NetWorthForm::sheet() const
{
    return m_context.state.NetWorth.Worksheet;
}

Grid *NetWorthForm::addSheetGrid(const QString &name, int left)
{
    auto *grid = new Grid(this);
    grid->setObjectName(name);
    grid->setGeometry(look::twipsRect(left, 0, 4740, 5280));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setDialogs(&m_context.dialogs);
    // The object name decides the side: any name but "Grid6" makes a liabilities grid, so the
    // names the constructor passes must stay in step with this test.
    const Side side = name == QLatin1String("Grid6") ? Side::Assets : Side::Liabilities;
    // The two sides are two files, not one file saved twice.
    grid->setCsvName(side == Side::Assets ? QStringLiteral("Net Worth Statement assets")
                                          : QStringLiteral("Net Worth Statement liabilities"));
    grid->installEventFilter(this);
    // Each connection carries its side along, so one set of handlers serves both grids. A moved
    // cell and a moved selection end in the same handler, which reads the position from the grid
    // itself.
    connect(grid, &Grid::gotFocus, this, [this, side] { gridFocused(side); });
    connect(grid, &Grid::cellMoved, this, [this, side] { cellMoved(side); });
    connect(grid, &Grid::selectionMoved, this, [this, side] { cellMoved(side); });
    return grid;
}

void NetWorthForm::setUpSheetGrids()
{
    for (const Side side : {Side::Assets, Side::Liabilities})
        grid(side)->setUp(networth::SheetGridSpec(side));
}

void NetWorthForm::showSheet()
{
    for (const Side side : {Side::Assets, Side::Liabilities}) {
        networth::ShowSide(sheet(), side, *grid(side));
        grid(side)->setColAlignment(1, Align::Right);
    }
    m_net->setText(networth::NetWorthText(sheet()));
    look::fitLabelToText(m_net);
    // Fitting sizes the label to its text; the height then goes back to the 330 twips the
    // constructor gave it, and the width may not fall below the 105 it started with, even for a
    // short or empty text.
    m_net->resize(qMax(m_net->width(), look::px(105)), look::px(330));
}

bool NetWorthForm::recalc()
{
    // On failure the return comes before showSheet, so the grids and the net worth go on showing
    // what they showed before.
    if (const std::optional<Message> failure = networth::RecalcSheet(sheet())) {
        m_context.dialogs.message(this, *failure);
        return false;
    }
    showSheet();
    return true;
}

void NetWorthForm::gridFocused(Side side)
{
    toEditCell(side);
}

// Puts the grid's current cell back on the cell the sheet is editing, after the grid gains the
// focus or when a key's outcome asks for it.
void NetWorthForm::toEditCell(Side side)
{
    const NetEdit &edit = networth::Edit(sheet(), side);
    Grid *g = grid(side);
    // Rows count from 0 and row 0 takes no entry: in a grid of 10 rows an edit row of 1 to 9 is
    // placed, while 0 or 10 leaves the current cell where it is.
    if (edit.EditRow < 1 || edit.EditRow >= g->rows() || edit.EditCol >= g->cols())
        return;
    // setCell can report the move while it runs, and cellMoved ignores it as long as this is set.
    // It is cleared straight after, so that the user's next move counts again.
    m_placing = true;
    g->setCell(edit.EditRow, edit.EditCol);
    m_placing = false;
}

void NetWorthForm::cellMoved(Side side)
{
    Grid *g = grid(side);
    // Only a move to a real cell below the heading row reaches the sheet; without a selected cell
    // the edit cell stays as it was.
    if (m_placing || !g->isCellSelected() || g->row() < 1 || g->col() < 0)
        return;
    networth::MoveEditCell(sheet(), side, g->row(), g->col());
}

// Turns a key into calls on the sheet. True means the key is used up; false lets the grid act on
// it, as for the arrow keys, which carry no printable text.
bool NetWorthForm::gridKey(Side side, QKeyEvent *event)
{
    Grid *g = grid(side);
    const int key = event->key();
    // Delete is taken before the modifiers are looked at, so it acts the same with Control or Alt
    // held.
    if (key == Qt::Key_Delete) {
        apply(side, networth::DeleteKey(sheet(), side, *g));
        return true;
    }
    QChar typed;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        typed = QLatin1Char('\r');
    else if (key == Qt::Key_Backspace)
        typed = QLatin1Char('\b');
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        typed = event->text().at(0);
    else
        return false;   // keys that move act as the grid's own
    // Alt or Control with a key is no character: an access key no button took.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return true;
    // Return and Backspace go in as one control character, whatever text the event carries. Other
    // input goes in one character at a time, and each outcome is applied before the next is typed:
    // an event with the text "12" makes two TypeKey calls.
    for (const QChar c : typed == QLatin1Char('\r') || typed == QLatin1Char('\b') ? QString(typed) : event->text())
        apply(side, networth::TypeKey(sheet(), side, c, *g));
    return true;
}

// Carries out a key's outcome in a fixed order. The move down comes last because it starts from
// the grid's current cell, which toEditCell may just have put back.
void NetWorthForm::apply(Side side, const networth::KeyOutcome &outcome)
{
    if (outcome.message)
        m_context.dialogs.message(this, *outcome.message);
    if (outcome.beep)
        m_context.dialogs.beep();
    if (outcome.toEditCell)
        toEditCell(side);
    if (outcome.changed)
        m_netInfo->show();
    if (outcome.moveDown) {
        // A Down-arrow stroke to the grid: the cell below becomes the edit cell.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // sendEvent delivers the stroke before it returns, so the event may live on the stack. It
        // passes this form's eventFilter first, where gridKey returns false as it has no text, and
        // the grid then moves by itself.
        QApplication::sendEvent(grid(side), &down);
    }
}

void NetWorthForm::calculate()
{
    if (!recalc())
        return;
    // Set only after a recalculation that succeeded: keepOrSaveChanges takes any value but 0 as
    // work not saved. A failed one leaves both this mark and the notice alone.
    sheet().NetChanged = 1;
    m_netInfo->hide();
}

void NetWorthForm::insertBlankLine(Side side)
{
    const qint16 question = side == Side::Assets ? appmode::InsertAssetLine : appmode::InsertLiabilityLine;
    const std::optional<QString> answer =
        RunNumberDialog(m_context.dialogs, this, question, networth::Edit(sheet(), side).EditRow);
    // A dialog closed without an answer leaves the sheet untouched.
    if (!answer)
        return;
    // Only a line really inserted calls for new totals; recalc also redraws the grids, which still
    // show the rows as they were.
    if (networth::InsertBlankLine(sheet(), side, networth::InsertLineNumber(*answer)))
        recalc();
}

void NetWorthForm::openHelp()
{
    m_helpText->setPlainText(networth::HelpText());
    m_helpText->moveCursor(QTextCursor::Start);
    m_helpText->show();
    // The text is a sibling of the grids and the insert buttons it covers, so it must be brought
    // above them.
    m_helpText->raise();
    // The text needs the focus, since closing depends on its key presses and its FocusOut. It gets
    // it before the Help button is hidden, so that the focus does not jump from the vanishing
    // button to some other widget.
    m_helpText->setFocus(Qt::OtherFocusReason);
    m_help->hide();
}

void NetWorthForm::closeHelp()
{
    // Hiding a widget that has the focus takes the focus away, and that FocusOut can lead back
    // here through eventFilter. The nested call finds the text hidden already and ends at once.
    if (m_helpText->isHidden())
        return;
    m_helpText->clear();
    m_helpText->hide();
    m_help->show();
    m_help->setFocus(Qt::OtherFocusReason);
}

// Serves the help text and both grids; an event not used up here goes on to FormBase.
bool NetWorthForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_helpText) {
        if (event->type() == QEvent::KeyPress) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
                closeHelp();
                return true;
            }
            // Keys that move through the text act as usual; a character beeps.
            if (!keyEvent->text().isEmpty() && keyEvent->text().at(0).isPrint()
                && !(keyEvent->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
                // The character is used up here, so it goes no further than the beep. With Alt or
                // Control held it passes, which keeps shortcuts such as copying at work.
                m_context.dialogs.beep();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Switching to another window or opening a popup, such as a context menu, also takes
            // the focus; the help stays open then.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                closeHelp();
        }
    } else if (event->type() == QEvent::KeyPress) {
        for (const Side side : {Side::Assets, Side::Liabilities})
            if (watched == grid(side)) {
                // If the work ends before a result is assigned, the key counts as handled and the
                // grid does not act on it as well.
                bool handled = true;
                guarded([&] { handled = gridKey(side, static_cast<QKeyEvent *>(event)); });
                return handled;
            }
    }
    return FormBase::eventFilter(watched, event);
}

void NetWorthForm::save()
{
    // With nothing to write, the message takes the place of the file dialog; both ways then meet
    // in the lines that reset the mode and bring the form forward.
    if (const std::optional<Message> nothing = networth::NothingToSaveMessage(sheet())) {
        m_context.dialogs.message(this, *nothing);
    } else {
        DataFileJob job = fileJob(filechoice::Purpose::Save);
        job.changedOnDisk = [this](const filechoice::Choice &file) {
            return networth::ChangedOnDiskQuestion(sheet(), file.dir, file.name);
        };
        job.save = [this](const filechoice::Choice &file) { return networth::SaveSheet(sheet(), file.dir, file.name); };
        RunDataFileJob(m_context.dialogs, this, job);
    }
    // Whatever mode a form left behind ends with a load or a save.
    m_context.state.AppMode = 0;
    backToFront();
}

void NetWorthForm::load()
{
    // Asked before the file dialog opens: if the work is to be kept, the load ends here with the
    // sheet and the mode untouched.
    if (!keepOrSaveChanges(networth::LoadOverChangesQuestion(sheet())))
        return;
    DataFileJob job = fileJob(filechoice::Purpose::Load);
    job.load = [this](const filechoice::Choice &file) { return loadNamed(file.dir, file.name); };
    // A loaded sheet is shown already; otherwise the one in memory is
    // recalculated.
    if (RunDataFileJob(m_context.dialogs, this, job) != FileJobOutcome::Done)
        recalc();
    m_context.state.AppMode = 0;
    backToFront();
}

// Fills in what a load and a save have in common, with the sheet's present file name and folder;
// the caller adds the callbacks for its own purpose.
DataFileJob NetWorthForm::fileJob(filechoice::Purpose purpose)
{
    DataFileJob job;
    job.fileKind = filechoice::NetWorthKind;
    job.purpose = purpose;
    job.nameInMemory = sheet().NetFileName;
    job.pathInMemory = sheet().NetFilePath;
    return job;
}

bool NetWorthForm::loadNamed(const QString &chosenDir, const QString &passText)
{
    std::optional<Message> failure;
    {
        // The block ends before any message is shown, so the wait cursor lasts for the load alone.
        WaitCursor wait;
        failure = networth::LoadSheet(sheet(), chosenDir, passText);
    }
    if (failure) {
        m_context.dialogs.message(this, *failure);
        return false;
    }
    // A loaded sheet is recalculated already.
    showSheet();
    return true;
}

void NetWorthForm::print()
{
    AppState &state = m_context.state;
    // The callback holds the state rather than the form, and prints the sheet as it stands in
    // memory with the header it is given.
    RunHeaderedReport(m_context.dialogs, this, state, networth::Caption(),
                      [&state](Printout &p, const QString &header) {
                          networth::PrintSheet(state.NetWorth.Worksheet, header, p);
                      });
}

void NetWorthForm::leave()
{
    switch (networth::Leaving(sheet())) {
    case networth::LeaveStep::Ask:
        // Clearing waits for the answer, since a save chosen there still has to write these
        // tables. A refusal returns with the form open and the sheet whole.
        if (!keepOrSaveChanges(networth::LeaveQuestion(sheet())))
            return;
        networth::ClearOnLeaving(sheet());
        break;
    case networth::LeaveStep::ClearAndClose:
        networth::ClearOnLeaving(sheet());
        break;
    case networth::LeaveStep::CloseAsIs:
        break;
    }
    m_context.state.AppMode = 0;
    unload();
    m_context.navigator.showMenu();
}

bool NetWorthForm::keepOrSaveChanges(const std::optional<Message> &question)
{
    // Without a question there is nothing to ask about, and the caller goes on at once.
    if (!question)
        return true;
    switch (m_context.dialogs.askSaveDiscardCancel(this, question->text, question->title)) {
    case Dialogs::Answer::Discard:
        return true;
    case Dialogs::Answer::Save:
        // Lines typed but never calculated are counted first, so that the
        // save has them to write.
        if (networth::NothingToSaveMessage(sheet()) && !recalc())
            return false;
        // save returns no result, so one cancelled in the file dialog shows only in the mark read
        // below.
        save();
        // Only a save that went through lets the work go.
        return sheet().NetChanged == 0;
    default:
        return false;
    }
}

void NetWorthForm::backToFront()
{
    show();
    // The offscreen platform has no display on which a window could come to the front, so only
    // showing and activating are left.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
}
