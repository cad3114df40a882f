// A table's cells as tab-separated text, as an HTML table and as a CSV file.
#include "format/tableexport.h"

#include "core/dates.h"

#include <QDir>
#include <QIODevice>

#include <algorithm>

namespace tableexport {

namespace {

// Renders a block of grid cells as tab-separated text, an HTML table or CSV bytes. No state is
// kept between calls; a caller that wants empty rows gone runs WithoutEmptyRows() first, since the
// renderers write every row they are given. Each renderer trims its cells through cellShown(). CSV
// also changes their content: csvField() tries a cell as a number, then as a date, and treats the
// rest as text, while HtmlTable() uses PlainNumber() only to choose the alignment.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The whole part of a figure: digits, or groups of three digits after a
// first group of one to three, separated by commas. Returns it without the
// commas, or nothing when it is not such a part.
std::optional<QString> wholePart(QStringView text)
{
    if (!text.contains(QLatin1Char(','))) {
        for (const QChar c : text)
            if (!isDigit(c))
                return std::nullopt;
        return text.toString();
    }
    const auto groups = text.split(QLatin1Char(','));
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView group = groups[i];
        // "1,234,567" gives 1234567, while "1234,567", "1,23" and ",123" fail on the size of a
        // group.
        const bool sized = i == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
        if (!sized)
            return std::nullopt;
        for (const QChar c : group)
            if (!isDigit(c))
                return std::nullopt;
        digits += group;
    }
    return digits;
}

QString cellShown(const QString &text) { return text.trimmed(); }

QByteArray csvField(const QString &text)
{
    const QString shown = cellShown(text);
    // A number or an ISO date holds only digits, minus signs and a period, so it can be returned
    // without the quoting test.
    if (const auto number = PlainNumber(shown))
        return number->toUtf8();
    if (const auto date = IsoDate(shown))
        return date->toUtf8();
    QByteArray field = shown.toUtf8();
    // Searching the UTF-8 bytes is sound, because the bytes of a longer sequence are all 0x80 or
    // above and never equal one of these characters.
    if (field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r')) {
        // The inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled as well.
        field.replace("\"", "\"\"");
        field = '"' + field + '"';
    }
    return field;
}

} // namespace

Cells WithoutEmptyRows(Cells cells)
{
    const auto empty = [](const QStringList &row) {
        // all_of is true for a row without any cells, so such a row is removed too.
        return std::all_of(row.begin(), row.end(), [](const QString &cell) { return cell.trimmed().isEmpty(); });
    };
    cells.removeIf(empty);
    return cells;
}

std::optional<QString> IsoDate(const QString &cellText)
{
    const QString shown = cellText.trimmed();
    // Only a text that is exactly the short date the grid writes: a name
    // that merely reads as a date ("1 2 3") stays a name.
    if (shown.isEmpty())
        return std::nullopt;
    const std::optional<QDate> date = dates::ReadDate(shown);
    if (!date || dates::ShowDate(*date) != shown)
        return std::nullopt;
    return date->toString(Qt::ISODate);
}

std::optional<QString> PlainNumber(const QString &cellText)
{
    QStringView text = QStringView(cellText).trimmed();
    QString sign;
    // Only one minus sign is taken off, and no blank after it: "--5" and "- 5" fail later on the
    // digit test.
    if (text.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        text = text.mid(1);
    }
    // The sign is dropped without dividing by 100.
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView decimals = point < 0 ? QStringView() : text.mid(point + 1);
    // "", "-", "%" and "." all end here, with no digit on either side.
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    for (const QChar c : decimals)
        if (!isDigit(c))
            return std::nullopt;
    // "12." is not a figure the grids show; a point wants its decimals.
    if (point >= 0 && decimals.isEmpty())
        return std::nullopt;
    // ".5" gets a zero in front and becomes 0.5.
    const std::optional<QString> digits = whole.isEmpty() ? QStringLiteral("0") : wholePart(whole);
    if (!digits)
        return std::nullopt;
    // "-1,234.50%" comes out as -1234.50: the decimals are kept as shown, trailing zeros included.
    QString number = sign + *digits;
    if (point >= 0)
        number += QLatin1Char('.') + decimals.toString();
    return number;
}

QString TabText(const Cells &cells)
{
    QString text;
    for (const QStringList &row : cells) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString &cell : row) {
            QString shown = cellShown(cell);
            // Each such character would otherwise split the cell or the row when pasted. One
            // character becomes one blank, so a CR LF inside a cell leaves two.
            for (QChar &c : shown)
                if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                    c = QLatin1Char(' ');
            fields.append(shown);
        }
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString HtmlTable(const Cells &cells, bool headingRow)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">\n");
    for (qsizetype r = 0; r < cells.size(); ++r) {
        const bool heading = headingRow && r == 0;
        html += QStringLiteral("<tr>");
        for (const QString &cell : cells[r]) {
            // The cell goes out as shown, with its separators and percent sign; the plain number
            // is not used for the text.
            const QString shown = cellShown(cell);
            // Figures keep their place on the right, as in the grid.
            const bool figure = !heading && PlainNumber(shown).has_value();
            html += heading ? QStringLiteral("<th>") : figure ? QStringLiteral("<td align=\"right\">")
                                                              : QStringLiteral("<td>");
            // Escaping keeps a "<" or "&" in a cell from being read as markup.
            html += shown.toHtmlEscaped();
            html += heading ? QStringLiteral("</th>") : QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table></body></html>\n");
    return html;
}

QByteArray CsvText(const Cells &cells)
{
    QByteArray csv;
    for (const QStringList &row : cells) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                csv += ',';
            csv += csvField(row[c]);
        }
        csv += "\r\n";
    }
    return csv;
}

bool WriteCsv(QIODevice &device, const Cells &cells)
{
    const QByteArray csv = CsvText(cells);
    // A write that fails returns -1 and so gives false as well.
    return device.write(csv) == csv.size();
}

QString SuggestedFileName(const QString &title, const QString &suffix)
{
    QString name;
    for (const QChar c : title) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            name += c;
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char(' ')))
            name += QLatin1Char(' ');
    }
    name = name.trimmed();
    // A title with no usable character, such as "***", would otherwise give a name that is only
    // the suffix.
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return name + QLatin1Char('.') + suffix;
}

Message SaveFailed(const QString &path, const QString &reason)
{
    // Both values go in through one arg() call, so a "%2" inside the path is not taken for the
    // place of the reason.
    return Message{QStringLiteral("%1 could not be saved: %2. A file of that name is left as it was.")
                       .arg(QDir::toNativeSeparators(path), reason),
                   QStringLiteral("Saving Error")};
}

} // namespace tableexport
