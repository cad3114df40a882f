#pragma once

#include "app/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Dialogs for the widget tests: every message is recorded with its title,
// questions are answered from a queue and modal dialogs are driven by queued
// scripts, so no test ever blocks on a modal box.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;   // "message", "yesno" or "okcancel"
        QString text;
        QString title;
    };

    QList<Shown> shown;
    QList<Answer> answers;                              // consumed by the questions
    QList<std::function<void(QDialog &)>> modalScripts; // consumed by runModal
    QStringList helpOpened;
    bool helpStarts = true;
    std::optional<double> textHeightTwips;             // no printer by default
    int beeps = 0;
    QStringList unexpected;                            // questions or dialogs with no script

    void message(QWidget *parent, const QString &text, const QString &title) override;
    Answer askYesNo(QWidget *parent, const QString &text, const QString &title) override;
    Answer askOkCancel(QWidget *parent, const QString &text, const QString &title) override;
    void beep() override { ++beeps; }
    void runModal(QDialog &dialog) override;
    bool openHelpFile(const QString &path) override;
    std::optional<double> printerTextHeightTwips() override { return textHeightTwips; }

    // The last message shown, or an empty one.
    Shown last() const { return shown.isEmpty() ? Shown() : shown.last(); }
    void clear() { shown.clear(); beeps = 0; }

private:
    Answer next(const QString &kind, const QString &text, const QString &title, Answer fallback);
};
