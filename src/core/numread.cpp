// Reading the number a typed text begins with, and the key filters of the boxes.
#include "core/numread.h"

#include <QByteArray>
#include <QLocale>

#include <cstdlib>
#include <limits>

namespace {

// An exponent beyond this magnitude already puts any value far outside both
// the currency range and the double range; clamping it keeps the arithmetic
// in 64 bits and the conversions free of long loops.
constexpr qint64 kExponentClamp = 1000000000;

bool isSkipped(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isExponentLetter(QChar c)
{
    const char16_t u = c.unicode();
    return u == 'E' || u == 'e' || u == 'D' || u == 'd';
}

} // namespace

LeadingNumber scanLeadingNumber(const QString &text)
{
    // Blanks, tabs and line feeds count nowhere, so drop them first.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isSkipped(c))
            s.append(c);

    LeadingNumber n;
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    QString digits;
    qint64 fractionDigits = 0;
    while (i < s.size() && isDigit(s.at(i)))
        digits.append(s.at(i++));
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && isDigit(s.at(i))) {
            digits.append(s.at(i++));
            ++fractionDigits;
        }
    }
    if (digits.isEmpty())
        return n;

    qint64 exponent = 0;
    if (i < s.size() && isExponentLetter(s.at(i))) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-'))) {
            expNegative = s.at(j) == QLatin1Char('-');
            ++j;
        }
        // Without digits after it the letter is not part of the number.
        while (j < s.size() && isDigit(s.at(j))) {
            if (exponent < kExponentClamp)
                exponent = exponent * 10 + (s.at(j).unicode() - '0');
            ++j;
        }
        if (exponent > kExponentClamp)
            exponent = kExponentClamp;
        if (expNegative)
            exponent = -exponent;
    }

    // Leading zeros carry nothing; keep one digit for a zero value.
    qsizetype lead = 0;
    while (lead < digits.size() - 1 && digits.at(lead) == QLatin1Char('0'))
        ++lead;
    n.negative = negative;
    n.digits = digits.mid(lead);
    n.exponent = exponent - fractionDigits;
    return n;
}

std::optional<qint64> RoundLeadingNumber(const LeadingNumber &number, int decimals)
{
    const QString &digits = number.digits;
    const qint64 size = digits.size();
    // The digits in front of the cut; more than 19 of them cannot fit.
    const qint64 keep = size + number.exponent + decimals;
    if (size == 0 || digits == QLatin1String("0") || keep < 0)
        return qint64(0);
    if (keep > 19)
        return std::nullopt;
    __int128 v = 0;
    for (qint64 i = 0; i < keep; ++i)
        v = v * 10 + (i < size ? digits.at(i).unicode() - '0' : 0);
    if (keep < size) {
        // Round on the digits behind the cut, halves to even.
        const int first = digits.at(keep).unicode() - '0';
        bool beyondHalf = false;
        for (qint64 i = keep + 1; i < size && !beyondHalf; ++i)
            beyondHalf = digits.at(i) != QLatin1Char('0');
        if (first > 5 || (first == 5 && (beyondHalf || (v & 1) != 0)))
            v += 1;
    }
    if (number.negative)
        v = -v;
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return qint64(v);
}

double ReadNumber(const QString &text)
{
    const LeadingNumber n = scanLeadingNumber(text);
    if (n.digits.isEmpty())
        return 0.0;
    // The digits and the exponent form a text without a decimal point, so the
    // conversion does not depend on the locale and is correctly rounded.
    QByteArray s;
    if (n.negative)
        s.append('-');
    s.append(n.digits.toLatin1());
    s.append('e');
    s.append(QByteArray::number(n.exponent));
    return std::strtod(s.constData(), nullptr);
}

int FilterDigitKey(int keyAscii)
{
    if (keyAscii == 8 || keyAscii == 127 || (keyAscii >= '0' && keyAscii <= '9'))
        return keyAscii;
    return 0;
}

bool CommaIsDecimalSeparator()
{
    return QLocale().decimalPoint() == QLatin1String(",");
}

int FilterDecimalKey(int keyAscii)
{
    const int separator = CommaIsDecimalSeparator() ? ',' : '.';
    if (keyAscii == separator)
        return '.';
    return FilterDigitKey(keyAscii);
}
