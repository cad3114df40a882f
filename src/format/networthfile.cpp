// Reading and writing the net worth file, 32 lines in the sequential format.
#include "format/networthfile.h"

#include "core/savewhole.h"

#include "format/seqfile.h"

#include <QFile>
#include <QIODevice>

namespace networthfile {

namespace {

// A name is what a user types, or a number that a file written elsewhere
// holds unquoted; a date is no name.
bool isName(const Cell &cell)
{
    return cell.isEmpty() || (cell.isText() && cell.text().size() <= MaxNameLength) || cell.isNumber();
}

// A text is refused whatever it holds, so digits stored as a text do not pass as an amount.
bool isAmount(const Cell &cell)
{
    return cell.isEmpty() || cell.isNumber();
}

// Applies the same two tests as Read, so a cell of a kind that Read would turn down is not
// written. The exception has the writer's own type, and the one catch in Bytes covers both.
void writeCell(SeqWriter &w, const Cell &cell, bool name)
{
    if (name ? !isName(cell) : !isAmount(cell))
        throw SeqFormatError(QStringLiteral("a cell of the wrong kind"));
    w.cell(cell);
}

} // namespace

std::optional<NetTables> Read(QIODevice &device)
{
    try {
        // A file over the limit is refused before it is read.
        SeqReader reader(ReadSeqFile(device, MaxFileBytes));
        NetTables t;
        t.AssetCount = reader.readWhole();
        t.LiabilityCount = reader.readWhole();
        // Row 31 is read too, although it holds no line of the statement: the counts' line and 31
        // rows make the 32 lines.
        for (int row = NetTables::FirstRow; row <= NetTables::LastRow; ++row) {
            // A braced list is evaluated from left to right, so the four reads take the fields in
            // file order. As arguments of a function call their order would not be fixed.
            const Cell cells[] = {reader.readCell(), reader.readCell(), reader.readCell(), reader.readCell()};
            if (!isName(cells[0]) || !isAmount(cells[1]) || !isName(cells[2]) || !isAmount(cells[3]))
                return std::nullopt;
            t.NetAssets(row, NetTables::NameCol) = cells[0];
            t.NetAssets(row, NetTables::AmountCol) = cells[1];
            t.NetLiabilities(row, NetTables::NameCol) = cells[2];
            t.NetLiabilities(row, NetTables::AmountCol) = cells[3];
        }
        return t;
    } catch (const SeqFormatError &) {
        return std::nullopt;
    }
}

std::optional<NetTables> ReadFile(const QString &path)
{
    if (!IsRegularFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Read(file);
}

// The text is built in memory, so a bad cell in a late row yields nothing instead of half a file.
std::optional<QByteArray> Bytes(const NetTables &tables)
{
    SeqWriter w;
    try {
        w.whole(tables.AssetCount);
        w.whole(tables.LiabilityCount);
        w.endLine();
        for (int row = NetTables::FirstRow; row <= NetTables::LastRow; ++row) {
            writeCell(w, tables.NetAssets(row, NetTables::NameCol), true);
            writeCell(w, tables.NetAssets(row, NetTables::AmountCol), false);
            writeCell(w, tables.NetLiabilities(row, NetTables::NameCol), true);
            writeCell(w, tables.NetLiabilities(row, NetTables::AmountCol), false);
            w.endLine();
        }
    } catch (const SeqFormatError &) {
        return std::nullopt;
    }
    return w.bytes();
}

bool Write(QIODevice &device, const NetTables &tables)
{
    const std::optional<QByteArray> bytes = Bytes(tables);
    // The test of bytes must come first, as it guards the dereference. A short write or the -1 of
    // a failed one differs from the size and gives false.
    return bytes && device.write(*bytes) == bytes->size();
}

bool Save(const QString &path, const NetTables &tables, const DeviceWrap &wrap, QString *error)
{
    // The bytes first: a cell that cannot be written leaves the old file alone.
    const std::optional<QByteArray> bytes = Bytes(tables);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("A line holds a name or an amount that the file cannot hold.");
        return false;
    }
    return SaveWhole(path, [&](QIODevice &file) {
        // The wrapper lives until the lambda returns, so it is gone before SaveWhole goes on with
        // the file. With no wrap, or one that returns null, the bytes go straight to the file.
        const std::unique_ptr<QIODevice> wrapped = wrap ? wrap(file) : nullptr;
        QIODevice &device = wrapped ? *wrapped : file;
        return device.write(*bytes) == bytes->size();
    }, error);
}

} // namespace networthfile
