#pragma once

#include <QtGlobal>

// What one screen hands to the next: the mode a form is opened in. It sits
// at the top of the shared state, beside the domains' parts.
struct Handover {
    qint16 AppMode = 0;          // mode handed to the next form or dialog
};
