// The settings kept between runs, read and written in the user's configuration file.
#include "gui/kit/settings.h"

#include "core/modes.h"
#include "format/filechoice.h"


namespace settings {

namespace {

QString FolderKey(qint16 fileKind)
{
    return fileKind == filechoice::NetWorthKind ? QStringLiteral("FileDialog/NetWorthFolder")
                                                : QStringLiteral("FileDialog/PortfolioFolder");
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

bool SamplesGiven()
{
    return Open()->value(QStringLiteral("Samples/Given"), false).toBool();
}

void SetSamplesGiven()
{
    Open()->setValue(QStringLiteral("Samples/Given"), true);
}

} // namespace settings
