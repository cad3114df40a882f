// A report's print job: the question, the printer or a PDF file, and the pages.
#include "gui/dialogs/printjob.h"

#include "gui/kit/dialogs.h"
#include "gui/dialogs/namedialog.h"
#include "state/appstate.h"
#include "core/printout.h"

#include <memory>

// Takes a report from the user's go-ahead to its printed pages. RunReport goes through
// confirmation, the optional prepare step and opening the device in that order, and the first to
// fail ends it with false. RunHeaderedReport adds the header question as the prepare step.
bool ConfirmPrintout(Dialogs &dialogs, QWidget *parent)
{
    return dialogs.askYesNo(parent, QStringLiteral("Continue with Printout."), QStringLiteral("Printer"))
        == Dialogs::Answer::Yes;
}

bool RunReport(Dialogs &dialogs, QWidget *parent, AppState &state, const QString &title,
               const std::function<void(Printout &)> &body, const std::function<bool()> &prepare)
{
    if (!ConfirmPrintout(dialogs, parent))
        return false;
    if (prepare && !prepare())
        return false;
    std::unique_ptr<PrintDevice> device = dialogs.openPrintJob(parent, title);
    if (!device)
        return false;
    RunPrintout(*device, state.Print, body);
    return true;
}

bool RunHeaderedReport(Dialogs &dialogs, QWidget *parent, AppState &state, const QString &title,
                       const std::function<void(Printout &, const QString &header)> &body)
{
    QString header;
    const auto askHeader = [&] {
        const std::optional<QString> typed = AskPrintoutHeader(dialogs, parent);
        if (typed)
            header = *typed;
        return typed.has_value();
    };
    // Both lambdas share the local header by reference: askHeader fills it before the body reads
    // it, and RunReport finishes with them before this function returns.
    return RunReport(dialogs, parent, state, title, [&](Printout &p) { body(p, header); }, askHeader);
}
