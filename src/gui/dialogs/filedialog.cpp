// The file dialog form: directory, name and the list of files.
#include "gui/dialogs/filedialog.h"

#include "gui/kit/datafolders.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "format/filechoice.h"
#include "format/places.h"
#include "gui/kit/settings.h"
#include "gui/kit/textbound.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kPathRole = Qt::UserRole;

// A cyan list of the dialog, named and placed in twips.
template <typename List>
List *place(List *list, const char *name, int left, int top, int width, int height)
{
    list->setObjectName(QLatin1String(name));
    list->setGeometry(look::twipsRect(left, top, width, height));
    look::setRoleColor(list, QPalette::Base, look::Cyan);
    return list;
}

// The platform's reason why a directory cannot be listed, or nothing.
QString unreadable(const QString &path)
{
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + path;
    ::closedir(dir);
    return QString();
}

// A folder's entries as the dialog lists them, read in one pass of the
// folder: its subfolders, and its readable files whose names match the
// pattern ignoring case; hidden names (a leading dot) left out, a link
// counted as what it leads to and a broken one left out; each list sorted
// by name ignoring case. Only a link, or an entry whose kind the folder does
// not tell, costs a look at the entry itself, so a folder of a thousand
// files lists quickly.
struct Listing {
    QStringList dirs;
    QStringList files;
};

void sortIgnoringCase(QStringList &names)
{
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(std::size_t(names.size()));
    for (const QString &name : std::as_const(names))
        keyed.emplace_back(name.toLower(), name);
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto &k : keyed)
        names.append(std::move(k.second));
}

Listing listFolder(const QString &path, const QString &pattern)
{
    Listing listing;
    const QRegularExpression match = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    const QByteArray folder = QFile::encodeName(path);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return listing;
    // Entries are looked at relative to the open folder, not by their whole paths.
    const int at = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;   // hidden, and the folder itself and its parent
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target;
            if (::fstatat(at, entry->d_name, &target, 0) != 0)
                continue;
            isDir = S_ISDIR(target.st_mode);
            isFile = S_ISREG(target.st_mode);
        }
        if (!isDir && !isFile)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (isDir)
            listing.dirs.append(name);
        else if (match.match(name).hasMatch() && ::faccessat(at, entry->d_name, R_OK, 0) == 0)
            listing.files.append(name);
    }
    ::closedir(dir);
    sortIgnoringCase(listing.dirs);
    sortIgnoringCase(listing.files);
    return listing;
}

// True when the list may give every name the size of its first: each name
// is plain ASCII, drawn on one line in the list's own font (and so as high
// as any other), and bounded narrower than the list with its scroll bar
// shown, so that every item is as wide as the list whichever its own width.
// The list then measures one item when it is shown instead of laying out
// every name, which is most of showing a folder of a thousand files. A name
// that may be wider than the list, or one with any other character (its
// glyphs may come from a font of another height), keeps every item measured.
bool namesFitOneSize(const QListWidget *list, const QStringList &names)
{
    const QStyle *style = list->style();
    // The item's margins beside its text, and a pixel either side for
    // rounding the laid-out width up.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 2;
    const int room = list->width() - 2 * list->frameWidth()
                     - style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar()) - margins;
    TextBound &bound = TextBound::of(list->font());
    for (const QString &name : names) {
        const int most = bound.bound(name);
        if (most < 0 || most > room)
            return false;
    }
    return true;
}

// Where the dialog opens for a kind of file: the folder handed back last
// time, while it is there; otherwise the documents folder, where the samples
// wait; otherwise the home folder.
QString startFolder(qint16 fileKind)
{
    const QString last = settings::LastFolder(fileKind);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// The places of the drive list, from the system's mounts as they are now.
QList<places::Place> currentPlaces()
{
    QList<places::Mount> mounts;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        QString name = volume.name();
        if (name.isEmpty() && places::IsNetworkShare(volume.fileSystemType()))
            name = QString::fromLocal8Bit(volume.device());
        mounts.append({volume.rootPath(), volume.fileSystemType(), name});
    }
    // The shares the desktop mounted for the user (GNOME's gvfs).
    QStringList shares;
    const QString gvfs = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/gvfs");
    const QStringList entries = QDir(gvfs).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries)
        shares.append(gvfs + u'/' + entry);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir())
        documents.clear();
    return places::Places(QDir::homePath(), documents, datafolders::SamplesFolder(), mounts, shares);
}

} // namespace

FileDialog::FileDialog(Dialogs &dialogs, qint16 fileKind, filechoice::Purpose purpose, QWidget *parent)
    : FixedDialog(QLatin1String(HistoricName), 1410, 1845, 6915, 3825, look::Grey, parent),
      m_dialogs(dialogs), m_purpose(purpose), m_kind(fileKind)
{
    // Kept out of the task bar, as a part of the window that opened it.
    setWindowFlag(Qt::Tool, true);

    addLabel(this, QStringLiteral("Label1"), QStringLiteral(" File Name in Memory:"), 180, 135, 2445, 285,
             look::Cyan, false, look::FormPoints);
    m_current = addLabel(this, QStringLiteral("CurFilNam"), QString(), 2610, 135, 4155, 285, look::Cyan,
                         false, look::FormPoints);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TxtOpenFile"));
    m_name->setGeometry(look::twipsRect(180, 585, 3975, 375));
    look::setRoleColor(m_name, QPalette::Base, look::Yellow);
    look::setRoleColor(m_name, QPalette::Text, 0x00000000);
    m_name->installEventFilter(this);
    // What each control holds, as a screen reader says it: no label names them.
    m_name->setAccessibleName(QStringLiteral("File name"));

    m_ok = addButton(this, QStringLiteral("Calc"), QStringLiteral("&OK"), 4365, 585, 1095, 375, look::Cyan);
    Button *cancelButton = addButton(this, QStringLiteral("Xbutton"), QStringLiteral("&Cancel"), 5715, 585,
                                     1050, 375, look::Cyan);
    m_path = addLabel(this, QStringLiteral("lblOpenPath"), QString(), 135, 1170, 6540, 240, look::Grey,
                      false, look::FormPoints);

    m_files = place(new QListWidget(this), "filOpenList", 90, 1440, 3210, 2190);

    m_drives = place(new QComboBox(this), "drvOpenList", 3375, 1440, 3435, 360);
    look::setRoleColor(m_drives, QPalette::Button, look::Cyan);

    m_dirs = place(new QListWidget(this), "dirOpenList", 3375, 1755, 3435, 1920);
    m_files->setAccessibleName(QStringLiteral("Files"));
    m_dirs->setAccessibleName(QStringLiteral("Folders"));
    m_drives->setAccessibleName(QStringLiteral("Drives"));
    m_files->installEventFilter(this);

    connect(m_ok, &QPushButton::clicked, this, &FileDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &FileDialog::cancel);
    connect(m_files, &QListWidget::itemClicked, this, &FileDialog::fileClicked);
    connect(m_files, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { if (!m_filling) fileClicked(item); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { m_name->setFocus(); });
    connect(m_dirs, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (!m_filling)
            openDirectory(item->data(kPathRole).toString());
    });
    connect(m_drives, &QComboBox::activated, this, &FileDialog::chooseDrive);

    // Every use starts in the folder last used for its kind of file.
    setWindowTitle(filechoice::Caption(m_purpose));
    m_pattern = filechoice::Pattern(m_kind);
    fillDrives();
    if (!openDirectory(startFolder(m_kind)))
        openDirectory(QDir::homePath());
}

void FileDialog::setCurrentFileName(const QString &name)
{
    m_current->setText(name);
}

bool FileDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the name box confirms, as OK does.
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_ok->click();
            return true;
        }
    }
    // Enter on a file of the list takes it, as OK does.
    if (watched == m_files && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_files->currentItem()) {
            fileClicked(m_files->currentItem());
            m_ok->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FileDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    FixedDialog::keyPressEvent(event);
}

void FileDialog::fail(const QString &error)
{
    m_dialogs.message(this, error, windowTitle());
}

void FileDialog::fillDrives()
{
    m_filling = true;
    m_drives->clear();
    m_places = currentPlaces();
    for (const places::Place &place : std::as_const(m_places)) {
        m_drives->addItem(place.name, place.path);
        m_drives->setItemData(m_drives->count() - 1, place.path, Qt::ToolTipRole);
    }
    m_filling = false;
}

void FileDialog::showDrive()
{
    m_filling = true;
    m_drives->setCurrentIndex(places::PlaceOf(m_places, m_directory));
    m_drives->setToolTip(m_drives->currentIndex() < 0 ? QString() : m_drives->currentData().toString());
    m_filling = false;
}

void FileDialog::chooseDrive(int index)
{
    if (index < 0 || index >= m_places.size())
        return;
    if (!openDirectory(m_places.at(index).path)) {
        // Back to the place of the directory shown.
        showDrive();
    }
}

bool FileDialog::openDirectory(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString error = unreadable(clean);
    if (!error.isEmpty()) {
        fail(error);
        m_name->setFocus();
        return false;
    }
    m_directory = clean;
    m_path->setText(m_directory);
    m_name->setText(m_pattern);
    const Listing listing = listFolder(m_directory, m_pattern);
    fillDirectories(listing.dirs);
    fillFiles(listing.files);
    showDrive();
    return true;
}

void FileDialog::fillDirectories(const QStringList &subdirs)
{
    // The path from the root down to the directory, then its subdirectories
    // one level further in; the open directory is the highlighted entry.
    m_filling = true;
    m_dirs->clear();
    QStringList chain;
    for (QDir dir(m_directory);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int level = 0;
    QListWidgetItem *open = nullptr;
    for (const QString &path : std::as_const(chain)) {
        const QString name = QDir(path).isRoot() ? path : QFileInfo(path).fileName();
        auto *item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + name, m_dirs);
        item->setData(kPathRole, path);
        open = item;
        ++level;
    }
    for (const QString &sub : subdirs) {
        auto *item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + sub, m_dirs);
        item->setData(kPathRole, QDir(m_directory).filePath(sub));
    }
    m_dirs->setCurrentItem(open);
    m_filling = false;
}

void FileDialog::fillFiles(const QStringList &files)
{
    m_filling = true;
    m_files->clear();
    m_files->setUniformItemSizes(namesFitOneSize(m_files, files));
    // Names are case-sensitive on disk; the pattern matches ignoring case.
    m_files->addItems(files);
    m_files->setCurrentRow(-1);
    m_filling = false;
}

bool FileDialog::hasCaseTwin(const QString &fileName) const
{
    for (int i = 0; i < m_files->count(); ++i) {
        const QString other = m_files->item(i)->text();
        if (other != fileName && other.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void FileDialog::fileClicked(QListWidgetItem *item)
{
    if (item)
        m_name->setText(item->text());
}

void FileDialog::ok()
{
    const QString caption = windowTitle();
    // The name is kept as typed: file names are case-sensitive here, and
    // capitals do not always fold back ("Straße"). A name without an
    // extension gets the kind's.
    m_name->setText(filechoice::WithExtension(m_name->text(), m_kind));
    if (const auto refusal = filechoice::CheckExtension(m_name->text(), m_kind, caption)) {
        m_dialogs.message(this, *refusal);
        return;
    }
    m_ok->setFocus();
    // A directory highlighted but not opened is opened now; that resets the name.
    // If that fails, the choice is taken as it stands and the caller reports
    // any problem when it opens the file.
    bool opened = true;
    if (QListWidgetItem *highlighted = m_dirs->currentItem()) {
        const QString path = highlighted->data(kPathRole).toString();
        if (path != m_directory)
            opened = openDirectory(path);
    }
    const QListWidgetItem *selected = m_files->currentItem();
    const bool isSelected = selected && selected->text().compare(m_name->text(), Qt::CaseInsensitive) == 0;
    if (opened && !isSelected && filechoice::HasWildcard(m_name->text())) {
        m_name->setText(m_pattern);
        m_name->setFocus();
        return;
    }
    filechoice::Choice choice{filechoice::ChosenDirOf(m_directory), m_name->text()};
    // The next use for this kind of file, in this run or a later one,
    // starts here.
    settings::SetLastFolder(m_kind, m_directory);
    // A name typed in other capitals than the file picked from the list
    // cannot tell apart two files whose names differ only in case: the file
    // picked is then handed back by its own name, so that it is the one opened.
    if (opened && isSelected && hasCaseTwin(selected->text()))
        choice.name = selected->text();
    if (!mayReplace(choice)) {
        m_name->setFocus(Qt::OtherFocusReason);
        m_name->selectAll();
        return;
    }
    m_choice = choice;
    done(QDialog::Accepted);
}

bool FileDialog::mayReplace(const filechoice::Choice &choice)
{
    if (m_purpose != filechoice::Purpose::Save)
        return true;
    const QFileInfo target(filechoice::ResolvePath(choice));
    if (!target.exists())
        return true;
    if (!m_currentPath.isEmpty() && target.canonicalFilePath() == QFileInfo(m_currentPath).canonicalFilePath())
        return true;
    return m_dialogs.askYesNo(this, filechoice::ReplaceQuestion(choice.name), windowTitle()) == Dialogs::Answer::Yes;
}

void FileDialog::cancel()
{
    m_choice.reset();
    done(QDialog::Rejected);
}

std::optional<filechoice::Choice> RunFileDialog(Dialogs &dialogs, qint16 fileKind, filechoice::Purpose purpose,
                                                const QString &fileInMemory, const QString &fileInMemoryPath,
                                                QWidget *parent)
{
    FileDialog dialog(dialogs, fileKind, purpose, parent);
    dialog.setCurrentFileName(fileInMemory);
    dialog.setCurrentFilePath(fileInMemoryPath);
    dialogs.runModal(dialog);
    // Closed without OK, however that came about: no choice. An empty name
    // chooses no file either.
    if (dialog.result() != QDialog::Accepted || !dialog.choice() || dialog.choice()->name.isEmpty())
        return std::nullopt;
    return dialog.choice();
}

FileJobOutcome RunDataFileJob(Dialogs &dialogs, QWidget *parent, const DataFileJob &job)
{
    const std::optional<filechoice::Choice> chosen =
        RunFileDialog(dialogs, job.fileKind, job.purpose, job.nameInMemory, job.pathInMemory, parent);
    if (!chosen)
        return FileJobOutcome::Cancelled;
    if (job.purpose == filechoice::Purpose::Load)
        return job.load(*chosen) ? FileJobOutcome::Done : FileJobOutcome::Failed;
    if (job.changedOnDisk) {
        if (const std::optional<Message> question = job.changedOnDisk(*chosen);
            question && dialogs.askYesNo(parent, question->text, question->title) != Dialogs::Answer::Yes)
            return FileJobOutcome::Cancelled;
    }
    std::optional<Message> failure;
    {
        WaitCursor wait;
        failure = job.save(*chosen);
    }
    if (!failure)
        return FileJobOutcome::Done;
    dialogs.message(parent, *failure);
    return FileJobOutcome::Failed;
}
