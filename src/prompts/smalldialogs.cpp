// The name and number dialogs' texts and rules.
#include "prompts/smalldialogs.h"

#include "core/modes.h"

namespace smalldialogs {

QString NameCaption()
{
    return QStringLiteral("Input");
}

QString FundNamePrompt()
{
    return QStringLiteral(" Type in new Fund or Company Name");
}

QString PrintoutHeaderPrompt()
{
    return QStringLiteral("Enter Printout Header");
}

QString NameCancelled()
{
    return QStringLiteral("1");
}

QString NumberCaption()
{
    // Differs from NameCaption() by the trailing blank, so the two are not equal as texts.
    return QStringLiteral("Input ");
}

QString NumberPrompt(qint16 appMode, qint16 suggestedLine)
{
    if (appMode == appmode::InsertAssetLine || appMode == appmode::InsertLiabilityLine)
        return QStringLiteral("   Insert a blank line       at line number ") + QString::number(suggestedLine)
            + QStringLiteral(" ?");
    return QStringLiteral("   Current Price per         Share");
}

QString ProposedNumber(qint16 appMode, qint16 suggestedLine)
{
    if (appMode == appmode::InsertAssetLine || appMode == appmode::InsertLiabilityLine)
        return QString::number(suggestedLine);
    return QString();
}

bool IsNumberAnswered(const QString &promptText)
{
    // Only emptiness counts: "0", a blank or a word is an answer too, so reading it as a figure is
    // left to the caller.
    return !promptText.isEmpty();
}

} // namespace smalldialogs
