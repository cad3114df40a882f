#pragma once

#include <QString>

#include <functional>

class Dialogs;
class Printout;
class QWidget;
struct AppState;

// The start and the end of every report: asks "Continue with Printout."
// (nothing happens unless the answer is Yes), opens the print job and runs
// the report on it: Courier first in font mode 6, the body's lines, then
// EndPrintout. A step that must come after the confirmation (asking for a
// header of the user's, calculating afresh) is `prepare`; when it returns
// false (Cancel, no results) the printout ends before a sheet is used.
// Returns true when the body was printed.
bool RunReport(Dialogs &dialogs, QWidget *parent, AppState &state, const QString &title,
               const std::function<void(Printout &)> &body, const std::function<bool()> &prepare = {});

// A report with a header of the user's: RunReport with the name dialog's
// "Enter Printout Header" step, so a cancelled header opens no print job.
// The body prints with the header typed.
bool RunHeaderedReport(Dialogs &dialogs, QWidget *parent, AppState &state, const QString &title,
                       const std::function<void(Printout &, const QString &header)> &body);

// The question every printout starts with; true for Yes.
bool ConfirmPrintout(Dialogs &dialogs, QWidget *parent);
