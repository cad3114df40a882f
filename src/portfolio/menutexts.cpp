// The fund menu's texts and tests.
#include "portfolio/menutexts.h"

#include "portfolio/portfoliostate.h"
#include "portfolio/tables.h"

namespace portfolio {

QString InfoBoxText(const PortfolioState &state)
{
    // " (changed)" while there are changes not yet saved.
    const QString counts = QStringLiteral(" Funds =") + NumberText(state.FundCount)
                           + QStringLiteral("    Records =") + NumberText(state.RecCount)
                           + (state.FileChanged == 1 ? QStringLiteral(" (changed) ") : QStringLiteral(" "));
    // Without a file name the counts stand alone and keep their own leading blank, so the label
    // starts with one blank in both forms.
    if (state.CurFileName.isEmpty())
        return counts;
    return QLatin1Char(' ') + state.CurFileName + QStringLiteral("   ") + counts;
}

QString SortingText()
{
    return QStringLiteral(" Sorting Funds and Records. ");
}

Message FundMenuHelp()
{
    // Adjacent literals join into one string, so the blank line between paragraphs comes from the
    // \n\n and not from the line breaks here.
    return Message{QStringLiteral("To use all commands you must have a file in memory.\n\n"
                                  "Go to Add and Edit Records to start new file or Load a File from Disk.\n\n"
                                  "There is a sample file in the package called Dtasampl.PQS."
                                  " Load it and try all the various features."),
                   QStringLiteral("Help")};
}

std::optional<Message> NoRecordsInMemory(const PortfolioState &state)
{
    // Looks at the table itself and not at RecCount, and record 1 answers for all of them.
    if (!CodeCellEmpty(state.RecVars(recvar::Code, 1)))
        return std::nullopt;
    return Message{QStringLiteral("No Records in Memory"), QStringLiteral("Help")};
}

QString InMemorySubject(const QString &fileName, const QString &without)
{
    // The caller supplies the wording for unnamed work, so it can fit its own sentence.
    return fileName.isEmpty() ? without : fileName + QStringLiteral(" file");
}

std::optional<Message> LeaveQuestion(const PortfolioState &state)
{
    // Both tests are needed: a changed file left with 0 records asks nothing. FileChanged counts
    // as changed at exactly 1, as in InfoBoxText.
    if (state.FileChanged != 1 || state.RecCount == 0)
        return std::nullopt;
    return Message{InMemorySubject(state.CurFileName, QStringLiteral("The portfolio"))
                       + QStringLiteral(" in memory will be erased. Do you want to go back and Save Current File to Disk?."),
                   QStringLiteral("Changed File in Memory")};
}

} // namespace portfolio
