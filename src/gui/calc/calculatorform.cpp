// The form every calculator shares: boxes, grid, help panel and the bar of buttons.
#include "gui/calc/calculatorform.h"

#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/numericbox.h"
#include "gui/dialogs/printjob.h"
#include "state/appstate.h"
#include "core/message.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {
// The caption of the Help button doubles as the record of whether the panel is on screen:
// toggleHelp() and resetResults() compare it with the closing text, so a caption changed elsewhere
// would leave the panel stuck.
const QString kHelpCaption = QStringLiteral("&Help");
const QString kCloseHelpCaption = QStringLiteral("Close &Help");
} // namespace

// Creates no controls. The grid, help box and button pointers stay null until the rest of
// construction adds them, and resetResults() uses them unchecked, so nothing may call it before
// then.
CalculatorForm::CalculatorForm(const FormContext &context, const calculator::Description &description,
                               int leftTwips, int topTwips)
    : FormBase(description.historicName, leftTwips, topTwips, 9480, 6360, look::Blue), m_context(context),
      m_description(&description)
{
    setDialogs(&m_context.dialogs);
    AppState &s = state();
    description.sizeTables(s.Calc);
    s.Calc.HelpOpen = 0;
    m_session.text = description.textAtOpen;
    setWindowTitle(description.caption);
}

// Order matters here: the controls are created first, then the grid is set up and the boxes take
// their presets, and successors are wired last, because they are looked up among the finished
// controls.
CalculatorForm::CalculatorForm(const FormContext &context, const calculator::Description &description)
    : CalculatorForm(context, description, description.layout.left, description.layout.top)
{
    const calculator::FormLayout &l = description.layout;
    AppState &s = state();
    s.Calc.EntryChanged = 0;
    if (l.labelFont)
        setFont(look::sansSerif(look::LabelPoints));

    addInputs();
    addGridAndBar();

    m_grid->setUp(description.grid);
    m_grid->clearSelection();
    for (NumericBox *box : std::as_const(m_boxes))
        box->loadPreset();
    wireSuccessors();
    // Building the form must not count as typing, so the entry flag goes down once more after the
    // presets and the first key starts a new entry.
    s.Calc.EntryChanged = 0;
}

void CalculatorForm::addInputs()
{
    const calculator::FormLayout &l = m_description->layout;
    AppState &s = state();
    const QList<BoxSpec> &boxes = m_description->boxes;
    // Box specs and places are paired by index, and the loop stops at the shorter list, so an
    // entry without its partner gets no control.
    for (int i = 0; i < boxes.size() && i < l.inputs.size(); ++i) {
        const calculator::InputPlace &input = l.inputs.at(i);
        addLabel(input.labelName, input.caption, input.label.left, input.label.top, input.label.width,
                 input.label.height, look::Cyan);
        NumericBox *box = nullptr;
        if (l.textBoxes || input.textBox) {
            auto *edit = new QLineEdit(this);
            edit->setGeometry(look::twipsRect(input.box.left, input.box.top, input.box.width, input.box.height));
            box = new NumericBox(edit, boxes.at(i), s.Calc, dialogs(), [this] { resetResults(); });
            m_boxes.append(box);
        } else {
            box = addComboBox(boxes.at(i), input.box.left, input.box.top, input.box.width,
                              input.box.height);
        }
        if (l.largeBoxFont)
            box->control()->setFont(look::sansSerif(look::FormPoints));
        // Delete empties the whole box, not one character.
        if (l.emptyOnDelete)
            box->setEmptyOnDelete(true);
    }
}

void CalculatorForm::addGridAndBar()
{
    const calculator::FormLayout &l = m_description->layout;
    addGridAndHelp(l.grid.left, l.grid.top, l.grid.width, l.grid.height, l.help.left, l.help.top, l.help.width,
                   l.help.height);
    // Replaces the default name "Grid1" that addGridAndHelp() has just given the grid.
    m_grid->setObjectName(l.gridName);

    addLabel(l.barName, QString(), l.bar.left, l.bar.top, l.bar.width, l.bar.height, look::Grey);
    // The bar's buttons are cyan, or keep the system's window colour.
    std::optional<quint32> buttonColor = look::Cyan;
    if (l.systemButtons) {
        const QColor window = QApplication::palette().color(QPalette::Window);
        // Packs the colour with red in the lowest byte and blue in the third: red 212, green 208,
        // blue 200 becomes 0x00C8D0D4.
        buttonColor = quint32(window.blue()) << 16 | quint32(window.green()) << 8 | quint32(window.red());
    }
    auto barButton = [&](const calculator::ButtonPlace &b) {
        Button *button = addButton(b.name, b.caption, b.place.left, b.place.top, b.place.width, b.place.height,
                                   buttonColor);
        if (l.systemButtons)
            button->setFont(look::sansSerif(look::FormPoints));
        return button;
    };
    // Print, graph and help are kept as members because opening and closing the help changes them
    // later; exit and calculate are needed only for the wiring below.
    Button *exit = barButton(l.exit);
    m_print = barButton(l.print);
    m_graphs = barButton(l.graphs);
    m_help = barButton(l.helpButton);
    Button *calc = barButton(l.calc);

    // The handlers call virtual methods when clicked, so a derived form changes what a button does
    // by overriding the method, without wiring it again.
    onClick(exit, [this] { exitForm(); });
    onClick(m_print, [this] { print(); });
    onClick(m_graphs, [this] { showGraph(); });
    onClick(m_help, [this] { toggleHelp(); });
    onClick(calc, [this] { calculate(); });
}

// Appends the new box to m_boxes itself, so a caller must not add it a second time.
NumericBox *CalculatorForm::addComboBox(const BoxSpec &boxSpec, int left, int top, int width, int height)
{
    auto *combo = new QComboBox(this);
    combo->setGeometry(look::twipsRect(left, top, width, height));
    auto *box = new NumericBox(combo, boxSpec, state().Calc, dialogs(), [this] { resetResults(); });
    m_boxes.append(box);
    return box;
}

// Finds each successor by object name among the form's children. Run it after the last control has
// been created and named: a name that matches nothing yet gives a null successor.
void CalculatorForm::wireSuccessors()
{
    for (NumericBox *box : std::as_const(m_boxes))
        box->setSuccessor(findChild<QWidget *>(box->boxSpec().successor));
}

void CalculatorForm::addGridAndHelp(int left, int top, int width, int height, int helpLeft,
                                    int helpTop, int helpWidth, int helpHeight)
{
    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setAccessibleName(QStringLiteral("Results"));
    m_grid->setDialogs(&dialogs());
    m_grid->setGeometry(look::twipsRect(left, top, width, height));

    // Created after the grid, the help box stacks above it where the two overlap. It stays hidden
    // until toggleHelp() shows it.
    m_txtBox = new QPlainTextEdit(this);
    m_txtBox->setObjectName(QStringLiteral("TxtBox"));
    m_txtBox->setAccessibleName(QStringLiteral("Help text"));
    m_txtBox->setGeometry(look::twipsRect(helpLeft, helpTop, helpWidth, helpHeight));
    m_txtBox->setReadOnly(true);
    // Has to follow setReadOnly(), which sets interaction flags of its own. The keyboard flag lets
    // the cursor move through text that cannot be edited.
    m_txtBox->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_txtBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_txtBox->setFont(look::sansSerif(look::LabelPoints));
    look::setRoleColor(m_txtBox, QPalette::Base, look::Cyan);
    m_txtBox->installEventFilter(this);
    m_txtBox->hide();
}

// With the help open this only raises EntryChanged; results and panel stay as they are. To get the
// full reset, toggleHelp() and runCalculate() put HelpOpen to 0 before calling it.
void CalculatorForm::resetResults()
{
    AppState &s = state();
    s.Calc.EntryChanged = 1;
    if (s.Calc.HelpOpen == 1)
        return;
    // From here printResults() refuses to print, and ChartRows at 0 below makes openChart() refuse
    // too, until a Calculate brings new results.
    m_resultsCurrent = false;
    m_txtBox->clear();
    if (!keepsGridOnReset())
        m_grid->clearBody();
    if (m_help->text() == kCloseHelpCaption) {
        m_help->setText(kHelpCaption);
        m_print->setEnabled(true);
        m_graphs->setEnabled(true);
        m_txtBox->hide();
        m_grid->show();
        // Closing the panel is no typing, so the flag raised at the top goes down again.
        s.Calc.EntryChanged = 0;
    }
    s.Calc.HelpOpen = 0;
    s.Calc.ChartRows = 0;
}

void CalculatorForm::toggleHelp()
{
    AppState &s = state();
    // HelpOpen flips before the caption is tested. On closing it goes from 1 to 0, which lets
    // resetResults() pass its early return and put the grid back; closing the help therefore also
    // drops the current results.
    s.Calc.HelpOpen = 1 - s.Calc.HelpOpen;
    if (m_help->text() == kCloseHelpCaption) {
        resetResults();
        return;
    }
    m_help->setText(kCloseHelpCaption);
    m_print->setEnabled(false);
    m_graphs->setEnabled(false);
    m_grid->hide();
    m_txtBox->show();
    m_txtBox->setFocus(Qt::OtherFocusReason);
    m_txtBox->setPlainText(helpText());
    m_txtBox->moveCursor(QTextCursor::Start);
    // Starts recorded for an earlier showing of the text mean nothing once it is back at its top.
    m_helpPageTops.clear();
}

namespace {

// The start of the line at the top of a text box, and whether the line
// starting at `position` shows whole.
int topLineOf(const QPlainTextEdit *box)
{
    QTextCursor c = box->cursorForPosition(QPoint(0, 0));
    // A line here is a line as wrapped on screen, not a paragraph. The result is a character
    // position, which grows down the text, so comparing two of them tells which line stands
    // higher.
    c.movePosition(QTextCursor::StartOfLine);
    return c.position();
}

bool shownWhole(const QPlainTextEdit *box, int position)
{
    QTextCursor c(box->document());
    c.setPosition(position);
    const QRect line = box->cursorRect(c);
    // QRect::bottom() is the last pixel inside the rectangle, hence the strict comparison: in a
    // viewport 100 pixels high, a line with bottom 99 is whole and one with bottom 100 is cut.
    return line.top() >= 0 && line.bottom() < box->viewport()->height();
}

} // namespace

// Moves the scroll bar one step at a time and measures again after each. Say 50 lines, 20 whole
// lines to a page and a bar that ends at 30: Page Down goes from 0 to 20, then stops at 30. Page
// Up returns to the recorded 20, not to 10, and then to 0.
void CalculatorForm::turnHelpPage(int direction)
{
    QScrollBar *bar = m_txtBox->verticalScrollBar();
    const int top = topLineOf(m_txtBox);
    if (direction > 0) {
        if (bar->value() >= bar->maximum())
            return;
        m_helpPageTops.append(top);
        // The next page starts with the first line the box does not show whole.
        QTextCursor c(m_txtBox->document());
        c.setPosition(top);
        // The walk also ends when the cursor can go no further down, so a text whose last line is
        // visible does not loop forever.
        while (shownWhole(m_txtBox, c.position()) && c.movePosition(QTextCursor::Down))
            c.movePosition(QTextCursor::StartOfLine);
        const int next = c.position();
        while (topLineOf(m_txtBox) < next && bar->value() < bar->maximum())
            bar->setValue(bar->value() + 1);
    } else if (!m_helpPageTops.isEmpty() && m_helpPageTops.last() < top) {
        // Back to where the page before started, the last one included.
        const int previous = m_helpPageTops.takeLast();
        while (topLineOf(m_txtBox) > previous && bar->value() > bar->minimum())
            bar->setValue(bar->value() - 1);
    } else {
        m_helpPageTops.clear();
        // Back until the old top line is the first one not shown whole.
        while (bar->value() > bar->minimum()) {
            bar->setValue(bar->value() - 1);
            if (!shownWhole(m_txtBox, top))
                break;
        }
    }
    // The cursor goes with the page, to its first line.
    QTextCursor c(m_txtBox->document());
    c.setPosition(topLineOf(m_txtBox));
    // Setting the cursor may scroll the box to bring it into view, so the scroll position is saved
    // and put back.
    const int value = bar->value();
    m_txtBox->setTextCursor(c);
    bar->setValue(value);
}

void CalculatorForm::exitToMenu()
{
    ReleaseCalculatorState(state());
    unload();
    // The navigator is still reached through this form's context after unload(), so the form
    // object has to outlive that call.
    navigator().showMenu();
}

void CalculatorForm::openChart(qint16 chartKind)
{
    AppState &s = state();
    if (s.Calc.ChartRows == 0) {
        dialogs().message(this, Messages::noData(), Messages::noDataTitle());
        return;
    }
    s.Calc.ChartKind = chartKind;
    navigator().showChart(this);
}

void CalculatorForm::runCalculate(const CalculateRoutine &routine, bool resetChartRows, const ShownStep &shown)
{
    AppState &s = state();
    // Must come before resetResults(), which would otherwise return early with the help open and
    // leave the old results standing.
    s.Calc.HelpOpen = 0;
    resetResults();
    // resetResults() has just raised the flag. Lowering it makes the next key in a box begin a new
    // entry.
    s.Calc.EntryChanged = 0;
    // The base resetResults() has already set ChartRows to 0, so passing false keeps the count
    // only where an override leaves it alone, as CompoundForm's does.
    if (resetChartRows)
        s.Calc.ChartRows = 0;
    const std::optional<Message> message = routine();
    // A message of any kind counts as a failed Calculate; only an empty result lets printResults()
    // go ahead.
    m_resultsCurrent = !message;
    if (shown)
        shown(message);
    else
        m_grid->clearSelection();
    // An old scroll position must not hide the new figures.
    m_grid->showRow(rowToShow());
    // Comes last, so the grid is already in its final state when the message appears.
    report(message);
}

bool CalculatorForm::printReport(const QString &title, const std::function<void(Printout &)> &body,
                                 const std::function<bool()> &prepare)
{
    return RunReport(dialogs(), this, state(), title, body, prepare);
}

bool CalculatorForm::printResults()
{
    return printResults(m_description->reportTitle,
                        [this](Printout &p) { m_description->report(state().Calc, state(), m_session, p); });
}

void CalculatorForm::calculateResults(bool resetChartRows, const ShownStep &shown)
{
    // The description is read when the routine runs, so after setDescription() the next Calculate
    // uses the new mode's routine.
    runCalculate([this] { return m_description->calculate(state().Calc, state(), *m_grid, m_session); },
                 resetChartRows, shown);
}

bool CalculatorForm::printResults(const QString &title, const std::function<void(Printout &)> &body)
{
    if (!m_resultsCurrent) {
        dialogs().message(this, Messages::noData(), Messages::noDataTitle());
        return false;
    }
    return printReport(title, body);
}

void CalculatorForm::report(const std::optional<Message> &message)
{
    if (message)
        dialogs().message(this, *message);
}

void CalculatorForm::commitPendingEntry()
{
    // The focus widget belongs to the whole application, so the window check keeps this form from
    // ending an entry in another one.
    if (NumericBox *box = NumericBox::owning(QApplication::focusWidget()))
        if (box->control()->window() == this)
            box->leave();
}

void CalculatorForm::endEntryWhenLeft(QWidget *control)
{
    control->installEventFilter(this);
    m_entryControls.append(control);
}

bool CalculatorForm::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed here; it goes on to the checks below and to the base class, so the
    // control still handles its own loss of focus.
    if (event->type() == QEvent::FocusOut && m_entryControls.contains(watched)) {
        // Leaving the control ends its entry as leaving any box does, so the
        // next number box starts afresh instead of adding to its figure. A
        // list popping up or another window taking the focus is no leaving.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            state().Calc.EntryChanged = 0;
    }
    if (watched == m_txtBox && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!m_boxes.isEmpty())
                m_boxes.first()->control()->setFocus(Qt::TabFocusReason);
            // Return is swallowed even when the form has no boxes to move to.
            return true;
        }
        // A page of help is as many whole lines as the box shows, so that
        // every page, not only the first, stands beside the boxes as the
        // first one does.
        if (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) {
            turnHelpPage(key->key() == Qt::Key_PageDown ? 1 : -1);
            return true;
        }
        // The help only reads: typed characters beep, keys that move work.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab
            && !key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::SelectAll)) {
            dialogs().beep();
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}
