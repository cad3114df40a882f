#pragma once

#include "gui/kit/formbase.h"
#include "core/message.h"
#include "format/filechoice.h"
#include "format/places.h"

#include <functional>
#include <optional>

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The modal dialog that picks the directory and name of a data file, for
// loading and for saving alike. It reads and writes no file: OK hands back
// the choice, Cancel none. It lists the files of one kind
// (filechoice::PortfolioKind or NetWorthKind).
class FileDialog : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "FileOpen";
    FileDialog(Dialogs &dialogs, qint16 fileKind, filechoice::Purpose purpose, QWidget *parent = nullptr);

    // The directory and name OK took; nothing before OK and after Cancel.
    const std::optional<filechoice::Choice> &choice() const { return m_choice; }

    // The name of the file the caller holds in memory, shown in CurFilNam.
    void setCurrentFileName(const QString &name);
    // The whole path of the file in memory: saving over it asks nothing,
    // saving over any other existing file asks first.
    void setCurrentFilePath(const QString &path) { m_currentPath = path; }

    // The directory the lists show, and its pattern.
    QString directory() const { return m_directory; }
    QString pattern() const { return m_pattern; }
    // Opens a directory, as a double click or Enter in the directory list does.
    bool openDirectory(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape cancels the dialog, as Cancel does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillDirectories(const QStringList &subdirs);
    void fillFiles(const QStringList &files);
    void fillDrives();
    // Shows the place that holds the directory shown, or none.
    void showDrive();
    void chooseDrive(int index);
    // True when another file of the list has the same name but for case.
    bool hasCaseTwin(const QString &fileName) const;
    void fileClicked(QListWidgetItem *item);
    void ok();
    void cancel();
    void fail(const QString &error);
    // Before a save over an existing file that is not the file in memory:
    // true when the user agrees to replace it.
    bool mayReplace(const filechoice::Choice &choice);

    Dialogs &m_dialogs;
    filechoice::Purpose m_purpose;
    std::optional<filechoice::Choice> m_choice;
    QString m_directory;
    QString m_pattern;
    QLabel *m_current;
    QLineEdit *m_name;
    QPushButton *m_ok;
    QLabel *m_path;
    QListWidget *m_files;
    QComboBox *m_drives;
    QListWidget *m_dirs;
    bool m_filling = false;
    qint16 m_kind = 0;
    // The drive list's places: home, documents, samples, media and shares.
    QList<places::Place> m_places;
    QString m_currentPath;
};

// Shows the file dialog modally through the Dialogs seam, with the name of
// the file in memory (and its whole path, when known): the file chosen, or
// nothing when the user cancelled.
std::optional<filechoice::Choice> RunFileDialog(Dialogs &dialogs, qint16 fileKind, filechoice::Purpose purpose,
                                                const QString &fileInMemory, const QString &fileInMemoryPath,
                                                QWidget *parent);

// Loading or saving a data file through the file dialog: the one sequence
// that the portfolio and the net worth statement share.
struct DataFileJob {
    qint16 fileKind = filechoice::PortfolioKind;
    filechoice::Purpose purpose = filechoice::Purpose::Load;
    QString nameInMemory;   // shown in the dialog
    QString pathInMemory;   // saving over it asks nothing
    // Saving: the question to ask before replacing a file that changed on
    // disk since it was loaded or saved, or nothing; No keeps the file.
    std::function<std::optional<Message>(const filechoice::Choice &)> changedOnDisk;
    // Saving: writes the file chosen; the message of a failure, or nothing.
    std::function<std::optional<Message>(const filechoice::Choice &)> save;
    // Loading: loads the file chosen and reports its own failure; true when loaded.
    std::function<bool(const filechoice::Choice &)> load;
};

// What became of a DataFileJob.
enum class FileJobOutcome {
    Cancelled,   // no file chosen, or No to the changed-on-disk question
    Done,        // loaded or saved
    Failed,      // chosen, but the load or save failed (and said so)
};

// Runs the file dialog for the job, then, for a save, asks the
// changed-on-disk question and writes under the wait cursor, showing a
// failure's message over `parent`; for a load, hands the choice to `load`.
FileJobOutcome RunDataFileJob(Dialogs &dialogs, QWidget *parent, const DataFileJob &job);
