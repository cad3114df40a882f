/*
 * Turns CSV text into prices and back. ReadPriceList and ReadRemembered share one path: readAll
 * fetches the bytes under a limit, parseRows splits them through libcsv, and ReadPrice makes a
 * Currency of the price field. Both give up at the first row that breaks their rules and hand back
 * no partial list. WriteRemembered goes the other way, using csvCell and plainPrice to form fields
 * that the reader takes back, and SaveRemembered runs it inside a whole-file save.
 */
#include "format/pricelist.h"

#include "core/savewhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>

#include <csv.h>

#include <vector>

namespace pricelist {

namespace {

using Rows = std::vector<QStringList>;

// What the two libcsv callbacks share through their data pointer: the finished rows and the row
// still being filled.
struct Collect {
    Rows rows;
    QStringList row;
};

// libcsv passes a length with the field, and the bytes need not end in a null, so the length must
// be used.
void onField(void *s, size_t len, void *data)
{
    auto *c = static_cast<Collect *>(data);
    c->row << QString::fromUtf8(static_cast<const char *>(s), qsizetype(len));
}

// The ignored argument is the character that ended the row. The row is cleared so that the next
// one does not start with these fields.
void onRow(int, void *data)
{
    auto *c = static_cast<Collect *>(data);
    c->rows.push_back(c->row);
    c->row.clear();
}

// The rows of a CSV text in UTF-8 (a byte order mark is skipped), parsed
// strictly by libcsv; nothing for broken quotes or text that is not UTF-8.
std::optional<Rows> parseRows(QByteArray bytes, QString *error)
{
    // Left in place, the mark would become part of the first field, and a heading or name there
    // would not match.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The decoded text is thrown away; the pass only finds faulty bytes. The fromUtf8 in onField
    // would replace them silently. A null byte is valid UTF-8 and so needs its own test.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    if (utf8.hasError() || bytes.contains('\0')) {
        *error = QStringLiteral("it is not text in UTF-8");
        return std::nullopt;
    }
    csv_parser parser;
    // CSV_STRICT makes a misplaced quotation mark an error; CSV_STRICT_FINI does the same for a
    // quoted field still open at the end. Without them libcsv would accept both.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        *error = QStringLiteral("out of memory");
        return std::nullopt;
    }
    Collect collect;
    const size_t done = csv_parse(&parser, bytes.constData(), size_t(bytes.size()), onField, onRow, &collect);
    // csv_parse stops early on an error and so returns less than the size. csv_fini then delivers
    // a last row that has no line end, and is skipped after an error.
    const bool ok = done == size_t(bytes.size()) && csv_fini(&parser, onField, onRow, &collect) == 0;
    csv_free(&parser);
    if (!ok) {
        *error = QStringLiteral("its quotation marks do not pair up (row %1)").arg(collect.rows.size() + 1);
        return std::nullopt;
    }
    return collect.rows;
}

std::optional<QByteArray> readAll(QIODevice &device, qint64 limit, QString *error)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly)) {
        *error = device.errorString();
        return std::nullopt;
    }
    // A sequential device cannot tell its full size, so for it the limit rests on the read below.
    if (!device.isSequential() && device.size() > limit) {
        *error = QStringLiteral("it is larger than any such file could be");
        return std::nullopt;
    }
    // One byte beyond the limit is enough to tell a file that fits exactly from one that is too
    // large.
    QByteArray bytes = device.read(limit + 1);
    if (bytes.size() > limit) {
        *error = QStringLiteral("it is larger than any such file could be");
        return std::nullopt;
    }
    return bytes;
}

QString csvCell(const QString &c)
{
    // Blanks at either end need quotes as well, because libcsv trims them from an unquoted field.
    // Inner marks are doubled: a"b becomes "a""b".
    if (c.contains(u',') || c.contains(u'"') || c.contains(u'\n') || c.contains(u'\r') || c != c.trimmed())
        return u'"' + QString(c).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return c;
}

// The sign comes from raw, since the whole part loses it below one: with a Scale of 10000, raw
// -5000 has whole 0 and part -5000 and gives "-0.5000". The padding keeps 1.05 from turning into
// "1.500".
QString plainPrice(Currency price)
{
    const qint64 raw = price.raw();
    const qint64 whole = raw / Currency::Scale;
    const qint64 part = raw % Currency::Scale;
    return QStringLiteral("%1%2.%3")
        .arg(raw < 0 ? QStringLiteral("-") : QString())
        .arg(qAbs(whole))
        .arg(qAbs(part), 4, 10, QLatin1Char('0'));
}

} // namespace

std::optional<Currency> ReadPrice(const QString &text)
{
    // Takes "12", "12.", ".5" and " 3.25 "; refuses "-1", "1,000" and a lone point. One of the two
    // branches must match, so at least one digit is present.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    try {
        return Currency::fromText(text.trimmed());
    } catch (const CurrencyOverflow &) {
        return std::nullopt;
    }
}

PriceListResult ReadPriceList(QIODevice &device)
{
    PriceListResult result;
    const std::optional<QByteArray> bytes = readAll(device, MaxPriceFileBytes, &result.error);
    if (!bytes)
        return result;
    const std::optional<Rows> rows = parseRows(*bytes, &result.error);
    if (!rows)
        return result;
    QList<PriceLine> prices;
    for (std::size_t k = 0; k < rows->size(); ++k) {
        const QStringList &row = rows->at(k);
        // Counts rows, not lines of text: a quoted field with a line break in it still belongs to
        // one row.
        const int line = int(k) + 1;
        // Must come before row.at(1) below. It holds for the heading too, so a first row of three
        // fields refuses the file.
        if (row.size() != 2) {
            result.error = QStringLiteral("row %1 holds %2 fields, not a name and a price").arg(line).arg(row.size());
            return result;
        }
        const std::optional<Currency> price = ReadPrice(row.at(1));
        if (!price) {
            if (k == 0)
                continue;   // the heading
            result.error = QStringLiteral("row %1: \"%2\" is no price").arg(line).arg(row.at(1));
            return result;
        }
        prices.append({line, row.at(0), *price});
    }
    // Set only after the last row has passed, so an error leaves prices without a value. A file
    // with no price rows gives an empty list, which is not an error.
    result.prices = prices;
    return result;
}

PriceListResult ReadPriceListFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PriceListResult result;
        result.error = file.errorString();
        return result;
    }
    return ReadPriceList(file);
}

std::optional<RememberedPrices> ReadRemembered(QIODevice &device)
{
    QString error;
    const std::optional<QByteArray> bytes = readAll(device, MaxRememberedBytes, &error);
    if (!bytes)
        return std::nullopt;
    const std::optional<Rows> rows = parseRows(*bytes, &error);
    if (!rows)
        return std::nullopt;
    RememberedPrices out;
    for (std::size_t k = 0; k < rows->size(); ++k) {
        const QStringList &row = rows->at(k);
        // Only this exact heading is skipped. Any other first row is read as data, so a file
        // without a heading still loads.
        if (k == 0 && row == QStringList{"Portfolio", "Fund", "Price", "Date"})
            continue;
        if (row.size() != 4 || row.at(0).isEmpty())
            return std::nullopt;
        const std::optional<Currency> price = ReadPrice(row.at(2));
        const QDate date = QDate::fromString(row.at(3), Qt::ISODate);
        if (!price || !date.isValid())
            return std::nullopt;
        // The first row of a portfolio creates its list, and later ones append in file order. A
        // fund named twice keeps both entries.
        out[row.at(0)].append({row.at(1), *price, date});
    }
    return out;
}

bool WriteRemembered(QIODevice &device, const RememberedPrices &prices)
{
    QByteArray out = "Portfolio,Fund,Price,Date\r\n";
    for (auto it = prices.cbegin(); it != prices.cend(); ++it)
        for (const RememberedPrice &p : it.value()) {
            // ReadPrice takes no sign and ReadRemembered refuses an invalid date, so either would
            // spoil the whole file at the next load. The text is still in memory here, and nothing
            // has been written.
            if (p.price < Currency() || !p.date.isValid())
                return false;
            out += (csvCell(it.key()) + u',' + csvCell(p.fund) + u',' + plainPrice(p.price) + u','
                    + p.date.toString(Qt::ISODate) + QStringLiteral("\r\n"))
                       .toUtf8();
        }
    return device.write(out) == out.size();
}

QString RememberedPricesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Ledgerwick/prices.csv");
}

std::optional<RememberedPrices> LoadRemembered(const QString &path)
{
    QFile file(path);
    // A first run has no file yet and gets an empty map, while a file that exists but does not
    // open gives nothing. Callers can tell the two apart.
    if (!file.exists())
        return RememberedPrices();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadRemembered(file);
}

bool SaveRemembered(const QString &path, const RememberedPrices &prices)
{
    // mkpath also succeeds when the folder is already there, so only a real failure ends the save
    // here.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return SaveWhole(path, [&prices](QIODevice &device) { return WriteRemembered(device, prices); });
}

} // namespace pricelist
