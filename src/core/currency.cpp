// Currency: fixed-point amounts in ten-thousandths, their arithmetic and rounding.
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
    const std::optional<qint64> raw = RoundLeadingNumber(scanLeadingNumber(text), 4);
    if (!raw)
        throw CurrencyOverflow();
    return fromRaw(*raw);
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
