// Dates shown and read in the computer's locale.
#include "core/dates.h"

#include <QLocale>

namespace dates {

namespace {

// The order in which d, M and y first appear in a date format.
Order OrderOf(const QString &format)
{
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype y = format.indexOf(QLatin1Char('y'));
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
        return Order::YearMonthDay;
    if (m >= 0 && d >= 0 && m < d)
        return Order::MonthDayYear;
    return Order::DayMonthYear;
}

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ');
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A month as one or two digits, or by the locale's name for it (long or
// short, any case: "Jan", "January").
std::optional<int> MonthOf(const QString &group)
{
    if (IsAsciiDigit(group.at(0)))
        return group.size() <= 2 ? std::optional<int>(group.toInt()) : std::nullopt;
    const QLocale locale;
    for (int m = 1; m <= 12; ++m) {
        for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
            if (group.compare(locale.monthName(m, type), Qt::CaseInsensitive) == 0
                || group.compare(locale.standaloneMonthName(m, type), Qt::CaseInsensitive) == 0)
                return m;
        }
    }
    return std::nullopt;
}

} // namespace

Order LocaleOrder()
{
    return OrderOf(ShortFormat());
}

QString ShortFormat()
{
    // The locale's short format with every year of one or two digits made
    // four, outside quoted literals: a date read back is the date shown.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || c != QLatin1Char('y')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format.at(i + run) == QLatin1Char('y'))
            ++run;
        out += run < 4 ? QStringLiteral("yyyy") : format.mid(i, run);
        i += run;
    }
    return out;
}

QString ShowDate(const QDate &date)
{
    return QLocale().toString(date, ShortFormat());
}

DateWriter::DateWriter() : m_format(ShortFormat())
{
    // Only the plain digits zero to nine and the month's short name: a locale
    // of other digits, or a format with quotes or other fields, goes through
    // the locale.
    const QLocale locale;
    if (locale.zeroDigit() != QLatin1String("0"))
        return;
    for (qsizetype i = 0; i < m_format.size();) {
        const QChar c = m_format.at(i);
        qsizetype run = 1;
        while (i + run < m_format.size() && m_format.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d') && run <= 2)
            m_pieces.push_back({run == 1 ? 'd' : 'D', QChar()});
        else if (c == QLatin1Char('M') && run <= 2)
            m_pieces.push_back({run == 1 ? 'm' : 'M', QChar()});
        else if (c == QLatin1Char('M') && run == 3)
            m_pieces.push_back({'N', QChar()});
        else if (c == QLatin1Char('y') && run == 4)
            m_pieces.push_back({'y', QChar()});
        else if (c.isLetter() || c == QLatin1Char('\'') || c.unicode() >= 0x80)
            return;
        else
            for (qsizetype k = 0; k < run; ++k)
                m_pieces.push_back({'.', c});
        i += run;
    }
    for (int m = 1; m <= 12; ++m)
        m_months[m - 1] = locale.toString(QDate(2000, m, 1), QStringLiteral("MMM"));
    m_direct = true;
    // The locale's own writing of a date in each month, and of one with a
    // day and a month of one digit, is the proof that the format was read
    // as the locale reads it; where one differs, the locale writes them all.
    for (int m = 1; m <= 13; ++m) {
        const QDate sample = m <= 12 ? QDate(2000, m, 28) : QDate(1996, 1, 5);
        if (show(sample) != locale.toString(sample, m_format)) {
            m_direct = false;
            return;
        }
    }
}

QString DateWriter::show(const QDate &date) const
{
    if (!m_direct || !date.isValid() || date.year() < 1000 || date.year() > 9999)
        return QLocale().toString(date, m_format);
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    QString text;
    text.reserve(qsizetype(m_pieces.size()) + 8);
    const auto two = [&text](int v) {
        text += QLatin1Char(char('0' + v / 10));
        text += QLatin1Char(char('0' + v % 10));
    };
    // A day or month without its leading zero.
    const auto plain = [&text, &two](int v) {
        if (v >= 10)
            two(v);
        else
            text += QLatin1Char(char('0' + v));
    };
    for (const Piece &piece : m_pieces) {
        switch (piece.kind) {
        case 'd': plain(day); break;
        case 'D': two(day); break;
        case 'm': plain(month); break;
        case 'M': two(month); break;
        case 'N': text += m_months[month - 1]; break;
        case 'y':
            two(year / 100);
            two(year % 100);
            break;
        default: text += piece.literal; break;
        }
    }
    return text;
}

QStringList WidestShortDates()
{
    QStringList samples;
    // Days 22 to 28 of December 2000 cover every weekday with two-digit
    // days; the 28th of each month every month's name.
    for (int day = 22; day <= 28; ++day)
        samples.append(ShowDate(QDate(2000, 12, day)));
    for (int month = 1; month <= 12; ++month)
        samples.append(ShowDate(QDate(2000, month, 28)));
    return samples;
}

int LongestShortDate()
{
    int longest = 0;
    for (const QString &sample : WidestShortDates())
        longest = qMax(longest, int(sample.size()));
    return longest;
}

QString DateSample()
{
    return ShowDate(QDate::currentDate());
}

std::optional<QDate> ReadDate(const QString &text)
{
    return ReadDate(text, LocaleOrder());
}

std::optional<QDate> ReadDate(const QString &text, Order order)
{
    const QString t = text.trimmed();
    // Three groups, each of digits or (for the month) of letters.
    QString groups[3];
    int count = 0;
    qsizetype i = 0;
    while (i < t.size()) {
        if (count == 3)
            return std::nullopt;
        const bool digits = IsAsciiDigit(t.at(i));
        const qsizetype start = i;
        while (i < t.size() && (digits ? IsAsciiDigit(t.at(i)) : t.at(i).isLetter()))
            ++i;
        if (i == start)
            return std::nullopt;
        groups[count++] = t.mid(start, i - start);
        if (i == t.size())
            break;
        // One separator between groups; blanks may stand around it.
        const qsizetype gap = i;
        while (i < t.size() && t.at(i) == QLatin1Char(' '))
            ++i;
        if (i < t.size() && IsSeparator(t.at(i)))
            ++i;
        while (i < t.size() && t.at(i) == QLatin1Char(' '))
            ++i;
        if (i == gap || i == t.size())
            return std::nullopt;
    }
    if (count != 3)
        return std::nullopt;

    int dayAt = 0, monthAt = 1, yearAt = 2;
    switch (order) {
    case Order::DayMonthYear: break;
    case Order::MonthDayYear: monthAt = 0; dayAt = 1; break;
    case Order::YearMonthDay: yearAt = 0; monthAt = 1; dayAt = 2; break;
    }
    const QString &dayText = groups[dayAt];
    const QString &yearText = groups[yearAt];
    if (!IsAsciiDigit(dayText.at(0)) || dayText.size() > 2 || !IsAsciiDigit(yearText.at(0)))
        return std::nullopt;
    const std::optional<int> month = MonthOf(groups[monthAt]);
    if (!month)
        return std::nullopt;
    int year = yearText.toInt();
    if (yearText.size() == 2)
        year += year < 30 ? 2000 : 1900;
    else if (yearText.size() != 4 || year == 0)
        return std::nullopt;
    const QDate date(year, *month, dayText.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> CellDate(const Cell &cell)
{
    if (cell.isDate())
        return cell.date().isValid() ? std::optional<QDate>(cell.date()) : std::nullopt;
    if (cell.isText())
        return ReadDate(cell.text());
    return std::nullopt;
}

} // namespace dates
