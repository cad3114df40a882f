// Saving the net worth worksheet to its file and loading it back.
#include "networth/filing.h"

#include "networth/worksheet.h"
#include "format/filechoice.h"

namespace networth {

// Moves the worksheet to and from its file and builds the questions and messages around that. An
// empty optional means go ahead or done; a filled one is what to show the user. SaveSheet and
// LoadSheet ask nothing themselves, so the caller puts the questions first, with the same
// directory and name it then passes on.
std::optional<Message> NothingToSaveMessage(const NetSheet &sheet)
{
    if (sheet.AssetCount != 0 || sheet.LiabilityCount != 0)
        return std::nullopt;
    return Message{QStringLiteral("No Records to Save"), QStringLiteral("Help")};
}

Message SaveFailedMessage(const QString &passText, const QString &reason)
{
    QString text = passText + QStringLiteral(" Bad Filename. Must be in the form MYFILE.PQW");
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return {text, QStringLiteral("Saving Error")};
}

Message LoadFailedMessage()
{
    return {QStringLiteral("File not found or wrong format. Check Filename and/or Directory."),
            QStringLiteral("Loading Error")};
}

std::optional<Message> LoadOverChangesQuestion(const NetSheet &sheet)
{
    if (Leaving(sheet) != LeaveStep::Ask)
        return std::nullopt;
    return Message{InMemorySubject(sheet)
                       + QStringLiteral(" in memory will be erased. Do you want to save it to Disk first?"),
                   QStringLiteral("Changed File in Memory")};
}

std::optional<Message> ChangedOnDiskQuestion(const NetSheet &sheet, const QString &chosenDir,
                                             const QString &passText)
{
    if (passText.isEmpty() || !sheet.NetFileOnDisk.changedSince(filechoice::ResolvePath(chosenDir, passText)))
        return std::nullopt;
    return Message{passText
                       + QStringLiteral(" has been changed on disk since it was loaded or saved. Do you want to "
                                        "replace it with the statement in memory?"),
                   QStringLiteral("Save File")};
}

std::optional<Message> SaveSheet(NetSheet &sheet, const QString &chosenDir, const QString &passText,
                                 const networthfile::DeviceWrap &wrap)
{
    QString reason;
    const QString path = filechoice::ResolvePath(chosenDir, passText);
    // Returning here keeps NetChanged as it was, so unsaved work still brings up the question
    // before a later load.
    if (!networthfile::Save(path, sheet, wrap, &reason))
        return SaveFailedMessage(passText, reason);
    // Taken after the write, so that it describes the new file and not the one just replaced.
    sheet.NetFileOnDisk.take(path);
    sheet.NetFileName = passText;
    sheet.NetFilePath = path;
    sheet.NetChanged = 0;
    return std::nullopt;
}

std::optional<Message> LoadSheet(NetSheet &sheet, const QString &chosenDir, const QString &passText)
{
    const QString path = filechoice::ResolvePath(chosenDir, passText);
    FileOnDisk onDisk;
    // Recorded before reading, so that a change made by another program in between can still show
    // up as a difference at the next save.
    onDisk.take(path);
    std::optional<NetTables> tables = networthfile::ReadFile(path);
    if (!tables)
        return LoadFailedMessage();
    // Working on a copy carries the edit cells over and leaves the worksheet untouched if the
    // recalculation fails.
    NetSheet loaded = sheet;
    // The cast limits the assignment to the NetTables part; the copy's other members stay.
    static_cast<NetTables &>(loaded) = std::move(*tables);
    // A file whose figures cannot be totalled is refused as a whole.
    if (RecalcSheet(loaded))
        return LoadFailedMessage();
    loaded.NetFileName = passText;
    loaded.NetFileOnDisk = onDisk;
    loaded.NetFilePath = path;
    // The lists are now what the file holds: nothing is unsaved.
    loaded.NetChanged = 0;
    sheet = std::move(loaded);
    return std::nullopt;
}

} // namespace networth
