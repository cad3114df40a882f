#pragma once

#include "core/message.h"
#include "networth/netsheet.h"
#include "format/networthfile.h"

#include <QString>

#include <optional>

// Saving the worksheet to a net worth file and loading it back.
namespace networth {

// "No Records to Save" when both lists are empty as last counted.
std::optional<Message> NothingToSaveMessage(const NetSheet &sheet);
// The chosen name followed by " Bad Filename. Must be in the form MYFILE.PQW".
// The reason, when known, on a second line.
Message SaveFailedMessage(const QString &passText, const QString &reason = QString());
Message LoadFailedMessage();

// Before a load replaces lists that hold unsaved changes: the question,
// answered Save (first), Discard (load) or Cancel (keep the worksheet);
// nothing when there is nothing to lose.
std::optional<Message> LoadOverChangesQuestion(const NetSheet &sheet);

// Before a save over the file in memory that changed on disk since it was
// loaded or saved: the question whose Yes replaces it; nothing otherwise.
std::optional<Message> ChangedOnDiskQuestion(const NetSheet &sheet, const QString &chosenDir,
                                             const QString &passText);

// Writes the tables as they stand to the file that the chosen directory and
// name make, through a save that replaces the old file only when the whole new
// one was written. Then NetFileName is the name and NetChanged 0. On
// failure the message, and the sheet as it was (a file of that name too).
std::optional<Message> SaveSheet(NetSheet &sheet, const QString &chosenDir, const QString &passText,
                                 const networthfile::DeviceWrap &wrap = {});

// Reads the file into fresh tables and recalculates them; only when both
// succeed do they replace the worksheet's lists, and NetFileName becomes
// the name and NetChanged 0. On failure the message, and the sheet as it
// was.
std::optional<Message> LoadSheet(NetSheet &sheet, const QString &chosenDir, const QString &passText);

} // namespace networth
