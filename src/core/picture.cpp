// The picture format for numbers: "#", "0", ",", "." and the text around them.
#include "core/picture.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// A pattern taken apart: the literal texts around the number, the digit
// places of the whole part and of the decimals.
struct Picture {
    QString prefix;
    QString suffix;
    int minWhole = 0;       // "0" places from the first "0" of the whole part on
    bool thousands = false; // a comma among the whole part's places
    bool hasPoint = false;
    int minDecimals = 0;    // decimal places up to the last "0"
    int maxDecimals = 0;    // all decimal places
    bool percent = false;
};

bool isPlace(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0');
}

Picture parsePicture(const QString &pattern)
{
    Picture p;
    // The number section runs from the first to the last digit place or
    // period; what stands outside it is shown as it is.
    int first = -1;
    int last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (isPlace(c) || c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        p.prefix = pattern;
    } else {
        p.prefix = pattern.left(first);
        p.suffix = pattern.mid(last + 1);
        bool inDecimals = false;
        bool zeroSeen = false;
        for (int i = first; i <= last; ++i) {
            const QChar c = pattern.at(i);
            if (c == QLatin1Char('.') && !inDecimals) {
                inDecimals = true;
                p.hasPoint = true;
            } else if (!inDecimals) {
                if (c == QLatin1Char('0'))
                    zeroSeen = true;
                if (isPlace(c) && zeroSeen)
                    ++p.minWhole;
                else if (c == QLatin1Char(','))
                    p.thousands = true;
            } else if (isPlace(c)) {
                ++p.maxDecimals;
                if (c == QLatin1Char('0'))
                    p.minDecimals = p.maxDecimals;
            }
        }
    }
    p.percent = p.prefix.contains(QLatin1Char('%')) || p.suffix.contains(QLatin1Char('%'));
    return p;
}

// A decimal number: (negative ? -1 : 1) x digits x 10^exponent.
struct Decimal {
    bool negative = false;
    QByteArray digits;
    int exponent = 0;
};

// The decimal digits of round(digits x 10^shift), halves away from zero.
QByteArray roundHalfAway(const QByteArray &digits, int shift)
{
    if (shift >= 0)
        return digits + QByteArray(shift, '0');
    const qsizetype keep = digits.size() + shift;
    if (keep < 0)
        return QByteArray("0");
    QByteArray head = digits.left(keep);
    if (head.isEmpty())
        head = "0";
    if (keep < digits.size() && digits.at(keep) >= '5') {
        qsizetype i = head.size() - 1;
        while (i >= 0 && head.at(i) == '9')
            head[i--] = '0';
        if (i < 0)
            head.prepend('1');
        else
            head[i] = char(head.at(i) + 1);
    }
    return head;
}

// The pattern taken apart, kept for the few patterns last used: a table
// formats thousands of figures with a handful of patterns.
const Picture &pictureOf(const QString &pattern)
{
    struct Kept {
        QString pattern;
        Picture picture;
    };
    thread_local Kept kept[8];
    thread_local int next = 0;
    for (const Kept &k : kept)
        if (!k.pattern.isNull() && k.pattern == pattern)
            return k.picture;
    Kept &k = kept[next];
    next = (next + 1) % int(std::size(kept));
    k.picture = parsePicture(pattern);
    k.pattern = pattern.isNull() ? QString(QLatin1String("")) : pattern;
    return k.picture;
}

QString render(Decimal d, const Picture &p)
{
    if (p.percent)
        d.exponent += 2;

    QByteArray n = roundHalfAway(d.digits, d.exponent + p.maxDecimals);
    if (n.size() < p.maxDecimals)
        n.prepend(QByteArray(p.maxDecimals - n.size(), '0'));
    QByteArray whole = n.left(n.size() - p.maxDecimals);
    QByteArray frac = n.right(p.maxDecimals);
    const bool isZero = n.count('0') == n.size();

    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == '0')
        ++lead;
    whole = whole.mid(lead);
    if (whole.size() < p.minWhole)
        whole.prepend(QByteArray(p.minWhole - whole.size(), '0'));
    if (p.thousands) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, ',');
    }
    while (frac.size() > p.minDecimals && frac.endsWith('0'))
        frac.chop(1);

    QString text;
    if (d.negative && !isZero)
        text += QLatin1Char('-');
    text += p.prefix;
    text += QString::fromLatin1(whole);
    if (p.hasPoint) {
        text += QLatin1Char('.');
        text += QString::fromLatin1(frac);
    }
    text += p.suffix;
    return text;
}

} // namespace

namespace {

// The same figure as render() gives for a count of ten-thousandths, worked
// out in whole numbers and written into one string: no digits are taken
// apart into byte arrays. Empty when the figure does not fit the arithmetic
// (a pattern of more decimals than 64 bits can hold), for render() to do.
std::optional<QString> renderCount(bool negative, quint64 magnitude, const Picture &p)
{
    constexpr quint64 kPowers[] = {1ULL,
                                   10ULL,
                                   100ULL,
                                   1000ULL,
                                   10000ULL,
                                   100000ULL,
                                   1000000ULL,
                                   10000000ULL,
                                   100000000ULL,
                                   1000000000ULL,
                                   10000000000ULL,
                                   100000000000ULL,
                                   1000000000000ULL,
                                   10000000000000ULL,
                                   100000000000000ULL,
                                   1000000000000000ULL,
                                   10000000000000000ULL,
                                   100000000000000000ULL,
                                   1000000000000000000ULL,
                                   10000000000000000000ULL};
    constexpr int kMostPower = int(std::size(kPowers)) - 1;
    // The figure in units of its last decimal place, rounded half away from zero.
    const int shift = (p.percent ? -2 : -4) + p.maxDecimals;
    quint64 n = 0;
    if (shift >= 0) {
        if (shift > kMostPower || magnitude > std::numeric_limits<quint64>::max() / kPowers[shift])
            return std::nullopt;
        n = magnitude * kPowers[shift];
    } else if (-shift <= kMostPower) {
        const quint64 unit = kPowers[-shift];
        n = magnitude / unit + (magnitude % unit >= unit / 2 ? 1 : 0);
    }
    // Below half of the smallest unit, any count rounds to 0.

    // Its digits, at least as many as the decimals.
    char digits[24];
    int count = 0;
    for (quint64 v = n; v > 0; v /= 10)
        digits[count++] = char('0' + v % 10);
    if (p.maxDecimals > int(sizeof digits))
        return std::nullopt;
    while (count < p.maxDecimals)
        digits[count++] = '0';
    // digits[] runs from the last place to the first.
    int wholeCount = count - p.maxDecimals;
    while (wholeCount > 0 && digits[p.maxDecimals + wholeCount - 1] == '0')
        --wholeCount;
    int fracCount = p.maxDecimals;
    while (fracCount > p.minDecimals && digits[p.maxDecimals - fracCount] == '0')
        --fracCount;

    QString text;
    text.reserve(p.prefix.size() + p.suffix.size() + std::max(wholeCount, p.minWhole) * 4 / 3 + fracCount + 3);
    if (negative && n != 0)
        text += QLatin1Char('-');
    text += p.prefix;
    const int shownWhole = std::max(wholeCount, p.minWhole);
    for (int i = shownWhole - 1; i >= 0; --i) {
        text += QLatin1Char(i < wholeCount ? digits[p.maxDecimals + i] : '0');
        if (p.thousands && i > 0 && i % 3 == 0)
            text += QLatin1Char(',');
    }
    if (p.hasPoint) {
        text += QLatin1Char('.');
        for (int i = p.maxDecimals - 1; i >= p.maxDecimals - fracCount; --i)
            text += QLatin1Char(digits[i]);
    }
    text += p.suffix;
    return text;
}

} // namespace

QString FormatPicture(Currency value, const QString &pattern)
{
    const Picture &p = pictureOf(pattern);
    const qint64 raw = value.raw();
    // Through unsigned arithmetic so that the most negative count has a magnitude.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    if (std::optional<QString> text = renderCount(raw < 0, magnitude, p))
        return *std::move(text);
    Decimal d;
    d.negative = raw < 0;
    d.digits = QByteArray::number(magnitude);
    d.exponent = -4;
    return render(d, p);
}

QString FormatPicture(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QStringLiteral("Overflow");
    // Fifteen significant digits, the precision in which a double is shown.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    Decimal d;
    const char *s = buffer;
    if (*s == '-') {
        d.negative = true;
        ++s;
    }
    for (; *s && *s != 'e'; ++s)
        if (*s >= '0' && *s <= '9')
            d.digits.append(*s);
    if (*s == 'e')
        d.exponent = std::atoi(s + 1);
    d.exponent -= int(d.digits.size()) - 1;
    return render(d, pictureOf(pattern));
}

QString RightAlignFigure(const QString &figure, int n)
{
    if (figure.size() > n)
        return QLatin1Char(' ') + figure;
    return RightAlign(figure, n);
}

bool FiguresWouldTouch(QChar before, QChar after)
{
    const bool figureEnds = before.isDigit() || before == QLatin1Char('.') || before == QLatin1Char('%');
    const bool apart = after.isSpace() || after == QLatin1Char('%');
    return figureEnds && !apart;
}

QString JoinFields(const QStringList &fields)
{
    QString line;
    for (const QString &field : fields) {
        if (!line.isEmpty() && !field.isEmpty() && FiguresWouldTouch(line.back(), field.front()))
            line += QLatin1Char(' ');
        line += field;
    }
    return line;
}

QString RightAlign(const QString &text, int n)
{
    if (n <= 0)
        return QString();
    if (text.size() >= n)
        return text.left(n);
    return QString(n - text.size(), QLatin1Char(' ')) + text;
}
