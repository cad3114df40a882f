// Investments made several times within a year: what they amount to at its end.
#include "calc/yearamount.h"

#include "core/calcguard.h"
#include "core/picture.h"

#include <limits>

namespace yearamount {

namespace {

constexpr int kAnnual = 2;   // the savings calculator's annual investment
constexpr int kRate = 7;
constexpr int kDeposit = 8;

const QString kAmountPattern = QStringLiteral("####,,###.00");

// Floor division for the cents, whatever the sign.
__int128 floorDiv(__int128 a, __int128 b)
{
    __int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

QString Caption()
{
    return QStringLiteral("Investments made during each Year");
}

QList<BoxSpec> Boxes()
{
    BoxSpec deposit;
    deposit.name = QStringLiteral("inDeposit");
    deposit.field = kDeposit;
    deposit.filter = KeyFilter::Decimal;
    deposit.loadPattern = kAmountPattern;
    deposit.leavePattern = kAmountPattern;
    deposit.width = 13;
    deposit.successor = QStringLiteral("inRate");

    BoxSpec rate;
    rate.name = QStringLiteral("inRate");
    rate.field = kRate;
    rate.filter = KeyFilter::Decimal;
    rate.loadPattern = QStringLiteral("###.00");
    rate.leavePattern = QStringLiteral("###.00");
    rate.width = 15;
    rate.suffix = QStringLiteral("%");
    rate.successor = QStringLiteral("Calc");
    return {deposit, rate};
}

QStringList OptionCaptions()
{
    return {QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Semiannually")};
}

int PeriodsPerYear(int option)
{
    switch (option) {
    case 1: return 4;
    case 2: return 2;
    default: return 12;
    }
}

std::optional<Currency> CalcYearAmount(Currency deposit, Currency ratePercent, int periods)
{
    if (deposit < Currency() || ratePercent < Currency() || periods < 1)
        throw WrongEntry();
    if (ratePercent.isZero())
        return std::nullopt;
    const double m = periods;
    const double d = deposit.toDouble();
    const double p = ratePercent.toDouble() / 100 / m;
    // The investment of period i earns simple interest for the m - i + 1
    // periods left in the year: p x D x (1 + 2 + ... + m) in all.
    const Currency interest = Currency::fromDouble(p * d * m * (m + 1) / 2);
    const Currency amount = Currency::fromInt(periods) * deposit + interest;
    // To whole cents, halves upwards: Int(100 x amount + 0.5) / 100, exactly.
    const __int128 cents = floorDiv(__int128(amount.raw()) * 100 + Currency::Scale / 2, Currency::Scale);
    const __int128 raw = cents * (Currency::Scale / 100);
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        throw CurrencyOverflow();
    return Currency::fromRaw(qint64(raw));
}

std::optional<Currency> CalcYearAmount(const CalcState &state, int periods)
{
    return CalcYearAmount(state.InputVals[kDeposit], state.InputVals[kRate], periods);
}

QString ResultText(Currency yearAmount)
{
    return RightAlignFigure(FormatPicture(yearAmount, kAmountPattern), 13);
}

void Insert(CalcState &state, Currency yearAmount)
{
    state.InputVals[kAnnual] = yearAmount;
}

void Exit(CalcState &state)
{
    state.InputVals[kDeposit] = Currency();
    state.InputVals[kRate] = Currency();
}

} // namespace yearamount
