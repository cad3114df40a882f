#include "core/currency.h"

#include "core/numread.h"

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 checked(__int128 v)
{
    if (v > kMax || v < kMin)
        throw CurrencyOverflow();
    return qint64(v);
}

// Divides n by d (d > 0) rounding halves to even.
__int128 divideHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) { r += d; q -= 1; } // floor division: 0 <= r < d
    __int128 twice = r * 2;
    if (twice > d || (twice == d && (q & 1) != 0))
        q += 1;
    return q;
}

} // namespace

Currency Currency::fromInt(qint64 whole)
{
    return fromRaw(checked(__int128(whole) * Scale));
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw CurrencyOverflow();
    const double scaled = value * double(Scale);
    // Below 2^52 the product still holds the half of a ten-thousandth, and
    // nearbyint rounds in the default mode, to nearest with halves to even.
    if (std::fabs(scaled) < 4503599627370496.0)
        return fromRaw(qint64(std::nearbyint(scaled)));
    // Above it the product has already been rounded to a whole number, or
    // further; take value x 10^4 exactly from the value's 53-bit mantissa.
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent); // 0.5 <= |mantissa| < 1
    const int shift = exponent - 53;                      // value = m x 2^shift
    if (shift >= 0) // |value| >= 2^52, far beyond the range
        throw CurrencyOverflow();
    const qint64 m = qint64(std::ldexp(mantissa, 53));
    return fromRaw(checked(divideHalfEven(__int128(m) * Scale, __int128(1) << -shift)));
}

Currency Currency::fromText(const QString &text)
{
    const LeadingNumber n = scanLeadingNumber(text);
    if (n.digits.isEmpty())
        return Currency();
    // value = digits x 10^(exponent); we want value x 10^4 rounded.
    qint64 shift = n.exponent + 4;
    QString digits = n.digits;
    // Drop leading zeros so that the length measures the magnitude.
    int lead = 0;
    while (lead < digits.size() - 1 && digits.at(lead) == QLatin1Char('0'))
        ++lead;
    digits = digits.mid(lead);
    if (digits == QLatin1String("0"))
        return Currency();
    if (shift >= 0) {
        if (digits.size() + shift > 19)
            throw CurrencyOverflow();
        __int128 v = 0;
        for (QChar ch : digits)
            v = v * 10 + (ch.unicode() - '0');
        for (qint64 i = 0; i < shift; ++i)
            v *= 10;
        return fromRaw(checked(n.negative ? -v : v));
    }
    // Keep the digits in front of the cut, round on the ones behind it.
    const qint64 keep = qint64(digits.size()) + shift;
    if (keep > 19)
        throw CurrencyOverflow();
    __int128 v = 0;
    for (qint64 i = 0; i < keep; ++i)
        v = v * 10 + (digits.at(int(i)).unicode() - '0');
    if (keep >= 0) {
        const QString rest = digits.mid(int(keep));
        const int first = rest.isEmpty() ? 0 : rest.at(0).unicode() - '0';
        bool beyondHalf = false;
        for (int i = 1; i < rest.size(); ++i)
            if (rest.at(i) != QLatin1Char('0')) { beyondHalf = true; break; }
        if (first > 5 || (first == 5 && (beyondHalf || (v & 1) != 0)))
            v += 1;
    }
    // keep < 0: the value is far below half a ten-thousandth and rounds to 0.
    return fromRaw(checked(n.negative ? -v : v));
}

qint64 Currency::roundToWhole() const
{
    return qint64(divideHalfEven(m_raw, Scale));
}

Currency Currency::operator+(Currency other) const
{
    return fromRaw(checked(__int128(m_raw) + other.m_raw));
}

Currency Currency::operator-(Currency other) const
{
    return fromRaw(checked(__int128(m_raw) - other.m_raw));
}

Currency Currency::operator-() const
{
    return fromRaw(checked(-__int128(m_raw)));
}

Currency Currency::operator*(Currency other) const
{
    return fromRaw(checked(divideHalfEven(__int128(m_raw) * other.m_raw, Scale)));
}

QString Currency::toString() const
{
    const __int128 v = m_raw;
    const bool neg = v < 0;
    const __int128 a = neg ? -v : v;
    const qint64 whole = qint64(a / Scale);
    const qint64 frac = qint64(a % Scale);
    return QStringLiteral("%1%2.%3").arg(neg ? QStringLiteral("-") : QString())
        .arg(whole).arg(frac, 4, 10, QLatin1Char('0'));
}
