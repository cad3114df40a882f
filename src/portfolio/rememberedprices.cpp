// Current prices remembered per portfolio file between runs.
#include "portfolio/rememberedprices.h"

#include "portfolio/portfoliostate.h"
#include "core/dates.h"
#include "portfolio/performancetable.h"

#include <QFileInfo>

namespace portfolio {

namespace {

// Carries the typed prices in FundTotals row 2 into a store keyed by portfolio path, and back
// again. OfferRememberedPrices matches stored prices to funds by name and builds a question
// without changing the state; UseOfferedPrices then writes the offer into that row. RememberPrices
// goes the other way, and changes only the map it is given.
constexpr int PriceRow = 2;

} // namespace

// Expects oldest no later than newest. Prices of 1 and 4 March seen on 10 March give most 9 and
// least 6, so "6 to 9 days old".
QString PricesAgeText(const QDate &oldest, const QDate &newest, const QDate &today)
{
    const qint64 most = oldest.daysTo(today);
    const qint64 least = newest.daysTo(today);
    if (oldest == newest) {
        const QString of = QStringLiteral("Prices of ") + dates::ShowDate(oldest);
        if (most < 0)
            return of + QStringLiteral(", dated after today");
        if (most == 0)
            return of + QStringLiteral(" (today)");
        return of + (most == 1 ? QStringLiteral(", 1 day old") : QStringLiteral(", %1 days old").arg(most));
    }
    const QString of = QStringLiteral("Prices of ") + dates::ShowDate(oldest) + QStringLiteral(" to ")
        + dates::ShowDate(newest);
    // The newest date has the smallest age, so testing it alone finds any date after today.
    if (least < 0)
        return of + QStringLiteral(", some dated after today");
    return of + QStringLiteral(", %1 to %2 days old").arg(least).arg(most);
}

QString RememberedKey(const PortfolioState &state)
{
    if (state.CurFilePath.isEmpty())
        return QString();
    // The absolute path keeps the key independent of the working directory.
    return QFileInfo(state.CurFilePath).absoluteFilePath();
}

std::optional<PriceOffer> OfferRememberedPrices(const PortfolioState &state, const pricelist::RememberedPrices &remembered,
                                                const QDate &today)
{
    const QString key = RememberedKey(state);
    // A single typed price is enough to hold the offer back, so accepting one replaces no typed
    // price.
    if (key.isEmpty() || !remembered.contains(key) || !TypedPrices(state).isEmpty())
        return std::nullopt;
    PriceOffer offer;
    QDate oldest, newest;
    for (const pricelist::RememberedPrice &p : remembered.value(key)) {
        if (p.price <= Currency())
            continue;
        for (int f = 1; f <= state.FundCount; ++f) {
            // The search goes on after a match, so funds sharing a name all get the price.
            if (state.FundNames(0, f).isEmpty() || state.FundNames(0, f) != p.fund)
                continue;
            offer.prices[f] = p.price;
            if (oldest.isNull() || p.date < oldest)
                oldest = p.date;
            if (newest.isNull() || p.date > newest)
                newest = p.date;
        }
    }
    if (offer.prices.isEmpty())
        return std::nullopt;
    const int n = int(offer.prices.size());
    offer.question.title = QStringLiteral("Remembered Prices");
    offer.question.text = PricesAgeText(oldest, newest, today)
        + (n == 1 ? QStringLiteral(": the price of 1 fund of this portfolio is remembered. Use it?")
                  : QStringLiteral(": the prices of %1 funds of this portfolio are remembered. Use them?").arg(n));
    return offer;
}

// The keys are fund columns, so the state must still hold the portfolio the offer was made for.
void UseOfferedPrices(PortfolioState &state, const PriceOffer &offer)
{
    for (auto it = offer.prices.cbegin(); it != offer.prices.cend(); ++it)
        state.FundTotals(PriceRow, it.key()) = it.value();
}

bool RememberPrices(const PortfolioState &state, pricelist::RememberedPrices &remembered, const QDate &date)
{
    const QString key = RememberedKey(state);
    const Prices prices = TypedPrices(state);
    if (key.isEmpty() || prices.isEmpty() || !date.isValid())
        return false;
    const QList<pricelist::RememberedPrice> before = remembered.value(key);
    QList<pricelist::RememberedPrice> now;
    for (auto it = prices.cbegin(); it != prices.cend(); ++it) {
        const QString &name = state.FundNames(0, it.key());
        if (name.isEmpty())
            continue;
        // A price of 12.50 remembered on 1 March and still 12.50 on 10 March keeps 1 March; 12.60
        // would take 10 March.
        pricelist::RememberedPrice p{name, it.value(), date};
        // A price left as it was remembered is as old as it was.
        for (const pricelist::RememberedPrice &old : before)
            if (old.fund == name && old.price == p.price)
                p.date = old.date;
        now.append(p);
    }
    if (now.isEmpty())
        return false;
    // The whole list is replaced, so a fund with no price now loses its remembered one.
    remembered[key] = now;
    return true;
}

} // namespace portfolio
