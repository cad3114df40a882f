// The file dialog's places: which mounts a user keeps files on, in the order
// the list shows them, and which place holds a folder.
#include "format/places.h"

#include <QtTest>

// Holds the two halves of the places list against fixed tables: building it from mounts and
// folders, and finding the place of a given folder. Nothing is read from the machine the test runs
// on; every mount and path is passed in, so the paths need not exist.
class TestPlaces : public QObject {
    Q_OBJECT

private slots:
    void listed()
    {
        // File system type alone cannot decide what shows: vfat is dropped at /boot/efi and kept
        // under /run/media, ext4 is dropped at / and kept under /media. The last entry repeats
        // /media/ann/disk and must not give a second place.
        const QList<places::Mount> mounts = {
            {"/", "ext4", ""},
            {"/proc", "proc", ""},
            {"/sys/fs/cgroup", "cgroup2", ""},
            {"/boot/efi", "vfat", "EFI"},
            {"/run/media/ann/STICK", "vfat", "STICK"},
            {"/media/ann/disk", "ext4", ""},
            {"/srv/share", "nfs4", "files:/export"},
            {"/mnt/nas", "cifs", "//nas/money"},
            {"/home/ann/remote", "fuse.sshfs", ""},
            {"/run/user/1000/doc", "fuse.portal", ""},
            {"/media/ann/disk", "ext4", ""},
        };
        const QList<places::Place> list =
            places::Places("/home/ann", "/home/ann/Documents", "/usr/share/ledgerwick/samples", mounts,
                           {"/run/user/1000/gvfs/smb-share:server=nas,share=money"});
        QStringList shown;
        for (const places::Place &p : list)
            shown << p.name + u'=' + p.path;
        // The order is checked too: the fixed folders first, then mounts in table order, then the
        // extra folder. A mount with a label is named by it, one without by the last part of its
        // path, as in disk.
        QCOMPARE(shown, (QStringList{
                            "Home=/home/ann",
                            "Documents=/home/ann/Documents",
                            "Samples=/usr/share/ledgerwick/samples",
                            "STICK=/run/media/ann/STICK",
                            "disk=/media/ann/disk",
                            "files:/export=/srv/share",
                            "//nas/money=/mnt/nas",
                            "remote=/home/ann/remote",
                            "smb-share:server=nas,share=money=/run/user/1000/gvfs/smb-share:server=nas,share=money",
                        }));
        // Documents that is the home folder itself, and no samples: once each.
        const QList<places::Place> plain = places::Places("/home/ann", "/home/ann/", QString(), {});
        // "/home/ann/" must count as the same folder as "/home/ann" despite its closing slash, and
        // the empty samples path must add no entry.
        QCOMPARE(plain.size(), 1);
        QCOMPARE(plain.first().name, QStringLiteral("Home"));
    }

    void placeOf_data()
    {
        QTest::addColumn<QString>("directory");
        // The index into the list that placeOf builds, or -1 for none; reordering that list
        // changes these numbers.
        QTest::addColumn<int>("place");
        QTest::newRow("home itself") << "/home/ann" << 0;
        QTest::newRow("under home") << "/home/ann/tax/2026" << 0;
        QTest::newRow("the deepest wins") << "/home/ann/Documents/Money" << 1;
        // A plain prefix test would answer 0 here, so a match has to end at a whole path
        // component.
        QTest::newRow("a name that only starts alike") << "/home/ann2" << -1;
        QTest::newRow("a stick") << "/media/ann/STICK/old" << 2;
        QTest::newRow("outside every place") << "/etc" << -1;
    }

    void placeOf()
    {
        QFETCH(QString, directory);
        QFETCH(int, place);
        const QList<places::Place> list = {{"Home", "/home/ann"}, {"Documents", "/home/ann/Documents"},
                                           {"STICK", "/media/ann/STICK"}};
        QCOMPARE(places::PlaceOf(list, directory), place);
    }
};

QTEST_GUILESS_MAIN(TestPlaces)
#include "tst_places.moc"
