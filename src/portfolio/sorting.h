#pragma once

#include "core/message.h"

#include <QString>

#include <optional>

struct PortfolioState;

// Putting the portfolio in order, both with the same Shell sort: gaps n / 2,
// n / 4, ... 1; for each gap g, for i from g to n - 1, entry j from i - g + 1
// down in steps of g is exchanged with entry j + g while it is greater.
namespace portfolio {

// Orders funds 1..FundCount by name, character code by character code (so
// "Zeta" before "apple"). Only the names move; each column keeps its number
// text, and the records of two exchanged funds swap fund numbers, so every
// record follows its fund's name. A fund number text that is no figure in
// the Currency range stops it before anything moves, with the message to show.
std::optional<Message> SortFunds(PortfolioState &state);
Message SortFundNumberMessage(const QString &numberText);

// Orders records 1..RecCount by date, all funds together. A date stored as
// text is stored as the date it reads as once it moves. When a date cannot
// be read the sort stops there, the records stay as far as they got, and
// the message to show is returned.
std::optional<Message> SortRecords(PortfolioState &state);

// The message that stops the record sort.
Message SortDateMessage();

} // namespace portfolio
