// Loading and saving the portfolio file, with the fund menu's messages.
#include "portfolio/filing.h"

#include "portfolio/portfoliostate.h"
#include "core/dates.h"
#include "format/filechoice.h"
#include "format/portfoliofile.h"
#include "portfolio/menutexts.h"
#include "portfolio/tables.h"

#include <algorithm>

namespace portfolio {

// Moves the portfolio between memory and its file, and supplies the questions and refusals that go
// with it. LoadPortfolio reads into separate tables and replaces the portfolio once the read has
// succeeded; SavePortfolio writes first and updates the state afterwards. Both leave a stamp of
// the file in CurFileOnDisk, which ChangedOnDiskQuestion compares before a later save. The
// questions are asked by the caller, since neither the load nor the save calls them.
Message LoadFailedMessage()
{
    return Message{QStringLiteral("File not found or wrong format. Check Filename and/or Directory"),
                   QStringLiteral("Load File")};
}

Message SaveFailedMessage(const QString &passText, const QString &reason)
{
    QString text = passText + QStringLiteral(" Bad filename, must be in the form MYFILE.PQS");
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return Message{text, QStringLiteral("Saving Error")};
}

Message NothingToSaveMessage()
{
    return Message{QStringLiteral("No Records to Save"), QStringLiteral("Help")};
}

std::optional<Message> LoadOverChangesQuestion(const PortfolioState &state)
{
    // The question needs both a changed portfolio and at least one record; without records a load
    // goes ahead unasked.
    if (state.FileChanged != 1 || state.RecCount == 0)
        return std::nullopt;
    return Message{InMemorySubject(state.CurFileName, QStringLiteral("The portfolio"))
                       + QStringLiteral(" in memory will be erased. Do you want to Save Current File to Disk first?"),
                   QStringLiteral("Changed File in Memory")};
}

std::optional<Message> CheckLoadedDates(const PortfolioState &state)
{
    // Every record is checked, so that no date is found unreadable only when
    // the portfolio is saved; the first one is named.
    for (int i = 1; i <= state.RecCount; ++i) {
        // A cell that holds no text is shown as an empty date in the message.
        const Cell &date = state.RecVars(recvar::Date, i);
        if (!dates::CellDate(date))
            return Message{QStringLiteral("File loaded has wrong format. Correct Records to current Date format ")
                               + dates::DateSample() + QStringLiteral("\nRecord %1: the date \"%2\" cannot be read.")
                                                           .arg(i)
                                                           .arg(date.isText() ? date.text() : QString()),
                           QStringLiteral("Warning")};
    }
    return std::nullopt;
}

LoadResult LoadPortfolio(PortfolioState &state, const QString &chosenDir, const QString &passText)
{
    LoadResult result;
    std::optional<portfoliofile::Tables> t;
    QString problem;
    const QString path = filechoice::ResolvePath(chosenDir, passText);
    // The stamp before the read: a save that lands during it counts as a change.
    FileOnDisk onDisk;
    onDisk.take(path);
    // An empty name skips the read, so t stays empty and the load ends in the refusal below.
    if (!passText.isEmpty())
        t = portfoliofile::ReadFile(path, &problem);
    // Nothing in the state has been touched up to here, which is what keeps the old portfolio
    // intact after a failed read.
    if (!t) {
        result.message = LoadFailedMessage();
        if (!problem.isEmpty())
            result.message->text += QLatin1Char('\n') + problem;
        return result;
    }
    state.RecCount = t->RecCount;
    state.FundCount = t->ItemCount;
    state.NumTable = std::move(t->NumTable);
    state.RecVars = std::move(t->RecVars);
    state.FundNames = std::move(t->FundNames);
    // The totals belong to the replaced records and must not outlive them.
    ClearFundTotals(state);
    state.CurFileName = passText;
    state.CurFileOnDisk = onDisk;
    state.CurFilePath = path;
    // What is in memory now is what the file holds: nothing is unsaved.
    state.FileChanged = 0;
    result.loaded = true;
    // An unreadable date is a warning here: the file stays loaded and the message goes along with
    // loaded = true.
    result.message = CheckLoadedDates(state);
    return result;
}

std::optional<Message> ChangedOnDiskQuestion(const PortfolioState &state, const QString &chosenDir,
                                             const QString &passText)
{
    // The stamp is compared for the path about to be written, resolved the same way as in
    // SavePortfolio.
    if (passText.isEmpty() || !state.CurFileOnDisk.changedSince(filechoice::ResolvePath(chosenDir, passText)))
        return std::nullopt;
    return Message{passText
                       + QStringLiteral(" has been changed on disk since it was loaded or saved. Do you want to "
                                        "replace it with the file in memory?"),
                   QStringLiteral("Save File")};
}

std::optional<Message> SavePortfolio(PortfolioState &state, const QString &chosenDir, const QString &passText)
{
    if (passText.isEmpty())
        return SaveFailedMessage(passText);
    QString reason;
    const QString path = filechoice::ResolvePath(chosenDir, passText);
    // On failure the function leaves before the state changes, so the portfolio still counts as
    // unsaved under its former name.
    if (!portfoliofile::Save(path, FileTables(state), {}, &reason))
        return SaveFailedMessage(passText, reason);
    // Taken after the write, so that the program's own save is not later reported as a change on
    // disk.
    state.CurFileOnDisk.take(path);
    state.CurFileName = passText;
    state.CurFilePath = path;
    state.FileChanged = 0;
    return std::nullopt;
}

} // namespace portfolio
