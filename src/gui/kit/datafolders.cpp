// Where the help pages and the sample files are found.
#include "gui/kit/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace datafolders {

namespace {

// The order matters: Find takes the first folder that exists, and HelpFile relies on the installed
// one being second.
QStringList Candidates(const QString &sub, const QString &appDir = QCoreApplication::applicationDirPath())
{
    QStringList folders = {
        appDir + QLatin1Char('/') + sub,
        appDir + QStringLiteral("/../share/ledgerwick/") + sub,
    };
    // Resolves the ".." in the text alone, without looking at the disk: /opt/x/bin/../share
    // becomes /opt/x/share.
    for (QString &folder : folders)
        folder = QDir::cleanPath(folder);
    return folders;
}

} // namespace

QString Find(const QString &sub)
{
    return Find(sub, QCoreApplication::applicationDirPath());
}

QString Find(const QString &sub, const QString &programFolder)
{
    const QStringList folders = Candidates(sub, programFolder);
    for (const QString &folder : folders)
        if (QFileInfo(folder).isDir())
            return folder;
    return QString();
}

// Looks for the page itself in each folder instead of calling Find, so a help folder that lacks
// this page does not hide one that holds it.
QString HelpFile(const QString &fileName)
{
    const QStringList folders = Candidates(QStringLiteral("help"));
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (QFileInfo::exists(path))
            return path;
    }
    // Index 1 is the share/ledgerwick entry of Candidates.
    return folders.at(1) + QLatin1Char('/') + fileName;
}

QString SamplesFolder()
{
    return Find(QStringLiteral("samples"));
}

} // namespace datafolders
