#pragma once

#include <QString>

#include <optional>

// The number a typed text begins with, as its decimal digits and a power of
// ten: value = (negative ? -1 : 1) x digits x 10^exponent. Blanks, tabs and
// line feeds are skipped wherever they stand; then an optional sign, digits,
// at most one period with further digits and an optional exponent (E or D,
// optional sign, digits). The first character that cannot continue the
// number ends it, so "1,000.00" is 1 and "20.00%" is 20. No digits at all
// leaves `digits` empty (the value 0).
struct LeadingNumber {
    bool negative = false;
    QString digits;
    qint64 exponent = 0;
};
LeadingNumber scanLeadingNumber(const QString &text);

// The number x 10^decimals rounded exactly to a whole number, halves to
// even; nothing when the result is outside the signed 64-bit range.
std::optional<qint64> RoundLeadingNumber(const LeadingNumber &number, int decimals);

// The leading number of a text as a double (0 when there is none).
double ReadNumber(const QString &text);

// Key filters of the numeric boxes: they return the character code to type
// and 0 when the key must be dropped (the box then beeps). Backspace (8),
// 127 and the digits pass. FilterDecimalKey also takes the decimal
// separator, and returns it as "." (46), the one separator the boxes hold:
// where the computer's locale writes decimals with a comma, a typed comma
// is the separator and a typed period is refused (it would be a thousands
// separator there); elsewhere the period is the separator and a comma is
// refused. So a figure is never read as another number.
int FilterDigitKey(int keyAscii);
int FilterDecimalKey(int keyAscii);
// True where the computer's locale (QLocale()) writes decimals with a comma.
bool CommaIsDecimalSeparator();
