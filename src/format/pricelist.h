#pragma once

#include "core/currency.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class QIODevice;

// Current prices from outside the portfolio file: a list of prices by fund
// name (the command line's PRICES.csv), and the prices last typed for each
// portfolio file, remembered with their dates in a small CSV file.
namespace pricelist {

// No list of 30 funds' prices comes near these; a larger file is refused
// before it is read.
inline constexpr qint64 MaxPriceFileBytes = 1024 * 1024;
inline constexpr qint64 MaxRememberedBytes = 4 * 1024 * 1024;

// A price written with a decimal point: digits, at most one point, blanks
// around; rounded to four decimals, halves to even. Nothing for anything
// else (a sign, a thousands separator, a letter, an empty text).
std::optional<Currency> ReadPrice(const QString &text);

struct PriceLine {
    int line = 0;      // its row in the file, from 1
    QString name;      // the fund's name, as the file holds it (quotes removed)
    Currency price;
};

struct PriceListResult {
    std::optional<QList<PriceLine>> prices;   // nothing: the file cannot be read
    QString error;                            // why not
};

// A list of prices: per row a fund's name (quoted as RFC 4180 has it when it
// holds a comma) and its price with a decimal point. A first row whose price
// is no number is a heading and skipped; on any later row it refuses the
// file, as do broken quotes, a row of other than two fields, text that is
// not UTF-8 and a file over MaxPriceFileBytes.
PriceListResult ReadPriceList(QIODevice &device);
PriceListResult ReadPriceListFile(const QString &path);

// A price remembered for one fund of a portfolio file, with the date it was
// typed for.
struct RememberedPrice {
    QString fund;
    Currency price;
    QDate date;
    bool operator==(const RememberedPrice &) const = default;
};

// The prices remembered, keyed by the portfolio file's whole path.
using RememberedPrices = QMap<QString, QList<RememberedPrice>>;

// The remembered prices' file: a heading row "Portfolio,Fund,Price,Date",
// then one row per price: the portfolio's path, the fund's name, the price
// with four decimals and the date as YYYY-MM-DD. Nothing when the file is
// not one (broken quotes, a row that does not read, over
// MaxRememberedBytes).
std::optional<RememberedPrices> ReadRemembered(QIODevice &device);
bool WriteRemembered(QIODevice &device, const RememberedPrices &prices);

// The file beside the program's data: ~/.local/share/Ledgerwick/prices.csv.
QString RememberedPricesPath();
// Reads the file at `path`; an absent file is no prices at all, one that
// cannot be read is nothing.
std::optional<RememberedPrices> LoadRemembered(const QString &path);
// Saves through a temporary file that replaces the old one only when every
// byte was written (the folder is made when missing).
bool SaveRemembered(const QString &path, const RememberedPrices &prices);

} // namespace pricelist
