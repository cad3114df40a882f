// The portfolio's records written as a CSV file that the import reads back.
#include "portfolio/exportcsv.h"

#include "portfolio/portfoliostate.h"
#include "core/dates.h"
#include "core/savewhole.h"
#include "format/csvfile.h"
#include "portfolio/entry.h"
#include "portfolio/tables.h"

#include <QIODevice>

namespace portfolio::exportcsv {

namespace {

// A record's code by its word; a code that is none of the six as stored.
QString TypeWord(const QString &code)
{
    const std::optional<Code> c = CodeFromLetter(code);
    return c ? CodeWord(*c) : code;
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
