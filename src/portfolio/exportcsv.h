#pragma once

#include <QByteArray>
#include <QString>

struct PortfolioState;

// The portfolio's records as a CSV file that the importer reads back into
// the same records: a header of the words it recognises, one row per record
// in table order, dates as year-month-day, the code as the label the
// program shows, figures with a decimal point and four decimals.
namespace portfolio::exportcsv {

QByteArray RecordsCsv(const PortfolioState &state);

// Saves the CSV whole (an old file of that name stays whole when the save
// fails); false, with the reason in `error`, when it could not be written.
bool SaveRecordsCsv(const QString &path, const PortfolioState &state, QString *error = nullptr);

} // namespace portfolio::exportcsv
