// Importing a broker's CSV file: the columns' roles, the codes and the plan.
#include "portfolio/importcsv.h"

#include "portfolio/portfoliostate.h"
#include "portfolio/entry.h"
#include "portfolio/sorting.h"
#include "portfolio/tables.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace portfolio::importcsv {

namespace {

// Turns a broker's CSV table into portfolio records in two stages, with a plan in between that
// changes nothing. GuessMapping works out the header, column roles, decimal styles, date order and
// codes; the mapping can go out as text and come back edited. MakePlan reads the rows by it, skips
// with a reason what cannot be stored, and checks the rest in date order against holdings and
// limits. ApplyPlan builds the result in a copy and replaces the portfolio at the end. A plan's
// fund numbers continue the portfolio's own, so both must still match when it is applied.
const struct {
    Role role;
    const char *word;
} RoleWords[] = {
    {Role::None, "none"},     {Role::Date, "date"},     {Role::Type, "type"},       {Role::Name, "name"},
    {Role::Symbol, "symbol"}, {Role::Shares, "shares"}, {Role::Price, "price"},     {Role::Fee, "fee"},
    {Role::Amount, "amount"}, {Role::Dividend, "dividend"},
};

QString Trimmed(QStringView text) { return text.trimmed().toString(); }

// ASCII digits alone count; digits of other scripts make a figure or a date group unreadable.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// An English figure for texts the user reads: "1,184".
QString Count(int n) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(n); }

QString Plural(int n, const char *one, const char *many)
{
    return Count(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// A figure without its trailing zeros ("12.5", "100").
QString Plain(Currency value)
{
    QString s = value.toString();
    // The text has four decimals, so the zeros end at the decimal point at the latest: "100.0000"
    // becomes "100." and then "100", without losing the zeros of the whole part.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString Quoted(QStringView text) { return QLatin1Char('"') + text.toString() + QLatin1Char('"'); }

// A figure's text without blanks, currency signs or codes and its sign:
// the digits and separators, and whether it was negative.
struct FigureCore {
    QString digits;
    // Flipped by a minus sign and by a pair of parentheses; a plus sign leaves it as it is.
    bool negative = false;
    // True when the text held at least one digit and, once stripped, nothing but digits, points
    // and commas. Otherwise digits stays empty.
    bool ok = false;
};

// Peels a figure from the outside in, without deciding what its separators mean; VotesOf and
// ReadFigure do that. "(CHF 1'234.50)" loses the blank and the apostrophe, then the parentheses
// (negative), then the letters, and leaves "1234.50".
FigureCore CoreOf(QStringView text)
{
    FigureCore core;
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        // Blanks of every kind and apostrophes group thousands or pad.
        if (c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009) || c == QLatin1Char('\'')
            || c == QChar(0x2019))
            continue;
        // The typographic minus becomes a hyphen, so the sign tests below need to know one
        // character.
        s += c == QChar(0x2212) ? QLatin1Char('-') : c;
    }
    auto isDecoration = [](QChar c) {
        return c.isLetter() || c.category() == QChar::Symbol_Currency;
    };
    bool changed = true;
    // Signs, currency marks and parentheses can be nested in any order, so the passes repeat until
    // one removes nothing. "-$5" needs a second pass: the minus goes in the first, the dollar sign
    // in the next.
    while (changed && !s.isEmpty()) {
        changed = false;
        while (!s.isEmpty() && isDecoration(s.front())) {
            s.remove(0, 1);
            changed = true;
        }
        while (!s.isEmpty() && isDecoration(s.back())) {
            s.chop(1);
            changed = true;
        }
        if (s.size() >= 2 && s.front() == QLatin1Char('(') && s.back() == QLatin1Char(')')) {
            s = s.mid(1, s.size() - 2);
            core.negative = !core.negative;
            changed = true;
        }
        if (!s.isEmpty() && (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+'))) {
            core.negative = core.negative != (s.front() == QLatin1Char('-'));
            s.remove(0, 1);
            changed = true;
        } else if (!s.isEmpty() && (s.back() == QLatin1Char('-') || s.back() == QLatin1Char('+'))) {
            core.negative = core.negative != (s.back() == QLatin1Char('-'));
            s.chop(1);
            changed = true;
        }
    }
    bool digit = false;
    // What is left inside must be digits and separators: "12a5", "1e5" and "5%" are refused, not
    // read in part.
    for (const QChar c : s) {
        if (IsDigit(c))
            digit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(','))
            return core;
    }
    core.digits = s;
    core.ok = digit;
    return core;
}

// The groups of a date's text without a time after it: "15.03.2024 10:30"
// gives 15, 03, 2024; "2024-03-15T10:30:00Z" gives 2024, 03, 15.
QStringList DateGroups(QStringView text)
{
    QString s = text.trimmed().toString();
    // An ISO date is cut off before its time first. Otherwise "15T10:30:00Z" would be a single
    // group holding a colon, and the loop below would drop the day with the time.
    static const QRegularExpression isoTime(QStringLiteral("^(\\d{4}-\\d{1,2}-\\d{1,2})[T ].*$"));
    const QRegularExpressionMatch m = isoTime.match(s);
    if (m.hasMatch())
        s = m.captured(1);
    static const QRegularExpression separators(QStringLiteral("[/.\\-, ]+"));
    QStringList groups = s.split(separators, Qt::SkipEmptyParts);
    // A time of day and its AM or PM follow the date.
    while (!groups.isEmpty()
           && (groups.back().contains(QLatin1Char(':')) || groups.back().compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0
               || groups.back().compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0))
        groups.removeLast();
    return groups;
}

bool AllDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), IsDigit);
}

// A month by its English or the locale's name, long or short ("Mar",
// "March", "Mär", "März").
std::optional<int> MonthByName(const QString &name)
{
    // Points are taken off both sides of the comparison, because locales write some short names as
    // "Mar." while DateGroups splits at points. English is tried before the default locale.
    const QString n = name.endsWith(QLatin1Char('.')) ? name.chopped(1) : name;
    for (const QLocale &locale : {QLocale(QLocale::English), QLocale()}) {
        for (int month = 1; month <= 12; ++month) {
            for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
                QString a = locale.monthName(month, type);
                QString b = locale.standaloneMonthName(month, type);
                if (a.endsWith(QLatin1Char('.')))
                    a.chop(1);
                if (b.endsWith(QLatin1Char('.')))
                    b.chop(1);
                if (n.compare(a, Qt::CaseInsensitive) == 0 || n.compare(b, Qt::CaseInsensitive) == 0)
                    return month;
            }
        }
    }
    return std::nullopt;
}

bool IsName(const QString &group) { return !group.isEmpty() && group.at(0).isLetter(); }

// Accepts two or four digits. Two-digit years turn at 30: "29" gives 2029 and "30" gives 1930.
std::optional<int> YearOf(const QString &group)
{
    if (!AllDigits(group) || (group.size() != 2 && group.size() != 4))
        return std::nullopt;
    const int y = group.toInt();
    if (group.size() == 4)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// A day or month group of one or two digits. Values such as 0 or 45 pass here and are caught by
// the callers' own range or calendar checks.
std::optional<int> SmallNumber(const QString &group)
{
    if (!AllDigits(group) || group.size() > 2)
        return std::nullopt;
    return group.toInt();
}

// What one date text says of the order: a decisive order, open, or nothing.
DateFinding DateVote(QStringView text)
{
    // A four-digit first group or a month name settles the order by itself. For plain numbers a
    // value above 12 must be the day: "15/03/2024" votes day first, "03/15/2024" month first, and
    // "03/04/2024" is open.
    const QStringList g = DateGroups(text);
    if (g.size() != 3)
        return DateFinding::None;
    if (AllDigits(g[0]) && g[0].size() == 4)
        return DateFinding::YearMonthDay;
    if (IsName(g[0]))
        return MonthByName(g[0]) ? DateFinding::MonthDayYear : DateFinding::None;
    if (IsName(g[1]))
        return MonthByName(g[1]) ? DateFinding::DayMonthYear : DateFinding::None;
    const std::optional<int> a = SmallNumber(g[0]);
    const std::optional<int> b = SmallNumber(g[1]);
    if (!a || !b || !YearOf(g[2]))
        return DateFinding::None;
    if (*a > 12 && *b <= 12)
        return DateFinding::DayMonthYear;
    if (*b > 12 && *a <= 12)
        return DateFinding::MonthDayYear;
    // Equal numbers such as "05/05/2024" give the same date either way, so they leave no doubt to
    // report and cast no vote.
    if (*a <= 12 && *b <= 12 && *a != *b)
        return DateFinding::Ambiguous;
    return DateFinding::None;
}

dates::Order LocaleDayMonthOrder()
{
    // Settles texts whose open point is day or month first, so a year-first locale falls back to
    // day first.
    const dates::Order order = dates::LocaleOrder();
    return order == dates::Order::MonthDayYear ? order : dates::Order::DayMonthYear;
}

Decimal LocaleDecimal()
{
    // Any decimal sign other than a comma counts as a point.
    return QLocale().decimalPoint() == QLatin1String(",") ? Decimal::Comma : Decimal::Point;
}

QString OrderWord(dates::Order order)
{
    // These words are what the "dates" pattern in MappingFromText accepts; a change here needs the
    // same change there, or a written mapping no longer reads back.
    switch (order) {
    case dates::Order::YearMonthDay: return QStringLiteral("year-month-day");
    case dates::Order::DayMonthYear: return QStringLiteral("day-month-year");
    case dates::Order::MonthDayYear: return QStringLiteral("month-day-year");
    }
    return QString();
}

QString OrderText(dates::Order order)
{
    switch (order) {
    case dates::Order::YearMonthDay: return QStringLiteral("year/month/day");
    case dates::Order::DayMonthYear: return QStringLiteral("day/month/year");
    case dates::Order::MonthDayYear: return QStringLiteral("month/day/year");
    }
    return QString();
}

QStringList ColumnValues(const csvfile::Table &table, int column, int firstRow)
{
    QStringList values;
    // A role that no column has arrives as -1 from columnOf and gives an empty list, so callers
    // need no test of their own.
    if (column < 0)
        return values;
    for (int r = firstRow; r < table.rowCount(); ++r) {
        const QString v = Trimmed(table.field(r, column));
        if (!v.isEmpty())
            values << v;
    }
    return values;
}

QString ColumnName(const csvfile::Table &table, const Mapping &mapping, int column)
{
    // A column without a header text goes by its number counted from 1, as in the mapping text:
    // column 0 is "1".
    if (mapping.hasHeader && table.rowCount() > 0) {
        const QString h = Trimmed(table.field(0, column));
        if (!h.isEmpty())
            return Quoted(h);
    }
    return QString::number(column + 1);
}

} // namespace

QString RoleWord(Role role)
{
    // RoleWords serves both directions, RoleWord for writing and RoleFromWord for reading, so a
    // role added there is known to both.
    for (const auto &w : RoleWords)
        if (w.role == role)
            return QLatin1String(w.word);
    return QString();
}

std::optional<Role> RoleFromWord(const QString &word)
{
    for (const auto &w : RoleWords)
        if (word.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0)
            return w.role;
    return std::nullopt;
}

// The first column with the role, or -1. Asked for Role::None it finds the first column without a
// role.
int Mapping::columnOf(Role role) const
{
    for (std::size_t c = 0; c < roles.size(); ++c)
        if (roles[c] == role)
            return int(c);
    return -1;
}

// Keeps a role on one column at most: giving it to a column takes it from the one that had it.
// Role::None may stand on many columns and clears no other. The list grows as needed, so a column
// beyond its end can be set.
void Mapping::setRole(int column, Role role)
{
    if (column < 0)
        return;
    if (std::size_t(column) >= roles.size())
        roles.resize(std::size_t(column) + 1, Role::None);
    if (role != Role::None)
        for (Role &r : roles)
            if (r == role)
                r = Role::None;
    roles[std::size_t(column)] = role;
}

QString Mapping::codeFor(const QString &value) const
{
    const QString v = value.trimmed();
    // A value listed with an empty code stays unknown and does not fall back to DefaultCode;
    // MakePlan then skips its rows. The comparison is by trimmed text and respects case.
    for (const auto &[text, code] : types)
        if (text == v)
            return code;
    return DefaultCode(v);
}

void Mapping::setCode(const QString &value, const QString &code)
{
    const QString v = value.trimmed();
    // An existing entry is replaced in place, so a value keeps one code and its position in the
    // list.
    for (auto &[text, c] : types)
        if (text == v) {
            c = code;
            return;
        }
    types.emplace_back(v, code);
}

// Writes all settings in the line forms that MappingFromText recognises. Columns are counted from
// 0 in memory and from 1 in the text, and the reader takes the 1 off again.
QString Mapping::toText() const
{
    QStringList lines;
    lines << QStringLiteral("# Ledgerwick import mapping");
    lines << QStringLiteral("header: ") + (hasHeader ? QStringLiteral("yes") : QStringLiteral("no"));
    for (std::size_t c = 0; c < roles.size(); ++c)
        lines << QStringLiteral("column %1: %2").arg(c + 1).arg(RoleWord(roles[c]));
    lines << QStringLiteral("dates: ") + OrderWord(dateOrder);
    for (const auto &[column, style] : decimals)
        lines << QStringLiteral("decimal %1: %2").arg(column + 1).arg(style == Decimal::Comma ? QStringLiteral("comma")
                                                                                           : QStringLiteral("point"));
    for (const auto &[value, code] : types) {
        // Escaped so that a value stays on its line: \\, \", \n, \r, \t.
        QString v;
        // Without the escapes, a quotation mark would end the value early and a line break would
        // split the setting into two lines, neither of which could be read.
        for (const QChar c : value) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
                v += QLatin1Char('\\') + QString(c);
            else if (c == QLatin1Char('\n'))
                v += QStringLiteral("\\n");
            else if (c == QLatin1Char('\r'))
                v += QStringLiteral("\\r");
            else if (c == QLatin1Char('\t'))
                v += QStringLiteral("\\t");
            else
                v += c;
        }
        // Both texts go in through one arg call, so a value that itself contains "%2" is kept as
        // it is. An empty code is written as "unknown", since the pattern for this line needs a
        // word after the colon.
        lines << QStringLiteral("type \"%1\": %2").arg(v, code.isEmpty() ? QStringLiteral("unknown") : code);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString HeaderKey(const csvfile::Table &table)
{
    // Takes the first row's trimmed fields whether or not that row is a header. The table's
    // delimiter joins them, so the same names separated by a semicolon and by a comma give
    // different keys; a table without rows gives an empty key.
    QStringList fields;
    if (table.rowCount() > 0)
        for (int c = 0; c < table.fieldCount(0); ++c)
            fields << Trimmed(table.field(0, c));
    return fields.join(table.delimiter);
}

Role RoleOfHeader(const QString &header)
{
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    // Headers are compared by whole words split at anything that is not a letter, so "Fee (USD)"
    // and "Fee_2" are fees while "Update" is not a date.
    const QStringList words = header.toLower().split(nonLetters, Qt::SkipEmptyParts);
    auto has = [&](std::initializer_list<const char *> keys) {
        for (const QString &w : words)
            for (const char *k : keys)
                if (w == QString::fromUtf8(k))
                    return true;
        return false;
    };
    // A header of several words takes the role of the first that fits in
    // this order ("Transaction Date" is a date, "Dividend Amount" a dividend).
    if (has({"date", "datum"})) return Role::Date;
    // Tested before the amount and the type: "Transaction Fee" must become a fee although
    // "transaction" alone means the type.
    if (has({"dividend", "dividends"})) return Role::Dividend;
    if (has({"fee", "fees", "commission", "commissions", "gebühren", "gebühr"})) return Role::Fee;
    if (has({"price", "kurs"})) return Role::Price;
    if (has({"quantity", "shares", "stück", "anzahl"})) return Role::Shares;
    if (has({"amount", "betrag"})) return Role::Amount;
    if (has({"type", "typ", "transaction", "action"})) return Role::Type;
    if (has({"name", "description", "wertpapier"})) return Role::Name;
    if (has({"symbol", "isin"})) return Role::Symbol;
    return Role::None;
}

QString DefaultCode(const QString &value)
{
    const QString v = value.trimmed();
    // The words are compared in lower case, the stored letters in the text as given: "BUY" is a
    // purchase and "B" is too, but "b" gets no code. "Reinvest" matches as a beginning, so
    // "Reinvestment" and "Reinvested dividend" become dividends in shares.
    const QString l = v.toLower();
    auto is = [&](std::initializer_list<const char *> words) {
        for (const char *w : words)
            if (l == QString::fromUtf8(w))
                return true;
        return false;
    };
    if (is({"buy", "bought", "kauf"})) return CodeLetter(Code::Bought);
    if (is({"sell", "sold", "verkauf"})) return CodeLetter(Code::Sold);
    if (is({"dividend", "distribution", "dividende"})) return CodeLetter(Code::CashDividend);
    if (l.startsWith(QLatin1String("reinvest"))) return CodeLetter(Code::DividendShares);
    if (is({"fee", "gebühr"})) return CodeLetter(Code::Fee);
    // What this program's own export writes: the labels and the letters.
    if (is({"div. shares"})) return CodeLetter(Code::DividendShares);
    if (is({"cash div."})) return CodeLetter(Code::CashDividend);
    if (is({"fee cash"})) return CodeLetter(Code::Fee);
    if (is({"unit fee"})) return CodeLetter(Code::UnitFee);
    if (CodeFromLetter(v))
        return v;
    return QString();
}

namespace {

// Counts how many figures of a column show a decimal point, show a decimal comma, or could be
// either.
struct DecimalVotes {
    int points = 0, commas = 0, open = 0;
    DecimalFinding finding() const
    {
        // The majority decides, so a stray figure does not overturn a column. Open figures matter
        // when neither side leads.
        if (points > commas)
            return DecimalFinding::Point;
        if (commas > points)
            return DecimalFinding::Comma;
        // No separator was seen, or no figure at all; whole numbers read the same in both styles,
        // so this is no ambiguity to report.
        if (points == 0 && open == 0)
            return DecimalFinding::Point;
        return DecimalFinding::Ambiguous;
    }
    // False for a tie as well as for a column without votes, which finding reports as a point if
    // nothing is open.
    bool decided() const { return points != commas; }
};

DecimalVotes VotesOf(const QStringList &values)
{
    DecimalVotes v;
    for (const QString &value : values) {
        const FigureCore core = CoreOf(value);
        if (!core.ok)
            continue;
        const QString &d = core.digits;
        const qsizetype p = d.count(QLatin1Char('.'));
        const qsizetype c = d.count(QLatin1Char(','));
        // With both signs present the later one is the decimal: "1.234,50" votes comma and
        // "1,234.50" votes point.
        if (p > 0 && c > 0) {
            (d.lastIndexOf(QLatin1Char('.')) > d.lastIndexOf(QLatin1Char(',')) ? v.points : v.commas)++;
            continue;
        }
        if (p == 0 && c == 0)
            continue;
        // With one kind of sign, repetition or position tells its use. "1.234.567" must group
        // thousands, so it votes for the comma; "12.50" votes for the point.
        const bool isPoint = p > 0;
        const QChar sep = isPoint ? QLatin1Char('.') : QLatin1Char(',');
        if ((isPoint ? p : c) > 1) {
            // Only thousands are grouped more than once.
            (isPoint ? v.commas : v.points)++;
            continue;
        }
        // A single sign with three digits after it stays open when one to three digits precede it.
        // "1234.567" is decided, as a thousands group cannot follow four digits.
        const qsizetype at = d.indexOf(sep);
        const qsizetype after = d.size() - at - 1;
        const QString before = d.left(at);
        // "1,234" and "1.234" are thousands or decimals; "0,123" and ",5" not.
        if (after == 3 && !before.isEmpty() && before.size() <= 3 && before != QLatin1String("0"))
            ++v.open;
        else
            (isPoint ? v.points : v.commas)++;
    }
    return v;
}

} // namespace

DecimalFinding FindDecimal(const QStringList &values)
{
    return VotesOf(values).finding();
}

DateFinding FindDateOrder(const QStringList &values)
{
    // Year-first texts carry their order with them and ReadBrokerDate reads them under any
    // setting, so they decide the result when no other kind appears. One "2024-03-15" beside one
    // "13/02/2024" gives day-month-year.
    int ymd = 0, dmy = 0, mdy = 0, open = 0;
    for (const QString &value : values) {
        switch (DateVote(value)) {
        case DateFinding::YearMonthDay: ++ymd; break;
        case DateFinding::DayMonthYear: ++dmy; break;
        case DateFinding::MonthDayYear: ++mdy; break;
        case DateFinding::Ambiguous: ++open; break;
        case DateFinding::None: break;
        }
    }
    if (dmy > mdy)
        return DateFinding::DayMonthYear;
    if (mdy > dmy)
        return DateFinding::MonthDayYear;
    // Here the two counts are equal: either both orders were seen equally often, which no single
    // order can satisfy, or all votes were open.
    if (dmy > 0 || open > 0)
        return DateFinding::Ambiguous;
    return ymd > 0 ? DateFinding::YearMonthDay : DateFinding::None;
}

// Reads a figure strictly in one style and reports an error where the separators do not fit it.
// With a decimal comma, "1.234,50" splits into "1.234" and "50" and gives 1234.50, while "1.5"
// fails because "5" is no group of three.
Figure ReadFigure(QStringView text, Decimal style)
{
    Figure f;
    if (text.trimmed().isEmpty()) {
        f.error = FigureError::Empty;
        return f;
    }
    // The stripping is shared with VotesOf, so a column is read from the same digits its style was
    // guessed from.
    const FigureCore core = CoreOf(text);
    if (!core.ok) {
        f.error = FigureError::NotReadable;
        return f;
    }
    const QChar decimal = style == Decimal::Comma ? QLatin1Char(',') : QLatin1Char('.');
    const QChar thousands = style == Decimal::Comma ? QLatin1Char('.') : QLatin1Char(',');
    const QString &d = core.digits;
    const qsizetype at = d.indexOf(decimal);
    // A second decimal sign cannot belong to one number.
    if (at >= 0 && d.indexOf(decimal, at + 1) >= 0) {
        f.error = FigureError::NotReadable;
        return f;
    }
    QString whole = at >= 0 ? d.left(at) : d;
    const QString fraction = at >= 0 ? d.mid(at + 1) : QString();
    // A thousands sign after the decimal sign shows the other style: "1,234.50" read with a
    // decimal comma is refused here instead of becoming 1.2345.
    if (fraction.contains(thousands)) {
        f.error = FigureError::NotReadable;
        return f;
    }
    if (whole.contains(thousands)) {
        // Thousands come in groups of three after a first group of one to three.
        const QStringList groups = whole.split(thousands);
        bool ok = groups.front().size() >= 1 && groups.front().size() <= 3;
        for (qsizetype i = 1; i < groups.size() && ok; ++i)
            ok = groups[i].size() == 3;
        if (!ok) {
            f.error = FigureError::NotReadable;
            return f;
        }
        whole = groups.join(QString());
    }
    if (whole.isEmpty() && fraction.isEmpty()) {
        f.error = FigureError::NotReadable;
        return f;
    }
    // Currency::fromText gets one plain form whatever the source looked like: an optional minus,
    // digits, and a point if there are decimals. "(,5)" with a decimal comma becomes "-0.5".
    const QString plain = (core.negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole)
                          + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    try {
        // Too many digits for a figure read by the leading number reader
        // are out of range too.
        if (whole.size() > 15)
            throw CurrencyOverflow();
        f.value = Currency::fromText(plain);
    } catch (const CurrencyOverflow &) {
        f.error = FigureError::OutOfRange;
    }
    return f;
}

// A four-digit year in front or a month name overrides the given order, matching DateVote; the
// order matters for the remaining texts. "03/04/2024" is 3 April with the day first and March 4
// with the month first.
std::optional<QDate> ReadBrokerDate(QStringView text, dates::Order order)
{
    const QStringList g = DateGroups(text);
    if (g.size() != 3)
        return std::nullopt;
    std::optional<int> y, m, d;
    if (AllDigits(g[0]) && g[0].size() == 4) {
        y = YearOf(g[0]);
        m = SmallNumber(g[1]);
        d = SmallNumber(g[2]);
    } else if (IsName(g[0])) {
        m = MonthByName(g[0]);
        d = SmallNumber(g[1]);
        y = YearOf(g[2]);
    } else if (IsName(g[1])) {
        d = SmallNumber(g[0]);
        m = MonthByName(g[1]);
        y = YearOf(g[2]);
    } else if (order == dates::Order::YearMonthDay) {
        y = YearOf(g[0]);
        m = SmallNumber(g[1]);
        d = SmallNumber(g[2]);
    } else {
        const bool dayFirst = order == dates::Order::DayMonthYear;
        d = SmallNumber(g[dayFirst ? 0 : 1]);
        m = SmallNumber(g[dayFirst ? 1 : 0]);
        y = YearOf(g[2]);
    }
    if (!y || !m || !d)
        return std::nullopt;
    // The calendar check catches what the group tests let through, such as month 13, day 0 or 30
    // February.
    const QDate date(*y, *m, *d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The steps build on one another: the header decides the first data row, the roles decide which
// columns supply dates and types, and the values below the header settle the rest. What stays open
// gets a default and is noted in the guess.
Guess GuessMapping(const csvfile::Table &table)
{
    Guess guess;
    Mapping &m = guess.mapping;
    const int columns = table.columnCount();
    m.roles.assign(std::size_t(columns), Role::None);
    m.hasHeader = false;
    if (table.rowCount() > 0) {
        bool named = false, data = false;
        for (int c = 0; c < table.fieldCount(0); ++c) {
            const QStringView f = table.field(0, c);
            named = named || RoleOfHeader(f.toString()) != Role::None;
            data = data || ReadFigure(f, Decimal::Point).error == FigureError::None
                   || ReadFigure(f, Decimal::Comma).error == FigureError::None || DateVote(f) != DateFinding::None;
        }
        // A single known header word is enough, even beside fields that look like data. Without
        // one, the first row still counts as a header if none of its fields reads as a figure or
        // casts a date vote.
        m.hasHeader = named || !data;
    }
    if (m.hasHeader)
        for (int c = 0; c < table.fieldCount(0); ++c) {
            const Role role = RoleOfHeader(table.field(0, c).toString());
            // The first of several headers with the same role keeps it; later ones stay without a
            // role, so columnOf has one answer.
            if (role != Role::None && m.columnOf(role) < 0)
                m.roles[std::size_t(c)] = role;
        }
    const int first = m.hasHeader ? 1 : 0;
    // A column open to both readings is read as the file's decided columns
    // are written when they all agree, else in the locale's way.
    std::vector<DecimalVotes> votes;
    int pointColumns = 0, commaColumns = 0;
    for (int c = 0; c < columns; ++c) {
        // All columns get a style here, including those without a role, so a role assigned
        // afterwards finds its style already set.
        votes.push_back(VotesOf(ColumnValues(table, c, first)));
        if (votes.back().decided())
            (votes.back().finding() == DecimalFinding::Comma ? commaColumns : pointColumns)++;
    }
    // An example: prices like "12,50" decide for the comma, so an open shares column with "1.234"
    // reads as 1234 shares, provided no other column decided for the point.
    const Decimal open = pointColumns > 0 && commaColumns == 0   ? Decimal::Point
                         : commaColumns > 0 && pointColumns == 0 ? Decimal::Comma
                                                                 : LocaleDecimal();
    for (int c = 0; c < columns; ++c) {
        switch (votes[std::size_t(c)].finding()) {
        case DecimalFinding::Point: m.decimals[c] = Decimal::Point; break;
        case DecimalFinding::Comma: m.decimals[c] = Decimal::Comma; break;
        case DecimalFinding::Ambiguous:
            // The column has a working style but is still listed, because the choice came from
            // other columns or the locale and not from its own figures.
            m.decimals[c] = open;
            guess.ambiguousDecimals << c;
            break;
        }
    }
    // This default stands when the dates are ambiguous or absent; a decisive finding replaces it.
    m.dateOrder = LocaleDayMonthOrder();
    switch (FindDateOrder(ColumnValues(table, m.columnOf(Role::Date), first))) {
    case DateFinding::YearMonthDay: m.dateOrder = dates::Order::YearMonthDay; break;
    case DateFinding::DayMonthYear: m.dateOrder = dates::Order::DayMonthYear; break;
    case DateFinding::MonthDayYear: m.dateOrder = dates::Order::MonthDayYear; break;
    case DateFinding::Ambiguous: guess.ambiguousDates = true; break;
    case DateFinding::None: break;
    }
    const int typeColumn = m.columnOf(Role::Type);
    for (const QString &value : ColumnValues(table, typeColumn, first)) {
        // Each distinct text is listed once, in the order of first appearance. An unrecognised one
        // is listed with an empty code, so that it shows up in the mapping text as "unknown".
        const bool known = std::any_of(m.types.begin(), m.types.end(), [&](const auto &t) { return t.first == value; });
        if (!known)
            m.types.emplace_back(value, DefaultCode(value));
    }
    return guess;
}

// Changes a copy of the base, so settings the text leaves out keep their base values, and a bad
// line returns nothing without a half-changed mapping. Lines apply in order, and a later one wins
// over an earlier one for the same setting.
std::optional<Mapping> MappingFromText(const QString &text, const Mapping &base, QString *error)
{
    Mapping m = base;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression columnLine(QStringLiteral("^column\\s+(\\d+)\\s*:\\s*(\\S+)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decimalLine(QStringLiteral("^decimal\\s+(\\d+)\\s*:\\s*(point|comma)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The value runs to the first quotation mark that has no backslash before it as an escape, so
    // values may contain quotation marks and colons.
    static const QRegularExpression typeLine(QStringLiteral("^type\\s+\"((?:[^\"\\\\]|\\\\.)*)\"\\s*:\\s*(\\S+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression headerLine(QStringLiteral("^header\\s*:\\s*(yes|no)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression datesLine(
        QStringLiteral("^dates\\s*:\\s*(year-month-day|day-month-year|month-day-year)$"),
        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return that a text with Windows line ends leaves
        // behind.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        auto fail = [&](const QString &why) -> std::optional<Mapping> {
            // The line number counts from 1 and includes blank and comment lines, so it matches
            // what an editor shows.
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        };
        QRegularExpressionMatch match;
        if ((match = columnLine.match(line)).hasMatch()) {
            const int column = match.captured(1).toInt() - 1;
            const std::optional<Role> role = RoleFromWord(match.captured(2));
            // Catches column 0 and also a number too large for toInt, which yields 0 and so -1
            // here. The upper bound keeps a typing error from growing the role list without limit.
            if (column < 0 || column >= 1000)
                return fail(QStringLiteral("no column %1").arg(match.captured(1)));
            if (!role)
                return fail(QStringLiteral("no role \"%1\"").arg(match.captured(2)));
            m.setRole(column, *role);
        } else if ((match = decimalLine.match(line)).hasMatch()) {
            const int column = match.captured(1).toInt() - 1;
            if (column < 0 || column >= 1000)
                return fail(QStringLiteral("no column %1").arg(match.captured(1)));
            m.decimals[column] = match.captured(2).compare(QLatin1String("comma"), Qt::CaseInsensitive) == 0
                                     ? Decimal::Comma
                                     : Decimal::Point;
        } else if ((match = typeLine.match(line)).hasMatch()) {
            const QString escaped = match.captured(1);
            QString value;
            for (qsizetype k = 0; k < escaped.size(); ++k) {
                QChar c = escaped.at(k);
                // Undoes the escapes of toText. Any other escaped character stands for itself,
                // which covers the backslash and the quotation mark.
                if (c == QLatin1Char('\\') && k + 1 < escaped.size()) {
                    c = escaped.at(++k);
                    c = c == QLatin1Char('n')   ? QLatin1Char('\n')
                        : c == QLatin1Char('r') ? QLatin1Char('\r')
                        : c == QLatin1Char('t') ? QLatin1Char('\t')
                                                : c;
                }
                value += c;
            }
            const QString code = match.captured(2);
            // Codes are accepted in either case and stored as capitals, the form CodeFromLetter
            // recognises. "unknown" is stored as an empty code, which overrides a default for that
            // value.
            if (code.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0)
                m.setCode(value, QString());
            else if (CodeFromLetter(code.toUpper()))
                m.setCode(value, code.toUpper());
            else
                return fail(QStringLiteral("no code \"%1\"").arg(code));
        } else if ((match = headerLine.match(line)).hasMatch()) {
            m.hasHeader = match.captured(1).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
        } else if ((match = datesLine.match(line)).hasMatch()) {
            const QString w = match.captured(1).toLower();
            m.dateOrder = w == QLatin1String("year-month-day")  ? dates::Order::YearMonthDay
                          : w == QLatin1String("day-month-year") ? dates::Order::DayMonthYear
                                                                 : dates::Order::MonthDayYear;
        } else {
            return fail(QStringLiteral("not a setting: %1").arg(line));
        }
    }
    return m;
}

namespace {

// A record of the portfolio or of the file, as duplicates are compared.
using Key = std::tuple<int, qint64, QString, qint64, qint64, qint64, qint64>;

Key KeyOf(int fund, const QDate &date, const QString &code, Currency shares, Currency price, Currency commission,
          Currency dividend)
{
    // The figures go in as raw integers, so equality is exact to the fourth decimal. Shares must
    // carry their stored sign, negative for a sale or unit fee, on both sides of the comparison.
    return Key{fund, date.toJulianDay(), code, shares.raw(), price.raw(), commission.raw(), dividend.raw()};
}

bool GivesUpShares(const QString &code)
{
    // Together with ReceivesShares this sets how a row moves a holding; cash dividends and cash
    // fees are in neither group and leave it unchanged.
    const std::optional<Code> c = CodeFromLetter(code);
    return c == Code::Sold || c == Code::UnitFee;
}
bool ReceivesShares(const QString &code)
{
    const std::optional<Code> c = CodeFromLetter(code);
    return c == Code::Bought || c == Code::DividendShares;
}

// What a valid record of the code must hold.
QString Requirement(const QString &code)
{
    // The wording follows the figures the code uses; a text that is no code is quoted as it
    // stands.
    const std::optional<Code> c = CodeFromLetter(code);
    if (c == Code::CashDividend)
        return CodeWord(*c) + QStringLiteral(": the cash dividend must be above 0");
    if (c == Code::Fee)
        return CodeWord(*c) + QStringLiteral(": the fee must be above 0");
    return (c ? CodeWord(*c) : code) + QStringLiteral(": the price and the shares must be above 0");
}

struct Candidate {
    // Its fund number is 0 while newFund holds a name; the second pass of MakePlan assigns the
    // number.
    PlannedRecord record;
    QString newFund;        // the name, when the fund is not in the portfolio
};

} // namespace

namespace {

// A fund's holdings by the portfolio's records at the end of each date that
// has records, for the sale rule of the record entry form (SharesHeld and
// SharesFreeToSell in portfolio/figures.h), worked out once per fund: a
// record whose date cannot be read counts on every date.
struct Holdings {
    std::vector<QDate> dates;
    std::vector<Currency> held;        // at the end of dates[i]
    std::vector<Currency> leastFrom;   // the least of held[i..]
    // Starts the running sum, and is the holding on dates before the first dated record.
    Currency undated;

    // Records of 1 March +100, 5 March -30 and -20, and 9 March +10 give held = 100, 50, 60 and
    // leastFrom = 50, 50, 60.
    Holdings(const PortfolioState &state, int fund)
    {
        std::vector<std::pair<QDate, Currency>> records;
        const Currency number = Currency::fromInt(fund);
        for (int i = 1; i <= state.RecCount; ++i) {
            if (state.NumTable(field::Fund, i) != number)
                continue;
            const std::optional<QDate> d = dates::CellDate(state.RecVars(recvar::Date, i));
            if (d)
                records.emplace_back(*d, state.NumTable(field::Shares, i));
            else
                undated += state.NumTable(field::Shares, i);
        }
        std::sort(records.begin(), records.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        Currency sum = undated;
        for (const auto &[date, shares] : records) {
            sum += shares;
            // Records of one date share an entry that ends with the sum after the last of them, so
            // their order within the day has no effect.
            if (!dates.empty() && dates.back() == date) {
                held.back() = sum;
            } else {
                dates.push_back(date);
                held.push_back(sum);
            }
        }
        // Runs from the back so that each entry already includes the minimum of all later dates
        // when the one before it looks at it.
        leastFrom = held;
        for (std::size_t i = leastFrom.size(); i-- > 1;)
            leastFrom[i - 1] = std::min(leastFrom[i - 1], leastFrom[i]);
    }

    Currency heldOn(const QDate &date) const
    {
        // k counts the record dates on or before the given one, so the holding is that of entry k
        // - 1.
        const std::size_t k = std::size_t(std::upper_bound(dates.begin(), dates.end(), date) - dates.begin());
        return k == 0 ? undated : held[k - 1];
    }
    // What a sale on the date can take without the holding falling below 0
    // on that date or a later one.
    Currency freeToSell(const QDate &date) const
    {
        // Entry k is the first record date after the sale. With the figures above, a sale on 3
        // March finds 100 held but a later low of 50, so 50 are free; after the last date the
        // holding itself is the limit.
        const std::size_t k = std::size_t(std::upper_bound(dates.begin(), dates.end(), date) - dates.begin());
        const Currency now = k == 0 ? undated : held[k - 1];
        return k < leastFrom.size() ? std::min(now, leastFrom[k]) : now;
    }
};

} // namespace

// Works in two passes. The first takes the rows in file order and settles what a row can tell by
// itself: date, code, fund, figures and duplicates. The second takes the survivors in date order
// and settles what depends on the others: holdings, new funds and table limits. Each row ends
// either as a planned record or as one skipped entry, and the portfolio is left unchanged.
Plan MakePlan(const PortfolioState &state, const csvfile::Table &table, const Mapping &mapping)
{
    Plan plan;
    plan.baseRecords = state.RecCount;
    plan.baseFunds = state.FundCount;
    const int first = mapping.hasHeader ? 1 : 0;
    // A table without rows would give -1 with a header set.
    plan.rows = std::max(0, table.rowCount() - first);

    const int dateCol = mapping.columnOf(Role::Date);
    const int typeCol = mapping.columnOf(Role::Type);
    const int nameCol = mapping.columnOf(Role::Name);
    // The symbol stands in for the fund's name when no name column is mapped; it does not fill
    // single blank names.
    const int fundCol = nameCol >= 0 ? nameCol : mapping.columnOf(Role::Symbol);
    const int sharesCol = mapping.columnOf(Role::Shares);
    const int priceCol = mapping.columnOf(Role::Price);
    const int feeCol = mapping.columnOf(Role::Fee);
    const int amountCol = mapping.columnOf(Role::Amount);
    const int dividendCol = mapping.columnOf(Role::Dividend);
    auto styleOf = [&](int column) {
        // A column missing from the mapping's styles, as after a hand-written mapping, is read in
        // the locale's way.
        const auto it = mapping.decimals.find(column);
        return it == mapping.decimals.end() ? LocaleDecimal() : it->second;
    };

    // How the columns open to two readings are read.
    if (dateCol >= 0 && FindDateOrder(ColumnValues(table, dateCol, first)) == DateFinding::Ambiguous)
        plan.notes << QStringLiteral("The dates of column %1 could be day/month/year or month/day/year: read as %2.")
                          .arg(ColumnName(table, mapping, dateCol), OrderText(mapping.dateOrder));
    for (const int column : {sharesCol, priceCol, feeCol, amountCol, dividendCol}) {
        if (column >= 0 && FindDecimal(ColumnValues(table, column, first)) == DecimalFinding::Ambiguous)
            plan.notes << QStringLiteral("The figures of column %1 could have a decimal point or a decimal comma: "
                                         "read with a decimal %2.")
                              .arg(ColumnName(table, mapping, column),
                                   styleOf(column) == Decimal::Comma ? QStringLiteral("comma")
                                                                     : QStringLiteral("point"));
    }

    // Without a type column, a signed shares column or else the amount's
    // sign (cash paid out for a purchase) tells purchases from sales.
    bool sharesSigned = false;
    // One readable negative figure makes the whole column signed, and then the sign of the shares
    // alone decides for all rows.
    if (typeCol < 0 && sharesCol >= 0)
        for (int r = first; r < table.rowCount() && !sharesSigned; ++r) {
            const Figure f = ReadFigure(table.field(r, sharesCol), styleOf(sharesCol));
            sharesSigned = f.error == FigureError::None && f.value < Currency();
        }

    // The portfolio's funds by name, and its records for duplicates.
    std::map<QString, int> funds;
    // Runs downwards so that, of funds whose names are equal after trimming, the lowest number is
    // entered last and stays.
    for (int k = state.FundCount; k >= 1; --k)
        funds[state.FundNames(0, k).trimmed()] = k;
    std::map<Key, int> existing;
    for (int i = 1; i <= state.RecCount; ++i) {
        const std::optional<QDate> d = dates::CellDate(state.RecVars(recvar::Date, i));
        if (!d)
            continue;
        const qint64 fund = state.NumTable(field::Fund, i).truncateToWhole();
        // Counts equal records instead of just noting them, because a portfolio may rightly hold
        // two identical purchases on one day.
        ++existing[KeyOf(int(fund), *d, CodeOf(state, i), state.NumTable(field::Shares, i),
                         state.NumTable(field::Price, i), state.NumTable(field::Commission, i),
                         state.NumTable(field::CashDividend, i))];
    }

    // A one-record portfolio on which StoreRecord tries out each row: it gives the signed shares
    // and raises overflows by the same rules as a real entry, without touching state.
    PortfolioState scratch;
    scratch.NumTable.redim(0, portfoliofile::NumRows - 1, 0, 1);
    scratch.RecVars.redim(0, 1, 0, 1);

    std::vector<Candidate> candidates;
    auto skip = [&](int line, Reason reason, const QString &detail = QString()) {
        plan.skipped.push_back(SkippedRow{line, reason, detail});
    };

    for (int r = first; r < table.rowCount(); ++r) {
        const int line = table.line(r);
        const QStringView dateText = dateCol >= 0 ? table.field(r, dateCol) : QStringView();
        // The date is tested first, then the type, the fund and the figures; a row with several
        // faults is reported with the first of them.
        const std::optional<QDate> date = ReadBrokerDate(dateText, mapping.dateOrder);
        if (!date) {
            skip(line, Reason::DateNotReadable, dateText.trimmed().isEmpty() ? QString() : Quoted(dateText.trimmed()));
            continue;
        }

        // Reads a figure of the row; false when it is there but unusable.
        Reason figureReason = Reason::None;
        QString figureDetail;
        // A missing column or a blank cell succeeds and leaves the value at 0, so whether the
        // figure was needed is left to EntryValid. The present flag tells such a blank from a
        // written 0.
        auto figure = [&](int column, Currency &value, bool *present = nullptr) {
            if (present)
                *present = false;
            if (column < 0)
                return true;
            const Figure f = ReadFigure(table.field(r, column), styleOf(column));
            if (f.error == FigureError::Empty)
                return true;
            if (f.error != FigureError::None) {
                figureReason = f.error == FigureError::OutOfRange ? Reason::FigureOutOfRange : Reason::FigureNotReadable;
                figureDetail = Quoted(table.field(r, column).trimmed());
                return false;
            }
            value = f.value;
            if (present)
                *present = true;
            return true;
        };

        QString code;
        if (typeCol >= 0) {
            const QString value = Trimmed(table.field(r, typeCol));
            code = mapping.codeFor(value);
            if (code.isEmpty()) {
                skip(line, Reason::UnknownType, value.isEmpty() ? QString() : Quoted(value));
                continue;
            }
        } else {
            Currency shares, amount;
            bool hasShares = false, hasAmount = false;
            if (!figure(sharesCol, shares, &hasShares) || !figure(amountCol, amount, &hasAmount)) {
                skip(line, figureReason, figureDetail);
                continue;
            }
            // The amount is seen from the cash side: -500 paid out is a purchase, 500 received is
            // a sale. Without a usable amount, shares that are not negative count as bought.
            if (sharesSigned || !hasAmount || amount.isZero())
                code = CodeLetter(shares < Currency() ? Code::Sold : Code::Bought);
            else
                code = CodeLetter(amount > Currency() ? Code::Sold : Code::Bought);
        }

        const QString fundName = fundCol >= 0 ? Trimmed(table.field(r, fundCol)) : QString();
        if (fundName.isEmpty()) {
            skip(line, Reason::NoFund);
            continue;
        }
        // Refused here because a name the portfolio file cannot hold would otherwise surface when
        // the portfolio is saved.
        if (FundNameRefusal(fundName)) {
            skip(line, Reason::FundNameQuote, Quoted(fundName));
            continue;
        }

        // The figures the code takes, as the record entry form's boxes take
        // them: positive, and 0 in the boxes the code does not use.
        Entry e;
        e.code = CodeFromLetter(code);
        bool ok = true;
        // Figures in columns the code does not use are not even read, so an unreadable text there
        // does not cost the row.
        if (CodeUsesBox(e.code, PriceBox))
            ok = ok && figure(priceCol, e.price);
        if (CodeUsesBox(e.code, SharesBox))
            ok = ok && figure(sharesCol, e.shares);
        // The dividend column goes first and the amount fills in when that cell is blank; a
        // written 0 counts as present and is not replaced. Fees below use the fee column and the
        // amount in the same way.
        if (e.code == Code::CashDividend) {
            bool present = false;
            ok = ok && figure(dividendCol, e.cashDividend, &present);
            if (ok && !present)
                ok = figure(amountCol, e.cashDividend);
        } else if (e.code == Code::Fee) {
            bool present = false;
            ok = ok && figure(feeCol, e.commission, &present);
            if (ok && !present)
                ok = figure(amountCol, e.commission);
        } else if (CodeUsesBox(e.code, CommissionBox)) {
            ok = ok && figure(feeCol, e.commission);
        }
        if (!ok) {
            skip(line, figureReason, figureDetail);
            continue;
        }
        try {
            // Brokers write sales and fees with a minus, while an entry takes positive figures;
            // StoreRecord puts the sign back from the code.
            for (Currency *v : {&e.price, &e.shares, &e.commission, &e.cashDividend})
                if (*v < Currency())
                    *v = -*v;
            if (!EntryValid(e)) {
                skip(line, Reason::NotValidForCode, Requirement(code));
                continue;
            }
            const auto found = funds.find(fundName);
            const int fund = found != funds.end() ? found->second : 0;
            // Runs for new funds too, with number 0, so that a price times shares beyond the range
            // is caught now and not when the plan is applied.
            StoreRecord(scratch, 1, fund, e, *date);
            if (fund > 0) {
                // The shares come from the scratch record, since a sale of 10 is stored as -10 and
                // would not match otherwise. New funds are left out, as they have no records to
                // repeat.
                const auto dup = existing.find(KeyOf(fund, *date, code, scratch.NumTable(field::Shares, 1), e.price,
                                                     e.commission, e.cashDividend));
                if (dup != existing.end() && dup->second > 0) {
                    // Uses up one match per row: with one such record in the portfolio and two
                    // equal rows in the file, the first is a duplicate and the second goes on to
                    // import.
                    --dup->second;
                    skip(line, Reason::Duplicate);
                    ++plan.duplicates;
                    continue;
                }
            }
            Candidate c;
            // The shares stay positive in the plan; ApplyPlan passes them through StoreRecord
            // again, which sets the sign.
            c.record = PlannedRecord{line, fund, code, *date, e.price, e.shares, e.commission, e.cashDividend};
            if (fund == 0)
                c.newFund = fundName;
            candidates.push_back(c);
        } catch (const CurrencyOverflow &) {
            skip(line, Reason::FigureOutOfRange);
        }
    }

    // In date order whatever the file's order; on one date, what brings
    // shares in before what takes them out.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        // The order carries the sale check below: a purchase and a sale on one day must count the
        // purchase first, or the sale would be refused. Equal rows keep their file order.
        const int ra = GivesUpShares(a.record.code) ? 1 : 0;
        const int rb = GivesUpShares(b.record.code) ? 1 : 0;
        return std::tie(a.record.date, ra) < std::tie(b.record.date, rb);
    });
    std::map<QString, int> newFundNumbers;
    std::map<QString, Currency> fromFile;   // shares the ready rows add, by fund name
    std::map<int, Holdings> holdings;       // the portfolio's, by fund number
    for (Candidate &c : candidates) {
        PlannedRecord &rec = c.record;
        // The prefix keeps a new fund named "3" apart from the existing fund number 3.
        const QString key = c.newFund.isEmpty() ? QString::number(rec.fund) : QStringLiteral("new:") + c.newFund;
        try {
            if (GivesUpShares(rec.code)) {
                // The file's ready rows so far are all dated on or before
                // this one, so they count on every later date too.
                Currency held = fromFile[key], free = held;
                if (rec.fund > 0) {
                    // Built on the first sale or unit fee of a fund and reused, so the portfolio's
                    // records are scanned once per fund and not once per row.
                    auto it = holdings.find(rec.fund);
                    if (it == holdings.end())
                        it = holdings.emplace(rec.fund, Holdings(state, rec.fund)).first;
                    held += it->second.heldOn(rec.date);
                    free += it->second.freeToSell(rec.date);
                }
                // With 100 held on the date and a stored sale of 50 later, 80 is refused although
                // 80 are there, because the later sale would then lack shares; the longer message
                // says so.
                if (rec.shares > free) {
                    skip(rec.line, Reason::SaleExceedsHolding,
                         free == held ? QStringLiteral("%1 held, %2 given up").arg(Plain(held), Plain(rec.shares))
                                      : QStringLiteral("%1 held, %2 of them not sold later, %3 given up")
                                            .arg(Plain(held), Plain(free), Plain(rec.shares)));
                    continue;
                }
            }
            if (!c.newFund.isEmpty()) {
                const auto it = newFundNumbers.find(c.newFund);
                if (it == newFundNumbers.end()) {
                    // Tested after the sale rule and before the fund is listed, together with the
                    // record limit, so a refused row does not leave behind a new fund without
                    // records.
                    if (state.FundCount + plan.newFunds.size() >= MaxFunds) {
                        skip(rec.line, Reason::FundLimit, Quoted(c.newFund));
                        continue;
                    }
                    if (state.RecCount + qsizetype(plan.records.size()) >= MaxRecords) {
                        skip(rec.line, Reason::RecordLimit);
                        continue;
                    }
                    plan.newFunds << c.newFund;
                    // The numbers follow the portfolio's last fund: with 3 funds, the first new
                    // one gets 4. ApplyPlan adds the names in the same order and relies on this.
                    rec.fund = state.FundCount + int(plan.newFunds.size());
                    newFundNumbers[c.newFund] = rec.fund;
                } else {
                    rec.fund = it->second;
                }
            }
            if (state.RecCount + qsizetype(plan.records.size()) >= MaxRecords) {
                skip(rec.line, Reason::RecordLimit);
                continue;
            }
            // Booked after the last refusal, so skipped rows do not affect the holding that later
            // sales are measured against.
            if (ReceivesShares(rec.code))
                fromFile[key] += rec.shares;
            else if (GivesUpShares(rec.code))
                fromFile[key] -= rec.shares;
            plan.records.push_back(rec);
        } catch (const CurrencyOverflow &) {
            skip(rec.line, Reason::FigureOutOfRange);
        }
    }
    // The two passes report rows in file order and date order; this puts them together by line
    // again, keeping the order of entries with equal lines.
    std::stable_sort(plan.skipped.begin(), plan.skipped.end(),
                     [](const SkippedRow &a, const SkippedRow &b) { return a.line < b.line; });
    // Duplicates are in the skipped list but are counted apart, so rows = records + duplicates +
    // skippedCount, as SummaryLine shows them.
    plan.skippedCount = int(plan.skipped.size()) - plan.duplicates;
    return plan;
}

QString ReasonText(Reason reason)
{
    // The limits are written out in these texts, separately from MaxFunds and MaxRecords that
    // MakePlan tests, so a change of either limit needs a change here.
    switch (reason) {
    case Reason::None: return QString();
    case Reason::DateNotReadable: return QStringLiteral("date not readable");
    case Reason::UnknownType: return QStringLiteral("unknown type");
    case Reason::NoFund: return QStringLiteral("no fund name");
    case Reason::FundNameQuote: return QStringLiteral("a fund name cannot hold a double quotation mark");
    case Reason::FigureNotReadable: return QStringLiteral("figure not readable");
    case Reason::FigureOutOfRange: return QStringLiteral("a figure out of range");
    case Reason::NotValidForCode: return QStringLiteral("figures that the type does not allow");
    case Reason::SaleExceedsHolding: return QStringLiteral("a sale of more shares than held on that date");
    case Reason::Duplicate: return QStringLiteral("already in the portfolio");
    case Reason::FundLimit: return QStringLiteral("beyond the 30-fund limit");
    case Reason::RecordLimit: return QStringLiteral("beyond the 1000-record limit");
    }
    return QString();
}

QString SummaryLine(const Plan &plan)
{
    // All four texts go in through one arg call; 10 rows with 6 ready, 3 known and 1 refused read
    // "10 rows: 6 records ready, 3 already in the portfolio, 1 skipped".
    return QStringLiteral("%1: %2 ready, %3 already in the portfolio, %4 skipped")
        .arg(Plural(plan.rows, "row", "rows"), Plural(int(plan.records.size()), "record", "records"),
             Count(plan.duplicates), Count(plan.skippedCount));
}

QString NewFundsLine(const Plan &plan)
{
    // Gives an empty text when there are none, which ReportLines leaves out instead of showing a
    // blank line.
    if (plan.newFunds.isEmpty())
        return QString();
    return Plural(int(plan.newFunds.size()), "new fund", "new funds") + QStringLiteral(": ")
           + plan.newFunds.join(QStringLiteral(", "));
}

QStringList SkippedLines(const Plan &plan)
{
    QStringList lines;
    // The detail quotes text from the file and is joined on after the arg calls, so a "%1" in it
    // is not taken for a place to fill.
    for (const SkippedRow &s : plan.skipped)
        lines << QStringLiteral("Line %1: %2").arg(s.line).arg(ReasonText(s.reason))
                     + (s.detail.isEmpty() ? QString() : QStringLiteral(" (") + s.detail + QLatin1Char(')'));
    return lines;
}

QStringList ReportLines(const csvfile::Table &table, const Plan &plan)
{
    QStringList lines;
    // The encoding and delimiter come first because a wrong reading of either explains most odd
    // results further down; then come the notes, the counts, the new funds and the skipped lines.
    lines << QStringLiteral("Read as %1, fields separated by %2.")
                 .arg(csvfile::EncodingName(table.encoding), csvfile::DelimiterName(table.delimiter));
    lines << plan.notes;
    lines << SummaryLine(plan);
    const QString funds = NewFundsLine(plan);
    if (!funds.isEmpty())
        lines << funds;
    lines << SkippedLines(plan);
    return lines;
}

QString RefusalText(csvfile::Refusal refusal)
{
    // Every refusal text ends by saying that nothing was imported; None, which is no refusal,
    // gives an empty text.
    switch (refusal) {
    case csvfile::Refusal::None: return QString();
    case csvfile::Refusal::CannotOpen: return QStringLiteral("The file cannot be opened. Nothing was imported.");
    case csvfile::Refusal::TooLarge:
        return QStringLiteral("The file is larger than 16 MiB, more than any broker's export of 1000 records. "
                              "Nothing was imported.");
    case csvfile::Refusal::Binary:
        return QStringLiteral("The file is not a text file of comma, semicolon or tab separated values. "
                              "Nothing was imported.");
    case csvfile::Refusal::NoRows: return QStringLiteral("The file holds no rows. Nothing was imported.");
    }
    return QString();
}

// Returns true when the plan is in the portfolio or had nothing to add, and false with the
// portfolio unchanged. A date that cannot be sorted is no failure: the records are still taken
// over and the sort's message goes to sortMessage.
bool ApplyPlan(PortfolioState &state, const Plan &plan, std::optional<Message> *sortMessage)
{
    // The plan's new fund numbers and its limit checks rest on these two counts, so a plan made
    // for other counts is refused.
    if (state.RecCount != plan.baseRecords || state.FundCount != plan.baseFunds)
        return false;
    // Leaves before anything is marked as changed; sortMessage is not written in this case.
    if (plan.records.empty() && plan.newFunds.isEmpty())
        return true;
    // All work is done on copies, so an early return or an exception halfway through leaves the
    // portfolio as it was.
    PortfolioState work;
    try {
        work.RecCount = state.RecCount;
        work.FundCount = state.FundCount;
        work.NumTable = state.NumTable;
        work.RecVars = state.RecVars;
        work.FundNames = state.FundNames;
        // A portfolio that has no tables yet needs them before a fund or record can be stored.
        if (work.NumTable.isEmpty())
            CreateTables(work);
        // Must come before the records and in the plan's order, since the records refer to these
        // funds by the numbers AddFund is about to give.
        for (const QString &name : plan.newFunds)
            AddFund(work, name);
        for (const PlannedRecord &rec : plan.records) {
            // The record count can be raised safely after this test, and a fund number outside the
            // table stops the whole import.
            if (rec.fund < 1 || rec.fund > work.FundCount || work.RecCount >= MaxRecords)
                return false;
            const int index = ++work.RecCount;
            StoreRecord(work, index, rec.fund,
                        Entry{CodeFromLetter(rec.code), rec.price, rec.shares, rec.commission, rec.cashDividend}, rec.date);
        }
        // Sorting waits until all records are stored, because it renumbers the funds: the planned
        // numbers are valid up to here, and the stored records follow their funds to the new ones.
        SortFunds(work);
        const std::optional<Message> sorted = SortRecords(work);
        if (sortMessage)
            *sortMessage = sorted;
    } catch (const CurrencyOverflow &) {
        return false;
    } catch (const IndexOutOfRange &) {
        return false;
    }
    // The portfolio changes from here on, after the last step that can refuse the plan.
    state.RecCount = work.RecCount;
    state.FundCount = work.FundCount;
    state.NumTable = std::move(work.NumTable);
    state.RecVars = std::move(work.RecVars);
    state.FundNames = std::move(work.FundNames);
    // The totals were worked out for the old records and fund numbers, so they must go.
    ClearFundTotals(state);
    state.FileChanged = 1;
    return true;
}

} // namespace portfolio::importcsv
