// The settings kept between runs, read and written in the user's configuration file.
#include "gui/kit/settings.h"

#include "core/modes.h"
#include "format/filechoice.h"

#include <QCryptographicHash>


namespace settings {

namespace {

QString FolderKey(qint16 fileKind)
{
    if (fileKind == filechoice::CsvKind)
        return QStringLiteral("FileDialog/ImportFolder");
    return fileKind == filechoice::NetWorthKind ? QStringLiteral("FileDialog/NetWorthFolder")
                                                : QStringLiteral("FileDialog/PortfolioFolder");
}

// A header line may hold any character, "/" and "\" too, which a
// settings key cannot: the key is the line's hash, and the line is kept
// beside the mapping so that a hash shared by two lines is told apart.
QString MappingKey(const QString &headerKey)
{
    return QStringLiteral("ImportMappings/")
           + QString::fromLatin1(QCryptographicHash::hash(headerKey.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

std::unique_ptr<QSettings> Open()
{
    // Named here rather than through the application's names, so that
    // every part of the program (and a test) reads the same file.
    return std::make_unique<QSettings>(QStringLiteral("Ledgerwick"), QStringLiteral("Ledgerwick"));
}

qint16 PrinterFontMode()
{
    const int mode = Open()->value(QStringLiteral("Printing/PrinterFontMode"), int(printerfont::Standard)).toInt();
    return mode == printerfont::Courier ? printerfont::Courier : printerfont::Standard;
}

void SetPrinterFontMode(qint16 mode)
{
    Open()->setValue(QStringLiteral("Printing/PrinterFontMode"), int(mode));
}

QString LastFolder(qint16 fileKind)
{
    return Open()->value(FolderKey(fileKind)).toString();
}

void SetLastFolder(qint16 fileKind, const QString &folder)
{
    Open()->setValue(FolderKey(fileKind), folder);
}

QString ImportMapping(const QString &headerKey)
{
    if (headerKey.isEmpty())
        return QString();
    const QStringList kept = Open()->value(MappingKey(headerKey)).toStringList();
    return kept.size() == 2 && kept.at(0) == headerKey ? kept.at(1) : QString();
}

void SetImportMapping(const QString &headerKey, const QString &mappingText)
{
    if (!headerKey.isEmpty())
        Open()->setValue(MappingKey(headerKey), QStringList{headerKey, mappingText});
}

bool SamplesGiven()
{
    return Open()->value(QStringLiteral("Samples/Given"), false).toBool();
}

void SetSamplesGiven()
{
    Open()->setValue(QStringLiteral("Samples/Given"), true);
}

} // namespace settings
