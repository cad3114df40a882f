#pragma once

#include "core/cell.h"
#include "core/currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class QIODevice;

#include <stdexcept>

// The line-oriented text format of the portfolio and net worth files.
//
// Writing. A file is a series of lines, each ended by CR LF. A line holds the
// fields written since the previous line end, separated by single commas,
// without blanks. The kinds of field:
//   text    between double quotation marks, character for character, nothing
//           escaped ("Acme Fund", " 1"). A text that holds a double quotation
//           mark cannot be read back and is refused.
//   number  plain decimal notation: a minus sign when negative, the whole
//           part, and only when there is a fraction a period (never the
//           locale's separator) and the fraction's digits without trailing
//           zeros. No blanks, no thousands separator, no exponent. A value
//           between -1 and 1 keeps its leading zero: 0.25, -0.25.
//             whole number: the 16-bit range -32768..32767 only;
//             Currency: exactly, from its count of ten-thousandths
//               (1050.0000 is 1050, 10.5000 is 10.5, 0.0001 is 0.0001);
//             a cell's double: the shortest digits that read back as the
//               same double (0.1 is 0.1, 1e21 is 1 and 21 zeros); an
//               infinite or NaN value is refused; -0 is written 0.
//   date    #yyyy-mm-dd# (#1996-01-15#); an invalid date or a year outside
//           1..9999 is refused.
//   empty   nothing, so two commas (or a comma and the line end) meet.
// The bytes are UTF-8. A refused field throws SeqFormatError and ends the
// whole write: the writer is spent, and every later field and bytes() throw
// the same error again, so no file is ever made of the fields around it.
// endLine() right after another endLine() (or at the start) writes a line
// that holds one empty field.
//
// Reading. The reader counts fields, not lines:
//  - A line end is CR LF, a CR alone or a LF alone, and it separates fields
//    just as a comma does, with one difference: a comma always opens another
//    field (so "a," holds "a" and an empty field, even at the end of the
//    file), while a line end opens one only when anything follows it. So
//    "1,2\r\n" holds two fields, "a,\r\n" holds "a" and an empty field,
//    and an empty line in the middle of a file is one empty field. An empty
//    file holds none.
//  - Blanks and tabs before a field are skipped (never line ends).
//  - A field that then begins with a double quotation mark is a quoted
//    field: its text runs to the next double quotation mark, across line
//    ends if need be, and whatever follows it up to the next comma or line
//    end is skipped. A quoted field whose closing mark is missing is an
//    error (otherwise it would swallow the rest of the file).
//  - Any other field runs to the next comma or line end; blanks before and
//    after it are dropped (tabs only before it).
//  - A number field is, once trimmed: an optional sign, digits with at most
//    one period (at least one digit: "0.25", ".25", "-.25", "5."), and an
//    optional exponent (E or D, optional sign, digits). Nothing else in it.
// What each reading routine accepts:
//   readText      any field: a quoted field gives its characters, any other
//                 field its trimmed characters ("" when empty).
//   readWhole     a number field, rounded to a whole number halves to even
//                 on its exact decimal value, within -32768..32767.
//   readCurrency  a number field, rounded to four decimals halves to even,
//                 within the Currency range.
//   readCell      a quoted field is a text (also ""), #yyyy-mm-dd# a date,
//                 a number field a double (correctly rounded, and finite),
//                 an empty field an empty value.
// Everything else is a SeqFormatError naming the field and its line: reading
// past the last field, an empty, quoted or date field where a number is
// wanted, a number out of range, an impossible date (#1996-13-40#), and an
// unquoted field in a cell that is neither a date nor a number (a stray
// "#TRUE#" or "abc"). A failed read still moves past its field, so reading
// can go on with the next one.
// The file's bytes are taken as UTF-8 (a leading byte order mark is
// dropped); a file with no UTF-8 sequence at all but bytes above 0x7F is
// taken as Latin-1 instead, so a file from an 8-bit system keeps its
// accented letters. A file that mixes UTF-8 with bytes that are no UTF-8 is
// refused when the reader is made: neither reading would keep its names.
// Malformed input never reads out of bounds or loops: the reader holds one
// decoded copy of the file and only walks forward through it.

class SeqFormatError : public std::runtime_error {
public:
    explicit SeqFormatError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class SeqWriter {
public:
    void text(const QString &value);
    // A whole number in the 16-bit range; anything else is refused.
    void whole(int value);
    void currency(Currency value);
    void number(double value);
    void date(const QDate &value);
    void empty();
    void cell(const Cell &value);
    void endLine();

    // Everything written so far; a line not yet ended has no line end.
    // Throws the refusal once a field was refused.
    QByteArray bytes() const;
    bool refused() const { return !m_refusal.isEmpty(); }

    // The written form of a single field, without separators.
    static QByteArray currencyField(Currency value);
    static QByteArray numberField(double value);

private:
    void field(const QByteArray &encoded);
    void checkUsable() const;
    [[noreturn]] void refuse(const QString &message);

    QByteArray m_bytes;
    bool m_lineOpen = false;
    QString m_refusal;
};

// Reading and writing whole data files. Each throws SeqFormatError with a
// description of what went wrong; the caller shows its own load or save
// message.

// No valid portfolio or net worth file comes near this size, so a larger one
// is refused before any of it is read.
constexpr qint64 kMaxSeqFileBytes = 16 * 1024 * 1024;

// The whole content of an open device. A device that holds more than `limit`
// bytes is refused: one that tells its size before anything is read, one
// that streams after limit + 1 bytes.
QByteArray ReadSeqFile(QIODevice &device, qint64 limit = kMaxSeqFileBytes);
// The same for a file by name, which must exist and be readable.
QByteArray ReadSeqFile(const QString &path, qint64 limit = kMaxSeqFileBytes);

// True when the path names a regular file (a link to one too). A loader
// opens nothing else: a pipe would hang the read, a device never end it.
bool IsRegularFile(const QString &path);

// Writes what the writer holds to an open device; a writer that refused a
// field, or a device that takes fewer bytes than given, fails.
void WriteSeqFile(QIODevice &device, const SeqWriter &writer);
// Saves the writer's file under `path` through a temporary file that
// replaces it only when every byte was written: any failure, a refused field
// included, leaves the old file whole.
void SaveSeqFile(const QString &path, const SeqWriter &writer);

class SeqReader {
public:
    explicit SeqReader(const QByteArray &file);

    QString readText();
    qint16 readWhole();
    Currency readCurrency();
    Cell readCell();

    // True when no field is left to read.
    bool atEnd() const { return !m_fieldAhead; }

private:
    struct Field {
        QString text;     // quoted: between the marks; otherwise trimmed
        bool quoted = false;
        qsizetype number = 0; // 1 for the file's first field
        qsizetype line = 0;   // line on which the field begins, 1 first
    };
    Field next();
    [[noreturn]] void fail(const Field &f, const QString &problem) const;
    void requireNumber(const Field &f, const char *wanted) const;

    QString m_data;
    qsizetype m_pos = 0;
    bool m_fieldAhead = false;
    qsizetype m_fieldCount = 0;
    qsizetype m_line = 1;
};
