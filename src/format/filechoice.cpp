// The file dialog's rules: directories, names and the path they make.
#include "format/filechoice.h"

#include <QDir>
#include <QFileInfo>

namespace filechoice {

namespace {

// The one entry of the directory whose name is the part ignoring case: the
// exact name when it is there, otherwise a single other match, else nothing.
QString matchIgnoringCase(const QString &directory, const QString &part)
{
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
        return part;
    const QStringList entries = QDir(directory.isEmpty() ? QStringLiteral(".") : directory)
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    if (entries.contains(part))
        return part;
    QString found;
    for (const QString &entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return QString();
        found = entry;
    }
    return found;
}

} // namespace

QString Caption(Purpose purpose)
{
    return purpose == Purpose::Save ? QStringLiteral("Save File") : QStringLiteral("Load File");
}

QString Pattern(qint16 fileKind)
{
    return QStringLiteral("*") + Extension(fileKind);
}

QString Extension(qint16 fileKind)
{
    if (fileKind == CsvKind)
        return QStringLiteral(".csv");
    return fileKind == NetWorthKind ? QStringLiteral(".PQW") : QStringLiteral(".PQS");
}

QString ExtensionOf(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString WithExtension(const QString &name, qint16 fileKind)
{
    if (name.isEmpty() || name.contains(QLatin1Char('.')))
        return name;
    return name + Extension(fileKind);
}

std::optional<Message> CheckExtension(const QString &name, qint16 fileKind, const QString &caption)
{
    const QString extension = fileKind == CsvKind ? name.mid(name.lastIndexOf(QLatin1Char('.'))) : ExtensionOf(name);
    if (name.contains(QLatin1Char('.')) && extension.compare(Extension(fileKind), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return Message{QStringLiteral("Must be ") + Extension(fileKind), caption};
}

bool HasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

QString ReplaceQuestion(const QString &name)
{
    return name + QStringLiteral(" already exists. Do you want to replace it?");
}

QString ChosenDirOf(const QString &directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

QString ResolvePath(const QString &chosenDir, const QString &passText)
{
    const QString exact = chosenDir + passText;
    if (passText.isEmpty() || QFileInfo::exists(exact))
        return exact;
    // Each part of the name is matched in its directory, ignoring case; a
    // part without exactly one match leaves the whole name as typed.
    QString resolved = chosenDir;
    const QStringList parts = passText.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString match = matchIgnoringCase(resolved, parts.at(i));
        if (match.isEmpty())
            return exact;
        resolved += match;
        if (i + 1 < parts.size())
            resolved += QLatin1Char('/');
    }
    return resolved;
}

} // namespace filechoice
