#pragma once

#include "gui/kit/formbase.h"
#include "format/places.h"

struct AppState;
class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The modal dialog that picks the directory and name of a data file, for
// loading and for saving alike. It reads and writes no file: it hands
// ChosenDir and PassText back through AppState, or AppMode 6 for Cancel.
// The caller sets AppMode (1 portfolio, 2 net worth) and FileDlgTitle first.
class FileDialog : public FixedDialog {
    Q_OBJECT
public:
    // The dialog's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "FileOpen";
    FileDialog(AppState &state, Dialogs &dialogs, QWidget *parent = nullptr);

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
    void fillDirectories();
    void fillFiles();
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
    bool mayReplace(const QString &passText);

    AppState &m_state;
    Dialogs &m_dialogs;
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
// the file in memory (and its whole path, when known); the answer is in
// AppState afterwards.
void RunFileDialog(Dialogs &dialogs, AppState &state, const QString &fileInMemory, QWidget *parent,
                   const QString &fileInMemoryPath = QString());
