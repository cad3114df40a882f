#pragma once

#include "core/message.h"

#include <QString>

#include <optional>

// The rules of the file dialog that picks a data file's directory and name,
// and the one way a chosen directory and name become a path to open.
namespace filechoice {

inline constexpr qint16 PortfolioKind = 1;   // "*.PQS"
inline constexpr qint16 NetWorthKind = 2;    // "*.PQW"
inline constexpr qint16 CsvKind = 3;         // "*.csv", a broker's export to import

// What the file dialog is asked for: a file to load, or where to save.
enum class Purpose { Load, Save };

// The dialog's caption for it: "Load File" or "Save File".
QString Caption(Purpose purpose);

// The file the user chose: its directory, always ending in "/", and the
// name as the dialog hands it back.
struct Choice {
    QString dir;
    QString name;
};

// The file list's pattern for the file kind ("*.PQS", "*.PQW" or "*.csv").
QString Pattern(qint16 fileKind);
// The extension a name must have for the kind (".PQS", ".PQW" or ".csv").
QString Extension(qint16 fileKind);

// The text from the first "." to the end; empty without a ".".
QString ExtensionOf(const QString &name);

// The name with the kind's extension added when it has none (no "." at all).
QString WithExtension(const QString &name, qint16 fileKind);

// The message that refuses a name of the wrong kind, titled with the
// dialog's caption; nothing when the extension is right, in any case
// (".PQS", ".pqs"). A broker's export is often named with dots of its own
// ("trades.2024.csv"): for it only the text after the last "." counts.
std::optional<Message> CheckExtension(const QString &name, qint16 fileKind, const QString &caption);

bool HasWildcard(const QString &name);

// The question before a save replaces an existing file that is not the file
// in memory: "NAME already exists. Do you want to replace it?".
QString ReplaceQuestion(const QString &name);

// The directory as the caller receives it: always ending in "/" (the root
// already does).
QString ChosenDirOf(const QString &directory);

// The file that a chosen directory followed by a chosen name names. File names are
// case-sensitive here while the dialog hands names back in capitals, so: the
// exact name when that file exists, otherwise the one file of the directory
// whose name matches ignoring case, otherwise the exact name (a new file).
// Saving through it replaces a file that differs only in case instead of
// creating a twin.
QString ResolvePath(const QString &chosenDir, const QString &passText);
inline QString ResolvePath(const Choice &choice) { return ResolvePath(choice.dir, choice.name); }

} // namespace filechoice
