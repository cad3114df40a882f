#pragma once

#include <QString>
#include <QtGlobal>

// The texts and rules of the two small dialogs that any form may show: the
// name dialog, which asks for a text (a new fund's name, a printout's
// header), and the number dialog, which asks for a figure (a current price,
// the line number of an inserted blank line). Both return the text typed.
namespace smalldialogs {

// The name dialog.
QString NameCaption();
// The prompt it starts with.
QString FundNamePrompt();
// The prompt of the reports that print a header of the user's.
QString PrintoutHeaderPrompt();
// The answer that stands for Cancel where a caller takes a missing answer
// and a typed one alike ("1").
QString NameCancelled();

// The number dialog.
QString NumberCaption();
// The question that asks for a current price.
inline constexpr qint16 PriceQuestion = 0;
// The prompt for the question it is opened for: the net worth worksheet's
// (appmode::InsertAssetLine or InsertLiabilityLine) proposes the suggested
// line; any other asks for a current price.
QString NumberPrompt(qint16 appMode, qint16 suggestedLine);
// The answer the number dialog's box starts with: the line number proposed
// when a blank line is inserted, so that OK inserts what the prompt says;
// empty for a price.
QString ProposedNumber(qint16 appMode, qint16 suggestedLine);
// An answer of the number dialog, the text it returns: nothing (Cancel, or
// OK on an empty box) is no answer.
bool IsNumberAnswered(const QString &promptText);

} // namespace smalldialogs
