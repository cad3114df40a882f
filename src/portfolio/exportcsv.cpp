// The portfolio's records written as a CSV file that the import reads back.
#include "portfolio/exportcsv.h"

#include "portfolio/portfoliostate.h"
#include "core/dates.h"
#include "core/savewhole.h"
#include "format/csvfile.h"
#include "portfolio/tables.h"

#include <QIODevice>

namespace portfolio::exportcsv {

namespace {

QString TypeWord(const QString &code)
{
    if (code == QLatin1String("B")) return QStringLiteral("Bought");
    if (code == QLatin1String("S")) return QStringLiteral("Sold");
    if (code == QLatin1String("D")) return QStringLiteral("Div. Shares");
    if (code == QLatin1String("C")) return QStringLiteral("Cash Div.");
    if (code == QLatin1String("F")) return QStringLiteral("Fee Cash");
    if (code == QLatin1String("U")) return QStringLiteral("Unit Fee");
    return code;
}

} // namespace

QByteArray RecordsCsv(const PortfolioState &state)
{
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Shares"),
                    QStringLiteral("Price"), QStringLiteral("Commission"), QStringLiteral("Dividend"),
                    QStringLiteral("Book Value")});
    for (int i = 1; i <= state.RecCount; ++i) {
        const Cell &dateCell = state.RecVars(recvar::Date, i);
        const std::optional<QDate> date = dates::CellDate(dateCell);
        const int fund = int(state.NumTable(field::Fund, i).truncateToWhole());
        const QString name = fund >= 1 && fund <= state.FundCount ? state.FundNames(0, fund) : QString();
        QStringList row;
        row << (date ? date->toString(Qt::ISODate) : dateCell.text()) << TypeWord(CodeOf(state, i)) << name;
        // Four decimals always: "1.234" alone could be read as thousands.
        for (const int f : {field::Shares, field::Price, field::Commission, field::CashDividend, field::BookValue})
            row << state.NumTable(f, i).toString();
        rows.push_back(row);
    }
    return csvfile::WriteRows(rows);
}

bool SaveRecordsCsv(const QString &path, const PortfolioState &state, QString *error)
{
    const QByteArray bytes = RecordsCsv(state);
    return SaveWhole(path, [&](QIODevice &device) { return device.write(bytes) == bytes.size(); }, error);
}

} // namespace portfolio::exportcsv
