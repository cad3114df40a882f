// Writing a file whole or not at all, through a temporary file.
#include "core/savewhole.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

bool FlushToDisk(QFileDevice &file, QString *error)
{
    // QSaveFile::commit() does not report a failed flush of its write
    // buffer (a full disk, a file-size limit): the buffer is flushed and the
    // result checked here, then the bytes are forced to the disk, so that a
    // file is committed only when every byte is there.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const int handle = file.handle();
    if (handle >= 0 && ::fsync(handle) != 0 && errno != EINVAL && errno != EROFS) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<QString> SaveRefusal(const QString &path)
{
    // A save replaces only a regular file: a link is followed to the file it
    // names, as editors do, but never to a folder, a device, a pipe or a
    // socket, which a new file must not take the place of.
    const QFileInfo info(path);
    if (info.exists() && info.isDir())
        return QStringLiteral("There is a folder of that name.");
    if (info.exists() && !info.isFile())
        return QStringLiteral("It is not a regular file (a device, a pipe or a socket).");
    // The save writes a temporary file beside it whose name is 7 bytes
    // longer; the file system takes names of NAME_MAX bytes.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const qsizetype bytes = QFile::encodeName(QFileInfo(target).fileName()).size();
    constexpr qsizetype longest = NAME_MAX - 7;
    if (bytes > longest)
        return QStringLiteral("The file name is too long to save: %1 bytes, at most %2.").arg(bytes).arg(longest);
    return std::nullopt;
}

bool SaveWhole(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error)
{
    if (const std::optional<QString> refusal = SaveRefusal(path)) {
        if (error)
            *error = *refusal;
        return false;
    }
    QSaveFile file(path);
    const auto fail = [&](const QString &reason) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!write(file))
        return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                         : QStringLiteral("the file was not written in full"));
    QString reason;
    if (!FlushToDisk(file, &reason))
        return fail(reason);
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

std::optional<FileStamp> StampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return FileStamp{info.lastModified(), info.size()};
}

void FileOnDisk::take(const QString &at)
{
    path = QFileInfo(at).absoluteFilePath();
    stamp = StampOf(at);
}

bool FileOnDisk::changedSince(const QString &at) const
{
    if (path.isEmpty() || QFileInfo(at).absoluteFilePath() != path)
        return false;
    return StampOf(at) != stamp;
}
