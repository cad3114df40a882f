#pragma once

#include <QString>
#include <QtGlobal>

// What one screen or dialog hands to the next: the mode a form or dialog is
// opened in and the small dialogs' answers. It sits at the top of the shared
// state, beside the domains' parts.
struct Handover {
    qint16 AppMode = 0;          // mode handed to the next form or dialog
    QString PromptText;          // a prompt for a dialog, and the small dialogs' answers
};
