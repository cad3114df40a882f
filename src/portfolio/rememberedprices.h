#pragma once

#include "core/currency.h"
#include "core/message.h"
#include "format/pricelist.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <optional>

struct PortfolioState;

// The current prices remembered for each portfolio file between runs, with
// the date each was typed for: offered again when the portfolio is next in
// memory without prices, and remembered whenever they were used.
namespace portfolio {

// How old prices are: "Prices of 12/12/2026, 8 days old"; of several dates,
// "Prices of 10/12/2026 to 12/12/2026, 8 to 10 days old". Dates in the
// locale's short format; " (today)" and "1 day old" where they fit, and
// "dated after today" for a date still to come.
QString PricesAgeText(const QDate &oldest, const QDate &newest, const QDate &today);

// The key of the portfolio in memory among the remembered prices: its whole
// path, or an empty text while it was never loaded or saved.
QString RememberedKey(const PortfolioState &state);

struct PriceOffer {
    Message question;               // Yes takes the prices
    QMap<int, Currency> prices;     // by fund column
};

// The remembered prices of the portfolio in memory, when no fund has a price
// kept and a remembered price names a fund of the portfolio: the question
// that says how old they are, and the prices by fund column.
std::optional<PriceOffer> OfferRememberedPrices(const PortfolioState &state, const pricelist::RememberedPrices &remembered,
                                                const QDate &today);

// Keeps the prices offered for the portfolio in memory (FundTotals row 2).
void UseOfferedPrices(PortfolioState &state, const PriceOffer &offer);

// Remembers the prices kept for the portfolio in memory, typed for `date`:
// its list is replaced by its funds' prices; a price that is the one
// remembered for the fund keeps its date. False (nothing changed) when the
// portfolio has no path or no price.
bool RememberPrices(const PortfolioState &state, pricelist::RememberedPrices &remembered, const QDate &date);

} // namespace portfolio
