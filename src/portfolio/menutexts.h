#pragma once

#include "core/message.h"

#include <QString>

#include <optional>

struct PortfolioState;

// The fund menu's texts and tests.
namespace portfolio {

// The information label: " MYFILE.PQS    Funds = 3    Records = 25 ", or
// without a file name " Funds = 0    Records = 0 "; with " (changed)"
// after the records' count while there are unsaved changes.
QString InfoBoxText(const PortfolioState &state);
// What the information label shows while the portfolio is sorted.
QString SortingText();

Message FundMenuHelp();

// "No Records in Memory" while no record was ever entered or loaded into the
// tables (record 1's code cell is empty); nothing once one was.
std::optional<Message> NoRecordsInMemory(const PortfolioState &state);

// What an unsaved-changes question calls the work in memory: the file's
// name and " file", or `without` ("The portfolio") when it has no name yet.
QString InMemorySubject(const QString &fileName, const QString &without);

// The question asked on leaving with unsaved records, answered Save,
// Discard or Cancel (stay in the menu); nothing when there is nothing to
// lose.
std::optional<Message> LeaveQuestion(const PortfolioState &state);

} // namespace portfolio
