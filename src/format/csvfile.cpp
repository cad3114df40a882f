// Reading a broker's CSV file: its encoding, delimiter and quoting.
#include "format/csvfile.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <csv.h>

#include <algorithm>
#include <map>

namespace csvfile {

QString EncodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom: return QStringLiteral("UTF-8 with byte order mark");
    case Encoding::Utf16LE: return QStringLiteral("UTF-16 (little endian)");
    case Encoding::Utf16BE: return QStringLiteral("UTF-16 (big endian)");
    case Encoding::Windows1252: return QStringLiteral("Windows-1252");
    }
    return QString();
}

QString DelimiterName(QChar delimiter)
{
    // Any character other than a semicolon or a tab is named as commas.
    if (delimiter == QLatin1Char(';'))
        return QStringLiteral("semicolons");
    if (delimiter == QLatin1Char('\t'))
        return QStringLiteral("tabs");
    return QStringLiteral("commas");
}

QStringView Table::field(int row, int column) const
{
    // The row must exist, as only the column is checked. The view points into m_text, so it must
    // not be used after the table changes or goes away.
    const Row &r = m_rows[std::size_t(row)];
    if (column < 0 || column >= r.count)
        return QStringView();
    const Span &s = m_fields[std::size_t(r.first + column)];
    return QStringView(m_text).mid(s.start, s.size);
}

void Table::beginRow(int line)
{
    // The row starts at the index its first field will get, so its fields must be added before
    // another row begins.
    m_rows.push_back(Row{line, int(m_fields.size()), 0});
    m_rowOpen = true;
}

void Table::addField(const QString &text)
{
    // The start is the text's length before the append: after "ab", a field "cde" gets start 2 and
    // size 3.
    m_fields.push_back(Span{m_text.size(), text.size()});
    m_text += text;
    ++m_rows.back().count;
}

void Table::endRow()
{
    // libcsv is set to report every line break, also that of an empty line and the second half of
    // a CRLF, so an end can come with no row open.
    if (!m_rowOpen)
        return;
    m_rowOpen = false;
    const Row &r = m_rows.back();
    bool blank = true;
    for (int c = 0; c < r.count && blank; ++c)
        blank = field(rowCount() - 1, c).trimmed().isEmpty();
    if (blank) {
        // A row of empty fields is no row: its fields go again.
        const Span first = r.count > 0 ? m_fields[std::size_t(r.first)] : Span{m_text.size(), 0};
        // The blank row is the last one, so cutting at its start takes away only its own text and
        // fields. With 3 characters held before it, the text goes back to 3.
        m_text.truncate(first.start);
        m_fields.resize(std::size_t(r.first));
        m_rows.pop_back();
        return;
    }
    // Reached by kept rows only, so a dropped row of many empty fields does not widen the table.
    m_columns = std::max(m_columns, r.count);
}

namespace {

int SpaceOnly(unsigned char c) { return c == CSV_SPACE; }
int SpaceOrTab(unsigned char c) { return c == CSV_SPACE || c == CSV_TAB; }

// Feeds the text to libcsv line by line, so that every row knows the line
// it starts on.
struct Parse {
    Table table;
    int line = 1;
    int pendingLine = 1;
    bool betweenRows = true;

    static void onField(void *s, size_t len, void *data)
    {
        auto *self = static_cast<Parse *>(data);
        // libcsv tells when a row ends but not when one begins, so the first field after an end
        // opens it.
        if (self->betweenRows) {
            self->table.beginRow(self->pendingLine);
            self->betweenRows = false;
        }
        self->table.addField(QString::fromUtf8(static_cast<const char *>(s), qsizetype(len)));
    }
    static void onRowEnd(int, void *data)
    {
        auto *self = static_cast<Parse *>(data);
        self->table.endRow();
        self->betweenRows = true;
    }
};

// Parses the UTF-8 text with the delimiter; stops after maxRows rows when
// it is above 0.
Table ParseText(const QByteArray &utf8, char delimiter, int maxRows = 0)
{
    csv_parser parser;
    csv_init(&parser, CSV_REPALL_NL);
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    // The blanks libcsv drops around unquoted fields; a tab is one of them only when it is not the
    // delimiter.
    csv_set_space_func(&parser, delimiter == '\t' ? SpaceOnly : SpaceOrTab);
    Parse parse;
    // Lines end in a line feed; a file of carriage returns alone ends them so.
    const char end = utf8.contains('\n') ? '\n' : '\r';
    qsizetype pos = 0;
    while (pos < utf8.size()) {
        qsizetype next = utf8.indexOf(end, pos);
        next = next < 0 ? utf8.size() : next + 1;
        // Between rows (not inside a quoted field that spans lines) the
        // next row starts on this line.
        if (parser.pstate == 0)
            parse.pendingLine = parse.line;
        csv_parse(&parser, utf8.constData() + pos, size_t(next - pos), Parse::onField, Parse::onRowEnd, &parse);
        ++parse.line;
        pos = next;
        if (maxRows > 0 && parse.table.rowCount() >= maxRows)
            break;
    }
    // Hands over the last field and row when the text does not end in a line break, so it must run
    // before the table is returned.
    csv_fini(&parser, Parse::onField, Parse::onRowEnd, &parse);
    csv_free(&parser);
    return std::move(parse.table);
}

// How evenly a delimiter splits the first rows: the rows that have the most
// common count of fields, when that count is above 1, then the count.
std::pair<int, int> Evenness(const QByteArray &utf8, char delimiter)
{
    // The first 50 rows are enough to compare delimiters.
    const Table t = ParseText(utf8, delimiter, 50);
    std::map<int, int> counts;
    for (int r = 0; r < t.rowCount(); ++r)
        ++counts[t.fieldCount(r)];
    std::pair<int, int> best{0, 0};
    // Pairs compare rows first, then fields: 48 rows of 5 fields and 2 rows of 3 give {48, 5}.
    // With equal rows the larger field count wins. A delimiter that splits no row stays at {0, 0}.
    for (const auto &[fields, rows] : counts)
        if (fields > 1 && std::pair{rows, fields} > best)
            best = {rows, fields};
    return best;
}

bool LooksBinary(const QString &text)
{
    qsizetype controls = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return true;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1a) || u == 0x7f)
            ++controls;
    }
    // The division is whole: 250 characters allow 2 controls, and below 100 a single one is too
    // many.
    return controls > text.size() / 100;
}

} // namespace

ReadResult Read(const QByteArray &bytes)
{
    ReadResult result;
    if (bytes.size() > MaxFileBytes) {
        result.refusal = Refusal::TooLarge;
        return result;
    }
    Encoding encoding = Encoding::Utf8;
    QString text;
    bool decodeError = false;
    // Sets text and decodeError together, so a second attempt replaces both results of the first.
    auto decode = [&](QStringDecoder decoder) {
        text = decoder.decode(bytes);
        decodeError = decoder.hasError();
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8Bom;
        decode(QStringDecoder(QStringDecoder::Utf8));
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = Encoding::Utf16LE;
        decode(QStringDecoder(QStringDecoder::Utf16LE));
        // An odd byte count leaves half a UTF-16 unit at the end.
        decodeError = decodeError || bytes.size() % 2 != 0;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = Encoding::Utf16BE;
        decode(QStringDecoder(QStringDecoder::Utf16BE));
        decodeError = decodeError || bytes.size() % 2 != 0;
    } else {
        // UTF-8 goes first because its rules can fail; nearly any bytes would pass as
        // Windows-1252.
        decode(QStringDecoder(QStringDecoder::Utf8));
        if (decodeError) {
            encoding = Encoding::Windows1252;
            decode(QStringDecoder("windows-1252"));
            // Bytes that Windows-1252 leaves undefined are no text either.
            decodeError = decodeError || text.contains(QChar(QChar::ReplacementCharacter));
        }
    }
    // A mark left here would join the first field and hide a "sep=" line.
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    if (decodeError || LooksBinary(text)) {
        result.refusal = Refusal::Binary;
        return result;
    }

    // A spreadsheet's "sep=;" line names the delimiter; it is no row.
    char named = 0;
    static const QString sep = QStringLiteral("sep=");
    if (text.startsWith(sep, Qt::CaseInsensitive) && text.size() > 4) {
        const QChar c = text.at(4);
        const QStringView rest = QStringView(text).mid(5);
        if ((c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t'))
            && (rest.isEmpty() || rest.front() == QLatin1Char('\r') || rest.front() == QLatin1Char('\n'))) {
            named = char(c.unicode());
            text.remove(0, 5);
        }
    }

    const QByteArray utf8 = text.toUtf8();
    char delimiter = ',';
    if (named) {
        delimiter = named;
    } else {
        // Comma is the one to beat, and a tie keeps the earlier candidate. Ten rows like "a;b;c"
        // give comma {0, 0} and semicolon {10, 3}, so semicolon is taken.
        std::pair<int, int> best = Evenness(utf8, ',');
        for (const char candidate : {';', '\t'}) {
            const std::pair<int, int> e = Evenness(utf8, candidate);
            if (e > best) {
                best = e;
                delimiter = candidate;
            }
        }
    }
    // The trial tables stopped early, so the whole text is parsed again.
    Table table = ParseText(utf8, delimiter);
    table.encoding = encoding;
    table.delimiter = QLatin1Char(delimiter);
    if (table.rowCount() == 0) {
        result.refusal = Refusal::NoRows;
        return result;
    }
    result.table = std::move(table);
    return result;
}

ReadResult Read(QIODevice &device)
{
    ReadResult result;
    // A sequential device cannot tell its size beforehand; for it the limit is left to the read
    // below.
    if (!device.isSequential() && device.size() > MaxFileBytes) {
        result.refusal = Refusal::TooLarge;
        return result;
    }
    // One byte over the limit is enough for Read(bytes) to see the excess and refuse, without
    // taking in the rest.
    const QByteArray bytes = device.read(MaxFileBytes + 1);
    return Read(bytes);
}

ReadResult ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.refusal = Refusal::CannotOpen;
        return result;
    }
    return Read(file);
}

QByteArray WriteRows(const std::vector<QStringList> &rows)
{
    QByteArray csv;
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                csv += ',';
            QByteArray field = row[c].toUtf8();
            if (field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r')
                || (!field.isEmpty() && (field.front() == ' ' || field.back() == ' ' || field.front() == '\t'
                                         || field.back() == '\t'))) {
                // Inner quotes are doubled before the outer ones are put on, or those would be
                // doubled too: say "hi" becomes "say ""hi""". Blanks at the ends need quotes
                // because ParseText drops them from unquoted fields.
                field.replace("\"", "\"\"");
                field = '"' + field + '"';
            }
            csv += field;
        }
        csv += "\r\n";
    }
    return csv;
}

} // namespace csvfile
