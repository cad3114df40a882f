// Reading and writing the portfolio file: its header, its funds and its records.
#include "format/portfoliofile.h"

#include "core/savewhole.h"

#include "core/dates.h"
#include "format/seqfile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace portfoliofile {

// The bounds given to redim are inclusive, and funds and records count from column 1. Read starts
// from these tables and replaces column 31's two texts with those of the file.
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

namespace {

// A field that reads but must not be loaded, and why.
struct Refused {
    QString what;
};

} // namespace

// The sentence starts in lower case because Read puts "Line N: " before it. The length is counted
// in UTF-16 units, as QString does, so a character outside the basic plane counts as two.
QString TextProblem(const QString &text)
{
    if (text.contains(QLatin1Char('"')))
        return QStringLiteral("a text holds a double quotation mark, which the file cannot hold.");
    if (text.size() > MaxTextLength)
        return QStringLiteral("a text is longer than %1 characters.").arg(MaxTextLength);
    return QString();
}

std::optional<Tables> Read(QIODevice &device, QString *problem)
{
    int line = 1;
    // Captures line by reference, so the message carries the line reached at the time of the call,
    // not the 1 it starts with.
    const auto refuse = [&](const QString &what) -> std::optional<Tables> {
        if (problem)
            *problem = QStringLiteral("Line %1: %2").arg(line).arg(what);
        return std::nullopt;
    };
    try {
        // A file over the limit is refused before it is read.
        const QByteArray bytes = ReadSeqFile(device, MaxFileBytes);
        SeqReader reader(bytes);
        const qint16 recCount = reader.readWhole();
        const qint16 itemCount = reader.readWhole();
        // Both counts are checked before they serve as column numbers. At most 1000 records stay
        // inside the 1002 columns, and at most 30 funds stay clear of column 31.
        if (recCount < 0 || recCount > MaxRecords)
            return refuse(QStringLiteral("%1 records, at most %2.").arg(recCount).arg(MaxRecords));
        if (itemCount < 0 || itemCount > MaxFunds)
            return refuse(QStringLiteral("%1 funds, at most %2.").arg(itemCount).arg(MaxFunds));

        Tables t = EmptyTables();
        t.RecCount = recCount;
        t.ItemCount = itemCount;
        // Every text is checked as it is read: what the save could not
        // write back is refused here, not at the next save.
        const auto text = [&](QString &into) {
            into = reader.readText();
            const QString what = TextProblem(into);
            // A return here would leave just the lambda, so the refusal is thrown to reach the
            // catch below, which adds the line number.
            if (!what.isEmpty())
                throw Refused{what};
        };
        text(t.FundNames(0, AllRecordsColumn));
        text(t.FundNames(1, AllRecordsColumn));
        for (int k = 1; k <= itemCount; ++k) {
            line = 1 + k;
            text(t.FundNames(0, k));
            text(t.FundNames(1, k));
        }
        for (int i = 1; i <= recCount; ++i) {
            line = 1 + itemCount + i;
            // The order of the fields is fixed: the six amounts, then the code (row 0 of RecVars)
            // and the date (row 1). Write puts them out in the same order.
            for (int row = 0; row < NumRows; ++row)
                t.NumTable(row, i) = reader.readCurrency();
            for (int row = 0; row <= 1; ++row) {
                t.RecVars(row, i) = reader.readCell();
                // These cells may hold something other than a text, and TextProblem concerns texts
                // alone.
                if (t.RecVars(row, i).isText()) {
                    const QString what = TextProblem(t.RecVars(row, i).text());
                    if (!what.isEmpty())
                        throw Refused{what};
                }
            }
        }
        return t;
    } catch (const Refused &r) {
        return refuse(r.what);
    } catch (const SeqFormatError &e) {
        // The reader's message names the field and its line.
        if (problem)
            *problem = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<Tables> ReadFile(const QString &path, QString *problem)
{
    // Asked before opening, since opening a named pipe to read can wait for a writer. The message
    // tells a missing path from one that is a folder or a device.
    if (!IsRegularFile(path)) {
        if (problem)
            *problem = QFileInfo(path).exists() ? QStringLiteral("It is not a regular file.")
                                                : QStringLiteral("There is no such file.");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = file.errorString();
        return std::nullopt;
    }
    return Read(file, problem);
}

// The whole text gathers in the SeqWriter and goes to the device in one step at the end, so a
// record or text that is refused on the way leaves the device untouched.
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
        // The writer throws this for a field it cannot put in the file.
        return false;
    } catch (const IndexOutOfRange &) {
        // A count that runs past its table's columns ends here as a plain false, not as an
        // exception in the caller.
        return false;
    }
    return true;
}

bool Save(const QString &path, const Tables &tables, const DeviceWrap &wrap, QString *error)
{
    // A record whose date cannot be read is named before anything is written.
    for (int i = 1; i <= tables.RecCount; ++i) {
        // Write makes the same test but returns a bare false. Running it here first lets the
        // message give the record's number.
        if (!dates::CellDate(tables.RecVars(1, i))) {
            if (error)
                *error = QStringLiteral("Record %1: its date cannot be read.").arg(i);
            return false;
        }
    }
    return SaveWhole(path, [&](QIODevice &file) {
        if (!wrap)
            return Write(file, tables);
        const std::unique_ptr<QIODevice> device = wrap(file);
        // Here a wrap that returns null fails the save, and Write is not called.
        return device && Write(*device, tables);
    }, error);
}

} // namespace portfoliofile
