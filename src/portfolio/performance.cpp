/*
 * Works out from the portfolio's records what each fund cost, earned and is worth on a valuation
 * date, and turns the result into cell texts, CSV and a printout. ComputePerformance has
 * fundFigures add up a fund's records, values the shares at the typed price and sums the total
 * row. Weights and yearly rates come last, because a weight needs the total value and the total's
 * flows must be gathered before each fund's own value joins its flows. Money stays in exact
 * Currency; double serves the flows and the rate search. PerformanceCells supplies the texts for
 * both outputs, in heading order.
 */
#include "portfolio/performance.h"

#include "portfolio/portfoliostate.h"
#include "core/dates.h"
#include "core/picture.h"
#include "core/printout.h"
#include "portfolio/entry.h"
#include "portfolio/tables.h"

#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace portfolio {

namespace {

// a x b / c in ten-thousandths, exact, rounded halves to even.
Currency mulDiv(Currency a, Currency b, Currency c)
{
    // Both raw values carry a factor of 10,000 and dividing by c takes one away, so the quotient
    // is a raw value again. The product of two 64-bit numbers fits in 128 bits. c must not be 0,
    // which the callers test first.
    const __int128 n = __int128(a.raw()) * b.raw();
    const __int128 d = c.raw();
    __int128 q = n / d;
    __int128 r = n % d;
    // The division cuts towards 0, so the remainder decides whether to step one further out. For
    // 100 x 1 / 3, q is 333333 and r is 10000; twice r is below 30000, so the result stays
    // 33.3333.
    if (r != 0) {
        const __int128 twiceR = (r < 0 ? -r : r) * 2;
        const __int128 absD = d < 0 ? -d : d;
        // Taken from the operands, because a small negative result has q = 0, which carries no
        // sign.
        const bool negative = (n < 0) != (d < 0);
        if (twiceR > absD || (twiceR == absD && (q % 2 != 0)))
            q += negative ? -1 : 1;
    }
    // Tested before the cast, which would otherwise cut the number to 64 bits without notice.
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw CurrencyOverflow();
    return Currency::fromRaw(qint64(q));
}

// value / total x 100 with two decimals (halves to even), as a Currency.
Currency percentOf(Currency value, Currency total)
{
    // The percentage to four decimals, then cut back to two.
    const qint64 raw = mulDiv(value, Currency::fromInt(100), total).raw();
    // 100 raw units make one hundredth of a percent. A value of 1 in a total of 3 gives raw
    // 333333, so q = 3333 and r = 33, and 333300 goes back, which is 33.33.
    qint64 q = raw / 100;
    const qint64 r = raw % 100;
    const qint64 absR = r < 0 ? -r : r;
    // An exact half goes to the even neighbour: raw 1250 becomes 0.12 and raw 1350 becomes 0.14.
    if (absR > 50 || (absR == 50 && q % 2 != 0))
        q += raw < 0 ? -1 : 1;
    return Currency::fromRaw(q * 100);
}

// Records with readable dates of one fund, dated on or before the valuation
// date, in date order and one date's in table order.
struct Dated {
    QDate date;
    // The record's number in the tables, counted from 1.
    int record;
};

double npvAt(const std::vector<std::pair<double, double>> &flows, double rate)
{
    // (1 + rate)^-years is computed as exp(-years x log(1 + rate)); log1p keeps the digits of
    // rates near 0. The rate must be above -1. At 0.1, an amount of 110 one year on counts as 100.
    const double lg = std::log1p(rate);
    double sum = 0;
    for (const auto &[years, amount] : flows)
        sum += amount * std::exp(-years * lg);
    return sum;
}

// One side of the search for the rate nearest 0: points outward from 0.
struct Side {
    std::vector<double> points;
    // Index of the next point to try.
    std::size_t next = 0;
    // The last point tried, with its value below. Together with the next point it forms the
    // interval in which a change of sign is looked for.
    double prevRate = 0;
    double prevValue = 0;
    bool done = false;
};

std::vector<double> sidePoints(bool up)
{
    // Steps in log(1 + r), fine near 0 and growing outward.
    std::vector<double> out;
    // How far g runs: about 6.91 upward and 9.21 downward, both as positive distances.
    const double limit = up ? std::log1p(HighestRate) : -std::log1p(LowestRate);
    double g = 0;
    double step = 0.002;
    while (g < limit) {
        // The last step is cut to the limit, so the loop ends on it and never passes it.
        g = std::min(limit, g + step);
        step *= 1.06;
        out.push_back(up ? std::expm1(g) : std::expm1(-g));
    }
    // expm1 of log1p may miss the bound by a rounding error, so the bound itself is put in.
    out.back() = up ? HighestRate : LowestRate;
    return out;
}

const std::vector<double> &upPoints()
{
    // Built on the first call and kept, since the points do not depend on the flows.
    static const std::vector<double> points = sidePoints(true);
    return points;
}

const std::vector<double> &downPoints()
{
    static const std::vector<double> points = sidePoints(false);
    return points;
}

double solveBetween(const std::vector<std::pair<double, double>> &flows, double a, double fa, double b, double fb)
{
    // An end whose value is exactly 0 is already the root and needs no search.
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    // toms748_solve wants the lower end first and values of opposite sign at the two ends. The
    // downward side passes its farther point as b, so ends and values are swapped together.
    if (a > b) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    // A variable because the solver takes the limit from it and writes back the number of steps
    // used.
    boost::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(
        [&flows](double r) { return npvAt(flows, r); }, a, b, fa, fb,
        [](double lo, double hi) { return std::fabs(hi - lo) <= 1e-10; }, iterations);
    // The interval is at most 1e-10 wide when the solver meets its tolerance, so its middle stands
    // for the root.
    return (root.first + root.second) / 2;
}

} // namespace

Rate MoneyWeightedRate(QList<CashFlow> flows, const QDate &valuationDate)
{
    Rate result;
    // The value is the flow on the valuation date that comes last.
    bool earlier = false;
    // Counts the nonzero flows that are not before the valuation date. A purchase on that day plus
    // the value make 2, a holding of less than a day; the value alone makes 1.
    int onTheDay = 0;
    for (const CashFlow &f : flows) {
        if (f.amount == 0)
            continue;
        if (f.date < valuationDate)
            earlier = true;
        else
            ++onTheDay;
    }
    if (!earlier) {
        result.problem = onTheDay >= 2 ? RateProblem::UnderOneDay : RateProblem::NoFlowBefore;
        return result;
    }
    // QMap keeps its keys sorted, so the flows come out in date order, and a purchase and a sale
    // of one day are netted before their signs are looked at.
    QMap<QDate, double> byDate;
    for (const CashFlow &f : flows)
        byDate[f.date] += f.amount;
    std::vector<std::pair<double, double>> merged;
    QDate first;
    bool positive = false, negative = false;
    for (auto it = byDate.cbegin(); it != byDate.cend(); ++it) {
        // A day that nets to 0 is left out, so it cannot become the date from which the years are
        // counted.
        if (it.value() == 0)
            continue;
        if (first.isNull())
            first = it.key();
        merged.emplace_back(double(first.daysTo(it.key())) / 365.0, it.value());
        (it.value() > 0 ? positive : negative) = true;
    }
    // Without both signs the sum cannot cross 0. If every day netted to 0, merged is empty and
    // leaves here too, so merged.back() below has an element.
    if (!positive || !negative) {
        result.problem = RateProblem::OneSign;
        return result;
    }
    if (merged.back().first == 0) {
        result.problem = RateProblem::UnderOneDay;
        return result;
    }

    const double atZero = npvAt(merged, 0);
    // Settled here because the search compares signs with this value and needs it to be nonzero.
    if (atZero == 0) {
        result.rate = 0;
        return result;
    }
    Side up{upPoints(), 0, 0, atZero, false};
    Side down{downPoints(), 0, 0, atZero, false};
    std::optional<double> best;
    // Walk both sides outward by the size of the rate; a side stops at its
    // first change of sign, and once a rate is found, the other side only
    // goes on while it could still find a smaller one.
    while (!up.done || !down.done) {
        // The side whose next point lies nearer 0 moves. The first points are about -0.001998 and
        // 0.002002, so the downward side starts.
        Side *side;
        if (up.done)
            side = &down;
        else if (down.done)
            side = &up;
        else
            side = std::fabs(up.points[up.next]) <= std::fabs(down.points[down.next]) ? &up : &down;
        // prevRate is the near end of the side's next interval. With a root at 0.05, the other
        // side goes on only until its last point is 0.05 or more away from 0.
        if (best && std::fabs(side->prevRate) >= std::fabs(*best)) {
            side->done = true;
            continue;
        }
        const double r = side->points[side->next];
        const double v = npvAt(merged, r);
        // Values can leave the range of double near the lowest rate: at -0.9999 a flow 78 years
        // after the first is multiplied by 10^312. An infinite value or NaN is therefore not taken
        // as a change of sign.
        if (std::isfinite(v) && std::isfinite(side->prevValue) && (v == 0 || (v < 0) != (side->prevValue < 0))) {
            const double root = solveBetween(merged, side->prevRate, side->prevValue, r, v);
            if (!best || std::fabs(root) < std::fabs(*best))
                best = root;
            side->done = true;
            continue;
        }
        side->prevRate = r;
        side->prevValue = v;
        if (++side->next == side->points.size())
            side->done = true;
    }
    if (!best)
        result.problem = RateProblem::NoRoot;
    result.rate = best;
    return result;
}

QString RateProblemText(RateProblem problem)
{
    // With no default case, a compiler that warns about switches can point out a RateProblem added
    // later. The texts complete a sentence in the notes, so they start small and have no full
    // stop.
    switch (problem) {
    case RateProblem::None:
        return QString();
    case RateProblem::NoValue:
        return QStringLiteral("its value is not known");
    case RateProblem::OneSign:
        return QStringLiteral("all flows have one sign");
    case RateProblem::NoFlowBefore:
        return QStringLiteral("no flow before the valuation date");
    case RateProblem::UnderOneDay:
        return QStringLiteral("a holding of less than one day");
    case RateProblem::NoRoot:
        // These limits repeat LowestRate and HighestRate in percent, so a change there needs one
        // here.
        return QStringLiteral("no rate between -99.99 % and 100,000 % solves it");
    }
    return QString();
}

namespace {

// Walks one fund's records and sets its figures; false (with a note) when a
// record cannot be used.
bool fundFigures(const PortfolioState &state, PerformanceRow &row, const QDate &valuationDate, QStringList &notes)
{
    const Currency wanted = Currency::fromInt(row.fund);
    std::vector<Dated> records;
    // All records of the fund are checked before any figure is added, so a return of false leaves
    // the row's figures untouched. A record dated after the valuation date must be readable too,
    // though it is not counted.
    for (int i = 1; i <= state.RecCount; ++i) {
        if (state.NumTable(field::Fund, i) != wanted)
            continue;
        const Cell &dateCell = state.RecVars(recvar::Date, i);
        const std::optional<QDate> d = dates::CellDate(dateCell);
        if (!d) {
            notes << QStringLiteral("%1: the date of record %2 (\"%3\") cannot be read; its figures are n/a.")
                         .arg(row.name)
                         .arg(i)
                         .arg(dateCell.text());
            return false;
        }
        const QString code = CodeOf(state, i);
        if (!CodeFromLetter(code)) {
            notes << QStringLiteral("%1: record %2 has the code \"%3\", which is none of B, S, D, C, F and U; "
                                    "its figures are n/a.")
                         .arg(row.name)
                         .arg(i)
                         .arg(code);
            return false;
        }
        if (*d <= valuationDate)
            records.push_back({*d, i});
    }
    // The order matters to the result, since a sale takes out the average cost of what was entered
    // before it.
    std::stable_sort(records.begin(), records.end(), [](const Dated &a, const Dated &b) { return a.date < b.date; });

    Currency shares, cost;
    for (const Dated &r : records) {
        const int i = r.record;
        const Code code = *RecordCode(state, i);   // every code was checked above
        const Currency n = state.NumTable(field::Shares, i);
        const Currency book = state.NumTable(field::BookValue, i);
        // The flow has the opposite sign of the book value: a purchase booked at 500 is -500, a
        // sale booked at -600 is +600. A record without a book value moves no money.
        if (!book.isZero())
            row.flows.append({r.date, -book.toDouble()});
        switch (code) {
        case Code::Bought:
            shares += n;
            cost += book;
            break;
        case Code::DividendShares:
            // Shares at no cost; a file's D with a book value keeps it in the cost.
            shares += n;
            cost += book;
            break;
        case Code::Sold:
        case Code::UnitFee: {
            const Currency given = -n;   // stored negative
            Currency removed;
            // The shares given up take their part of the cost along. With 100 shares costing 1000,
            // a sale of 40 for 600 removes 400: 600 of cost and 60 shares remain, and 200 is
            // realised. Testing shares first also keeps mulDiv from dividing by 0.
            if (shares > Currency() && given <= shares) {
                removed = mulDiv(cost, given, shares);
            } else {
                // More is given up than is held, so no cost remains. The share count still drops
                // by the full number and can go below 0.
                removed = cost;
                // The records run in date order, so the first one to get here gives the earliest
                // date.
                if (!row.oversold) {
                    row.oversold = true;
                    row.oversoldDate = r.date;
                }
            }
            cost -= removed;
            shares -= given;
            if (code == Code::Sold) {
                row.realised += (-book) - removed;
            } else {
                // Units given up for a fee: their cost (and a file's book value) is the fee.
                row.fees += removed + book;
            }
            break;
        }
        case Code::CashDividend:
            // A dividend's book value is negative like a sale's, so the minus makes the income
            // grow.
            row.income += -book;
            break;
        case Code::Fee:
            row.fees += book;
            break;
        }
    }
    row.shares = shares;
    row.cost = cost;
    // With no shares, or fewer than 0, there is no average and averageCost stays empty.
    if (shares > Currency())
        row.averageCost = mulDiv(cost, Currency::fromInt(1), shares);
    if (row.oversold)
        notes << QStringLiteral("%1: the sale of %2 takes more shares than the fund held; the whole remaining cost "
                                "is taken.")
                     .arg(row.name, dates::ShowDate(row.oversoldDate));
    return true;
}

Currency sum(const QList<PerformanceRow> &rows, Currency PerformanceRow::*member)
{
    // Adds up whichever figure the member pointer names. Rows with unusable records are passed
    // over, as their figures were never worked out.
    Currency s;
    for (const PerformanceRow &r : rows)
        if (r.figuresKnown)
            s += r.*member;
    return s;
}

} // namespace

PerformanceReport ComputePerformance(const PortfolioState &state, const Prices &prices, const QDate &valuationDate)
{
    PerformanceReport report;
    report.valuationDate = valuationDate;
    for (int f = 1; f <= state.FundCount; ++f) {
        const Currency wanted = Currency::fromInt(f);
        bool hasRecords = false;
        // Stops at the first record found; a fund without one gets no row in the report.
        for (int i = 1; i <= state.RecCount && !hasRecords; ++i)
            hasRecords = state.NumTable(field::Fund, i) == wanted;
        if (!hasRecords)
            continue;
        PerformanceRow row;
        row.fund = f;
        row.name = state.FundNames(0, f);
        // Without an entry the price stays empty, which is not the same as a price of 0.
        if (prices.contains(f))
            row.price = prices.value(f);
        row.figuresKnown = fundFigures(state, row, valuationDate, report.notes);
        if (row.figuresKnown) {
            // A fund with no shares left is worth 0 even without a price, so its past gains still
            // reach the total return. Shares held without a price leave the value empty.
            if (row.price)
                row.value = row.shares * *row.price;
            else if (row.shares.isZero())
                row.value = Currency();
        }
        if (row.value) {
            // A value of 900 on a cost of 600 is 300 unrealised; with 200 realised, 30 income and
            // 10 fees the total return is 520.
            row.unrealised = *row.value - row.cost;
            row.totalReturn = *row.unrealised + row.realised + row.income - row.fees;
        }
        report.funds.append(row);
    }

    PerformanceRow &total = report.total;
    total.name = QStringLiteral("Total");
    total.cost = sum(report.funds, &PerformanceRow::cost);
    total.realised = sum(report.funds, &PerformanceRow::realised);
    total.income = sum(report.funds, &PerformanceRow::income);
    total.fees = sum(report.funds, &PerformanceRow::fees);
    Currency value, unrealised, totalReturn;
    QList<CashFlow> totalFlows;
    int priced = 0;
    // A fund without a value is counted as unpriced or unknown and adds nothing to these sums. Its
    // flows stay out as well, so the total's rate weighs the total value against the flows of the
    // same funds.
    for (const PerformanceRow &r : report.funds) {
        if (!r.value) {
            ++(r.figuresKnown ? report.unpriced : report.unknown);
            continue;
        }
        ++priced;
        value += *r.value;
        unrealised += *r.unrealised;
        totalReturn += *r.totalReturn;
        // r.flows does not hold the fund's value yet. Were it added before this loop, the total's
        // flows would count the value twice.
        totalFlows += r.flows;
    }
    if (priced > 0) {
        total.value = value;
        total.unrealised = unrealised;
        total.totalReturn = totalReturn;
        if (!value.isZero())
            total.weight = Currency::fromInt(100);
    }

    for (PerformanceRow &r : report.funds) {
        // percentOf divides by the total, so a total value of 0 leaves the weights empty.
        if (r.value && !value.isZero())
            r.weight = percentOf(*r.value, value);
        if (!r.value) {
            r.rate.problem = RateProblem::NoValue;
            continue;
        }
        QList<CashFlow> flows = r.flows;
        flows.append({valuationDate, r.value->toDouble()});
        r.rate = MoneyWeightedRate(flows, valuationDate);
        r.flows = flows;
    }
    if (total.value) {
        // The value of all priced funds enters as one flow on the valuation date.
        totalFlows.append({valuationDate, total.value->toDouble()});
        total.rate = MoneyWeightedRate(totalFlows, valuationDate);
        total.flows = totalFlows;
    } else {
        total.rate.problem = RateProblem::NoValue;
    }

    int missing = 0;
    for (const PerformanceRow &r : report.funds) {
        if (r.figuresKnown && !r.price && !r.value)
            ++missing;
        if (r.figuresKnown && r.value && r.rate.problem != RateProblem::None)
            report.notes << QStringLiteral("%1: Return %% a year n/a: %2.").arg(r.name, RateProblemText(r.rate.problem));
    }
    if (total.value && total.rate.problem != RateProblem::None)
        report.notes << QStringLiteral("Total: Return %% a year n/a: %1.").arg(RateProblemText(total.rate.problem));
    if (missing > 0)
        report.notes << (missing == 1 ? QStringLiteral("1 fund has no price; the total counts the priced funds only.")
                                      : QStringLiteral("%1 funds have no price; the total counts the priced funds only.")
                                            .arg(missing));
    return report;
}

QStringList PerformanceHeadings()
{
    return {QStringLiteral("Fund"),       QStringLiteral("Shares"),   QStringLiteral("Average cost"),
            QStringLiteral("Cost"),       QStringLiteral("Price"),    QStringLiteral("Value"),
            QStringLiteral("Weight %"),   QStringLiteral("Unrealised"), QStringLiteral("Realised"),
            QStringLiteral("Income"),     QStringLiteral("Fees"),     QStringLiteral("Total return"),
            QStringLiteral("Return % a year")};
}

QString PerformanceOversoldMark()
{
    return QStringLiteral("* ");
}

QStringList PerformanceCells(const PerformanceRow &row, const PerformanceReport &report, bool plain)
{
    const QString na = QStringLiteral("n/a");
    const QString shares = plain ? QStringLiteral("0.0000") : QStringLiteral("#,,##0.0000");
    const QString money = plain ? QStringLiteral("0.00") : QStringLiteral("#,,##0.00");
    const QString percent = plain ? QStringLiteral("0.00") : QStringLiteral("##0.00");
    auto opt = [&](const std::optional<Currency> &v, const QString &pattern) {
        return v ? FormatPicture(*v, pattern) : na;
    };
    // Fund columns are counted from 1, so 0 marks the total row.
    const bool isTotal = row.fund == 0;
    QString name = row.name;
    if (!plain && row.oversold)
        name = PerformanceOversoldMark() + name;
    // The counts of funds left out follow the word Total in the table and the printout; plain
    // cells keep the bare name.
    if (!plain && isTotal) {
        QStringList left;
        if (report.unpriced > 0)
            left << (report.unpriced == 1 ? QStringLiteral("1 fund without a price")
                                          : QStringLiteral("%1 funds without a price").arg(report.unpriced));
        if (report.unknown > 0)
            left << (report.unknown == 1 ? QStringLiteral("1 fund with figures n/a")
                                         : QStringLiteral("%1 funds with figures n/a").arg(report.unknown));
        if (!left.isEmpty())
            name += QStringLiteral(" (") + left.join(QStringLiteral(", ")) + u')';
    }
    QString rate;
    // The rate is a fraction and is shown in percent: 0.05 gives 5.00.
    if (row.rate.rate)
        rate = FormatPicture(*row.rate.rate * 100, percent);
    else
        rate = na;

    // Thirteen cells, as many as there are headings. The typed price is still shown, since it does
    // not depend on the records.
    if (!isTotal && !row.figuresKnown)
        return {name, na, na, na, row.price ? FormatPicture(*row.price, shares) : QString(), na, na, na, na, na, na,
                na, na};
    return {name,
            isTotal ? QString() : FormatPicture(row.shares, shares),
            isTotal ? QString() : (row.averageCost ? FormatPicture(*row.averageCost, shares) : QString()),
            FormatPicture(row.cost, money),
            isTotal ? QString() : (row.price ? FormatPicture(*row.price, shares) : QString()),
            opt(row.value, money),
            opt(row.weight, percent),
            opt(row.unrealised, money),
            FormatPicture(row.realised, money),
            FormatPicture(row.income, money),
            FormatPicture(row.fees, money),
            opt(row.totalReturn, money),
            rate};
}

namespace {

QByteArray csvLine(const QStringList &cells)
{
    QStringList quoted;
    for (const QString &c : cells) {
        // Quotation marks inside a quoted cell are doubled: A "B" Fund becomes "A ""B"" Fund".
        if (c.contains(u',') || c.contains(u'"') || c.contains(u'\n') || c.contains(u'\r'))
            quoted << u'"' + QString(c).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        else
            quoted << c;
    }
    return quoted.join(u',').toUtf8() + "\r\n";
}

} // namespace

QByteArray PerformanceCsv(const PerformanceReport &report)
{
    QByteArray out = csvLine(PerformanceHeadings());
    for (const PerformanceRow &r : report.funds)
        out += csvLine(PerformanceCells(r, report, true));
    out += csvLine(PerformanceCells(report.total, report, true));
    return out;
}

void PrintPerformance(const PerformanceReport &report, const QString &fileName, const QString &header,
                      Printout &p)
{
    // Null means no header, while an empty but not null text still prints its line. It comes
    // before the running head is switched on, so it is not part of it.
    if (!header.isNull()) {
        p.print();
        p.print({Tab{2}, header});
    }
    const QString rule = QStringLiteral(" ") + QString(78, u'_');
    // Six figures a line after four blanks, each right-aligned in its field.
    static const int width[6] = {13, 12, 13, 11, 14, 12};
    // Takes six texts from index first: 1 gives the first line of figures and 7 the second. Index
    // 0 is the name, so a list needs 13 texts. width is static and needs no capture.
    auto fields = [](const QStringList &texts, int first, bool figures) {
        QStringList line;
        for (int k = 0; k < 6; ++k) {
            const QString &t = texts.at(first + k);
            line << (figures ? RightAlignFigure(t, width[k]) : RightAlign(t, width[k]));
        }
        return JoinFields(line);
    };
    // Shorter forms of PerformanceHeadings in the same order, to fit the fields. The first is
    // empty because Fund has a line of its own.
    const QStringList headings = {QString(), QStringLiteral("Shares"), QStringLiteral("Avg. Cost"),
                                  QStringLiteral("Cost"), QStringLiteral("Price"), QStringLiteral("Value"),
                                  QStringLiteral("Weight %"), QStringLiteral("Unrealised"), QStringLiteral("Realised"),
                                  QStringLiteral("Income"), QStringLiteral("Fees"), QStringLiteral("Total Return"),
                                  QStringLiteral("% a year")};
    // The title and the headings head every page.
    p.setRunningHead(true);
    p.print();
    p.print({Tab{28}, QStringLiteral("Performance of the Portfolio")});
    p.print();
    p.print({Tab{2}, QStringLiteral("File: ") + fileName, Tab{50},
             QStringLiteral("Valued on: ") + dates::ShowDate(report.valuationDate)});
    p.print();
    p.print({Tab{2}, QStringLiteral("Fund")});
    p.print({Tab{5}, fields(headings, 1, false)});
    p.print({Tab{5}, fields(headings, 7, false)});
    p.print({rule});
    p.print();
    // Switched off before the first fund, so that the rows do not become part of the head.
    p.setRunningHead(false);
    // A fund's three lines stay on one page.
    auto printRow = [&](const PerformanceRow &row) {
        const QStringList c = PerformanceCells(row, report);
        // Printed while keeping is off, so a page may break before the name but not between it and
        // its figures.
        p.print({Tab{2}, c.at(0)});
        p.setKeepWithPrevious(true);
        p.print({Tab{5}, fields(c, 1, true)});
        p.print({Tab{5}, fields(c, 7, true)});
        p.setKeepWithPrevious(false);
    };
    for (const PerformanceRow &row : report.funds)
        printRow(row);
    // Ties the closing rule to the last fund's lines, so it does not open a page alone.
    p.setKeepWithPrevious(true);
    p.print({rule});
    p.print();
    p.setKeepWithPrevious(false);
    printRow(report.total);
    if (!report.notes.isEmpty()) {
        p.print();
        for (const QString &note : report.notes)
            p.print({Tab{2}, note});
    }
}

} // namespace portfolio
