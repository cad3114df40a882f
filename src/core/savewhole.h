#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <QDateTime>
#include <QtGlobal>

class QFileDevice;
class QIODevice;

// Why a save to the path cannot be made at all, or nothing: a folder, a
// device, a pipe or a socket there (a link to one too), or a name too long
// for the temporary file the save writes beside it.
std::optional<QString> SaveRefusal(const QString &path);

// Writes a file through a temporary one that replaces it only when write()
// returned true and everything reached the disk: a failure or an exception
// at any byte leaves an old file of that name whole. Only a regular file is
// replaced (SaveRefusal). On failure, error (when given) says why.
bool SaveWhole(const QString &path, const std::function<bool(QIODevice &)> &write, QString *error = nullptr);

// Flushes what the file holds in its buffer and forces it to the disk;
// false, with the reason in error, when a byte did not get there. A save
// through QSaveFile calls it before commit(), which would not say so.
bool FlushToDisk(QFileDevice &file, QString *error = nullptr);

// What tells one version of a file from another without reading it: its
// modification time and size.
struct FileStamp {
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const FileStamp &) const = default;
};

// The file's stamp, or nothing when there is no file at the path.
std::optional<FileStamp> StampOf(const QString &path);

// The file in memory: where it was last loaded from or saved to, and its
// stamp then. A save over that file asks first when the file on disk has
// changed since (another program, or another copy of this one, saved it).
struct FileOnDisk {
    QString path;
    std::optional<FileStamp> stamp;
    // Taken after a load or a save of the path.
    void take(const QString &at);
    // True when the path is the file in memory and the file there is no
    // longer the one loaded or saved.
    bool changedSince(const QString &at) const;
};
