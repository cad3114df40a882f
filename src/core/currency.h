#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <stdexcept>

// Raised when a Currency value would leave the signed 64-bit range of
// ten-thousandths. Every calculation catches it and reports a wrong entry.
class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow() : std::overflow_error("currency value out of range") {}
};

// A fixed-point amount with exactly four decimals: a signed 64-bit count of
// ten-thousandths (about +/- 9.2 x 10^14). Conversions from doubles and texts
// round halves to even; products are exact in 128 bits and rounded the same
// way; nothing ever wraps.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    static Currency fromInt(qint64 whole);
    // Rounds value x 10^4 to the nearest whole number, halves to even.
    static Currency fromDouble(double value);
    // The leading number of the text (see ReadNumber), rounded exactly to four
    // decimals, halves to even. A text that does not start with a number is 0.
    static Currency fromText(const QString &text);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Whole number, halves to even (the rounding of a conversion to an integer).
    qint64 roundToWhole() const;
    // The value cut to whole units towards zero.
    qint64 truncateToWhole() const { return m_raw / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    // Exact product of the two values, rounded to four decimals, halves to even.
    Currency operator*(Currency other) const;
    Currency &operator+=(Currency other) { return *this = *this + other; }
    Currency &operator-=(Currency other) { return *this = *this - other; }

    constexpr auto operator<=>(const Currency &) const = default;

    // Plain decimal text with the four decimals ("-12.5000"), for diagnostics.
    QString toString() const;

private:
    qint64 m_raw = 0;
};
