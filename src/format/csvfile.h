#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

class QIODevice;

// A CSV file as a broker exports it, read whole: its text encoding and its
// delimiter found from the bytes, its quoting as RFC 4180 has it (parsed by
// libcsv), and its rows with the line each starts on.
namespace csvfile {

// No broker's export of a portfolio's records comes near this; a larger
// file is refused before it is read.
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };
// "UTF-8", "UTF-8 with byte order mark", "UTF-16 (little endian)", ...
QString EncodingName(Encoding encoding);
// "commas", "semicolons", "tabs".
QString DelimiterName(QChar delimiter);

enum class Refusal { None, CannotOpen, TooLarge, Binary, NoRows };

// The rows of a file. The fields live in one text; a row is a run of
// fields. Rows whose fields are all blank are left out.
class Table {
public:
    Encoding encoding = Encoding::Utf8;
    QChar delimiter = QLatin1Char(',');

    int rowCount() const { return int(m_rows.size()); }
    int fieldCount(int row) const { return m_rows[std::size_t(row)].count; }
    // The line of the file on which the row starts, from 1.
    int line(int row) const { return m_rows[std::size_t(row)].line; }
    // The field's text as the file holds it (quotes removed); empty past the
    // row's last field.
    QStringView field(int row, int column) const;
    // The widest row's count of fields.
    int columnCount() const { return m_columns; }

    // For the reader.
    void beginRow(int line);
    void addField(const QString &text);
    void endRow();

private:
    struct Span { qsizetype start; qsizetype size; };
    struct Row { int line; int first; int count; };
    QString m_text;
    std::vector<Span> m_fields;
    std::vector<Row> m_rows;
    int m_columns = 0;
    bool m_rowOpen = false;
};

struct ReadResult {
    std::optional<Table> table;
    Refusal refusal = Refusal::None;
};

// Reads the bytes of a whole file: a byte order mark chooses UTF-8 or
// UTF-16; otherwise text that is valid UTF-8 is read so, anything else as
// Windows-1252. The delimiter is the one that a first line "sep=;" names,
// or else the one of comma, semicolon and tab that splits the first lines
// most evenly. A file with NUL bytes or control
// characters is refused as binary, one without a row holding any text as
// having no rows.
ReadResult Read(const QByteArray &bytes);
// The same from a device or a file, refusing a file over MaxFileBytes before
// it is read.
ReadResult Read(QIODevice &device);
ReadResult ReadFile(const QString &path);

// Rows as CSV in UTF-8: commas between fields, CRLF after every row, a
// field quoted (its quotes doubled) when it holds a comma, a quotation mark,
// a line break or blanks at its ends.
QByteArray WriteRows(const std::vector<QStringList> &rows);

} // namespace csvfile
