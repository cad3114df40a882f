// The investment manager's fund menu: the tables' life, loading, saving and the forms.
#include "gui/portfolio/fundmenu.h"

#include "state/appstate.h"
#include "core/modes.h"
#include "format/filechoice.h"
#include "gui/kit/dialogs.h"
#include "gui/dialogs/filedialog.h"
#include "gui/kit/look.h"
#include "gui/portfolio/currentvalueform.h"
#include "gui/portfolio/importpreviewform.h"
#include "gui/portfolio/performanceform.h"
#include "gui/portfolio/recordstableform.h"
#include "gui/portfolio/recordentryform.h"
#include "portfolio/filing.h"
#include "portfolio/menutexts.h"
#include "portfolio/sorting.h"
#include "portfolio/tables.h"

#include <QLabel>

#include <functional>

namespace {

// Runs the fund menu: its buttons load, save and sort the portfolio held in the shared application
// state, or open another form on it. The constructor creates the tables and leave releases them,
// so they last as long as the visit, even while the menu is hidden behind another form. Loading
// and leaving first pass through keepOrSaveChanges, which may run a save of its own. Loads and
// saves go through a DataFileJob whose callbacks do the work on the file chosen. The information
// label is refreshed after each operation that can change the counts.
struct ButtonSpec {
    const char *name;
    const char *caption;
    int left;
    int top;
    int width;
};

// The order matters: the constructor pairs each entry with the action at the same index, so a
// button added, moved or removed here needs the same change in that list.
constexpr ButtonSpec kButtons[] = {
    {"Loadfile", "&Load a File from Disk", 135, 360, 2715},
    {"SaveFile", "&Save Current File to Disk", 6615, 360, 2805},
    {"Editrec", "&Add and Edit Records", 135, 1215, 2715},
    {"SortRec", "S&ort Records", 6615, 1215, 2805},
    {"Display", "&Display Data", 135, 2025, 2715},
    {"Help7", "&Help", 6615, 2025, 2805},
    {"CompCurr", "&Compute Current Value", 135, 2880, 2715},
    {"Exitbutton", "E&xit to Main Menu", 6615, 2880, 2805},
    // The free area below: a broker's records in and the records out.
    {"ImportCsv", "&Import Transactions...", 135, 3735, 2715},
    {"ExportCsv", "&Export records as CSV", 3375, 3735, 2715},
};

} // namespace

FundMenu::FundMenu(const FormContext &context)
    : FormBase(QStringLiteral("FundMenu"), 60, 345, 9480, 6360, look::Blue), m_context(context)
{
    setDialogs(&m_context.dialogs);
    setWindowTitle(QStringLiteral("Fund Management Menu"));
    setFont(look::sansSerif(look::FormPoints));

    // One action for each entry of kButtons, in the same order: index 3 is SortRec there and
    // sortRecords here. The loop below runs to the size of kButtons, so this list must not be
    // shorter.
    const std::function<void()> actions[] = {
        [this] { loadFile(); },    [this] { saveFile(); },
        [this] { editRecords(); }, [this] { sortRecords(); },
        [this] { display(); },     [this] { m_context.dialogs.message(this, portfolio::FundMenuHelp()); },
        [this] { computeCurrentValue(); }, [this] { leave(); },
        [this] { ImportTransactions(m_context, this); },
        [this] { ExportRecordsCsv(m_context, this); },
    };
    // Every button of the menu is cyan: the colour is the menu's, which its
    // buttons take, rather than set on each of them.
    look::setRoleColor(this, QPalette::Button, look::Cyan);
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonSpec &b = kButtons[i];
        onClick(addButton(QLatin1String(b.name), QLatin1String(b.caption), b.left, b.top, b.width, 555, std::nullopt),
                actions[i]);
    }
    // The performance report, in the free area below the menu's own buttons.
    onClick(addButton(QStringLiteral("Performance"), QStringLiteral("&Performance"), 6615, 3735, 2805, 555, std::nullopt),
            [this] { performance(); });
    addLabel(QStringLiteral("Label1"), QStringLiteral("   Information"), 3960, 4860, 1545, 285, look::Cyan, true,
             look::FormPoints);
    // Created with no size, because showInfo fits the label to its text each time the text is set.
    m_info = addLabel(QStringLiteral("InfoBox"), QString(), 4635, 5130, 0, 0, look::Green, true, look::FormPoints,
                      Qt::AlignCenter);
    m_info->setWordWrap(false);

    // Opening: the tables are created afresh for this visit.
    AppState &state = m_context.state;
    updateInfoBox();
    portfolio::CreateTables(state.Portfolio);
    state.Calc.ChartKind = chartkind::Portfolio;
}

void FundMenu::showInfo(const QString &text)
{
    m_info->setText(text);
    look::fitLabelToText(m_info);
}

void FundMenu::updateInfoBox()
{
    showInfo(portfolio::InfoBoxText(m_context.state.Portfolio));
}

void FundMenu::loadFile()
{
    AppState &state = m_context.state;
    // Asked before the file dialog opens. The Save answer runs a whole saveFile first, with its
    // own dialog; when the work is to be kept, the load ends here and memory stays as it is.
    if (!keepOrSaveChanges(portfolio::LoadOverChangesQuestion(state.Portfolio)))
        return;
    DataFileJob job = fileJob(filechoice::Purpose::Load);
    job.load = [this](const filechoice::Choice &file) { return loadNamed(file.dir, file.name); };
    // Only a cancelled dialog needs this branch: it clears the fund totals and refreshes the
    // label, while loadNamed refreshes the label itself whenever it runs.
    if (RunDataFileJob(m_context.dialogs, this, job) == FileJobOutcome::Cancelled) {
        portfolio::ClearFundTotals(state.Portfolio);
        updateInfoBox();
    }
    // Whatever mode a form left behind ends with a load or a save.
    state.AppMode = 0;
    show();
}

DataFileJob FundMenu::fileJob(filechoice::Purpose purpose) const
{
    // Holds what loading and saving share. The caller adds the callbacks, load for one and
    // changedOnDisk and save for the other, before running the job.
    DataFileJob job;
    job.fileKind = filechoice::PortfolioKind;
    job.purpose = purpose;
    job.nameInMemory = m_context.state.Portfolio.CurFileName;
    job.pathInMemory = m_context.state.Portfolio.CurFilePath;
    return job;
}

bool FundMenu::loadNamed(const QString &chosenDir, const QString &passText)
{
    portfolio::LoadResult result;
    {
        // The inner block ends the wait cursor before a message can open, so the user does not
        // answer a dialog under a busy pointer.
        WaitCursor wait;
        result = portfolio::LoadPortfolio(m_context.state.Portfolio, chosenDir, passText);
    }
    // Refreshed whether or not the load succeeded, and before the message, so the counts behind
    // the dialog are current.
    updateInfoBox();
    if (result.message)
        m_context.dialogs.message(this, *result.message);
    return result.loaded;
}

void FundMenu::saveFile()
{
    AppState &state = m_context.state;
    // With no records the file dialog never opens; the user gets a message and the steps after the
    // branch still run. Nothing is returned, so keepOrSaveChanges looks at FileChanged to learn
    // how the save went.
    if (state.Portfolio.RecCount == 0) {
        m_context.dialogs.message(this, portfolio::NothingToSaveMessage());
    } else {
        DataFileJob job = fileJob(filechoice::Purpose::Save);
        job.changedOnDisk = [&state](const filechoice::Choice &file) {
            return portfolio::ChangedOnDiskQuestion(state.Portfolio, file.dir, file.name);
        };
        job.save = [&state](const filechoice::Choice &file) {
            return portfolio::SavePortfolio(state.Portfolio, file.dir, file.name);
        };
        RunDataFileJob(m_context.dialogs, this, job);
    }
    state.AppMode = 0;
    updateInfoBox();
    show();
}

void FundMenu::editRecords()
{
    // The menu is hidden rather than unloaded, so the tables stay alive for the form that takes
    // its place.
    hide();
    (new RecordEntryForm(m_context, this))->show();
}

void FundMenu::sortRecords()
{
    AppState &state = m_context.state;
    // Stands in the label only during the sort; updateInfoBox at the end puts the counts back,
    // also after a failure.
    showInfo(portfolio::SortingText());
    std::optional<Message> failure;
    {
        WaitCursor wait;
        // A fund number that cannot be read stops the sort before anything
        // moves or is marked changed.
        failure = portfolio::SortFunds(state.Portfolio);
        // The funds are sorted first. Once they have moved, the portfolio is marked changed before
        // the records are sorted, so it stays marked even when that second sort fails.
        if (!failure) {
            state.Portfolio.FileChanged = 1;
            portfolio::ClearFundTotals(state.Portfolio);
            failure = portfolio::SortRecords(state.Portfolio);
        }
    }
    if (failure)
        m_context.dialogs.message(this, *failure);
    updateInfoBox();
}

bool FundMenu::recordsInMemory()
{
    // The shared gate of the three forms that need records: display, computeCurrentValue and
    // performance go on only when this returns true.
    if (const auto none = portfolio::NoRecordsInMemory(m_context.state.Portfolio)) {
        m_context.dialogs.message(this, *none);
        return false;
    }
    return true;
}

void FundMenu::display()
{
    if (recordsInMemory())
        DisplayFundRecords(m_context, this);
}

void FundMenu::computeCurrentValue()
{
    if (recordsInMemory())
        ComputeCurrentValue(m_context, this);
}

void FundMenu::performance()
{
    if (recordsInMemory())
        ShowPerformance(m_context, this);
}

bool FundMenu::keepOrSaveChanges(const std::optional<Message> &question)
{
    // No question means there is nothing to ask, and the caller may go on without a dialog.
    if (!question)
        return true;
    switch (m_context.dialogs.askSaveDiscardCancel(this, question->text, question->title)) {
    case Dialogs::Answer::Discard:
        return true;
    // If the user cancels the file dialog, FileChanged keeps its value and a nonzero one returns
    // false, which stops the load or the leaving that asked.
    case Dialogs::Answer::Save:
        saveFile();
        // Only a save that went through lets the work go.
        return m_context.state.Portfolio.FileChanged == 0;
    default:
        return false;
    }
}

void FundMenu::leave()
{
    AppState &state = m_context.state;
    // The tables are released only once the question is settled; keeping the work leaves both the
    // menu and the tables in place.
    if (!keepOrSaveChanges(portfolio::LeaveQuestion(state.Portfolio)))
        return;
    portfolio::ReleaseTables(state.Portfolio);
    unload();
    m_context.navigator.showMenu();
}
