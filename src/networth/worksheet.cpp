// The net worth worksheet's rules: typing, tidying, totals and blank lines.
#include "networth/worksheet.h"

#include "core/picture.h"
#include "core/numread.h"
#include "format/networthfile.h"
#include "format/seqfile.h"

#include <cmath>
#include <limits>

namespace networth {

namespace {

constexpr int kName = NetTables::NameCol;
constexpr int kAmount = NetTables::AmountCol;
constexpr int kFirst = NetTables::FirstRow;
constexpr int kMaxLines = NetTables::MaxLines;

const QString kCellPattern = QStringLiteral("###,,###.00");
const QString kLinePattern = QStringLiteral("####,,###.00");
const QString kTotalPattern = QStringLiteral("####,,##0.00");

qint16 &countOf(NetSheet &sheet, Side side)
{
    return side == Side::Assets ? sheet.AssetCount : sheet.LiabilityCount;
}

bool isEmptyName(const Cell &name)
{
    return name.isEmpty() || (name.isText() && name.text().isEmpty());
}

// A row holds anything a user typed into it.
bool isUsed(const BoundedTable<Cell> &table, int row)
{
    return !isEmptyName(table(row, kName)) || !table(row, kAmount).isEmpty();
}

// One side tidied into a fresh table: the kept lines in their order, the
// sub-totals filled, the count and the Currency total. Throws
// CurrencyOverflow for a figure beyond the range.
struct Tidied {
    BoundedTable<Cell> table;
    qint16 count = 0;
    Currency total;
};

Tidied tidy(const BoundedTable<Cell> &old)
{
    Tidied t;
    t.table.redim(0, NetTables::LastRow, kName, kAmount);
    double runningSum = 0;
    for (int i = kFirst; i <= kMaxLines; ++i) {
        const Cell &name = old(i, kName);
        // Only a line with neither a name nor an amount goes: an amount
        // typed without a name keeps its line and counts.
        if (isEmptyName(name) && old(i, kAmount).isEmpty())
            continue;
        ++t.count;
        const bool subTotal = IsSubTotal(name);
        Cell amount = subTotal ? Cell() : old(i, kAmount);
        const double value = amount.number();
        t.total += Currency::fromDouble(value);
        runningSum += value;
        if (subTotal) {
            // A sub-total beyond the range could not be added up again.
            Currency::fromDouble(runningSum);
            amount = Cell(runningSum);
            runningSum = 0;
        }
        t.table(t.count, kName) = name;
        t.table(t.count, kAmount) = amount;
    }
    return t;
}

} // namespace

BoundedTable<Cell> &Table(NetSheet &sheet, Side side)
{
    return side == Side::Assets ? sheet.NetAssets : sheet.NetLiabilities;
}

const BoundedTable<Cell> &Table(const NetSheet &sheet, Side side)
{
    return side == Side::Assets ? sheet.NetAssets : sheet.NetLiabilities;
}

qint16 Count(const NetSheet &sheet, Side side)
{
    return side == Side::Assets ? sheet.AssetCount : sheet.LiabilityCount;
}

Currency Total(const NetSheet &sheet, Side side)
{
    return side == Side::Assets ? sheet.AssetTotal : sheet.LiabilityTotal;
}

NetEdit &Edit(NetSheet &sheet, Side side)
{
    return side == Side::Assets ? sheet.AssetEdit : sheet.LiabilityEdit;
}

const NetEdit &Edit(const NetSheet &sheet, Side side)
{
    return side == Side::Assets ? sheet.AssetEdit : sheet.LiabilityEdit;
}

QString Caption()
{
    return QStringLiteral("Net Worth Statement");
}

QString Heading(Side side)
{
    return side == Side::Assets ? QStringLiteral(" Assets") : QStringLiteral(" Liabilities");
}

QString TotalName(Side side)
{
    return side == Side::Assets ? QStringLiteral("Total Assets") : QStringLiteral("Total Liabilities");
}

QString NetWorthCaption()
{
    return QStringLiteral(" Net Worth  =");
}

QString ChangedNotice()
{
    return QStringLiteral("Changes made, Calculate");
}

QString BlankLineName()
{
    return QStringLiteral("BlankLine");
}

QString HelpText()
{
    const char *const lines[] = {
        "                         To close this Help box click outside of box or <ENTER>.",
        "Load a file from disk or start a new file. Load NetSampl.PQW to try out the various features.",
        "To start new file, Click on either spreadsheet, choose cell by clicking on it or use arrow keys. "
        "Selected Cell will show dotted line around it, enter your data.",
        "Place catagory names in first column and values in the second column. Delete an entry with the "
        "Backspace key.",
        "Enter the exact words Sub Total in first column at the end of each group where you want it to appear.",
        "Empty rows are not allowed, for a blank row enter a space in column one. (It's no longer empty). To "
        "remove a row, delete all entries in that row then Calculate.",
        "Column two will only accept figures and the period key as the decimal separator. Names or Values can "
        "be changed at any time.",
        "To insert a new line, Click the row where required then the Insert Blank Line button, type in the "
        "line number shown in the Dialog box then OK.",
        "You must Calculate after any changes, to reformat the spreadsheet and Totals.",
    };
    QString text;
    for (const char *line : lines)
        text += QLatin1String(line) + QStringLiteral("\n\n");
    return text + QString(70, QLatin1Char(' ')) + QStringLiteral("End");
}

Message RowLimitMessage()
{
    return {QStringLiteral("30 Row limit."), QStringLiteral("Help")};
}

Message TooLargeMessage()
{
    return {QStringLiteral("Wrong entry, amounts and totals are limited to ")
                + FormatPicture(Currency::fromRaw(std::numeric_limits<qint64>::max()), kCellPattern)
                + QLatin1Char('.'),
            QStringLiteral("Help")};
}

GridSpec SheetGridSpec(Side side)
{
    GridSpec gridSpec;
    gridSpec.rows = 2;
    gridSpec.cols = GridCols;
    gridSpec.widthDeltaTwips = {2400, 920};
    gridSpec.columnAlign = {Align::Left, Align::Right};
    gridSpec.headingAlign = {Align::Left, Align::Left};
    gridSpec.headings = {Heading(side), QString()};
    return gridSpec;
}

bool IsSubTotal(const Cell &name)
{
    return name.isText() && name.text().compare(QLatin1String("Sub Total"), Qt::CaseInsensitive) == 0;
}

QString NameText(const Cell &name)
{
    if (name.isNumber() && std::isfinite(name.number()))
        return QString::fromLatin1(SeqWriter::numberField(name.number()));
    return name.text();
}

void OpenSheet(NetSheet &sheet)
{
    sheet.NetTables::clear();
    // Typing starts at the first line's name: the heading row takes none.
    sheet.AssetEdit = NetEdit{1, 0, QString()};
    sheet.LiabilityEdit = NetEdit{1, 0, QString()};
    RecalcSheet(sheet);
}

std::optional<Message> RecalcSheet(NetSheet &sheet)
{
    try {
        Tidied assets = tidy(sheet.NetAssets);
        Tidied liabilities = tidy(sheet.NetLiabilities);
        const Currency netWorth = assets.total - liabilities.total;
        sheet.NetAssets = std::move(assets.table);
        sheet.AssetCount = assets.count;
        sheet.AssetTotal = assets.total;
        sheet.NetLiabilities = std::move(liabilities.table);
        sheet.LiabilityCount = liabilities.count;
        sheet.LiabilityTotal = liabilities.total;
        sheet.NetWorth = netWorth;
    } catch (const CurrencyOverflow &) {
        return TooLargeMessage();
    }
    return std::nullopt;
}

void ShowSide(const NetSheet &sheet, Side side, TextGrid &grid)
{
    const BoundedTable<Cell> &table = Table(sheet, side);
    const int count = Count(sheet, side);
    QList<QStringList> rows;
    rows.reserve(GridRows - 1);
    for (int i = 1; i < GridRows; ++i) {
        if (i <= count) {
            const Cell &amount = table(i, kAmount);
            rows.append({NameText(table(i, kName)),
                         amount.number() > 0 ? FormatPicture(amount.number(), kLinePattern) : QString()});
        } else if (i == count + 3) {
            rows.append({TotalName(side), FormatPicture(Total(sheet, side), kTotalPattern)});
        } else {
            rows.append({QString(), QString()});
        }
    }
    grid.setRows(GridRows);
    grid.setText(0, kName, Heading(side));
    grid.setRowTexts(1, rows);
}

QString NetWorthText(const NetSheet &sheet)
{
    return FormatPicture(sheet.NetWorth, kLinePattern);
}

void MoveEditCell(NetSheet &sheet, Side side, int row, int col)
{
    NetEdit &edit = Edit(sheet, side);
    edit.EditRow = qint16(row);
    edit.EditCol = qint16(col);
    edit.EditBuffer.clear();
}

namespace {

// Step 6 of typing: the edit cell of the table and of the grid take the buffer.
void writeEditCell(NetSheet &sheet, Side side, const Cell &amount, TextGrid &grid)
{
    const NetEdit &edit = Edit(sheet, side);
    BoundedTable<Cell> &table = Table(sheet, side);
    if (edit.EditCol == kName) {
        table(edit.EditRow, kName) = Cell(edit.EditBuffer);
        grid.setText(edit.EditRow, kName, edit.EditBuffer);
    } else {
        table(edit.EditRow, kAmount) = amount;
        grid.setText(edit.EditRow, kAmount,
                     amount.isEmpty() ? QString() : FormatPicture(amount.number(), kCellPattern));
    }
}

// The amount a buffer stands for: empty for an empty buffer, else its
// leading number; nothing when the figure is beyond the Currency range.
std::optional<Cell> amountOf(const QString &buffer)
{
    if (buffer.isEmpty())
        return Cell();
    const double value = ReadNumber(buffer);
    try {
        Currency::fromDouble(value);
    } catch (const CurrencyOverflow &) {
        return std::nullopt;
    }
    return Cell(value);
}

} // namespace

namespace {

KeyOutcome typeKey(NetSheet &sheet, Side side, QChar key, TextGrid &grid)
{
    KeyOutcome out;
    NetEdit &edit = Edit(sheet, side);
    celltyping::CellRules rules;
    rules.pastRowLimit = edit.EditRow > kMaxLines;
    rules.typable = edit.EditRow >= kFirst;   // the heading row is never typed into
    rules.text = edit.EditCol == kName;
    rules.maxLength = networthfile::MaxNameLength;   // a longer name than the file takes
    rules.maxDecimals = 2;
    const celltyping::Typed typed = celltyping::Classify(rules, edit.EditBuffer, key);
    switch (typed.step) {
    case celltyping::Step::RowLimit:
        out.message = RowLimitMessage();
        return out;
    case celltyping::Step::Nothing:
    case celltyping::Step::Full:
        return out;
    case celltyping::Step::MoveDown:
        out.moveDown = true;
        return out;
    case celltyping::Step::Refused:
        out.beep = true;
        return out;
    case celltyping::Step::Backspace:
        if (edit.EditCol == kName) {
            // The line's own name: on the row where the total stands the
            // grid shows the total's.
            // A number that a file holds for a name is edited as the text
            // the cell shows.
            edit.EditBuffer = NameText(Table(sheet, side)(edit.EditRow, kName));
            edit.EditBuffer.chop(1);
        } else {
            edit.EditBuffer.clear();
        }
        writeEditCell(sheet, side, Cell(), grid);
        break;
    case celltyping::Step::Append: {
        if (edit.EditCol == kName) {
            edit.EditBuffer += typed.key;
            writeEditCell(sheet, side, Cell(), grid);
            break;
        }
        const std::optional<Cell> amount = amountOf(edit.EditBuffer + typed.key);
        if (!amount) {
            out.message = TooLargeMessage();
            return out;
        }
        edit.EditBuffer += typed.key;
        writeEditCell(sheet, side, *amount, grid);
        break;
    }
    }
    out.toEditCell = true;
    out.changed = true;
    return out;
}

} // namespace

namespace {

// The total line moves from row `from` to row `to`: the row it leaves shows
// its own line again (or nothing), the row it reaches the total.
void moveTotal(const NetSheet &sheet, Side side, TextGrid &grid, int from, int to)
{
    const BoundedTable<Cell> &table = Table(sheet, side);
    QString name;
    QString amount;
    if (from <= kMaxLines) {
        const Cell &n = table(from, kName);
        const Cell &a = table(from, kAmount);
        name = n.isEmpty() ? QString() : n.text();
        amount = a.isEmpty() ? QString() : FormatPicture(a.number(), kCellPattern);
    }
    grid.setText(from, kName, name);
    grid.setText(from, kAmount, amount);
    grid.setText(to, kName, TotalName(side));
    grid.setText(to, kAmount, FormatPicture(Total(sheet, side), kTotalPattern));
}

} // namespace

int TotalRow(const NetSheet &sheet, Side side)
{
    int last = Count(sheet, side);
    const BoundedTable<Cell> &table = Table(sheet, side);
    for (int i = kMaxLines; i > last; --i) {
        if (isUsed(table, i)) {
            last = i;
            break;
        }
    }
    return last + 3;
}

KeyOutcome TypeKey(NetSheet &sheet, Side side, QChar key, TextGrid &grid)
{
    const int totalBefore = TotalRow(sheet, side);
    KeyOutcome out = typeKey(sheet, side, key, grid);
    // Whatever was typed is work that leaving must not lose unasked.
    if (out.changed) {
        sheet.NetChanged = 1;
        // The total stays two rows below the last line typed, so typing
        // never writes over it.
        if (const int totalAfter = TotalRow(sheet, side); totalAfter != totalBefore)
            moveTotal(sheet, side, grid, totalBefore, totalAfter);
    }
    return out;
}

KeyOutcome DeleteKey(NetSheet &sheet, Side side, TextGrid &grid)
{
    KeyOutcome out;
    NetEdit &edit = Edit(sheet, side);
    if (edit.EditRow < kFirst || edit.EditRow >= grid.rows())
        return out;
    // The total line takes no typing.
    const int totalBefore = TotalRow(sheet, side);
    if (edit.EditRow == totalBefore) {
        out.beep = true;
        return out;
    }
    out.toEditCell = true;
    out.changed = true;
    sheet.NetChanged = 1;
    grid.setText(edit.EditRow, edit.EditCol, QString());
    // Rows past the table's last one are only the grid's.
    if (edit.EditRow <= NetTables::LastRow)
        Table(sheet, side)(edit.EditRow, edit.EditCol) = Cell();
    edit.EditBuffer.clear();
    if (const int totalAfter = TotalRow(sheet, side); totalAfter != totalBefore)
        moveTotal(sheet, side, grid, totalBefore, totalAfter);
    return out;
}

int InsertLineNumber(const QString &answer)
{
    const double value = std::nearbyint(ReadNumber(answer));
    // Far beyond any line: no line at all.
    if (!(std::fabs(value) < 1e6))
        return 0;
    return int(value);
}

bool InsertBlankLine(NetSheet &sheet, Side side, int n)
{
    if (n < kFirst || n >= kMaxLines - 1)
        return false;
    qint16 &count = countOf(sheet, side);
    if (count >= kMaxLines)
        return false;
    BoundedTable<Cell> &table = Table(sheet, side);
    // Every line from n on moves, the typed ones below the counted lines too.
    int last = 0;
    for (int i = kMaxLines; i >= kFirst; --i) {
        if (isUsed(table, i)) {
            last = i;
            break;
        }
    }
    if (last >= kMaxLines)
        return false;   // the last row would be pushed off the list
    for (int i = last + 1; i > n; --i) {
        table(i, kName) = table(i - 1, kName);
        table(i, kAmount) = table(i - 1, kAmount);
    }
    ++count;
    table(n, kName) = Cell(BlankLineName());
    if (side == Side::Assets)
        table(n, kAmount) = Cell();
    else
        table(n, kAmount) = Cell(0.0);
    sheet.NetChanged = 1;
    return true;
}

namespace {
// Anything in the lists, counted by a recalculation or only typed.
bool holdsLines(const NetSheet &sheet)
{
    if (sheet.AssetCount != 0 || sheet.LiabilityCount != 0)
        return true;
    for (int i = kFirst; i <= NetTables::LastRow; ++i)
        if (isUsed(sheet.NetAssets, i) || isUsed(sheet.NetLiabilities, i))
            return true;
    return false;
}
} // namespace

LeaveStep Leaving(const NetSheet &sheet)
{
    if (sheet.NetChanged != 1)
        return LeaveStep::ClearAndClose;
    return holdsLines(sheet) ? LeaveStep::Ask : LeaveStep::CloseAsIs;
}

Message LeaveQuestion(const NetSheet &sheet)
{
    return {InMemorySubject(sheet)
                + QStringLiteral(" in memory will be erased. Do you want to go back and save it to Disk?."),
            QStringLiteral("Changed File in Memory")};
}

QString InMemorySubject(const NetSheet &sheet)
{
    return sheet.NetFileName.isEmpty() ? QStringLiteral("The statement") : sheet.NetFileName + QStringLiteral(" file");
}

void ClearOnLeaving(NetSheet &sheet)
{
    sheet.NetChanged = 0;
    sheet.NetFileName.clear();
    sheet.NetFileOnDisk = {};
    sheet.NetFilePath.clear();
    sheet.NetTables::clear();
}

} // namespace networth
