// The file dialog's places: the mounts where a user keeps files, in the order the list shows them.
#include "format/places.h"

#include <QDir>
#include <QFileInfo>

namespace places {

namespace {

bool Within(const QString &directory, const QString &folder)
{
    if (directory == folder)
        return true;
    // The closing slash keeps the match to whole folder names: "/home/ann" does not hold
    // "/home/anna". The root "/" already ends in one and must not become "//".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return directory.startsWith(prefix);
}

bool RemovableMedium(const QString &root)
{
    return root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"));
}

QString LastPart(const QString &path)
{
    // A trailing slash would leave fileName empty, so the path is cleaned first: "/media/ann/USB/"
    // gives "USB". The root has no last part and stands for itself.
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

bool IsNetworkShare(const QByteArray &type)
{
    static const QByteArray network[] = {"nfs",   "nfs4",      "cifs",       "smb3",       "smbfs", "ncpfs",
                                         "afs",   "ceph",      "glusterfs",  "9p",         "davfs", "fuse.sshfs",
                                         "sshfs", "fuse.davfs2", "fuse.rclone", "fuse.smbnetfs"};
    for (const QByteArray &n : network)
        if (type == n)
            return true;
    return false;
}

QList<Place> Places(const QString &home, const QString &documents, const QString &samples,
                    const QList<Mount> &mounts, const QStringList &gvfsShares)
{
    QList<Place> list;
    // The first entry for a folder wins and keeps its name, so the order of the calls below
    // matters: a documents folder equal to the home folder stays "Home". Paths are compared after
    // cleaning, so a trailing slash makes no second entry.
    auto add = [&list](const QString &name, const QString &path) {
        if (path.isEmpty())
            return;
        const QString clean = QDir::cleanPath(path);
        for (const Place &p : std::as_const(list))
            if (p.path == clean)
                return;
        list.append({name, clean});
    };
    add(QStringLiteral("Home"), home);
    add(QStringLiteral("Documents"), documents);
    add(QStringLiteral("Samples"), samples);
    for (const Mount &m : mounts)
        if (RemovableMedium(m.root))
            add(m.name.isEmpty() ? LastPart(m.root) : m.name, m.root);
    // A second pass over the mounts puts the shares after every removable medium, whatever order
    // the mounts come in.
    for (const Mount &m : mounts)
        if (IsNetworkShare(m.type) && !RemovableMedium(m.root))
            add(m.name.isEmpty() ? LastPart(m.root) : m.name, m.root);
    for (const QString &share : gvfsShares)
        add(LastPart(share), share);
    return list;
}

int PlaceOf(const QList<Place> &places, const QString &directory)
{
    const QString clean = QDir::cleanPath(directory);
    int best = -1;
    // The longest folder is the closest: for "/home/ann/Documents/tax", "/home/ann/Documents"
    // beats "/home/ann". On equal lengths the earlier place stays.
    for (int i = 0; i < places.size(); ++i)
        if (Within(clean, places.at(i).path) && (best < 0 || places.at(i).path.size() > places.at(best).path.size()))
            best = i;
    return best;
}

} // namespace places
