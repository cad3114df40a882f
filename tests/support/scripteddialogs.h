#pragma once

#include "gui/kit/dialogs.h"
#include "core/printout.h"

#include <QImage>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Dialogs for the widget tests: every message is recorded with its title,
// questions are answered from a queue and modal dialogs are driven by queued
// scripts, so no test ever blocks on a modal box.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;   // "message", "yesno", "okcancel" or "savediscard"
        QString text;
        QString title;
    };

    QList<Shown> shown;
    QList<Answer> answers;                              // consumed by the questions
    QList<std::function<void(QDialog &)>> modalScripts; // consumed by runModal
    QStringList helpOpened;
    QStringList helpAnchors;                           // one per page opened, empty for the top
    bool helpStarts = true;
    std::optional<double> textHeightTwips;             // no printer by default
    int beeps = 0;
    // Print jobs go to text devices that the test reads afterwards; with
    // printerAvailable false no job opens (as when the PDF's name is cancelled).
    struct PrintJob {
        QString title;
        std::shared_ptr<TextPrintDevice> device;
    };
    QList<PrintJob> printJobs;
    bool printerAvailable = true;
    bool courierAvailable = true;
    std::optional<double> jobCourierTextHeightTwips = 240;
    struct PrintedImage {
        QString title;
        QImage image;
    };
    QList<PrintedImage> printedImages;
    // Save dialogs: each request is recorded, and answered with the next
    // queued path (an empty one cancels); with none queued it counts as unexpected.
    struct SaveRequest {
        QString caption;
        QString suggested;
        QString filter;
    };
    QList<SaveRequest> saveRequests;
    QStringList savePaths;
    QStringList unexpected;                            // questions or dialogs with no script

    // The program's small dialogs that a script answered, with the prompt
    // each showed.
    struct DialogRun {
        QString name;
        QString prompt;
    };
    QList<DialogRun> dialogsRun;
    // Queues the answer to the next modal dialog as its user gives it: types
    // the keys into its box (through the box's own key handling), then
    // clicks the button. The dialog's name and the text of its prompt label
    // are recorded in dialogsRun.
    void answerDialog(const char *box, const QString &keys, const char *button, const char *promptLabel);
    // The name dialog answered with OK after typing the text, or cancelled.
    void answerName(const QString &typed) { answerDialog("InFName", typed, "Acept", "FName"); }
    void cancelName() { answerDialog("InFName", QString(), "NAcept", "FName"); }
    // The number dialog answered with OK after typing the keys, or cancelled.
    void answerNumber(const QString &keys) { answerDialog("CurVal", keys, "Accept", "Label1"); }
    void cancelNumber() { answerDialog("CurVal", QString(), "NoAccept", "Label1"); }

    void message(QWidget *parent, const QString &text, const QString &title) override;
    Answer askYesNo(QWidget *parent, const QString &text, const QString &title) override;
    Answer askOkCancel(QWidget *parent, const QString &text, const QString &title) override;
    // Unscripted, it answers Cancel, as Escape does.
    Answer askSaveDiscardCancel(QWidget *parent, const QString &text, const QString &title) override;
    void beep() override { ++beeps; }
    void runModal(QDialog &dialog) override;
    bool openHelpFile(const QString &path, const QString &anchor) override;
    std::optional<double> printerTextHeightTwips() override { return textHeightTwips; }
    std::unique_ptr<PrintDevice> openPrintJob(QWidget *parent, const QString &title) override;
    void printImage(QWidget *parent, const QImage &image, const QString &title) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter, const QString &suffix) override;
    // The lines of the last print job, or none.
    QStringList lastPrintout() const;

    // The last message shown, or an empty one.
    Shown last() const { return shown.isEmpty() ? Shown() : shown.last(); }
    void clear() { shown.clear(); beeps = 0; }

private:
    Answer next(const QString &kind, const QString &text, const QString &title, Answer fallback);
};
