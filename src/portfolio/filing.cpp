// Loading and saving the portfolio file, with the fund menu's messages.
#include "portfolio/filing.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "format/filechoice.h"
#include "format/portfoliofile.h"
#include "portfolio/menutexts.h"
#include "portfolio/tables.h"

#include <algorithm>

namespace portfolio {

Message LoadFailedMessage()
{
    return Message{QStringLiteral("File not found or wrong format. Check Filename and/or Directory"),
                   QStringLiteral("Load File")};
}

Message SaveFailedMessage(const QString &passText)
{
    return Message{passText + QStringLiteral(" Bad filename, must be in the form MYFILE.PQS"),
                   QStringLiteral("Saving Error")};
}

Message NoRecordsToSaveMessage()
{
    return Message{QStringLiteral("No Records to Save"), QStringLiteral("Help")};
}

std::optional<Message> LoadOverChangesQuestion(const AppState &state)
{
    if (state.FileChanged != 1 || state.RecCount == 0)
        return std::nullopt;
    return Message{InMemorySubject(state.CurFileName, QStringLiteral("The portfolio"))
                       + QStringLiteral(" in memory will be erased. Do you want to Save Current File to Disk first?"),
                   QStringLiteral("Changed File in Memory")};
}

std::optional<Message> CheckLoadedDates(const AppState &state)
{
    const int checked = std::min<int>(3, state.RecCount);
    for (int i = 1; i <= checked; ++i) {
        if (!dates::CellDate(state.RecVars(recvar::Date, i)))
            return Message{QStringLiteral("File loaded has wrong format. Correct Records to current Date format ")
                               + dates::DateSample(),
                           QStringLiteral("Warning")};
    }
    return std::nullopt;
}

LoadResult LoadPortfolio(AppState &state, const QString &chosenDir, const QString &passText)
{
    LoadResult result;
    std::optional<portfoliofile::Tables> t;
    const QString path = filechoice::ResolvePath(chosenDir, passText);
    if (!passText.isEmpty())
        t = portfoliofile::ReadFile(path);
    if (!t) {
        result.message = LoadFailedMessage();
        return result;
    }
    state.RecCount = t->RecCount;
    state.ItemCount = t->ItemCount;
    state.NumTable = std::move(t->NumTable);
    state.RecVars = std::move(t->RecVars);
    state.FundNames = std::move(t->FundNames);
    ClearFundTotals(state);
    state.CurFileName = passText;
    state.CurFilePath = path;
    // What is in memory now is what the file holds: nothing is unsaved.
    state.FileChanged = 0;
    result.loaded = true;
    result.message = CheckLoadedDates(state);
    return result;
}

std::optional<Message> SavePortfolio(AppState &state, const QString &chosenDir, const QString &passText)
{
    const QString path = filechoice::ResolvePath(chosenDir, passText);
    if (passText.isEmpty() || !portfoliofile::Save(path, FileTables(state)))
        return SaveFailedMessage(passText);
    state.CurFileName = passText;
    state.CurFilePath = path;
    state.FileChanged = 0;
    return std::nullopt;
}

} // namespace portfolio
