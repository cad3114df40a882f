// The file dialog on a temporary directory tree: the opening steps, the lists,
// OK's rules and Cancel, as its callers see them in the choice it hands back.
#include "format/filechoice.h"
#include "gui/kit/datafolders.h"
#include "gui/dialogs/filedialog.h"
#include "gui/kit/settings.h"
#include "support/scripteddialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

// Drives a real FileDialog through its child widgets, found by object name, and checks the result,
// the visibility and the choice it ends with. The temporary tree is built once and shared by the
// tests, while init gives each run a new ScriptedDialogs, which records messages and supplies
// answers, and points both file kinds at the tree. A test then calls open, which builds and shows
// the dialog, sets the name box or the lists, and confirms with ok. Because the last folders are
// read when the dialog is built, a test that changes them has to do so before open.
class TestFileDialog : public QObject {
    Q_OBJECT

    QTemporaryDir tree;
    // Declared before the dialog so that it is destroyed after it: the dialog is built with a
    // reference to this object.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<FileDialog> dialog;

    // Opening for writing alone creates the file, or empties one that is there. A failed QVERIFY
    // returns from this helper only, so the caller runs on with the test already marked as failed.
    static void touch(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    void open(qint16 mode, const QString &title = QStringLiteral("Load File"))
    {
        // The title only selects the purpose here, and anything but "Save File" means loading. The
        // window title is the dialog's own work, which openingSteps compares.
        const auto purpose =
            title == QLatin1String("Save File") ? filechoice::Purpose::Save : filechoice::Purpose::Load;
        // A test may call open repeatedly: the new dialog is built first, then the assignment
        // destroys the one before it.
        dialog = std::make_unique<FileDialog>(*dialogs, mode, purpose);
        dialog->setCurrentFileName(QStringLiteral("SAMPLE.PQS"));
        dialog->show();
    }
    // The name and directory OK handed back; empty while there is no choice.
    QString chosenName() const { return dialog->choice() ? dialog->choice()->name : QString(); }
    // The directory in a choice ends with "/", unlike the one dialog->directory() gives, so the
    // tests add the slash to what they expect.
    QString chosenDir() const { return dialog->choice() ? dialog->choice()->dir : QString(); }
    // The strings in these lookups are the object names set in the dialog. findChild gives null
    // for a name no child has, so a widget renamed there must be renamed here too.
    QLineEdit *name() const { return dialog->findChild<QLineEdit *>("TxtOpenFile"); }
    QListWidget *files() const { return dialog->findChild<QListWidget *>("filOpenList"); }
    QListWidget *dirs() const { return dialog->findChild<QListWidget *>("dirOpenList"); }
    // click() emits the button's signal before it returns, so a test can compare the outcome on
    // the next line. Scripted answers must therefore be in place before this call.
    void ok() { dialog->findChild<QPushButton *>("Calc")->click(); }
    QStringList fileNames() const
    {
        QStringList names;
        for (int i = 0; i < files()->count(); ++i)
            names.append(files()->item(i)->text());
        return names;
    }
    // Matches the full path kept under Qt::UserRole, not the text shown, and gives null when the
    // path is not listed.
    QListWidgetItem *dirEntry(const QString &path) const
    {
        for (int i = 0; i < dirs()->count(); ++i)
            if (dirs()->item(i)->data(Qt::UserRole).toString() == path)
                return dirs()->item(i);
        return nullptr;
    }
    // The canonical path has symbolic links resolved, so the comparisons still hold where the
    // temporary folder is itself reached through a link.
    QString root() const { return QDir(tree.path()).canonicalPath(); }
    // Opens the folder, picks the name and confirms; true when accepted.
    bool openDirectoryAndOk(const QString &folder, const QString &fileName)
    {
        // When the folder cannot be opened, neither the name box nor OK is touched.
        if (!dialog->openDirectory(folder))
            return false;
        // The name has to come after the folder, since opening a folder puts the pattern back in
        // the name box.
        name()->setText(fileName);
        ok();
        return dialog->result() == QDialog::Accepted;
    }

private slots:
    // Qt Test runs this once, before the first test. The names mix capitals and small letters, and
    // notes.txt is there to be filtered out.
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        // Creates DATA on the way. DATA/old stays empty for the test of Enter on an empty list.
        QDir(tree.path()).mkpath(QStringLiteral("DATA/old"));
        touch(tree.filePath(QStringLiteral("my.pqs")));
        touch(tree.filePath(QStringLiteral("OTHER.PQS")));
        touch(tree.filePath(QStringLiteral("worth.pqw")));
        touch(tree.filePath(QStringLiteral("notes.txt")));
        touch(tree.filePath(QStringLiteral("DATA/IN.PQS")));
    }



    // Runs before each test and again for each data row, so messages, answers and scripts left by
    // one run never reach the next.
    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        // The dialog opens where it was last used for the kind of file.
        settings::SetLastFolder(filechoice::PortfolioKind, root());
        settings::SetLastFolder(filechoice::NetWorthKind, root());
    }

    // Destroys the dialog while the ScriptedDialogs it refers to still exists; the next init
    // replaces that object.
    void cleanup() { dialog.reset(); }

    // Where the dialog opens: the documents folder the first time (where
    // the samples wait), then the folder handed back last for that kind of
    // file, in this run and the next, while that folder is there.
    void startFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        // Restores HOME on every way out, including the early return of a failed check. Being
        // declared after the temporary home, it acts before that folder is deleted.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
        qputenv("HOME", QFile::encodeName(home.path()));
        const QString documents = home.path() + QStringLiteral("/Documents");
        QVERIFY(QDir().mkpath(documents));
        // Clears the folders init has just stored, so that the dialog opens as it would the first
        // time.
        QSettings(QStringLiteral("Ledgerwick"), QStringLiteral("Ledgerwick")).clear();

        open(filechoice::PortfolioKind);
        QCOMPARE(dialog->directory(), documents);
        // Only an accepted choice is under test here: this one makes DATA the portfolio folder
        // that the later steps expect.
        QVERIFY(openDirectoryAndOk(root() + QStringLiteral("/DATA"), QStringLiteral("IN.PQS")));
        // The net worth file's folder is its own.
        open(filechoice::NetWorthKind);
        QCOMPARE(dialog->directory(), documents);
        dialog->findChild<QPushButton *>("Xbutton")->click();
        open(filechoice::PortfolioKind);
        // The portfolio folder survives both the new dialog and the net worth dialog opened and
        // cancelled in between.
        QCOMPARE(dialog->directory(), root() + QStringLiteral("/DATA"));
        // Kept on disk for the next run.
        QCOMPARE(QSettings(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Ledgerwick/Ledgerwick.conf"),
                           QSettings::IniFormat)
                     .value(QStringLiteral("FileDialog/PortfolioFolder"))
                     .toString(),
                 root() + QStringLiteral("/DATA"));

        // A folder that has gone since: the documents folder again, then
        // the home folder when that is gone too.
        QTemporaryDir gone;
        // The folder is stored while it exists and removed afterwards, which leaves a setting that
        // points nowhere.
        settings::SetLastFolder(filechoice::PortfolioKind, gone.path());
        gone.remove();
        open(filechoice::PortfolioKind);
        QCOMPARE(dialog->directory(), documents);
        // With the stored folder and the documents folder both gone, the home folder is the one
        // left to open.
        QVERIFY(QDir(documents).removeRecursively());
        open(filechoice::PortfolioKind);
        QCOMPARE(dialog->directory(), QDir(home.path()).canonicalPath());
        // Falling back to another folder is silent: none of the openings above showed a message.
        QVERIFY(dialogs->shown.isEmpty());
    }

    // The drive list offers the places a user keeps files, not every mount
    // point: home and documents first, and the place of the folder shown.
    void placesInTheDriveList()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
        qputenv("HOME", QFile::encodeName(home.path()));
        // Creates Documents as well as Money inside it, so both the home and the documents place
        // exist when the list is filled.
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/Documents/Money")));
        settings::SetLastFolder(filechoice::PortfolioKind, home.path() + QStringLiteral("/Documents/Money"));
        open(filechoice::PortfolioKind);
        auto *drives = dialog->findChild<QComboBox *>("drvOpenList");
        // Checked first because the next lines read entries 0 and 1.
        QVERIFY(drives->count() >= 2);
        QCOMPARE(drives->itemText(0), QStringLiteral("Home"));
        QCOMPARE(drives->itemData(0).toString(), home.path());
        QCOMPARE(drives->itemText(1), QStringLiteral("Documents"));
        for (int i = 0; i < drives->count(); ++i) {
            const QString path = drives->itemData(i).toString();
            // The path is the failure text, so a failing run shows which entry should not be
            // offered.
            QVERIFY2(path != QLatin1String("/proc") && path != QLatin1String("/sys") && path != QLatin1String("/"),
                     qPrintable(path));
        }
        // The dialog opened in Documents/Money, which lies inside both Home and Documents. The
        // nearer of the two is the one shown as current.
        QCOMPARE(drives->currentText(), QStringLiteral("Documents"));
        // Choosing a place opens it.
        emit drives->activated(0);
        QCOMPARE(dialog->directory(), home.path());
        QCOMPARE(drives->currentText(), QStringLiteral("Home"));
    }

    void openingSteps_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("listed");
        // The order ignores case: "my.pqs" comes before "OTHER.PQS", although a plain comparison
        // of character codes would put the capitals first.
        QTest::newRow("portfolio") << 1 << "*.PQS" << QStringList{"my.pqs", "OTHER.PQS"};
        QTest::newRow("net worth") << 2 << "*.PQW" << QStringList{"worth.pqw"};
    }

    void openingSteps()
    {
        QFETCH(int, mode);
        QFETCH(QString, pattern);
        QFETCH(QStringList, listed);
        open(qint16(mode), QStringLiteral("Save File"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save File"));
        // There is no choice before OK, even though the name box already holds a pattern.
        QCOMPARE(chosenName(), QString());
        QCOMPARE(chosenDir(), QString());
        QCOMPARE(name()->text(), pattern);
        QCOMPARE(dialog->directory(), root());
        QCOMPARE(dialog->findChild<QLabel *>("lblOpenPath")->text(), root());
        QCOMPARE(dialog->findChild<QLabel *>("CurFilNam")->text(), QStringLiteral("SAMPLE.PQS"));
        QCOMPARE(fileNames(), listed);
        // The directory list runs from the root down, then the subdirectories.
        QCOMPARE(dirs()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("/"));
        QVERIFY(dirEntry(root() + QStringLiteral("/DATA")));
        // The folder being shown is the current entry, so OK on an untouched list has no other
        // directory to open.
        QCOMPARE(dirs()->currentItem()->data(Qt::UserRole).toString(), root());
    }

    // What a folder's lists hold: subfolders and matching files by name
    // ignoring case, hidden names left out, a link listed as what it leads
    // to, a broken link and anything that is neither file nor folder left out.
    void folderListing()
    {
        QTemporaryDir folder;
        QDir d(folder.path());
        for (const char *sub : {"beta", "Alpha", ".hidden", "gamma"})
            QVERIFY(d.mkdir(QLatin1String(sub)));
        // Three names match in different case. The others fail for one reason each: a leading
        // period hides .secret.PQS, notes.txt is another kind, and x.PQSX merely begins its
        // extension with PQS.
        for (const char *file : {"b.PQS", "a.pqs", "C.Pqs", ".secret.PQS", "notes.txt", "x.PQSX"})
            touch(d.filePath(QLatin1String(file)));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("a.pqs")), d.filePath(QStringLiteral("link.PQS"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("gamma")), d.filePath(QStringLiteral("Delta"))));
        // gone.PQS is never created, so this link leads nowhere although its own name matches the
        // pattern.
        QVERIFY(QFile::link(d.filePath(QStringLiteral("gone.PQS")), d.filePath(QStringLiteral("broken.PQS"))));
        // A named pipe whose name matches the pattern, to show that the name alone does not get an
        // entry listed. mkfifo returns 0 on success.
        QVERIFY(::mkfifo(QFile::encodeName(d.filePath(QStringLiteral("pipe.PQS"))).constData(), 0600) == 0);
        // A folder named like a portfolio file belongs among the subfolders and not among the
        // files.
        QVERIFY(QDir().mkpath(d.filePath(QStringLiteral("dir.PQS"))));

        open(filechoice::PortfolioKind);
        QVERIFY(dialog->openDirectory(folder.path()));
        // The parentheses keep the commas inside the braces from being read as separate arguments
        // of the macro.
        QCOMPARE(fileNames(), (QStringList{"a.pqs", "b.PQS", "C.Pqs", "link.PQS"}));
        const QString at = QDir::cleanPath(QDir(folder.path()).absolutePath());
        QStringList subfolders;
        for (int i = 0; i < dirs()->count(); ++i) {
            const QString path = dirs()->item(i)->data(Qt::UserRole).toString();
            // The directory list also holds the path from the root down to this folder. Asking for
            // the folder's path followed by "/" leaves out those entries and the folder itself.
            if (path.startsWith(at + QLatin1Char('/')))
                subfolders.append(QFileInfo(path).fileName());
        }
        QCOMPARE(subfolders, (QStringList{"Alpha", "beta", "Delta", "dir.PQS", "gamma"}));
    }

    // The file list lays its names out as a list that measures every one
    // of them does: each item as high and as wide, scrolled as far either
    // way, whether the names fit the list, one is too wide for it or one
    // holds letters beyond plain ASCII. Only names that all fit let the
    // list measure its first item alone.
    void fileListLayout_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("measuresOne");
        QTest::addColumn<bool>("scrollsAcross");
        QTest::newRow("all fit") << QStringList{} << true << false;
        // The long name sorts ahead of the FUND names, and its width calls for the sideways scroll
        // bar.
        QTest::newRow("one too wide")
            << QStringList{QStringLiteral("A NAME FAR TOO WIDE FOR THE LIST OF FILES TO SHOW WHOLE.PQS")} << false
            << true;
        // These names are short enough to fit, yet the list must measure each item: letters beyond
        // ASCII may be drawn with another font and so differ in height.
        QTest::newRow("beyond ASCII") << QStringList{QStringLiteral("\u00C4rger.PQS"), QStringLiteral("\u65E5\u672C.PQS")}
                                      << false << false;
    }
    void fileListLayout()
    {
        QFETCH(QStringList, extra);
        QFETCH(bool, measuresOne);
        QFETCH(bool, scrollsAcross);
        QTemporaryDir folder;
        QStringList names = extra;
        // Gives FUND0001.PQS to FUND0040.PQS: the number is padded with zeros to four digits, so 7
        // becomes 0007.
        for (int i = 1; i <= 40; ++i)
            names << QStringLiteral("FUND%1.PQS").arg(i, 4, 10, QLatin1Char('0'));
        for (const QString &file : std::as_const(names))
            touch(folder.filePath(file));

        open(filechoice::PortfolioKind);
        QVERIFY(dialog->openDirectory(folder.path()));
        // With uniformItemSizes on, Qt takes the size of the first item for all of them, which is
        // right only while every name would measure the same or fit the list anyway.
        QCOMPARE(files()->uniformItemSizes(), measuresOne);
        // The reference: a plain list with the same font, size and names, where uniformItemSizes
        // keeps its default of false and every item is measured.
        QListWidget measured;
        measured.setFont(files()->font());
        measured.resize(files()->size());
        measured.addItems(fileNames());
        measured.show();
        // Both windows have to be on screen before their rectangles and scroll ranges are
        // compared, since the layout depends on the shown size.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(QTest::qWaitForWindowExposed(&measured));
        // Equal counts come first because the loop uses one index for both lists.
        QCOMPARE(files()->count(), names.size());
        for (int i = 0; i < files()->count(); ++i)
            QCOMPARE(files()->visualItemRect(files()->item(i)), measured.visualItemRect(measured.item(i)));
        QCOMPARE(files()->horizontalScrollBar()->maximum(), measured.horizontalScrollBar()->maximum());
        QCOMPARE(files()->verticalScrollBar()->maximum(), measured.verticalScrollBar()->maximum());
        QCOMPARE(files()->horizontalScrollBar()->isVisible(), scrollsAcross);
    }

    void okRules_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");   // empty: accepted
        QTest::addColumn<QString>("passText");
        // Names are kept as typed; a name without an extension gets the kind's.
        QTest::newRow("small letters") << 1 << "my.pqs" << "" << "my.pqs";
        QTest::newRow("new name") << 1 << "new.pqs" << "" << "new.pqs";
        // In capitals "ß" becomes "SS", and "STRASSE" in small letters is "strasse", another file
        // name. The typed text must come through without any such conversion.
        QTest::newRow("capitals that do not fold back") << 1 << "Straße.PQS" << "" << "Straße.PQS";
        // The first letter is the single character "ﬁ", which becomes the two letters "FI" in
        // capitals and does not turn back.
        QTest::newRow("ligature") << 1 << "ﬁnance.PQS" << "" << "ﬁnance.PQS";
        // A second period is refused even though the name ends in the right extension.
        QTest::newRow("two periods") << 1 << "A.B.PQS" << "Must be .PQS" << "";
        // No extension was typed, so the kind's own is added in capitals: NONAME becomes
        // NONAME.PQS.
        QTest::newRow("no period") << 1 << "NONAME" << "" << "NONAME.PQS";
        QTest::newRow("no period, net worth") << 2 << "home" << "" << "home.PQW";
        QTest::newRow("wrong kind") << 2 << "x.pqs" << "Must be .PQW" << "";
        QTest::newRow("net worth") << 2 << "x.pqw" << "" << "x.pqw";
        // A directory typed with the name stays part of the name; the directory handed back is
        // still the one the dialog shows.
        QTest::newRow("directory part") << 1 << "data/in.pqs" << "" << "data/in.pqs";
    }

    void okRules()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, passText);
        open(qint16(mode));
        name()->setText(typed);
        ok();
        // Holds for accepted and refused names alike: the box shows the name with its extension
        // filled in, so "home" of kind 2 reads "home.PQW".
        QCOMPARE(name()->text(), filechoice::WithExtension(typed, qint16(mode)));
        if (message.isEmpty()) {
            QVERIFY(dialogs->shown.isEmpty());
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QCOMPARE(chosenName(), passText);
            QCOMPARE(chosenDir(), root() + QLatin1Char('/'));
            QVERIFY(dialog->choice());
        } else {
            // A refusal shows exactly one message, leaves the dialog open and produces no choice.
            QCOMPARE(dialogs->shown.size(), 1);
            QCOMPARE(dialogs->last().text, message);
            QCOMPARE(dialogs->last().title, QStringLiteral("Load File"));
            QVERIFY(dialog->isVisible());
            QCOMPARE(chosenName(), QString());
        }
    }

    void savingOverAnExistingFileAsks_data()
    {
        QTest::addColumn<qint16>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inMemory");   // the file in memory, within the tree
        QTest::addColumn<QList<Dialogs::Answer>>("answers");
        QTest::addColumn<bool>("accepted");
        using A = Dialogs::Answer;
        const qint16 pqs = filechoice::PortfolioKind;
        const qint16 pqw = filechoice::NetWorthKind;
        const QString save = QStringLiteral("Save File");
        QTest::newRow("portfolio, No") << pqs << save << "OTHER.PQS" << "my.pqs" << QList<A>{A::No} << false;
        QTest::newRow("portfolio, Yes") << pqs << save << "OTHER.PQS" << "my.pqs" << QList<A>{A::Yes} << true;
        // The tree holds worth.pqw while WORTH.PQW is typed, so the search for an existing file
        // ignores case.
        QTest::newRow("net worth, No") << pqw << save << "WORTH.PQW" << "" << QList<A>{A::No} << false;
        QTest::newRow("net worth, Yes") << pqw << save << "WORTH.PQW" << "" << QList<A>{A::Yes} << true;
        // MY.PQS differs from the file in memory only in case and counts as the same file, so
        // saving over it needs no question.
        QTest::newRow("the file in memory") << pqs << save << "MY.PQS" << "my.pqs" << QList<A>{} << true;
        QTest::newRow("a new file") << pqs << save << "NEW.PQS" << "my.pqs" << QList<A>{} << true;
        // The file exists, but the question belongs to saving; loading it shows nothing.
        QTest::newRow("loading") << pqs << QStringLiteral("Load File") << "OTHER.PQS" << "" << QList<A>{} << true;
    }

    void savingOverAnExistingFileAsks()
    {
        QFETCH(qint16, mode);
        QFETCH(QString, title);
        QFETCH(QString, typed);
        QFETCH(QString, inMemory);
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(bool, accepted);
        open(mode, title);
        // An empty entry means that the dialog is told of no file in memory.
        if (!inMemory.isEmpty())
            dialog->setCurrentFilePath(tree.filePath(inMemory));
        // Queued before OK, because the question is asked while the click is still running.
        dialogs->answers = answers;
        name()->setText(typed);
        ok();
        // One message for each scripted answer. In the rows without answers this demands that
        // nothing was shown.
        QCOMPARE(dialogs->shown.size(), answers.size());
        if (!answers.isEmpty()) {
            QCOMPARE(dialogs->last().kind, QStringLiteral("yesno"));
            QCOMPARE(dialogs->last().text, typed + QStringLiteral(" already exists. Do you want to replace it?"));
            QCOMPARE(dialogs->last().title, title);
        }
        QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
        QCOMPARE(dialog->isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(chosenName(), typed);
        } else {
            // No keeps the file and the dialog, for another name.
            QVERIFY(chosenName().isEmpty());
            QCOMPARE(name()->text(), typed);
            // Focus can only be seen in an active window, so the check is waived where the
            // platform has not activated the dialog.
            QVERIFY(name()->hasFocus() || !dialog->isActiveWindow());
        }
    }

    void wildcardKeepsTheDialogOpen()
    {
        open(1);
        name()->setText(QStringLiteral("*.pqs"));
        ok();
        QVERIFY(dialog->isVisible());
        // The pattern is written back with the extension in capitals, and OK has filtered instead
        // of choosing.
        QCOMPARE(name()->text(), QStringLiteral("*.PQS"));
        // focusWidget() is the dialog's own record of its focus and is valid even while the window
        // is not active.
        QCOMPARE(dialog->focusWidget(), name());
        QCOMPARE(chosenName(), QString());
    }

    void fileListChoice()
    {
        open(1);
        files()->setCurrentRow(0);
        // Setting the current row does not emit itemClicked, so the test sends the signal a mouse
        // click would cause.
        emit files()->itemClicked(files()->item(0));
        QCOMPARE(name()->text(), QStringLiteral("my.pqs"));
        ok();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(chosenName(), QStringLiteral("my.pqs"));
    }

    // Two files whose names differ only in case: the one picked from the
    // list is handed back by its own name and is the one that opens.
    void caseTwinsOpenTheOnePicked()
    {
        QTemporaryDir twins;
        QVERIFY(twins.isValid());
        touch(twins.filePath(QStringLiteral("My.pqs")));
        touch(twins.filePath(QStringLiteral("mY.pqs")));
        // Replaces the folder init stored, and must precede open for the dialog to start here.
        settings::SetLastFolder(filechoice::PortfolioKind, twins.path());
        open(1);
        QCOMPARE(fileNames().size(), 2);
        // One dialog serves both rows and is already hidden in the second pass, so the choice has
        // to follow the new pick and not keep the first.
        for (int row = 0; row < 2; ++row) {
            const QString picked = files()->item(row)->text();
            files()->setCurrentRow(row);
            emit files()->itemClicked(files()->item(row));
            QCOMPARE(name()->text(), picked);
            ok();
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
            QCOMPARE(chosenName(), picked);
            // Resolving the choice must lead to the very file picked, not to its twin, although
            // either matches when case is ignored.
            QCOMPARE(filechoice::ResolvePath(chosenDir(), chosenName()),
                     QDir(twins.path()).canonicalPath() + QLatin1Char('/') + picked);
        }
    }

    void highlightedDirectoryIsOpenedByOk()
    {
        open(1);
        dirs()->setCurrentItem(dirEntry(root() + QStringLiteral("/DATA")));
        // Highlighting alone opens nothing: the dialog still shows the root of the tree.
        QCOMPARE(dialog->directory(), root());
        name()->setText(QStringLiteral("x.pqs"));
        // The highlighted directory goes first: OK opens DATA and drops "x.pqs" for the pattern,
        // without accepting.
        ok();
        QCOMPARE(dialog->directory(), root() + QStringLiteral("/DATA"));
        QCOMPARE(name()->text(), QStringLiteral("*.PQS"));
        QCOMPARE(fileNames(), QStringList{"IN.PQS"});
        QVERIFY(dialog->isVisible());
        QCOMPARE(chosenName(), QString());

        // Now opened, the directory is what OK hands back, with one "/".
        name()->setText(QStringLiteral("in.pqs"));
        ok();
        QCOMPARE(chosenDir(), root() + QStringLiteral("/DATA/"));
        // The file on disk is IN.PQS, but the name comes back as typed.
        QCOMPARE(chosenName(), QStringLiteral("in.pqs"));
    }

    void directoryChangeResetsTheName()
    {
        open(1);
        name()->setText(QStringLiteral("typed.pqs"));
        // itemActivated is what the list emits when the user activates an entry. Unlike the mere
        // highlight, it opens the directory at once.
        emit dirs()->itemActivated(dirEntry(root() + QStringLiteral("/DATA")));
        QCOMPARE(dialog->directory(), root() + QStringLiteral("/DATA"));
        QCOMPARE(name()->text(), QStringLiteral("*.PQS"));
        QCOMPARE(dialog->findChild<QLabel *>("lblOpenPath")->text(), root() + QStringLiteral("/DATA"));
    }

    void rootIsChosenWithOneSlash()
    {
        open(1);
        QVERIFY(dialog->openDirectory(QStringLiteral("/")));
        name()->setText(QStringLiteral("a.pqs"));
        ok();
        // A directory is handed back with "/" added, but the root already ends in one and must not
        // become "//".
        QCOMPARE(chosenDir(), QStringLiteral("/"));
        QCOMPARE(chosenName(), QStringLiteral("a.pqs"));
    }

    void cancel()
    {
        open(1);
        // A valid name is in the box, so the empty choice below comes from Cancel and not from a
        // lack of input.
        name()->setText(QStringLiteral("my.pqs"));
        dialog->findChild<QPushButton *>("Xbutton")->click();
        QVERIFY(!dialog->choice());
        QCOMPARE(chosenName(), QString());
        QCOMPARE(chosenDir(), QString());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
    }

    // Escape is Cancel, wherever the focus is; Enter on a file of the list
    // takes it as OK does; a double click only moves to the name box.
    void escapeCancels_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("name box") << "TxtOpenFile";
        QTest::newRow("file list") << "filOpenList";
        QTest::newRow("directory list") << "dirOpenList";
        QTest::newRow("OK button") << "Calc";
    }
    // closeRequestIsRefused shows that a bare reject() does not end the dialog, and that is what
    // QDialog calls for Escape. The key therefore needs handling of its own, whichever control
    // receives it.
    void escapeCancels()
    {
        QFETCH(QString, focus);
        open(1);
        QApplication::setActiveWindow(dialog.get());
        // Keyboard focus needs an active window, so the test waits for it before it sets the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        name()->setText(QStringLiteral("my.pqs"));
        auto *control = dialog->findChild<QWidget *>(focus);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        QVERIFY(!dialog->choice());
        QCOMPARE(chosenName(), QString());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->isVisible());
    }

    void enterOnAFileTakesIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void enterOnAFileTakesIt()
    {
        QFETCH(int, key);
        open(1);
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        files()->setFocus();
        // Moves the current row with the keyboard, so that Enter has a file to take.
        QTest::keyClick(files(), Qt::Key_Down);
        QTest::keyClick(files(), Qt::Key(key));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(chosenName(), files()->currentItem()->text().toUpper());
        QCOMPARE(chosenDir(), root() + QLatin1Char('/'));
    }

    void enterOnAnEmptyListDoesNothing()
    {
        open(1);
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QVERIFY(dialog->openDirectory(root() + QStringLiteral("/DATA/old")));
        QCOMPARE(files()->count(), 0);
        files()->setFocus();
        QTest::keyClick(files(), Qt::Key_Return);
        // With no file in the list, Return neither accepts nor closes the dialog.
        QVERIFY(dialog->isVisible());
        QCOMPARE(chosenName(), QString());
    }

    void doubleClickMovesToTheName()
    {
        open(1);
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        const QRect cell = files()->visualItemRect(files()->item(0));
        // Item rectangles are in viewport coordinates, so the mouse events go to the viewport and
        // not to the list itself.
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(files()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(dialog->isVisible());
        // Repeats the check for a while, as the focus may only arrive once pending events have
        // been handled.
        QTRY_VERIFY(name()->hasFocus());
        QCOMPARE(name()->text(), files()->item(0)->text());
    }

    void closeRequestIsRefused()
    {
        open(1);
        dialog->reject();
        // close() returns false when the close event is refused. The dialog ends through OK,
        // Cancel or Escape, as the tests above show.
        QVERIFY(!dialog->close());
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->choice());
    }

    void unreadableDirectory()
    {
        // A directory that vanished after it was listed cannot be opened:
        // a message with the system's reason, and the dialog stays where it was.
        QDir(tree.path()).mkpath(QStringLiteral("gone"));
        // Opened while the folder still exists, so that the list holds an entry for it.
        open(1);
        QListWidgetItem *gone = dirEntry(root() + QStringLiteral("/gone"));
        QVERIFY(gone);
        QVERIFY(QDir(tree.filePath(QStringLiteral("gone"))).removeRecursively());
        // The same item is used again further down, which relies on a failed opening leaving the
        // directory list as it was.
        emit dirs()->itemActivated(gone);
        QCOMPARE(dialogs->shown.size(), 1);
        QVERIFY(dialogs->last().text.contains(QStringLiteral("gone")));
        QCOMPARE(dialogs->last().title, QStringLiteral("Load File"));
        QCOMPARE(dialog->directory(), root());
        QVERIFY(dialog->isVisible());

        // OK with it still highlighted takes the choice as it stands.
        dirs()->setCurrentItem(gone);
        name()->setText(QStringLiteral("my.pqs"));
        ok();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Unlike DATA in highlightedDirectoryIsOpenedByOk, the missing folder does not hold OK up:
        // the name is accepted with the directory still shown.
        QCOMPARE(chosenDir(), root() + QLatin1Char('/'));
    }

    // The sample files are a place of the drive list wherever the program
    // is installed: the folder beside the program is the first looked at.
    void samplesFolderIsADrive()
    {
        // The order, for a program in a folder of this test's own: every
        // test program shares the folder it runs from, and one that finds
        // a samples folder there must not see another test's.
        QTemporaryDir own;
        QVERIFY(own.isValid());
        const QString program = own.filePath(QStringLiteral("bin"));
        const QString beside = program + QStringLiteral("/samples");
        const QString installed = own.filePath(QStringLiteral("share/ledgerwick/samples"));
        QVERIFY(QDir().mkpath(beside));
        QVERIFY(QDir().mkpath(installed));
        // Both folders exist at this point, so the result shows that the one beside the program
        // wins.
        QCOMPARE(datafolders::Find(QStringLiteral("samples"), program), beside);
        QVERIFY(QDir(beside).removeRecursively());
        // With that one removed, the search goes from bin to share/ledgerwick/samples next to it.
        QCOMPARE(datafolders::Find(QStringLiteral("samples"), program), installed);

        const QString samples = datafolders::SamplesFolder();
        QVERIFY(QFileInfo::exists(samples + QStringLiteral("/Dtasampl.PQS")));
        open(1);
        auto *drives = dialog->findChild<QComboBox *>("drvOpenList");
        // findData compares the stored paths and gives -1 when no entry has this one.
        const int place = drives->findData(samples);
        QVERIFY(place >= 0);
        QCOMPARE(drives->itemText(place), QStringLiteral("Samples"));
        QVERIFY(drives->currentIndex() != place);
        drives->setCurrentIndex(place);
        // setCurrentIndex does not emit activated, the signal of a user's choice, so it is sent by
        // hand.
        emit drives->activated(place);
        QCOMPARE(dialog->directory(), samples);
        QCOMPARE(drives->currentIndex(), place);
        // The list must hold this one file, so another portfolio file among the samples means a
        // change here.
        QCOMPARE(fileNames(), QStringList{QStringLiteral("Dtasampl.PQS")});
        // No click is sent this time: making the row current is enough for OK to hand back its
        // name.
        files()->setCurrentRow(0);
        ok();
        QCOMPARE(chosenDir(), samples + QLatin1Char('/'));
        QCOMPARE(chosenName(), QStringLiteral("Dtasampl.PQS"));
    }

    void runThroughTheSeam()
    {
        // The script stands in for the user while RunFileDialog is running, so it must be queued
        // before the call. A failed check inside it returns from the script only.
        dialogs->modalScripts.append([](QDialog &d) {
            QCOMPARE(d.findChild<QLabel *>("CurFilNam")->text(), QStringLiteral("MINE.PQS"));
            d.findChild<QLineEdit *>("TxtOpenFile")->setText(QStringLiteral("other.pqs"));
            d.findChild<QPushButton *>("Calc")->click();
        });
        const std::optional<filechoice::Choice> chosen = RunFileDialog(
            *dialogs, filechoice::PortfolioKind, filechoice::Purpose::Load, QStringLiteral("MINE.PQS"), QString(), nullptr);
        // An empty queue proves that the script was taken, and with it the checks it holds.
        QVERIFY(dialogs->modalScripts.isEmpty());
        QVERIFY(chosen);
        QCOMPARE(chosen->name, QStringLiteral("other.pqs"));
        QCOMPARE(chosen->dir, root() + QLatin1Char('/'));

        // Cancel, and a dialog closed without an answer, choose nothing.
        dialogs->modalScripts.append([](QDialog &d) { d.findChild<QPushButton *>("Xbutton")->click(); });
        dialogs->modalScripts.append([](QDialog &) {});
        // Each pass uses up one script in the order queued: first the Cancel click, then the one
        // that does nothing.
        for (int i = 0; i < 2; ++i)
            QVERIFY(!RunFileDialog(*dialogs, filechoice::PortfolioKind, filechoice::Purpose::Save, QString(),
                                   QString(), nullptr));
    }
};

// The include that follows brings in the generated code for Q_OBJECT, which is needed there
// because the class is defined in a source file.
QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
