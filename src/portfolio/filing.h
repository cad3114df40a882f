#pragma once

#include "core/message.h"

#include <QString>

#include <optional>

struct PortfolioState;

// Loading and saving the portfolio file, with the messages the fund menu
// shows for them.
namespace portfolio {

Message LoadFailedMessage();
// The save's refusal; the reason, when known, on a second line.
Message SaveFailedMessage(const QString &passText, const QString &reason = QString());
Message NothingToSaveMessage();

// The question asked before a load replaces a portfolio with unsaved
// changes, answered Save (first), Discard (load) or Cancel (keep what is in
// memory); nothing when there is nothing unsaved to lose.
std::optional<Message> LoadOverChangesQuestion(const PortfolioState &state);

// The warning for a loaded file with a record whose date cannot be read in
// the computer's date order, naming the first such record on a second line;
// nothing when every date reads.
std::optional<Message> CheckLoadedDates(const PortfolioState &state);

struct LoadResult {
    bool loaded = false;
    std::optional<Message> message;   // the refusal, or CheckLoadedDates' warning
};

// Loads the file that the file dialog chose (its directory and name). The
// whole file is read into fresh tables first; only then does it replace the
// portfolio: the counters and tables, CurFileName = the name (CurFilePath
// the whole path), FundTotals recreated empty and FileChanged 0, since
// nothing in memory is unsaved then. A file that cannot be read leaves
// memory exactly as it was and returns LoadFailedMessage().
LoadResult LoadPortfolio(PortfolioState &state, const QString &chosenDir, const QString &passText);

// Before a save over the file in memory that changed on disk since it was
// loaded or saved (another program or another copy of this one saved it):
// the question whose Yes replaces it; nothing otherwise.
std::optional<Message> ChangedOnDiskQuestion(const PortfolioState &state, const QString &chosenDir,
                                             const QString &passText);

// Saves the portfolio to the chosen file, replacing it only when every byte
// was written. On success CurFileName = the name and FileChanged = 0;
// otherwise both keep their values and SaveFailedMessage() is returned.
std::optional<Message> SavePortfolio(PortfolioState &state, const QString &chosenDir, const QString &passText);

} // namespace portfolio
