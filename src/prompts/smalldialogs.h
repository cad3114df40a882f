#pragma once

#include <QString>
#include <QtGlobal>


// The texts and rules of the two small dialogs that any form may show: the
// name dialog, which asks for a text (a new fund's name, a printout's
// header), and the number dialog, which asks for a figure (a current price,
// the line number of an inserted blank line). Both hand their answer back
// in PromptText.
namespace smalldialogs {

// The name dialog.
QString NameCaption();
// The prompt it starts with.
QString FundNamePrompt();
// The prompt of the reports that print a header of the user's.
QString PrintoutHeaderPrompt();
// What PromptText holds after Cancel.
QString NameCancelled();

// The number dialog.
QString NumberCaption();
// The prompt for the AppMode it is opened in: the net worth worksheet (1 for
// the assets, 2 for the liabilities) proposes SuggestedLine; any other mode
// asks for a current price.
QString NumberPrompt(qint16 appMode, qint16 suggestedLine);
// The opening step: the prompt for the mode; the suggested line is then set
// back to 0.
QString OpenNumberDialog(qint16 appMode, qint16 &suggestedLine);
// The answer the number dialog's box starts with: the line number proposed
// when a blank line is inserted, so that OK inserts what the prompt says;
// empty for a price.
QString ProposedNumber(qint16 appMode, qint16 suggestedLine);
// An answer of the number dialog, as PromptText holds it: nothing (Cancel,
// or OK on an empty box) is no answer.
bool IsNumberAnswered(const QString &promptText);

} // namespace smalldialogs
