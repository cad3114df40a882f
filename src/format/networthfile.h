#pragma once

#include "core/bounded.h"
#include "core/cell.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

// The net worth statement's two lists as its file stores them: the line
// counts of the last recalculation and two tables of rows 0..31, each row a
// name cell (column 0) and an amount cell (column 1). Row 0 is never used,
// rows 1..30 hold the lines and row 31 stays empty. A name is a text, a
// number (from a file written elsewhere) or empty; an amount a number or
// empty.
struct NetTables {
    static constexpr int FirstRow = 1;
    static constexpr int MaxLines = 30;
    static constexpr int LastRow = 31;
    static constexpr int NameCol = 0;
    static constexpr int AmountCol = 1;

    qint16 AssetCount = 0;
    qint16 LiabilityCount = 0;
    BoundedTable<Cell> NetAssets;
    BoundedTable<Cell> NetLiabilities;

    // Both tables sized and every cell empty; the counts 0.
    NetTables() { clear(); }
    void clear()
    {
        AssetCount = 0;
        LiabilityCount = 0;
        NetAssets.redim(0, LastRow, NameCol, AmountCol);
        NetLiabilities.redim(0, LastRow, NameCol, AmountCol);
    }
};

// The net worth file: exactly 32 lines in the sequential text format. Line
// 1 holds the asset and liability counts; lines 2 to 32 hold table rows 1
// to 31, each the asset name, the asset amount, the liability name and the
// liability amount, every cell written as it stands (a name quoted, an
// amount a number, an empty cell an empty field). A name may also be a
// number, as files written elsewhere hold it (an unquoted 123); it is
// written back as a number.
namespace networthfile {

inline constexpr int Lines = 32;
// No statement of 60 typed lines comes near this; a larger file is refused
// before it is read.
inline constexpr qint64 MaxFileBytes = 1024 * 1024;
// The longest name a line may have, in the file and as typed: far more than
// the grids show or the printout prints (25 characters), far less than what
// would slow them down.
inline constexpr int MaxNameLength = 255;

// Reads a whole file into fresh tables. Its counts are taken as they stand
// (the worksheet recounts at once); the fields after the 32nd line are not
// read. Nothing when the file cannot be read: an early end, a count that is
// no 16-bit whole number, a name that is not a quoted text of at most
// MaxNameLength characters, a number or empty, an amount that is not a
// number or empty, or a file over MaxFileBytes.
std::optional<NetTables> Read(QIODevice &device);
std::optional<NetTables> ReadFile(const QString &path);

// The file's bytes. False when a cell cannot be written: a name holding a
// double quotation mark, an amount that is no finite number, a cell of the
// wrong kind.
std::optional<QByteArray> Bytes(const NetTables &tables);
// Writes the file; false when a cell cannot be written (nothing is written
// then) or the device refused a byte.
bool Write(QIODevice &device, const NetTables &tables);

// Saves over the path through QSaveFile: the file is replaced only when
// every byte was written, otherwise the old file stays whole. `wrap`, for
// tests, puts a device between the writer and the file.
using DeviceWrap = std::function<std::unique_ptr<QIODevice>(QIODevice &file)>;
// On failure, error (when given) says why.
bool Save(const QString &path, const NetTables &tables, const DeviceWrap &wrap = {}, QString *error = nullptr);

} // namespace networthfile
