// Dialogs for the widget tests: recorded messages and scripted answers.
#include "scripteddialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every test program keeps the program's settings and its data (the prices
// remembered) in a scratch folder of its own, made before main runs and
// removed when it ends, so that no test reads or changes the settings of the
// user who runs it, nor another test's.
struct ScratchSettings {
    // The X's are replaced to give each run a folder name of its own, and the folder is deleted
    // with this object. As a member it exists before the constructor body reads its path.
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/ledgerwick-test-config-XXXXXX")};
    ScratchSettings()
    {
        // QSettings and QStandardPaths look these variables up on Unix, so they have to be set
        // before the program first asks for a path.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path() + QStringLiteral("/data")));
    }
};
// A global object, so its constructor runs before main in each program this is linked into, and
// its destructor at the end.
const ScratchSettings scratchSettings;

} // namespace

void ScriptedDialogs::message(QWidget *, const QString &text, const QString &title)
{
    // A message needs no answer, so it is recorded but never counts as unexpected.
    shown.append({QStringLiteral("message"), text, title});
}

Dialogs::Answer ScriptedDialogs::next(const QString &kind, const QString &text,
                                      const QString &title, Answer fallback)
{
    // Recorded before the answer is looked up, so a question without a script appears in `shown`
    // as well as in `unexpected`.
    shown.append({kind, text, title});
    if (answers.isEmpty()) {
        unexpected.append(kind + QStringLiteral(": ") + text);
        return fallback;
    }
    // Answers are used up in the order they were queued, whatever the kind of question: with Yes,
    // Cancel queued, the first question gets Yes and the second Cancel.
    return answers.takeFirst();
}

Dialogs::Answer ScriptedDialogs::askYesNo(QWidget *, const QString &text, const QString &title)
{
    // Without a scripted answer each kind of question gets its declining one: No here, Cancel for
    // the other two.
    return next(QStringLiteral("yesno"), text, title, Answer::No);
}

Dialogs::Answer ScriptedDialogs::askOkCancel(QWidget *, const QString &text, const QString &title)
{
    return next(QStringLiteral("okcancel"), text, title, Answer::Cancel);
}

Dialogs::Answer ScriptedDialogs::askSaveDiscardCancel(QWidget *, const QString &text, const QString &title)
{
    return next(QStringLiteral("savediscard"), text, title, Answer::Cancel);
}

void ScriptedDialogs::runModal(QDialog &dialog)
{
    if (modalScripts.isEmpty()) {
        unexpected.append(QStringLiteral("modal: ") + dialog.objectName());
        return;
    }
    // The dialog is not executed; the script works on it directly and returns. It is taken off the
    // list before it runs, so a dialog opened from within it gets the next script.
    modalScripts.takeFirst()(dialog);
}

void ScriptedDialogs::answerDialog(const char *box, const QString &keys, const char *button,
                                   const char *promptLabel)
{
    // Copied into strings because the script runs later, when the caller's character pointers may
    // no longer be valid.
    const QString boxName = QLatin1String(box);
    const QString buttonName = QLatin1String(button);
    const QString labelName = QLatin1String(promptLabel);
    // Only queues the script; runModal() calls it when the program opens the dialog.
    modalScripts.append([this, boxName, keys, buttonName, labelName](QDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>(boxName);
        auto *press = dialog.findChild<QAbstractButton *>(buttonName);
        auto *label = dialog.findChild<QLabel *>(labelName);
        if (!edit || !press || !label) {
            // A wrong name is noted as unexpected, which fails the test at its final check, and
            // the dialog is left without a click.
            unexpected.append(QStringLiteral("modal: %1 has no %2, %3 or %4")
                                  .arg(dialog.objectName(), boxName, buttonName, labelName));
            return;
        }
        // The prompt is read before typing and clicking, which could change it.
        dialogsRun.append({dialog.objectName(), label->text()});
        // Empty keys leave the box's starting text as it is.
        if (!keys.isEmpty())
            QTest::keyClicks(edit, keys);
        press->click();
    });
}

bool ScriptedDialogs::openHelpFile(const QString &path, const QString &anchor)
{
    // Path and anchor are added together, so the same index in both lists belongs to one call.
    helpOpened.append(path);
    helpAnchors.append(anchor);
    return helpStarts;
}

namespace {

// Hands the test's device to the report while the test keeps reading it.
class SharedDevice : public PrintDevice {
public:
    // The report owns and destroys this wrapper, while the shared pointer keeps the device and its
    // lines alive for the test.
    explicit SharedDevice(std::shared_ptr<TextPrintDevice> device) : m_device(std::move(device)) {}
    void printLine(const QList<PrintSegment> &segments) override { m_device->printLine(segments); }
    void newPage() override { m_device->newPage(); }
    int pageNumber() const override { return m_device->pageNumber(); }
    bool setCourier() override { return m_device->setCourier(); }
    std::optional<double> textHeightTwips(const QString &text) override { return m_device->textHeightTwips(text); }
    void endJob() override { m_device->endJob(); }

private:
    std::shared_ptr<TextPrintDevice> m_device;
};

} // namespace

std::unique_ptr<PrintDevice> ScriptedDialogs::openPrintJob(QWidget *, const QString &title)
{
    // With no printer the caller gets null, and no job is recorded.
    if (!printerAvailable)
        return nullptr;
    auto device = std::make_shared<TextPrintDevice>();
    // Copied when the job opens, so a test has to set these values beforehand; later changes
    // affect only later jobs.
    device->courierAvailable = courierAvailable;
    device->courierTextHeightTwips = jobCourierTextHeightTwips;
    device->standardTextHeightTwips = textHeightTwips;
    printJobs.append({title, device});
    return std::make_unique<SharedDevice>(device);
}

void ScriptedDialogs::printImage(QWidget *, const QImage &image, const QString &title)
{
    printedImages.append({title, image});
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &caption, const QString &suggested,
                                      const QString &filter, const QString &)
{
    saveRequests.append({caption, suggested, filter});
    if (savePaths.isEmpty()) {
        // A request without a scripted path gets an empty name and is reported as unexpected.
        unexpected.append(QStringLiteral("save: ") + caption);
        return QString();
    }
    return savePaths.takeFirst();
}

QStringList ScriptedDialogs::lastPrintout() const
{
    // Reads the job opened last, finished or not; with no job the list is empty.
    return printJobs.isEmpty() ? QStringList() : printJobs.last().device->lines();
}
