#pragma once

#include "core/cell.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Dates as the computer's locale writes and reads them: shown in its short
// date format, read in the day, month and year order of that format. The
// locale is QLocale() (the system's, unless a test set another default).
namespace dates {

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of day, month and year in the locale's short date format.
Order LocaleOrder();

// The locale's short date format, its order and separators kept, with a
// four-digit year where the locale has two ("M/d/yyyy" for "M/d/yy").
QString ShortFormat();

// The date in that format ("12/20/2026", "20/12/2026"): a date shown is read
// back as the same date.
QString ShowDate(const QDate &date);

// Writes many dates as ShowDate does, the locale and its format looked up
// once: a table of a thousand records shows a thousand dates. A format of
// day, month (in digits or by its short name) and four-digit year ("M/d/yyyy",
// "dd.MM.yyyy", "d MMM yyyy") is written directly; any other, and a year
// outside 1000..9999, through the locale.
class DateWriter {
public:
    DateWriter();
    QString show(const QDate &date) const;

private:
    QString m_format;
    // The format's pieces when it is written directly: 'd', 'D' (two digits),
    // 'm', 'M' (two digits), 'N' (the month's short name), 'y' (four digits)
    // or a literal character.
    struct Piece {
        char kind;
        QChar literal;
    };
    std::vector<Piece> m_pieces;
    QString m_months[12];
    bool m_direct = false;
};

// Dates whose short form is among the widest the locale writes: each
// month, each weekday, two-digit days and months. A column that holds
// any of them holds every date.
QStringList WidestShortDates();
// The most characters a date takes in the short date format.
int LongestShortDate();

// Today's date in the short date format: the model of a correct date.
QString DateSample();

// Reads a date typed or stored as text in the locale's order: three groups
// of digits separated by "/", ".", "-" or blanks (blanks around the text are
// ignored); the month may also be the locale's name for it ("15 Jan 1996").
// The day and month have one or two digits, the year two or four; a
// two-digit year is taken as 1930..2029 (00..29 in this century). Nothing when the text is no date in
// that order or names a day the calendar does not have.
std::optional<QDate> ReadDate(const QString &text);
std::optional<QDate> ReadDate(const QString &text, Order order);

// A table cell read as a date: a date value as it is, a text read in the
// locale's order; an empty cell or a number is no date.
std::optional<QDate> CellDate(const Cell &cell);

} // namespace dates
