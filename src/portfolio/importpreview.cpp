// The import preview's texts, its table of the file and its mapping changes.
#include "portfolio/importpreview.h"

#include <QFileInfo>

#include <algorithm>

namespace portfolio::importpreview {

namespace {

// Everything here that reads values starts at this row, so switching hasHeader moves the first row
// in or out of the type values, the date check and the first value shown.
int FirstDataRow(const ic::Mapping &mapping) { return mapping.hasHeader ? 1 : 0; }

// A negative column, which columnOf returns for a role no column has, gives an empty list, so
// callers pass its result on unchecked. Blank fields are dropped, so a position in the list is not
// a row number.
QStringList ValuesOf(const csvfile::Table &table, int column, int first)
{
    QStringList values;
    if (column < 0)
        return values;
    for (int r = first; r < table.rowCount(); ++r) {
        const QString v = table.field(r, column).trimmed().toString();
        if (!v.isEmpty())
            values << v;
    }
    return values;
}

} // namespace

QString ReadingLine(const csvfile::Table &table)
{
    return QStringLiteral("Read as %1, fields separated by %2.")
        .arg(csvfile::EncodingName(table.encoding), csvfile::DelimiterName(table.delimiter));
}

QList<ic::Role> Roles()
{
    using R = ic::Role;
    return {R::None, R::Date, R::Type, R::Name, R::Symbol, R::Shares, R::Price, R::Fee, R::Amount, R::Dividend};
}

QString RoleCaption(ic::Role role)
{
    // There is no default label, so a compiler that warns about unhandled enum values can point
    // out a role added without a caption.
    switch (role) {
    case ic::Role::None: return QStringLiteral("(not used)");
    case ic::Role::Date: return QStringLiteral("Date");
    case ic::Role::Type: return QStringLiteral("Transaction type");
    case ic::Role::Name: return QStringLiteral("Fund name");
    case ic::Role::Symbol: return QStringLiteral("Fund symbol");
    case ic::Role::Shares: return QStringLiteral("Shares");
    case ic::Role::Price: return QStringLiteral("Price");
    case ic::Role::Fee: return QStringLiteral("Commission/fee");
    case ic::Role::Amount: return QStringLiteral("Amount (cash)");
    case ic::Role::Dividend: return QStringLiteral("Cash dividend");
    }
    return QString();
}

QStringList Codes()
{
    return {QString(),          QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("D"),
            QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("U")};
}

QString CodeCaption(const QString &code)
{
    if (code == QLatin1String("B")) return QStringLiteral("B  Bought");
    if (code == QLatin1String("S")) return QStringLiteral("S  Sold");
    if (code == QLatin1String("D")) return QStringLiteral("D  Div. Shares");
    if (code == QLatin1String("C")) return QStringLiteral("C  Cash Div.");
    if (code == QLatin1String("F")) return QStringLiteral("F  Fee Cash");
    if (code == QLatin1String("U")) return QStringLiteral("U  Unit Fee");
    // Reached by the empty code and by any text that is not one of the six letters.
    return QStringLiteral("unknown: rows skipped");
}

QString DecimalCaption(ic::Decimal style)
{
    return style == ic::Decimal::Comma ? QStringLiteral("comma (1.234,56)")
                                       : QStringLiteral("point (1,234.56)");
}

bool HoldsFigures(ic::Role role)
{
    using R = ic::Role;
    // A new role whose column holds figures has to be added here too, or FiguresText shows nothing
    // for it.
    return role == R::Shares || role == R::Price || role == R::Fee || role == R::Amount || role == R::Dividend;
}

QString FiguresText(const ic::Mapping &mapping, int column)
{
    // A column beyond the end of roles counts as not used rather than being an error.
    if (column < 0 || std::size_t(column) >= mapping.roles.size() || !HoldsFigures(mapping.roles[std::size_t(column)]))
        return QString();
    // A column of figures without an entry in decimals is shown as read with a decimal point.
    const auto it = mapping.decimals.find(column);
    return DecimalCaption(it == mapping.decimals.end() ? ic::Decimal::Point : it->second);
}

QList<dates::Order> DateOrders()
{
    return {dates::Order::DayMonthYear, dates::Order::MonthDayYear, dates::Order::YearMonthDay};
}

QString DateOrderCaption(dates::Order order)
{
    switch (order) {
    case dates::Order::DayMonthYear: return QStringLiteral("day/month/year (31/12/2024)");
    case dates::Order::MonthDayYear: return QStringLiteral("month/day/year (12/31/2024)");
    case dates::Order::YearMonthDay: return QStringLiteral("year-month-day (2024-12-31)");
    }
    return QString();
}

QString ColumnHeading(const ic::Mapping &mapping, int column)
{
    const ic::Role role =
        column >= 0 && std::size_t(column) < mapping.roles.size() ? mapping.roles[std::size_t(column)] : ic::Role::None;
    // Columns count from 0 in the code and from 1 on screen: column 2 with the role Name is headed
    // "3: Fund name".
    const QString number = QString::number(column + 1);
    return role == ic::Role::None ? number : number + QStringLiteral(": ") + RoleCaption(role);
}

QString ColumnName(const csvfile::Table &table, const ic::Mapping &mapping, int column)
{
    // A blank header field falls through to the numbered name, so column 2 with an empty header is
    // still called "Column 3".
    if (mapping.hasHeader && table.rowCount() > 0) {
        const QString header = table.field(0, column).trimmed().toString();
        if (!header.isEmpty())
            return header;
    }
    return QStringLiteral("Column %1").arg(column + 1);
}

QString FirstValue(const csvfile::Table &table, const ic::Mapping &mapping, int column)
{
    // Blank fields are skipped, so this is the first value that is not blank, which may stand well
    // below the first data row.
    const QStringList values = ValuesOf(table, column, FirstDataRow(mapping));
    return values.isEmpty() ? QString() : values.first();
}

QList<QStringList> TableRows(const csvfile::Table &table)
{
    QList<QStringList> rows;
    // Rows are taken from 0, so a header row is shown and counts towards the limit. FileGridSetup
    // works out its height with the same minimum; change both together.
    const int count = std::min(table.rowCount(), PreviewRows);
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QStringList row;
        row << QString::number(table.line(r));
        for (int c = 0; c < table.columnCount(); ++c)
            row << table.field(r, c).toString();
        rows << row;
    }
    return rows;
}

GridSpec FileGridSetup(const csvfile::Table &table, const ic::Mapping &mapping)
{
    GridSpec setup;
    // One row more than TableRows returns, for the headings: a file of 450 rows gives 201, one of
    // 30 rows gives 31.
    setup.rows = 1 + std::min(table.rowCount(), PreviewRows);
    setup.cols = 1 + table.columnCount();
    setup.fixedCols = 1;
    setup.defaultColWidthTwips = 1800;
    // The per-column lists are sized before their first entry is set; cols is at least 1, so index
    // 0 exists even when the table has no columns.
    setup.widthDeltaTwips.assign(std::size_t(setup.cols), 0);
    setup.widthDeltaTwips[0] = -1200;
    setup.columnAlign.assign(std::size_t(setup.cols), Align::Left);
    setup.columnAlign[0] = Align::Right;
    // "Line" comes first to match the line number that leads each row of TableRows; with the loop
    // below there are exactly cols headings.
    setup.headings << QStringLiteral("Line");
    for (int c = 0; c < table.columnCount(); ++c)
        setup.headings << ColumnHeading(mapping, c);
    return setup;
}

QStringList TypeValues(const csvfile::Table &table, const ic::Mapping &mapping)
{
    QStringList distinct;
    // The comparison is exact, so "Buy" and "buy" are listed as two values and each can be given
    // its own code.
    for (const QString &v : ValuesOf(table, mapping.columnOf(ic::Role::Type), FirstDataRow(mapping)))
        if (!distinct.contains(v))
            distinct << v;
    return distinct;
}

QString NoTypeColumnText()
{
    // This is wording only: no code here applies the rule, so a change in how signs are read when
    // the plan is made needs a change here as well.
    return QStringLiteral("No column holds the transaction type: negative shares are a sale, positive ones a "
                          "purchase; where no shares are negative, a row whose amount is paid out (negative) is a "
                          "purchase and one whose amount is received a sale.");
}

void ChooseRole(const csvfile::Table &table, ic::Mapping &mapping, int column, ic::Role role)
{
    // The larger of the two counts is the limit, so setRole can be handed a column for which roles
    // has no entry yet.
    if (column < 0 || column >= std::max(table.columnCount(), int(mapping.roles.size())))
        return;
    // The role must be set before the type values are gathered, because TypeValues finds its
    // column through columnOf.
    mapping.setRole(column, role);
    const int first = FirstDataRow(mapping);
    if (role == ic::Role::Type) {
        for (const QString &value : TypeValues(table, mapping)) {
            // A value already listed keeps its code, even an empty one: "Kauf" set to unknown
            // stays unknown instead of going back to B. Values of an earlier type column stay in
            // the list, so returning to that column restores its choices.
            const bool known = std::any_of(mapping.types.begin(), mapping.types.end(),
                                           [&](const auto &t) { return t.first == value; });
            if (!known)
                mapping.types.emplace_back(value, ic::DefaultCode(value));
        }
    } else if (role == ic::Role::Date) {
        switch (ic::FindDateOrder(ValuesOf(table, column, first))) {
        case ic::DateFinding::YearMonthDay: mapping.dateOrder = dates::Order::YearMonthDay; break;
        case ic::DateFinding::DayMonthYear: mapping.dateOrder = dates::Order::DayMonthYear; break;
        case ic::DateFinding::MonthDayYear: mapping.dateOrder = dates::Order::MonthDayYear; break;
        case ic::DateFinding::Ambiguous:
        case ic::DateFinding::None:
            // Dates such as 03/04/2024 do not settle the order, so a day-first or month-first
            // order already set is kept. YearMonthDay, also the initial value of a mapping, gives
            // way to the locale; a locale that is not month-first yields day-first.
            if (mapping.dateOrder == dates::Order::YearMonthDay)
                mapping.dateOrder = dates::LocaleOrder() == dates::Order::MonthDayYear ? dates::Order::MonthDayYear
                                                                                       : dates::Order::DayMonthYear;
            break;
        }
    }
}

bool DatesOpen(const csvfile::Table &table, const ic::Mapping &mapping)
{
    // Only the file's values are examined, not dateOrder, so the answer stays true after the user
    // has picked an order.
    return ic::FindDateOrder(ValuesOf(table, mapping.columnOf(ic::Role::Date), FirstDataRow(mapping)))
           == ic::DateFinding::Ambiguous;
}

QString RememberKey(const csvfile::Table &table, const ic::Mapping &guessed)
{
    // The key depends on hasHeader of the mapping passed in, so storing and looking up must use
    // mappings that agree on it.
    return guessed.hasHeader ? ic::HeaderKey(table) : QString();
}

bool HasWork(const ic::Plan &plan)
{
    // New funds and skipped rows do not count: a file holding nothing but duplicates gives false.
    return !plan.records.empty();
}

Message RefusedMessage(csvfile::Refusal refusal)
{
    return Message{ic::RefusalText(refusal), ImportTitle};
}

Message ImportFailedMessage()
{
    // The promise in this text rests on ApplyPlan leaving the portfolio untouched when it returns
    // false.
    return Message{QStringLiteral("The records could not be added; the portfolio in memory is as it was."),
                   ImportTitle};
}

Message NothingToExportMessage()
{
    return Message{QStringLiteral("No Records to Export"), QStringLiteral("Help")};
}

QString ExportTitle(const QString &curFileName)
{
    // The folder and only the last extension are dropped: "my.funds.dat" gives "my.funds". An
    // empty file name gives an empty base, hence the fallback.
    const QString base = QFileInfo(curFileName).completeBaseName();
    return base.isEmpty() ? QStringLiteral("Records") : base;
}

} // namespace portfolio::importpreview
