#pragma once

#include "core/currency.h"
#include "core/dates.h"
#include "core/message.h"
#include "format/csvfile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

struct PortfolioState;

// Bringing a broker's records in from a CSV file: which column holds what
// (recognised from the header, changed by the user), how the type column's
// values become the six codes, how figures and dates are read, and the plan
// of what an import would do: the records it adds through the record entry
// form's rules, the new funds, and every row it skips with its reason.
// Nothing here changes the portfolio but ApplyPlan, and that all at once.
namespace portfolio::importcsv {

enum class Role { None, Date, Type, Name, Symbol, Shares, Price, Fee, Amount, Dividend };
// "date", "type", "name", "symbol", "shares", "price", "fee", "amount",
// "dividend", "none": the words of a mapping's text.
QString RoleWord(Role role);
std::optional<Role> RoleFromWord(const QString &word);

enum class Decimal { Point, Comma };
// How a column's figures were found to be written: decided, or open
// between a decimal point and a decimal comma ("1,234" or "1.234").
enum class DecimalFinding { Point, Comma, Ambiguous };
enum class DateFinding { YearMonthDay, DayMonthYear, MonthDayYear, Ambiguous, None };

// The choices that turn the rows of a file into records.
struct Mapping {
    bool hasHeader = true;
    std::vector<Role> roles;                  // one per column
    std::map<int, Decimal> decimals;          // per column of figures
    dates::Order dateOrder = dates::Order::YearMonthDay;
    // The type column's distinct values (as the file spells them, blanks at
    // the ends dropped), each to a code letter or to nothing (unknown).
    std::vector<std::pair<QString, QString>> types;

    // The column of a role, or -1.
    int columnOf(Role role) const;
    // Gives the column the role, taking it from any other column.
    void setRole(int column, Role role);
    // The code the type value maps to, or an empty text.
    QString codeFor(const QString &value) const;
    void setCode(const QString &value, const QString &code);

    // Plain text, one setting a line, that FromText reads back.
    QString toText() const;
};

// What was found in a file before the user chose anything: the mapping
// guessed from it, and which columns were open to more than one reading.
struct Guess {
    Mapping mapping;
    QList<int> ambiguousDecimals;   // columns
    bool ambiguousDates = false;
};

// The header line's key under which a mapping is remembered: its fields,
// blanks at the ends dropped, joined by the delimiter.
QString HeaderKey(const csvfile::Table &table);

// The role a header's text names, compared without case, word by word
// (Date/Datum, Type/Typ/Transaction/Action, Name/Description/Wertpapier,
// Symbol/ISIN, Quantity/Shares/Stück/Anzahl, Price/Kurs,
// Fee/Fees/Commission/Gebühren, Amount/Betrag, Dividend).
Role RoleOfHeader(const QString &header);
// The default code of a type value: Buy/Bought/Kauf B, Sell/Sold/Verkauf S,
// Dividend/Distribution/Dividende C, anything beginning "Reinvest" D,
// Fee/Gebühr F, and the code letters and the labels that this program
// writes itself; an empty text for anything else.
QString DefaultCode(const QString &value);

DecimalFinding FindDecimal(const QStringList &values);
DateFinding FindDateOrder(const QStringList &values);

// The mapping guessed from the file: the first row is a header when a field
// of it names a role or none of its fields reads as a figure or a date.
// A column of figures open to both readings is read as the file's other
// columns are written when they agree, else with the locale's decimal
// separator; open dates are read in the locale's order.
Guess GuessMapping(const csvfile::Table &table);

// Reads a mapping's text over `base`: the settings it names replace those
// of base. Nothing, with the line at fault in `error`, when a line cannot be
// read.
std::optional<Mapping> MappingFromText(const QString &text, const Mapping &base, QString *error = nullptr);

// A figure as a broker writes it: blanks, a currency sign or code at the
// ends, a leading or trailing sign or brackets for a negative figure, and
// thousands separators around the decimal separator of the style. Nothing
// when the text is no figure; an empty text reads as nothing too.
enum class FigureError { None, Empty, NotReadable, OutOfRange };
struct Figure {
    Currency value;
    FigureError error = FigureError::None;
};
Figure ReadFigure(QStringView text, Decimal style);
// A date in the order, a time after it ignored; ISO dates in any order.
std::optional<QDate> ReadBrokerDate(QStringView text, dates::Order order);

enum class Reason {
    None,
    DateNotReadable,
    UnknownType,
    NoFund,
    FundNameQuote,
    FigureNotReadable,
    FigureOutOfRange,
    NotValidForCode,
    SaleExceedsHolding,
    Duplicate,
    FundLimit,
    RecordLimit,
};

// A row that will be a record.
struct PlannedRecord {
    int line = 0;
    int fund = 0;           // the fund's number, existing or new
    QString code;
    QDate date;
    Currency price, shares, commission, cashDividend;   // as typed: shares positive
};

struct SkippedRow {
    int line = 0;
    Reason reason = Reason::None;
    QString detail;         // the text at fault, where there is one
};

struct Plan {
    int rows = 0;
    int duplicates = 0;
    int skippedCount = 0;
    QStringList newFunds;                 // in the order they get their numbers
    std::vector<PlannedRecord> records;   // in date order
    std::vector<SkippedRow> skipped;      // every row not imported, in line order (duplicates too)
    QStringList notes;                    // how open columns were read
    qint16 baseRecords = 0, baseFunds = 0;
};

// What importing the file with the mapping would do to the portfolio.
Plan MakePlan(const PortfolioState &state, const csvfile::Table &table, const Mapping &mapping);

// "1,184 rows: 1,150 records ready, 22 already in the portfolio, 12 skipped"
QString SummaryLine(const Plan &plan);
// "3 new funds: A, B, C", or nothing when there are none.
QString NewFundsLine(const Plan &plan);
// "Line 14: date not readable (\"31.02.2024\")", one per skipped row.
QStringList SkippedLines(const Plan &plan);
QString ReasonText(Reason reason);
// Every line of the report: the reading of the file, the notes, the summary,
// the new funds and the skipped rows.
QStringList ReportLines(const csvfile::Table &table, const Plan &plan);

// The message for a file that cannot be imported, by its refusal.
QString RefusalText(csvfile::Refusal refusal);

// Adds the plan's records and funds through the record entry form's rules,
// puts funds and records in order as Sort Records does, forgets the typed
// current prices and marks the portfolio changed. All or nothing: when the
// plan no longer fits the portfolio, or a record cannot be stored, the
// portfolio is left exactly as it was and false is returned. `sortMessage`
// receives the record sort's message when a date of the portfolio cannot be
// read (the records are added all the same, as far in order as the sort got).
bool ApplyPlan(PortfolioState &state, const Plan &plan, std::optional<Message> *sortMessage = nullptr);

} // namespace portfolio::importcsv
