#pragma once

// Drives SeqReader over arbitrary bytes and checks the promises it makes on
// any input: every failure is a SeqFormatError, every read moves forward,
// reading past the end fails, and whatever was read writes back and reads
// back the same. Shared by the fuzz target and the corpus regression test.

#include "format/seqfile.h"

#include <QByteArray>

#include <stdexcept>
#include <string>
#include <vector>

namespace fuzzdrive {

// A broken promise; anything but this and SeqFormatError is a finding too.
class Finding : public std::logic_error {
public:
    explicit Finding(const std::string &what) : std::logic_error(what) {}
};

enum class Kind { Text, Whole, Amount, AnyCell };

struct Value {
    Kind kind = Kind::Text;
    QString text;
    qint16 whole = 0;
    Currency amount;
    Cell cell;
};

inline Kind kindAt(const QByteArray &file, qsizetype field, int schedule)
{
    if (schedule < 4)
        return Kind(schedule);
    // The mixed schedule takes each field's kind from the input itself.
    if (file.isEmpty())
        return Kind::AnyCell;
    return Kind(static_cast<unsigned char>(file.at(field % file.size())) % 4);
}

inline Value readOne(SeqReader &reader, Kind kind)
{
    Value v;
    v.kind = kind;
    switch (kind) {
    case Kind::Text: v.text = reader.readText(); break;
    case Kind::Whole: v.whole = reader.readWhole(); break;
    case Kind::Amount: v.amount = reader.readCurrency(); break;
    case Kind::AnyCell: v.cell = reader.readCell(); break;
    }
    return v;
}

inline bool sameValue(const Value &a, const Value &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Kind::Text: return a.text == b.text;
    case Kind::Whole: return a.whole == b.whole;
    case Kind::Amount: return a.amount == b.amount;
    case Kind::AnyCell: return a.cell == b.cell;
    }
    return false;
}

// Reads every field with the kinds of one schedule; the values that read.
inline std::vector<Value> readAll(const QByteArray &file, int schedule)
{
    SeqReader reader(file);
    std::vector<Value> values;
    qsizetype fields = 0;
    while (!reader.atEnd()) {
        // Every field but a final empty one after a comma uses up a byte.
        if (fields > file.size())
            throw Finding("the reader does not move forward");
        const Kind kind = kindAt(file, fields, schedule);
        ++fields;
        try {
            values.push_back(readOne(reader, kind));
        } catch (const SeqFormatError &) {
            // A malformed field; reading goes on with the next one.
        }
    }
    try {
        readOne(reader, kindAt(file, fields, schedule));
    } catch (const SeqFormatError &) {
        return values;
    }
    throw Finding("a read past the last field succeeded");
}

// Writes the values on one line and reads them back with the same kinds.
inline void roundTrip(std::vector<Value> values)
{
    SeqWriter writer;
    std::vector<Value> written;
    for (const Value &v : values) {
        // Only an unquoted text field can hold a quotation mark, which no
        // text can be written with: a refusal ends a write, so it is tried
        // on a writer of its own.
        if (v.kind == Kind::Text && v.text.contains(QLatin1Char('"'))) {
            SeqWriter alone;
            try {
                alone.text(v.text);
            } catch (const SeqFormatError &) {
                continue;
            }
            throw Finding("the writer took a text with a quotation mark");
        }
        try {
            switch (v.kind) {
            case Kind::Text: writer.text(v.text); break;
            case Kind::Whole: writer.whole(v.whole); break;
            case Kind::Amount: writer.currency(v.amount); break;
            case Kind::AnyCell: writer.cell(v.cell); break;
            }
            written.push_back(v);
        } catch (const SeqFormatError &) {
            throw Finding("the writer refused a value the reader produced");
        }
    }
    if (written.empty())
        return;
    writer.endLine();

    SeqReader reader(writer.bytes());
    for (const Value &v : written) {
        Value back;
        try {
            back = readOne(reader, v.kind);
        } catch (const SeqFormatError &e) {
            throw Finding(std::string("a written value does not read back: ") + e.what());
        }
        if (!sameValue(v, back))
            throw Finding("a value reads back different from what was written");
    }
    if (!reader.atEnd())
        throw Finding("a written line reads back with extra fields");
}

inline void drive(const QByteArray &file)
{
    // Each kind alone, then kinds mixed as the input picks them.
    for (int schedule = 0; schedule <= 4; ++schedule)
        roundTrip(readAll(file, schedule));
}

} // namespace fuzzdrive
