// Reading and writing the portfolio file: its header, its funds and its records.
#include "format/portfoliofile.h"

#include "core/savewhole.h"

#include "core/dates.h"
#include "format/seqfile.h"

#include <QFile>
#include <QIODevice>

namespace portfoliofile {

Tables EmptyTables()
{
    Tables t;
    t.NumTable.redim(0, NumRows - 1, 0, RecordColumns);
    t.RecVars.redim(0, 1, 0, RecordColumns);
    t.FundNames.redim(0, 1, 0, AllRecordsColumn);
    t.FundNames(0, AllRecordsColumn) = QStringLiteral("All Records");
    t.FundNames(1, AllRecordsColumn) = QStringLiteral("31");
    return t;
}

std::optional<Tables> Read(QIODevice &device)
{
    try {
        // A file over the limit is refused before it is read.
        const QByteArray bytes = ReadSeqFile(device, MaxFileBytes);
        SeqReader reader(bytes);
        const qint16 recCount = reader.readWhole();
        const qint16 itemCount = reader.readWhole();
        if (recCount < 0 || recCount > MaxRecords || itemCount < 0 || itemCount > MaxFunds)
            return std::nullopt;

        Tables t = EmptyTables();
        t.RecCount = recCount;
        t.ItemCount = itemCount;
        t.FundNames(0, AllRecordsColumn) = reader.readText();
        t.FundNames(1, AllRecordsColumn) = reader.readText();
        for (int k = 1; k <= itemCount; ++k) {
            t.FundNames(0, k) = reader.readText();
            t.FundNames(1, k) = reader.readText();
        }
        for (int i = 1; i <= recCount; ++i) {
            for (int row = 0; row < NumRows; ++row)
                t.NumTable(row, i) = reader.readCurrency();
            t.RecVars(0, i) = reader.readCell();
            t.RecVars(1, i) = reader.readCell();
        }
        return t;
    } catch (const SeqFormatError &) {
        return std::nullopt;
    }
}

std::optional<Tables> ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Read(file);
}

bool Write(QIODevice &device, const Tables &tables)
{
    SeqWriter w;
    try {
        w.whole(tables.RecCount);
        w.whole(tables.ItemCount);
        w.text(tables.FundNames(0, AllRecordsColumn));
        w.text(tables.FundNames(1, AllRecordsColumn));
        w.endLine();
        for (int k = 1; k <= tables.ItemCount; ++k) {
            w.text(tables.FundNames(0, k));
            w.text(tables.FundNames(1, k));
            w.endLine();
        }
        for (int i = 1; i <= tables.RecCount; ++i) {
            // The date is read first, so a record whose date cannot be read
            // writes nothing of its line.
            const std::optional<QDate> date = dates::CellDate(tables.RecVars(1, i));
            if (!date)
                return false;
            for (int row = 0; row < NumRows; ++row)
                w.currency(tables.NumTable(row, i));
            w.cell(tables.RecVars(0, i));
            w.date(*date);
            w.endLine();
        }
        WriteSeqFile(device, w);
    } catch (const SeqFormatError &) {
        return false;
    } catch (const IndexOutOfRange &) {
        return false;
    }
    return true;
}

bool Save(const QString &path, const Tables &tables, const DeviceWrap &wrap)
{
    return SaveWhole(path, [&](QIODevice &file) {
        if (!wrap)
            return Write(file, tables);
        const std::unique_ptr<QIODevice> device = wrap(file);
        return device && Write(*device, tables);
    });
}

} // namespace portfoliofile
