#pragma once

#include <QString>
#include <QtGlobal>

// What one screen or dialog hands to the next: the mode a form or dialog is
// opened in and the small dialogs' and the file dialog's answers. It sits at
// the top of the shared state, beside the domains' parts.
struct Handover {
    qint16 AppMode = 0;          // mode handed to the next form or dialog
    QString PassText;            // the name chosen in the file dialog
    QString PromptText;          // a prompt for a dialog, and the small dialogs' answers
    QString ChosenDir;           // the directory chosen in the file dialog, ending in "/"
    QString FileDlgTitle;        // "Load File" or "Save File"
};
