// The sequential text format of the data files: its writer and its reader.
#include "format/seqfile.h"

#include "core/savewhole.h"

#include "core/numread.h"

#include <QFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace {

// Turns typed values into the bytes of a comma-separated text file and back. SeqWriter gathers
// encoded fields in one byte array, which the save functions take whole through bytes(), so a
// refusal surfaces before anything reaches the device. SeqReader decodes the whole file in its
// constructor; after that each read routine takes one field from next(), which moves the shared
// position, field count and line on, and then checks and converts that field's text. Reads must
// come in the order of the writes, because nothing in the file names a field.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Either half of a CR LF stops a field here; next() decides afterwards whether the two make one
// line end.
bool isFieldEnd(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isBlankOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Line ends inside a stretch of text: CR LF counts once, a lone CR or LF once.
qsizetype countLineEnds(const QString &s)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\r')) {
            ++count;
            // Steps over the LF of a pair, so "a\r\nb" counts 1 while "a\n\rb" counts 2. next()
            // counts separators the same way, which keeps m_line right across quoted texts.
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (s.at(i) == QLatin1Char('\n')) {
            ++count;
        }
    }
    return count;
}

// Sign, digits with at most one period (one digit at least), and an optional
// exponent letter with an optional sign and digits; nothing else.
bool isNumberField(const QString &s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    // Digits on both sides of the period share this count, so "5." and ".5" pass while "", "-" and
    // "." stop at the zero test.
    qsizetype digits = 0;
    while (i < n && isDigit(s.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(s.at(i))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n) {
        const char16_t u = s.at(i).unicode();
        if (u != 'E' && u != 'e' && u != 'D' && u != 'd')
            return false;
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(s.at(i))) {
            ++i;
            ++expDigits;
        }
        // An exponent letter needs a digit after it: "1E" and "1E+" are refused.
        if (expDigits == 0)
            return false;
    }
    // Only what follows an exponent can still be left over, as in "1E5.2"; without an exponent the
    // letter test above has already refused it.
    return i == n;
}

// Whether the text has the shape #dddd-dd-dd#.
bool hasDateShape(const QString &s)
{
    // With the length settled, the fixed positions below exist and digitsAt() can read them
    // unchecked. The shape says nothing about the calendar, so readCell() still tests the date
    // itself.
    if (s.size() != 12)
        return false;
    for (qsizetype i = 0; i < 12; ++i) {
        const QChar c = s.at(i);
        const bool ok = (i == 0 || i == 11) ? c == QLatin1Char('#')
                      : (i == 5 || i == 8)  ? c == QLatin1Char('-')
                                            : isDigit(c);
        if (!ok)
            return false;
    }
    return true;
}

// The caller must have made sure that the positions exist and hold digits, as hasDateShape() does.
// From "#1996-01-15#", position 1 and count 4 build 1, 19, 199, 1996.
int digitsAt(const QString &s, qsizetype from, qsizetype count)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i)
        v = v * 10 + (s.at(i).unicode() - '0');
    return v;
}

// The number's exact decimal value rounded to a whole number, halves to
// even; false when the result is outside -32768..32767.
bool roundToWhole16(const LeadingNumber &n, qint16 &out)
{
    const std::optional<qint64> v = RoundLeadingNumber(n, 0);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 goes to the
    // even 32768 and fails, and -32768.5 goes to the even -32768 and passes.
    if (!v || *v < std::numeric_limits<qint16>::min() || *v > std::numeric_limits<qint16>::max())
        return false;
    out = qint16(*v);
    return true;
}

QString quoteForMessage(const QString &text)
{
    constexpr qsizetype kShown = 40;
    // A quoted field can run over many lines, so the message shows only its first 40 characters.
    const QString shown = text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

} // namespace

// ---------------------------------------------------------------------------
// SeqWriter

void SeqWriter::checkUsable() const
{
    if (refused())
        throw SeqFormatError(m_refusal);
}

// The message doubles as the mark of a spent writer, since refused() only tests whether m_refusal
// is empty. A message given here must therefore never be empty, or later fields would be accepted.
void SeqWriter::refuse(const QString &message)
{
    // Stored before the throw, so the writer stays spent even when the caller catches the error
    // and goes on.
    m_refusal = message;
    throw SeqFormatError(message);
}

QByteArray SeqWriter::bytes() const
{
    checkUsable();
    return m_bytes;
}

void SeqWriter::field(const QByteArray &encoded)
{
    checkUsable();
    // The comma goes before a field and not after it, because the reader would take a comma at the
    // end of a line as one more empty field.
    if (m_lineOpen)
        m_bytes.append(',');
    m_bytes.append(encoded);
    // Set even when the encoded field has no bytes: empty() and then whole(5) give ",5", so the
    // empty field keeps its place.
    m_lineOpen = true;
}

void SeqWriter::text(const QString &value)
{
    checkUsable();
    // The reader ends a text at the next quotation mark, so one inside would cut it short. Commas
    // and line ends need no such test, because next() reads straight over them between the marks.
    if (value.contains(QLatin1Char('"')))
        refuse(
            QStringLiteral("A text with a double quotation mark cannot be saved: %1").arg(value));
    QByteArray encoded;
    encoded.append('"');
    encoded.append(value.toUtf8());
    encoded.append('"');
    field(encoded);
}

void SeqWriter::whole(int value)
{
    checkUsable();
    // The parameter is wider than the range so that a value too large is seen here and not cut
    // down to 16 bits on the way in.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        refuse(
            QStringLiteral("The whole number %1 is outside -32768 to 32767 and cannot be saved.")
                .arg(value));
    field(QByteArray::number(value));
}

void SeqWriter::currency(Currency value)
{
    field(currencyField(value));
}

void SeqWriter::number(double value)
{
    checkUsable();
    // numberField() is static and cannot mark the writer as spent. Its error is caught and passed
    // through refuse(), which records it.
    try {
        field(numberField(value));
    } catch (const SeqFormatError &e) {
        refuse(e.message());
    }
}

void SeqWriter::date(const QDate &value)
{
    checkUsable();
    // The limits match hasDateShape(), which takes exactly four year digits; year 5 is padded to
    // 0005 below.
    if (!value.isValid() || value.year() < 1 || value.year() > 9999)
        refuse(
            QStringLiteral("Only a calendar date from year 1 to year 9999 can be saved."));
    const QString s = QStringLiteral("#%1-%2-%3#")
                          .arg(value.year(), 4, 10, QLatin1Char('0'))
                          .arg(value.month(), 2, 10, QLatin1Char('0'))
                          .arg(value.day(), 2, 10, QLatin1Char('0'));
    field(s.toLatin1());
}

void SeqWriter::empty()
{
    field(QByteArray());
}

// Each kind gets a form that readCell() can tell apart again: marks for a text, number signs for a
// date, bare digits for a number and nothing for an empty value.
void SeqWriter::cell(const Cell &value)
{
    if (value.isText())
        text(value.text());
    else if (value.isNumber())
        number(value.number());
    else if (value.isDate())
        date(value.date());
    else
        empty();
}

void SeqWriter::endLine()
{
    checkUsable();
    m_bytes.append("\r\n");
    // The first field of the next line then gets no comma before it.
    m_lineOpen = false;
}

QByteArray SeqWriter::currencyField(Currency value)
{
    // 128 bits leave room for the magnitude of the lowest 64-bit value, which 64 bits cannot hold.
    const __int128 raw = value.raw();
    const bool negative = raw < 0;
    const __int128 magnitude = negative ? -raw : raw; // fits: |min| < 2^127
    const qint64 wholePart = qint64(magnitude / Currency::Scale);
    qint64 fraction = qint64(magnitude % Currency::Scale);

    QByteArray out;
    // The sign is written apart from the whole part, because -0.25 has the whole part 0, which
    // carries no sign.
    if (negative)
        out.append('-');
    out.append(QByteArray::number(wholePart));
    if (fraction != 0) {
        // Dropping a trailing zero also drops a place, so the zeros after the period can be put
        // back. For 0.0500 the fraction 500 shrinks to 5 with 2 places left; one zero is padded
        // and the result is 0.05.
        int places = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        out.append('.');
        const QByteArray digits = QByteArray::number(fraction);
        out.append(QByteArray(places - digits.size(), '0'));
        out.append(digits);
    }
    return out;
}

QByteArray SeqWriter::numberField(double value)
{
    if (!std::isfinite(value))
        throw SeqFormatError(QStringLiteral("A number that is infinite or not a number cannot be saved."));
    if (value == 0.0)
        return QByteArrayLiteral("0");

    // The shortest digits that read back as the same double, as d.ddd e+x.
    char buf[64];
    // The result needs no error check: the longest shortest form has a sign, 17 digits, a period
    // and an exponent such as e-324, 24 characters in all.
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const QByteArray sci(buf, result.ptr - buf);

    qsizetype i = 0;
    const bool negative = sci.at(0) == '-';
    if (negative)
        ++i;
    QByteArray digits;
    while (i < sci.size() && sci.at(i) != 'e') {
        if (sci.at(i) != '.')
            digits.append(sci.at(i));
        ++i;
    }
    const int exponent = sci.mid(i + 1).toInt(); // "+05", "-324"

    // The decimal point stands after `point` of the digits.
    const qsizetype point = qsizetype(exponent) + 1;
    QByteArray out;
    if (negative)
        out.append('-');
    // 1500 arrives as 1.5e+03, digits 15 and point 4, so two zeros follow. 12.5 has digits 125 and
    // point 2 and is split after 12. 0.00125 has digits 125 and point -2, so two zeros go between
    // "0." and the digits.
    if (point >= digits.size()) {
        out.append(digits);
        out.append(QByteArray(point - digits.size(), '0'));
    } else if (point > 0) {
        out.append(digits.left(point));
        out.append('.');
        out.append(digits.mid(point));
    } else {
        out.append("0.");
        out.append(QByteArray(-point, '0'));
        out.append(digits);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Whole files

QByteArray ReadSeqFile(QIODevice &device, qint64 limit)
{
    const auto tooLarge = [limit] {
        return SeqFormatError(QStringLiteral("The file is larger than %1 bytes, more than any data file holds.")
                                  .arg(limit));
    };
    // A sequential device cannot tell its full size beforehand, so it is left to the test after
    // the read.
    if (!device.isSequential() && device.size() - device.pos() > limit)
        throw tooLarge();
    // Asking for one byte more than allowed separates a file of exactly the limit, which passes,
    // from a longer one, without reading the rest.
    QByteArray bytes = device.read(limit + 1);
    if (bytes.size() > limit)
        throw tooLarge();
    // read() does not throw, and a failure can look like a short or empty file. The device's error
    // state tells the two apart, and only a QFileDevice offers one.
    if (const auto *file = qobject_cast<QFileDevice *>(&device); file && file->error() != QFileDevice::NoError)
        throw SeqFormatError(QStringLiteral("The file could not be read: %1").arg(file->errorString()));
    return bytes;
}

bool IsRegularFile(const QString &path)
{
    struct stat info {};
    // stat() follows links, so the target's type counts. A path that does not exist gives false
    // too, and ReadSeqFile() then reports it as not a regular file.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QByteArray ReadSeqFile(const QString &path, qint64 limit)
{
    // Tested before open(), because opening a pipe can already wait for a writer at its other end.
    if (!IsRegularFile(path))
        throw SeqFormatError(QStringLiteral("%1 is not a regular file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SeqFormatError(QStringLiteral("%1 could not be opened: %2").arg(path, file.errorString()));
    return ReadSeqFile(file, limit);
}

void WriteSeqFile(QIODevice &device, const SeqWriter &writer)
{
    const QByteArray bytes = writer.bytes();
    // A failed write returns -1, which differs from the size as a short write does, so one
    // comparison covers both.
    if (device.write(bytes) != bytes.size())
        throw SeqFormatError(QStringLiteral("The file could not be written: %1").arg(device.errorString()));
}

void SaveSeqFile(const QString &path, const SeqWriter &writer)
{
    // A refused field fails before the old file is touched at all.
    const QByteArray bytes = writer.bytes();
    QString error;
    if (!SaveWhole(path, [&](QIODevice &file) { return file.write(bytes) == bytes.size(); }, &error))
        throw SeqFormatError(QStringLiteral("%1 could not be saved: %2").arg(path, error));
}

// ---------------------------------------------------------------------------
// SeqReader

namespace {

// The length of the well-formed UTF-8 sequence at i (a byte of 0x80 or
// above), or 0 when there is none: no overlong form, no surrogate, nothing
// beyond U+10FFFF.
qsizetype Utf8SequenceAt(const QByteArray &bytes, qsizetype i)
{
    // Past the end this gives 0, which is no valid following byte, so a sequence cut off by the
    // end of the file fails without a bounds check of its own.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? quint8(bytes.at(k)) : quint8(0); };
    const quint8 lead = at(i);
    const auto follows = [&](qsizetype k, quint8 low = 0x80, quint8 high = 0xBF) {
        return at(k) >= low && at(k) <= high;
    };
    // C0 and C1 are left out because they could only begin overlong forms of characters below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0, a byte below A0 would make an overlong form; after ED, one above 9F would make
        // a surrogate.
        const quint8 low = lead == 0xE0 ? 0xA0 : 0x80;
        const quint8 high = lead == 0xED ? 0x9F : 0xBF;
        return follows(i + 1, low, high) && follows(i + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0, a byte below 90 would make an overlong form; after F4, one above 8F would pass
        // U+10FFFF.
        const quint8 low = lead == 0xF0 ? 0x90 : 0x80;
        const quint8 high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(i + 1, low, high) && follows(i + 2) && follows(i + 3) ? 4 : 0;
    }
    return 0;
}

} // namespace

SeqReader::SeqReader(const QByteArray &file)
{
    // A file is UTF-8 when every byte above 0x7F belongs to a UTF-8 sequence;
    // a file with none of them is an older one in Latin-1. A file that has
    // both is neither: reading it as Latin-1 would turn every UTF-8 name into
    // other characters, and as UTF-8 would lose the stray byte, so it is
    // refused.
    qsizetype sequences = 0;
    qsizetype strayAt = -1;
    for (qsizetype i = 0; i < file.size();) {
        if (quint8(file.at(i)) < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = Utf8SequenceAt(file, i);
        if (length == 0) {
            if (strayAt < 0)
                strayAt = i;
            // Moves one byte only, so a sequence that begins right after the stray byte is still
            // counted.
            ++i;
        } else {
            ++sequences;
            i += length;
        }
    }
    // A file of plain ASCII comes here too, with no sequences and no stray byte; both encodings
    // would read it alike.
    if (strayAt < 0) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        m_data = utf8(file);
    } else if (sequences == 0) {
        m_data = QString::fromLatin1(file);
    } else {
        const qsizetype line = file.left(strayAt).count('\n') + 1;
        throw SeqFormatError(
            QStringLiteral("Line %1: a byte that is no UTF-8 in a file of UTF-8 texts.").arg(line));
    }
    m_fieldAhead = !m_data.isEmpty();
}

void SeqReader::fail(const Field &f, const QString &problem) const
{
    // The problem goes in last, because it can quote text from the file, and a later arg() would
    // replace a "%1" standing in that text.
    throw SeqFormatError(QStringLiteral("Field %1 (line %2): %3").arg(f.number).arg(f.line).arg(problem));
}

// Skips the blanks, takes the field's text and then consumes the separator after it. The position
// is past the field before any caller judges it, which is why reading can go on after a refused
// field.
SeqReader::Field SeqReader::next()
{
    // The flag decides, not the position: after "a," the position is at the end, yet an empty
    // field is still to come.
    if (!m_fieldAhead)
        throw SeqFormatError(
            QStringLiteral("The file ends before field %1 (line %2).").arg(m_fieldCount + 1).arg(m_line));

    Field f;
    f.number = ++m_fieldCount;
    const qsizetype n = m_data.size();

    while (m_pos < n && isBlankOrTab(m_data.at(m_pos)))
        ++m_pos;
    f.line = m_line;

    if (m_pos < n && m_data.at(m_pos) == QLatin1Char('"')) {
        const qsizetype start = m_pos + 1;
        const qsizetype close = m_data.indexOf(QLatin1Char('"'), start);
        if (close < 0) {
            // Moves to the end before failing, so atEnd() turns true and a later read reports the
            // end of the file.
            m_pos = n;
            m_fieldAhead = false;
            fail(f, QStringLiteral("a text has no closing quotation mark."));
        }
        f.quoted = true;
        f.text = m_data.mid(start, close - start);
        // f.line was set before this, so it keeps the line where the text begins while m_line
        // moves on to where it ends.
        m_line += countLineEnds(f.text);
        m_pos = close + 1;
        while (m_pos < n && !isFieldEnd(m_data.at(m_pos)))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < n && !isFieldEnd(m_data.at(m_pos)))
            ++m_pos;
        qsizetype end = m_pos;
        while (end > start && m_data.at(end - 1) == QLatin1Char(' '))
            --end;
        f.text = m_data.mid(start, end - start);
    }

    if (m_pos >= n) {
        m_fieldAhead = false;
    } else if (m_data.at(m_pos) == QLatin1Char(',')) {
        ++m_pos;
        m_fieldAhead = true; // even at the end of the file: "a," ends in an empty field
    } else {
        const bool crlf = m_data.at(m_pos) == QLatin1Char('\r') && m_pos + 1 < n
                          && m_data.at(m_pos + 1) == QLatin1Char('\n');
        // Both characters of a CR LF go together; a LF left behind would be read as one more empty
        // field.
        m_pos += crlf ? 2 : 1;
        ++m_line;
        m_fieldAhead = m_pos < n;
    }
    return f;
}

void SeqReader::requireNumber(const Field &f, const char *wanted) const
{
    // Tested before emptiness, so a quoted "" is reported as a text and not as an empty field.
    // When this method returns, the text is one whole number field, which the conversions after it
    // rely on.
    if (f.quoted)
        fail(f, QStringLiteral("the text %1 stands where %2 is wanted.")
                    .arg(quoteForMessage(f.text), QLatin1String(wanted)));
    if (f.text.isEmpty())
        fail(f, QStringLiteral("the field is empty where %1 is wanted.").arg(QLatin1String(wanted)));
    if (!isNumberField(f.text))
        fail(f, QStringLiteral("%1 is not %2.").arg(quoteForMessage(f.text), QLatin1String(wanted)));
}

QString SeqReader::readText()
{
    return next().text;
}

qint16 SeqReader::readWhole()
{
    const Field f = next();
    requireNumber(f, "a whole number");
    qint16 v = 0;
    if (!roundToWhole16(scanLeadingNumber(f.text), v))
        fail(f, QStringLiteral("%1 is outside -32768 to 32767.").arg(quoteForMessage(f.text)));
    return v;
}

Currency SeqReader::readCurrency()
{
    const Field f = next();
    requireNumber(f, "an amount");
    // The overflow error is turned into a SeqFormatError, so it carries the field and its line.
    // fail() does not return, so no value is needed after it.
    try {
        return Currency::fromText(f.text);
    } catch (const CurrencyOverflow &) {
        fail(f, QStringLiteral("the amount %1 is out of range.").arg(quoteForMessage(f.text)));
    }
}

Cell SeqReader::readCell()
{
    const Field f = next();
    // The marks decide before the content does: a quoted "12" or "#1996-01-15#" stays a text.
    if (f.quoted)
        return Cell(f.text);
    if (f.text.isEmpty())
        return Cell();
    if (hasDateShape(f.text)) {
        const QDate d(digitsAt(f.text, 1, 4), digitsAt(f.text, 6, 2), digitsAt(f.text, 9, 2));
        if (!d.isValid())
            fail(f, QStringLiteral("%1 is not a calendar date.").arg(quoteForMessage(f.text)));
        return Cell(d);
    }
    if (isNumberField(f.text)) {
        const double v = ReadNumber(f.text);
        // A well-formed field such as 1E999 can still be beyond the range of a double.
        if (!std::isfinite(v))
            fail(f, QStringLiteral("the number %1 is out of range.").arg(quoteForMessage(f.text)));
        return Cell(v);
    }
    fail(f, QStringLiteral("%1 is neither a text in quotation marks, a date nor a number.")
                .arg(quoteForMessage(f.text)));
}
