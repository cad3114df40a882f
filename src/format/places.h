#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The places the file dialog's drive list offers: where a user keeps files,
// as the desktop's own file dialogs list them, rather than every mount point
// of the machine.
namespace places {

struct Place {
    QString name;   // what the list shows
    QString path;   // the folder it opens
};

// A mounted file system, as the system reports it.
struct Mount {
    QString root;          // where it is mounted
    QByteArray type;       // its file system type ("ext4", "nfs4", "fuse.sshfs", ...)
    QString name;          // its label, or empty
};

// True for the file systems of network shares (NFS, SMB, SSHFS, WebDAV, ...).
bool IsNetworkShare(const QByteArray &type);

// In this order: the home folder, the documents folder (when it is not the
// home folder itself), the program's samples (when given), each removable
// medium mounted under /media or /run/media, and each network share; a
// folder that is empty as given is left out, and a folder is listed once.
// `gvfsShares` are the shares the desktop mounted under its gvfs folder.
QList<Place> Places(const QString &home, const QString &documents, const QString &samples,
                    const QList<Mount> &mounts, const QStringList &gvfsShares = {});

// The place whose folder holds `directory` most closely, or -1 for none.
int PlaceOf(const QList<Place> &places, const QString &directory);

} // namespace places
