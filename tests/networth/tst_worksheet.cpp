// The net worth worksheet's rules without a display: RecalcSheet and the
// grids it shows, the typing into the cells, the Delete key, Insert blank
// line and leaving.
#include "networth/worksheet.h"
#include "core/textgrid.h"
#include "support/networthfixture.h"

#include <QtTest>

using networth::Side;

namespace {

// Lines written "name|amount" ("|" alone for an empty name and amount, no
// "|" for an empty amount); an empty entry is an empty row.
NetSheet sheetOf(const QStringList &assets, const QStringList &liabilities = {})
{
    // Leaves the sheet as if just typed: no counts, no totals and gaps still open, until the test
    // calls RecalcSheet.
    NetSheet sheet;
    auto fill = [](BoundedTable<Cell> &table, const QStringList &lines) {
        // Entry 0 goes to row 1, as the lists start at row 1. Splitting an empty entry still gives
        // one empty part, so parts.at(0) exists for every entry.
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList parts = lines.at(i).split(QLatin1Char('|'));
            // An empty part writes nothing, so its cell stays truly empty and doesn't become a
            // cell with an empty text.
            if (!parts.at(0).isEmpty())
                table(i + 1, 0) = Cell(parts.at(0));
            if (parts.size() > 1 && !parts.at(1).isEmpty())
                table(i + 1, 1) = Cell(parts.at(1).toDouble());
        }
    };
    fill(sheet.NetAssets, assets);
    fill(sheet.NetLiabilities, liabilities);
    return sheet;
}

// Only the columns are set here; ShowSide brings the grid to its number of rows. The result is a
// snapshot: after a direct change to the tables it has to be made again.
MemoryGrid shown(const NetSheet &sheet, Side side)
{
    MemoryGrid grid;
    grid.setCols(networth::GridCols);
    networth::ShowSide(sheet, side, grid);
    return grid;
}

// The grid's rows 1 to n as "name|amount".
QStringList rowsOf(const MemoryGrid &grid, int n)
{
    // Row 0 holds the title of the side and is left out.
    QStringList rows;
    for (int r = 1; r <= n; ++r)
        rows << grid.text(r, 0) + QLatin1Char('|') + grid.text(r, 1);
    return rows;
}

// Both ends are included, so 1 to 30 gives the 30 names of a full side.
QStringList numbered(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QString::number(i);
    return names;
}

} // namespace

// One object runs all the tests, so sheet and grid still hold what the test before left in them.
// Tests that use them call open() first; the others declare a local sheet, which hides the member.
class TestWorksheet : public QObject {
    Q_OBJECT

    // A sheet opened and shown, its grids ready for typing.
    NetSheet sheet;
    MemoryGrid grid;

    // The fresh NetSheet is needed because OpenSheet keeps NetChanged and the file name. Only the
    // asset grid is prepared; a test that types liabilities makes its own.
    void open()
    {
        sheet = NetSheet();
        networth::OpenSheet(sheet);
        grid = shown(sheet, Side::Assets);
    }

private slots:
    // The rows list what the grid shows below its title: the lines, two empty rows, then the
    // total. The total stands there once more by itself, to be checked at the row worked out from
    // the count.
    void recalc_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");

        // Rows 4 and 5 are empty, so Boat moves up from row 6 to row 4. The amount without a name
        // is a line like the others: 900 + 50 + 450 + 10 = 1410.
        QTest::newRow("gaps close, an amount without a name keeps its line")
            << QStringList{"Car|900", "|50", "Savings|450", "", "", "Boat|10"}
            << QStringList{"Car|900.00", "|50.00", "Savings|450.00", "Boat|10.00", "|", "|", "Total Assets|1,410.00"}
            << "1,410.00";
        // The typed 999 is lost: 100 + 50 = 150 takes its place. The total of 155 adds A, B and C
        // only, as the sub total would count A and B twice.
        QTest::newRow("sub total replaces its typed amount")
            << QStringList{"A|100", "B|50", "Sub Total|999", "C|5"}
            << QStringList{"A|100.00", "B|50.00", "Sub Total|150.00", "C|5.00", "|", "|", "Total Assets|155.00"}
            << "155.00";
        // A sub total covers the lines since the one before it. The second has none, so its typed
        // 5 becomes 0, which the grid shows as blank.
        QTest::newRow("two sub totals in a row")
            << QStringList{"A|100", "Sub Total", "Sub Total|5"}
            << QStringList{"A|100.00", "Sub Total|100.00", "Sub Total|", "|", "|", "Total Assets|100.00"} << "100.00";
        // 1 + 2 = 3, then 4 alone, as the sum starts afresh after each sub total. D belongs to no
        // group but is in the total: 1 + 2 + 4 + 8 = 15.
        QTest::newRow("sub totals of groups, lines after the last in none")
            << QStringList{"A|1", "B|2", "Sub Total", "C|4", "Sub Total", "D|8"}
            << QStringList{"A|1.00", "B|2.00", "Sub Total|3.00", "C|4.00", "Sub Total|4.00", "D|8.00", "|", "|",
                           "Total Assets|15.00"}
            << "15.00";
        // Blank in the grid doesn't mean left out: -5 + 0 + 1.5 = -3.5. The total line itself does
        // show a negative figure.
        QTest::newRow("zero and negative amounts show blank, count in the total")
            << QStringList{"Loss|-5", "Zero|0", "A|1.5"}
            << QStringList{"Loss|", "Zero|", "A|1.50", "|", "|", "Total Assets|-3.50"} << "-3.50";
        // A single blank is a text, not an empty cell, so the line survives although it looks
        // empty and has no amount.
        QTest::newRow("a blank name keeps its line") << QStringList{" |", "A|1"}
                                                     << QStringList{" |", "A|1.00", "|", "|", "Total Assets|1.00"}
                                                     << "1.00";
        // With no lines the total stands on row 3, as 0.00; the net worth text writes the same
        // figure as .00.
        QTest::newRow("no lines") << QStringList{} << QStringList{"|", "|", "Total Assets|0.00"} << "0.00";
    }

    void recalc()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        NetSheet sheet = sheetOf(typed);
        // No message means that the figures were within the range and the sheet has been updated.
        QCOMPARE(networth::RecalcSheet(sheet), std::nullopt);
        const MemoryGrid grid = shown(sheet, Side::Assets);
        QCOMPARE(grid.rows(), networth::GridRows);
        QCOMPARE(grid.text(0, 0), QStringLiteral(" Assets"));
        QCOMPARE(rowsOf(grid, int(rows.size())), rows);
        // Nothing below the total line.
        for (int r = int(rows.size()) + 1; r < grid.rows(); ++r)
            QCOMPARE(grid.text(r, 0) + grid.text(r, 1), QString());
        // Two empty rows separate the lines from the total, hence the count + 3. Taking the row
        // from AssetCount also ties the count to what is shown.
        QCOMPARE(grid.text(sheet.AssetCount + 3, 1), total);
        // The rows past the last line are empty in the table as well.
        for (int r = sheet.AssetCount + 1; r <= NetTables::LastRow; ++r)
            QVERIFY(sheet.NetAssets(r, 0).isEmpty() && sheet.NetAssets(r, 1).isEmpty());
    }

    // Capitals and small letters make no difference, but blanks do: one missing, doubled or at the
    // end makes it an ordinary line.
    void subTotalSpellings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("subTotal");
        QTest::newRow("as written") << "Sub Total" << true;
        QTest::newRow("small letters") << "sub total" << true;
        QTest::newRow("capitals") << "SUB TOTAL" << true;
        QTest::newRow("mixed") << "sUb tOtAl" << true;
        QTest::newRow("one word") << "Subtotal" << false;
        QTest::newRow("two blanks") << "Sub  Total" << false;
        QTest::newRow("a blank after") << "Sub Total " << false;
    }

    void subTotalSpellings()
    {
        QFETCH(QString, name);
        QFETCH(bool, subTotal);
        NetSheet sheet = sheetOf({"A|100", name + "|7"});
        networth::RecalcSheet(sheet);
        // The typed 7 tells the two cases apart. A sub total drops it and shows 100, leaving the
        // total at 100; an ordinary line keeps it and brings the total to 107.
        QCOMPARE(shown(sheet, Side::Assets).text(2, 1), subTotal ? QStringLiteral("100.00") : QStringLiteral("7.00"));
        QCOMPARE(sheet.AssetTotal, Currency::fromInt(subTotal ? 100 : 107));
    }

    void bothSidesAndTheNetWorth()
    {
        // The empty first entry puts Loan on row 2, so the liabilities have a gap to close as
        // well. The net worth is 1350 - 1500.5 = -150.5 and, unlike an amount in the grid, is
        // shown when negative.
        NetSheet sheet = sheetOf({"Car|900", "Savings|450"}, {"", "Loan|300", "Card|1200.5"});
        QCOMPARE(networth::RecalcSheet(sheet), std::nullopt);
        QCOMPARE(sheet.AssetCount, qint16(2));
        QCOMPARE(sheet.LiabilityCount, qint16(2));
        const MemoryGrid liabilities = shown(sheet, Side::Liabilities);
        QCOMPARE(liabilities.text(0, 0), QStringLiteral(" Liabilities"));
        QCOMPARE(rowsOf(liabilities, 5),
                 (QStringList{"Loan|300.00", "Card|1,200.50", "|", "|", "Total Liabilities|1,500.50"}));
        QCOMPARE(sheet.NetWorth, Currency::fromText(QStringLiteral("-150.5")));
        QCOMPARE(networth::NetWorthText(sheet), QStringLiteral("-150.50"));

        NetSheet empty;
        networth::RecalcSheet(empty);
        QCOMPARE(networth::NetWorthText(empty), QStringLiteral(".00"));
    }

    void aFullSide()
    {
        // All 30 lines are in use, so the total falls on row 33, beyond the rows that can be typed
        // into; the grid has to reach that far.
        NetSheet sheet = sheetOf(numbered(1, 30));
        for (int r = 1; r <= 30; ++r)
            sheet.NetAssets(r, 1) = Cell(1.0);
        networth::RecalcSheet(sheet);
        QCOMPARE(sheet.AssetCount, qint16(30));
        const MemoryGrid grid = shown(sheet, Side::Assets);
        QCOMPARE(grid.text(33, 0), QStringLiteral("Total Assets"));
        QCOMPARE(grid.text(33, 1), QStringLiteral("30.00"));
    }

    void figuresBeyondTheRange_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("a total") << QStringList{"A|900000000000000", "B|900000000000000"};
        // In the second group 900,000,000,000,000 twice is too much, while the total, with the
        // negative first line, would be 900,000,000,000,000 and fit. Each sub total therefore
        // needs a check of its own.
        QTest::newRow("a sub total")
            << QStringList{"A|-900000000000000", "Sub Total", "B|900000000000000", "C|900000000000000", "Sub Total"};
        // Too large by itself, before anything is added.
        QTest::newRow("an amount") << QStringList{"A|1e300"};
    }

    void figuresBeyondTheRange()
    {
        QFETCH(QStringList, typed);
        NetSheet sheet = sheetOf(typed);
        // Values that no calculation of these lines would give, so a count or total written before
        // the overflow was noticed would show up below.
        sheet.AssetCount = 7;
        sheet.AssetTotal = Currency::fromInt(5);
        const NetSheet before = sheet;
        QCOMPARE(networth::RecalcSheet(sheet), std::optional<Message>(networth::TooLargeMessage()));
        QCOMPARE(networth::TooLargeMessage().text,
                 QStringLiteral("Wrong entry, amounts and totals are limited to 922,337,203,685,477.58."));
        QCOMPARE(sheet.AssetCount, before.AssetCount);
        QCOMPARE(sheet.AssetTotal, before.AssetTotal);
        QCOMPARE(namesOf(sheet.NetAssets, 5), namesOf(before.NetAssets, 5));
    }

    // The list has one entry for each key, also for keys that change nothing; typing() reads it by
    // the index of the key.
    void typing_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("shownAfterEach");
        QTest::addColumn<int>("beeps");
        // The point changes nothing on show, but it is remembered: the 5 after it becomes a
        // decimal and not the next digit of 1235.
        QTest::newRow("an amount") << 1 << "123.5" << QStringList{"1.00", "12.00", "123.00", "123.00", "123.50"} << 0;
        // A typed zero shows as .00, so that the key has a visible effect, whereas ShowSide leaves
        // a zero amount blank.
        QTest::newRow("zero") << 1 << "0" << QStringList{".00"} << 0;
        QTest::newRow("a third decimal dropped quietly") << 1 << "1.234" << QStringList{"1.00", "1.00", "1.20", "1.23", "1.23"} << 0;
        // The refused letter doesn't end the entry: the 2 still follows the 1 and makes 12.
        QTest::newRow("a letter in an amount beeps") << 1 << "1a2" << QStringList{"1.00", "1.00", "12.00"} << 1;
        // In an amount, backspace empties the whole cell, where in a name it takes one letter. The
        // next digit then starts a new amount.
        QTest::newRow("backspace clears the amount") << 1 << "12\b3" << QStringList{"1.00", "12.00", "", "3.00"} << 0;
        QTest::newRow("a name") << 0 << "Car" << QStringList{"C", "Ca", "Car"} << 0;
        QTest::newRow("any character in a name") << 0 << "a,1%" << QStringList{"a", "a,", "a,1", "a,1%"} << 0;
        QTest::newRow("a quotation mark refused") << 0 << "a\"b" << QStringList{"a", "a", "ab"} << 1;
        QTest::newRow("backspace on a name") << 0 << "Cars\b" << QStringList{"C", "Ca", "Car", "Cars", "Car"} << 0;
        QTest::newRow("backspace on an empty name") << 0 << "\b" << QStringList{""} << 0;
    }

    void typing()
    {
        QFETCH(int, col);
        QFETCH(QString, keys);
        QFETCH(QStringList, shownAfterEach);
        QFETCH(int, beeps);
        open();
        // The edit cell has to be set before the first key, since TypeKey is given a side but no
        // row or column.
        networth::MoveEditCell(sheet, Side::Assets, 4, col);
        int beeped = 0;
        for (int i = 0; i < keys.size(); ++i) {
            const networth::KeyOutcome out = networth::TypeKey(sheet, Side::Assets, keys.at(i), grid);
            beeped += out.beep;
            QCOMPARE(out.message, std::nullopt);
            QCOMPARE(grid.text(4, col), shownAfterEach.at(i));
        }
        QCOMPARE(beeped, beeps);
        const Cell stored = sheet.NetAssets(4, col);
        if (col == 0)
            QCOMPARE(stored.text(), shownAfterEach.last());
        else if (shownAfterEach.last().isEmpty())
            QVERIFY(stored.isEmpty());
        else
            QCOMPARE(stored.number(), shownAfterEach.last().toDouble());
    }

    void backspaceEditsWhatTheCellShows()
    {
        open();
        // Takes the place of the opened sheet, so it has to be calculated and shown again before a
        // key is typed: backspace works on the text in the cell.
        sheet = sheetOf({"House|250000"});
        networth::RecalcSheet(sheet);
        grid = shown(sheet, Side::Assets);
        networth::MoveEditCell(sheet, Side::Assets, 1, 0);
        QVERIFY(networth::TypeKey(sheet, Side::Assets, QLatin1Char('\b'), grid).changed);
        QVERIFY(networth::TypeKey(sheet, Side::Assets, QLatin1Char('s'), grid).changed);
        QCOMPARE(grid.text(1, 0), QStringLiteral("Houss"));
        QCOMPARE(sheet.NetAssets(1, 0).text(), QStringLiteral("Houss"));
        // A new edit cell starts a new entry: the first key replaces the amount.
        networth::MoveEditCell(sheet, Side::Assets, 1, 1);
        networth::TypeKey(sheet, Side::Assets, QLatin1Char('7'), grid);
        QCOMPARE(grid.text(1, 1), QStringLiteral("7.00"));

        // A name that a file holds as a number loses its last digit too.
        sheet.NetAssets(1, 0) = Cell(123.0);
        grid = shown(sheet, Side::Assets);
        QCOMPARE(grid.text(1, 0), QStringLiteral("123"));
        networth::MoveEditCell(sheet, Side::Assets, 1, 0);
        QVERIFY(networth::TypeKey(sheet, Side::Assets, QLatin1Char('\b'), grid).changed);
        QCOMPARE(grid.text(1, 0), QStringLiteral("12"));
        QCOMPARE(sheet.NetAssets(1, 0).text(), QStringLiteral("12"));
    }

    void enterAndTheRowLimit()
    {
        open();
        // Row 30 is the last that takes input. Enter there still asks the grid to move down and
        // changes nothing; the limit is reported only once a key arrives on row 31.
        networth::MoveEditCell(sheet, Side::Assets, 30, 0);
        networth::KeyOutcome out = networth::TypeKey(sheet, Side::Assets, QLatin1Char('\r'), grid);
        QVERIFY(out.moveDown);
        QVERIFY(!out.changed);
        QCOMPARE(grid.text(30, 0), QString());
        // The grid moved on to row 31, where nothing can be typed.
        networth::MoveEditCell(sheet, Side::Assets, 31, 0);
        // A letter, Enter and backspace take different paths in other rows; here each of them gets
        // the same message and has no effect.
        for (const QChar key : {QLatin1Char('a'), QLatin1Char('\r'), QLatin1Char('\b')}) {
            out = networth::TypeKey(sheet, Side::Assets, key, grid);
            QCOMPARE(out.message, std::optional<Message>(Message{"30 Row limit.", "Help"}));
            QVERIFY(!out.moveDown && !out.changed);
        }
        QVERIFY(sheet.NetAssets(31, 0).isEmpty());
        QCOMPARE(grid.text(31, 0), QString());
    }

    void anAmountBeyondTheRangeIsRefused()
    {
        open();
        // The liabilities' amount column this time, with a grid of its own, as open() shows only
        // the assets.
        networth::MoveEditCell(sheet, Side::Liabilities, 2, 1);
        MemoryGrid liabilities = shown(sheet, Side::Liabilities);
        // These 15 digits are just below the limit of 922,337,203,685,477.58, so each key is
        // taken. A further digit would make the amount about ten times as large; it is refused,
        // and the amount stays as it was.
        const QString keys = QStringLiteral("922337203685477");
        for (const QChar key : keys)
            QCOMPARE(networth::TypeKey(sheet, Side::Liabilities, key, liabilities).message, std::nullopt);
        const networth::KeyOutcome out = networth::TypeKey(sheet, Side::Liabilities, QLatin1Char('9'), liabilities);
        QCOMPARE(out.message, std::optional<Message>(networth::TooLargeMessage()));
        QVERIFY(!out.changed);
        QCOMPARE(liabilities.text(2, 1), QStringLiteral("922,337,203,685,477.00"));
        // Compared exactly, which is possible because a double holds whole numbers up to 2 to the
        // 53rd, about 9,007,000,000,000,000, without rounding.
        QCOMPARE(sheet.NetLiabilities(2, 1).number(), 922337203685477.0);
    }

    void deleteKey()
    {
        open();
        sheet = sheetOf({"Car|900"});
        networth::RecalcSheet(sheet);
        grid = shown(sheet, Side::Assets);
        // The amount goes first, then the name, so each pass finds something to delete in its own
        // cell. Both report a change and ask for a return to the edit cell.
        for (const int col : {1, 0}) {
            networth::MoveEditCell(sheet, Side::Assets, 1, col);
            const networth::KeyOutcome out = networth::DeleteKey(sheet, Side::Assets, grid);
            QVERIFY(out.changed && out.toEditCell);
            QCOMPARE(grid.text(1, col), QString());
            QVERIFY(sheet.NetAssets(1, col).isEmpty());
        }
        // Past the tables' last row only the grid's cell is emptied.
        networth::MoveEditCell(sheet, Side::Assets, 34, 0);
        // Put there so that the emptying can be seen; the cell would be empty otherwise and the
        // check would prove nothing.
        grid.setText(34, 0, QStringLiteral("x"));
        networth::DeleteKey(sheet, Side::Assets, grid);
        QCOMPARE(grid.text(34, 0), QString());
    }

    // An answer that gives no usable number becomes 0, a line that InsertBlankLine refuses, so an
    // empty or huge answer inserts nothing.
    void insertLineNumber_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("line");
        QTest::newRow("a number") << "4" << 4;
        // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("half to even, down") << "2.5" << 2;
        QTest::newRow("half to even, up") << "3.5" << 4;
        // Reading stops at the second point, and 7.1 rounds to 7.
        QTest::newRow("leading number") << "7.1.2" << 7;
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("huge") << "99999999999999999999" << 0;
    }

    void insertLineNumber()
    {
        QFETCH(QString, answer);
        QFETCH(int, line);
        QCOMPARE(networth::InsertLineNumber(answer), line);
    }

    // The names are those after a further RecalcSheet, which closes gaps. A refused insertion must
    // leave the lines as they were.
    void insertBlankLine_data()
    {
        QTest::addColumn<int>("counted");   // lines 1..counted, recalculated
        QTest::addColumn<QStringList>("typedAfter");  // rows typed below them, not recalculated
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("inserted");
        QTest::addColumn<QStringList>("names");   // after the insertion and RecalcSheet

        QTest::newRow("at 2") << 5 << QStringList{} << 2 << true
                              << QStringList{"1", "BlankLine", "2", "3", "4", "5"};
        QTest::newRow("past the last line") << 5 << QStringList{} << 9 << true
                                            << QStringList{"1", "2", "3", "4", "5", "BlankLine"};
        QTest::newRow("at 28") << 28 << QStringList{} << 28 << true << numbered(1, 27) + QStringList{"BlankLine", "28"};
        QTest::newRow("at 29") << 5 << QStringList{} << 29 << false << numbered(1, 5);
        QTest::newRow("at 0") << 5 << QStringList{} << 0 << false << numbered(1, 5);
        QTest::newRow("a full side") << 30 << QStringList{} << 3 << false << numbered(1, 30);
        // A line typed below the counted ones moves with them.
        QTest::newRow("a typed line below") << 3 << QStringList{"D"} << 2 << true
                                            << QStringList{"1", "BlankLine", "2", "3", "D"};
        // The blank line goes in front of a typed line at its row.
        QTest::newRow("at a typed line past the counted") << 2 << QStringList{"", "", "X"} << 5 << true
                                                          << QStringList{"1", "2", "BlankLine", "X"};
        // No room: a line typed on row 30 would be pushed off the list.
        QTest::newRow("a typed line on row 30") << 3 << (QStringList(26, QString()) << "X") << 2 << false
                                                << QStringList{"1", "2", "3", "X"};
    }

    void insertBlankLine()
    {
        QFETCH(int, counted);
        QFETCH(QStringList, typedAfter);
        QFETCH(int, at);
        QFETCH(bool, inserted);
        QFETCH(QStringList, names);
        // Both sides follow the same rules for place and room and differ only in the amount they
        // give the new line. The other side stays empty.
        for (const Side side : {Side::Assets, Side::Liabilities}) {
            NetSheet sheet = side == Side::Assets ? sheetOf(numbered(1, counted)) : sheetOf({}, numbered(1, counted));
            networth::RecalcSheet(sheet);
            // A reference into the sheet, so the checks further down see the table as the
            // insertion and the calculation left it.
            BoundedTable<Cell> &table = networth::Table(sheet, side);
            // Written after RecalcSheet, so the count doesn't include these lines. Entry i goes to
            // row counted + 1 + i: with 3 counted lines and 26 empty entries the X lands on row
            // 30.
            for (int i = 0; i < typedAfter.size(); ++i)
                if (!typedAfter.at(i).isEmpty())
                    table(counted + 1 + i, 0) = Cell(typedAfter.at(i));
            QCOMPARE(networth::InsertBlankLine(sheet, side, at), inserted);
            // Brings the typed lines into the count and closes the gaps; only then can names and
            // count be compared with the expected list.
            networth::RecalcSheet(sheet);
            QCOMPARE(namesOf(table, NetTables::LastRow).mid(0, names.size()), names);
            // The comparison of names looks only at as many rows as are expected; the count makes
            // sure that no further line follows.
            QCOMPARE(networth::Count(sheet, side), qint16(names.size()));
            if (inserted) {
                // The list starts at 0 and the table at row 1, hence the + 1.
                const Cell amount = table(names.indexOf(QStringLiteral("BlankLine")) + 1, 1);
                // The assets side leaves the amount empty, the liabilities side 0.
                QCOMPARE(amount.isEmpty(), side == Side::Assets);
                // Holds for both sides, as an empty cell also reads as 0; only isEmpty() tells
                // them apart.
                QCOMPARE(amount.number(), 0.0);
            }
        }
    }

    // The question needs both a change and at least one line, on whichever side. Without a change
    // the sheet is cleared at once; a change that left no lines closes without asking. The step is
    // stored as an int, which QTest can carry and print as it is.
    void leaving_data()
    {
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("assets");
        QTest::addColumn<int>("liabilities");
        QTest::addColumn<int>("step");
        QTest::newRow("unchanged") << 0 << 3 << 1 << int(networth::LeaveStep::ClearAndClose);
        QTest::newRow("changed") << 1 << 3 << 0 << int(networth::LeaveStep::Ask);
        QTest::newRow("changed, liabilities only") << 1 << 0 << 2 << int(networth::LeaveStep::Ask);
        QTest::newRow("changed, no lines") << 1 << 0 << 0 << int(networth::LeaveStep::CloseAsIs);
    }

    void leaving()
    {
        QFETCH(int, changed);
        QFETCH(int, assets);
        QFETCH(int, liabilities);
        QFETCH(int, step);
        // The tables stay empty: Leaving goes by the mark and the two counts, so lines typed but
        // not yet calculated don't make it ask.
        NetSheet sheet;
        sheet.NetChanged = changed;
        sheet.AssetCount = qint16(assets);
        sheet.LiabilityCount = qint16(liabilities);
        QCOMPARE(int(networth::Leaving(sheet)), step);
    }

    void leaveQuestionAndClearing()
    {
        NetSheet sheet = sheetOf({"Car|900"});
        networth::RecalcSheet(sheet);
        sheet.NetFileName = QStringLiteral("HOME.PQW");
        sheet.NetChanged = 1;
        const Message question = networth::LeaveQuestion(sheet);
        QCOMPARE(question.text,
                 QStringLiteral("HOME.PQW file in memory will be erased. Do you want to go back and save it to Disk?."));
        QCOMPARE(question.title, QStringLiteral("Changed File in Memory"));
        // Clears more than OpenSheet does: the mark and the file name go as well, so the next
        // sheet can't inherit them.
        networth::ClearOnLeaving(sheet);
        QCOMPARE(sheet.NetChanged, 0);
        QCOMPARE(sheet.NetFileName, QString());
        QCOMPARE(sheet.AssetCount, qint16(0));
        QVERIFY(sheet.NetAssets(1, 0).isEmpty());
    }

    // Lines, counts and totals go, but the mark and the file name stay, so code that wants a
    // wholly new sheet has to reset those itself, as open() does above.
    void openingEmptiesTheTablesOnly()
    {
        NetSheet sheet = sheetOf({"Car|900"}, {"Loan|1"});
        networth::RecalcSheet(sheet);
        sheet.NetChanged = 1;
        sheet.NetFileName = QStringLiteral("A.PQW");
        networth::OpenSheet(sheet);
        QCOMPARE(sheet.AssetCount + sheet.LiabilityCount, 0);
        QVERIFY(sheet.NetAssets(1, 0).isEmpty() && sheet.NetLiabilities(1, 0).isEmpty());
        QCOMPARE(sheet.AssetTotal, Currency());
        QCOMPARE(sheet.NetChanged, 1);
        QCOMPARE(sheet.NetFileName, QStringLiteral("A.PQW"));
        // With no lines the total caption stands on row 3, so the opened sheet can be shown
        // without a calculation first.
        QCOMPARE(shown(sheet, Side::Liabilities).text(3, 0), QStringLiteral("Total Liabilities"));
    }

    void helpText()
    {
        const QStringList lines = networth::HelpText().split(QLatin1Char('\n'));
        // Ten lines of text with an empty one between each two make 19. The check comes first
        // because the fixed positions below rely on it.
        QCOMPARE(lines.size(), 19);
        QCOMPARE(lines.first(),
                 QStringLiteral("                         To close this Help box click outside of box or <ENTER>."));
        QCOMPARE(lines.at(2), QStringLiteral("Load a file from disk or start a new file. Load NetSampl.PQW to try out "
                                             "the various features."));
        QCOMPARE(lines.at(16), QStringLiteral("You must Calculate after any changes, to reformat the spreadsheet and Totals."));
        QCOMPARE(lines.last(), QString(70, QLatin1Char(' ')) + QStringLiteral("End"));
        // The odd positions, 1 to 17, are the empty lines between the texts.
        for (int i = 1; i < lines.size(); i += 2)
            QCOMPARE(lines.at(i), QString());
    }
};

// Like the other tests it needs only a QCoreApplication, as MemoryGrid stands in for the grid on
// the screen.
QTEST_GUILESS_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
