// The portfolio domain: the code labels, the figures over a set of records,
// the two sorts, the fund menu's texts, and loading and saving.
#include "state/appstate.h"
#include "core/dates.h"
#include "portfolio/figures.h"
#include "portfolio/filing.h"
#include "portfolio/menutexts.h"
#include "portfolio/sorting.h"
#include "portfolio/tables.h"
#include "support/portfoliofixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using fixture::money;
using namespace portfolio;

namespace {

// Both tables count from 1, so the loop runs from 1 through FundCount. Row 0 of FundNames holds
// the name and row 1 the fund's number as text; only the names are collected here.
QStringList fundNames(const AppState &state)
{
    QStringList names;
    for (int k = 1; k <= state.Portfolio.FundCount; ++k)
        names << state.Portfolio.FundNames(0, k);
    return names;
}

// Each record as "fund name:code:date" in table order.
QStringList recordsByName(const AppState &state)
{
    // Resolving the stored fund number to a name makes the rows independent of the numbering: if a
    // sort moves a name to another column and renumbers its records to match, the rows stay equal;
    // if the renumbering is missed, they differ.
    QStringList rows;
    for (int i = 1; i <= state.Portfolio.RecCount; ++i) {
        // The fund number is stored as a Currency like the other figures, so it is rounded to a
        // whole number before it can serve as a column index.
        const int fund = int(state.Portfolio.NumTable(field::Fund, i).roundToWhole());
        // A date cell that cannot be read gives no value and shows as a question mark, so one bad
        // date does not end the listing.
        const std::optional<QDate> date = dates::CellDate(state.Portfolio.RecVars(recvar::Date, i));
        rows << state.Portfolio.FundNames(0, fund) + u':' + CodeOf(state.Portfolio, i) + u':'
                    + (date ? date->toString(Qt::ISODate) : QStringLiteral("?"));
    }
    return rows;
}

// The bytes go out unchanged, because WriteOnly without the Text flag translates no line ends; the
// tests spell out their own \r\n. The file is closed when f goes out of scope, so the content is
// complete on disk before the caller loads it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row. Every test builds its own
// AppState, so the only thing they share is the default locale, which init and cleanup set around
// each run.
class TestPortfolio : public QObject {
    Q_OBJECT

private slots:
    // Date texts are read in the order of the default locale. With en_US the month comes first, so
    // 03/01/96 is 1 March 1996 and 31/12/96 is no date at all; the tests with date texts rest on
    // this.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    // Runs after a failed test too, so a locale set inside a test, as samplePortfolio does, does
    // not carry over.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void transLabels_data()
    {
        // The order of the columns must match the order of the values streamed into each row, and
        // the names and types must match the QFETCH lines of the test.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("label");
        // The trailing spaces belong to the expected label, since the comparison is exact. The
        // book value follows from the record: 10 x 100 shares + 50 commission = 1050.
        QTest::newRow("B") << "B" << "10" << "1050" << "Bought  ";
        QTest::newRow("S") << "S" << "10" << "-950" << "Sold    ";
        QTest::newRow("C") << "C" << "0" << "-100" << "Cash Div.";
        QTest::newRow("D") << "D" << "10" << "0" << "Div. Shares";
        QTest::newRow("F") << "F" << "0" << "100" << "Fee Cash";
        QTest::newRow("U") << "U" << "10" << "0" << "Unit Fee";
        // Records from a file that fit no rule show their code as stored,
        // never the label of the record before.
        QTest::newRow("lower-case b") << "b" << "10" << "1050" << "b";
        // The code alone does not decide the label. This row differs from the plain C row above
        // only in its price of 1 instead of 0, and that is enough to lose the label Cash Div.
        QTest::newRow("C with a price") << "C" << "1" << "-100" << "C";
        // Here the book value decides: D is labelled Div. Shares with 0 and falls back to its bare
        // code with 5.
        QTest::newRow("D with a book value") << "D" << "10" << "5" << "D";
        QTest::newRow("F with a price") << "F" << "1" << "100" << "F";
        // The opposite of C and F: a unit fee needs a price, so a price of 0 leaves the bare code.
        QTest::newRow("U without a price") << "U" << "0" << "0" << "U";
        // There is no code to show as stored, so a question mark stands in its place.
        QTest::newRow("empty") << "" << "0" << "0" << "?";
    }

    void transLabels()
    {
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(QString, book);
        QFETCH(QString, label);
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        fixture::addRow(state, {1, "B", "10", "100", "50", "0", "1050", Cell(QDate(1996, 1, 15))});
        // A blank second record whose code, price and book value are overwritten below. Its shares
        // stay 0 in every row of the table, so the expected labels cannot depend on the number of
        // shares.
        fixture::addRow(state, {1, "", "0", "0", "0", "0", "0", Cell(QDate(1996, 1, 16))});
        state.Portfolio.RecVars(recvar::Code, 2) = Cell(code);
        state.Portfolio.NumTable(field::Price, 2) = Currency::fromText(price);
        state.Portfolio.NumTable(field::BookValue, 2) = Currency::fromText(book);
        // SetTransLabel works on the record that RowIdx points to and leaves its result in
        // TransLabel. Labelling the purchase in record 1 first puts Bought there, so a label that
        // is not replaced for record 2 would show up in the comparison.
        state.Portfolio.RowIdx = 1;
        SetTransLabel(state.Portfolio);
        state.Portfolio.RowIdx = 2;
        SetTransLabel(state.Portfolio);
        QCOMPARE(state.Portfolio.TransLabel, label);
    }

    void aCodeCellWithoutTextShowsAQuestionMark()
    {
        AppState state;
        fixture::boughtAndSold(state);
        // The cell now holds a number instead of a text. It must be treated like a missing code,
        // not shown as the figure 2.
        state.Portfolio.RecVars(recvar::Code, 2) = Cell(2.0);
        state.Portfolio.RowIdx = 1;
        SetTransLabel(state.Portfolio);
        state.Portfolio.RowIdx = 2;
        SetTransLabel(state.Portfolio);
        QCOMPARE(state.Portfolio.TransLabel, QStringLiteral("?"));
    }

    void figures_data()
    {
        QTest::addColumn<QStringList>("codes");   // records of fund 1, from the six samples
        QTest::addColumn<QString>("shares");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("commissions");
        QTest::addColumn<QString>("dividends");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("average");
        // Shares 100 - 100 = 0, book value 1050 - 950 = 100, commissions 50 + 50 = 100. The cost
        // leaves the sale out and stays at 1050, and with no shares left the average is 0.
        QTest::newRow("bought and sold") << QStringList{"B", "S"} << "0" << "100" << "100" << "0" << "1050" << "0";
        // The dividend of 100 lowers both book value and cost, 1050 - 100 = 950, and the average
        // is 950 / 100 = 9.5.
        QTest::newRow("bought, cash dividend") << QStringList{"B", "C"} << "100" << "950" << "50" << "100" << "950"
                                               << "9.5";
        // Shares 100 - 100 + 10 - 5 = 5; book value 1050 - 950 - 100 + 100 = 100; commissions 50 +
        // 50 + 100 = 200, as the cash fee counts among them. The cost is the same sum without the
        // sale, 1050 - 100 + 100 = 1050, and the average is 100 / 5 = 20.
        QTest::newRow("all six") << QStringList{"B", "S", "C", "D", "F", "U"} << "5" << "100" << "200" << "100"
                                 << "1050" << "20";
        // With no record of its own the fund has zero in every figure, and the average must come
        // out as 0 without a division by the empty balance.
        QTest::newRow("none") << QStringList{} << "0" << "0" << "0" << "0" << "0" << "0";
    }

    void figures()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, shares);
        QFETCH(QString, book);
        QFETCH(QString, commissions);
        QFETCH(QString, dividends);
        QFETCH(QString, cost);
        QFETCH(QString, average);
        // The six sample entries as stored.
        const QHash<QString, fixture::Row> samples = {
            {"B", {1, "B", "10", "100", "50", "0", "1050", Cell(QDate(1996, 1, 15))}},
            {"S", {1, "S", "10", "-100", "50", "0", "-950", Cell(QDate(1996, 2, 15))}},
            {"C", {1, "C", "0", "0", "0", "100", "-100", Cell(QDate(1996, 3, 15))}},
            {"D", {1, "D", "10", "10", "0", "0", "0", Cell(QDate(1996, 4, 15))}},
            {"F", {1, "F", "0", "0", "100", "0", "100", Cell(QDate(1996, 5, 15))}},
            {"U", {1, "U", "10", "-5", "0", "0", "0", Cell(QDate(1996, 6, 15))}},
        };
        // Both funds are added before the records, so that the numbers 1 and 2 used in the records
        // name existing columns.
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("One"));
        fixture::addFund(state, QStringLiteral("Other"));
        // A record of another fund between them counts only for all records.
        fixture::addRow(state, {2, "B", "3", "7", "1", "0", "22", Cell(QDate(1995, 1, 1))});
        for (const QString &code : codes)
            fixture::addRow(state, samples.value(code));

        // The second argument picks the fund by number. The record of fund 2 comes first in the
        // table, so a sum that ignored the fund number would be off by 7 shares and 22 in book
        // value.
        const Figures f = FiguresOf(state.Portfolio, 1);
        QCOMPARE(f.shareBalance, Currency::fromText(shares));
        QCOMPARE(f.bookValue, Currency::fromText(book));
        QCOMPARE(f.commissions, Currency::fromText(commissions));
        QCOMPARE(f.cashDividends, Currency::fromText(dividends));
        QCOMPARE(f.cost, Currency::fromText(cost));
        QCOMPARE(AverageCost(f.bookValue, f.shareBalance), Currency::fromText(average));

        // AllRecordsColumn in place of a fund number sums over every fund. The difference from
        // fund 1 must be exactly the other record: 7 shares, and 3 x 7 + 1 = 22 in book value and
        // in cost.
        const Figures all = FiguresOf(state.Portfolio, AllRecordsColumn);
        QCOMPARE(all.shareBalance, f.shareBalance + money("7"));
        QCOMPARE(all.bookValue, f.bookValue + money("22"));
        QCOMPARE(all.cost, f.cost + money("22"));
    }

    void averageCostAndCurrentValue()
    {
        // Only a share balance above 0.005 has an average cost.
        QCOMPARE(AverageCost(money("100"), money("0.005")), Currency());
        // A negative balance, more sold than bought, is treated like an empty one and gives 0
        // instead of a negative average.
        QCOMPARE(AverageCost(money("100"), money("-3")), Currency());
        // Results carry four decimals and are rounded, not cut off: 1/3 gives 0.3333, while 2/3 on
        // the next line gives 0.6667.
        QCOMPARE(AverageCost(money("1"), money("3")), money("0.3333"));
        QCOMPARE(AverageCost(money("2"), money("3")), money("0.6667"));
        QCOMPARE(CurrentTotal(money("100"), money("20")), money("2000"));
        // The product uses the already rounded price, so 3 x 0.3333 stays 0.9999 and does not
        // return to 1.
        QCOMPARE(CurrentTotal(money("3"), money("0.3333")), money("0.9999"));
        // The gain is the current total less the book value, 2000 - 950 = 1050; a loss comes out
        // negative.
        QCOMPARE(GainOrLoss(money("2000"), money("950")), money("1050"));
        // A lower-case sale is not a sale: its book value counts in the cost.
        AppState state;
        fixture::boughtAndSold(state);
        state.Portfolio.RecVars(recvar::Code, 2) = Cell(QStringLiteral("s"));
        // 1050 and -950 both count and come to 100. With a capital S the sale is left out of the
        // cost, as the bought and sold row of figures shows with 1050.
        QCOMPARE(FiguresOf(state.Portfolio, 1).cost, money("100"));
    }

    void sortFunds_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        // Names are ordered by character code and not alphabetically: Z (90) comes before a (97),
        // so this list is already in order and must come back unchanged.
        QTest::newRow("capitals first") << QStringList{"Maple", "Zeta", "apple"} << QStringList{"Maple", "Zeta", "apple"};
        QTest::newRow("two") << QStringList{"apple", "Maple"} << QStringList{"Maple", "apple"};
        // When one name is the beginning of the other, the shorter one goes first.
        QTest::newRow("leading part first") << QStringList{"Acme Growth", "Acme"} << QStringList{"Acme", "Acme Growth"};
        QTest::newRow("one") << QStringList{"Solo"} << QStringList{"Solo"};
        QTest::newRow("none") << QStringList{} << QStringList{};
        // Fully reversed input, in which every name but the middle one has to change its column.
        QTest::newRow("five") << QStringList{"e", "d", "c", "b", "a"} << QStringList{"a", "b", "c", "d", "e"};
    }

    void sortFunds()
    {
        // Each name's records are told apart by code and year, B in 2000 and S in 2001, and the
        // day of the month repeats the fund's first number. A record given to the wrong fund
        // therefore changes its row in recordsByName.
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        AppState state;
        fixture::makeTables(state);
        for (const QString &name : names)
            fixture::addFund(state, name);
        // Two records per fund, interleaved.
        for (int round = 0; round < 2; ++round)
            for (int k = 1; k <= names.size(); ++k)
                fixture::addRow(state, {k, round ? "S" : "B", "1", "1", "0", "0", "1",
                                           Cell(QDate(2000 + round, 1, k))});
        // Must be taken before the sort. For apple and Maple, the records of apple hold fund
        // number 1 now and must hold 2 afterwards, yet their rows read the same because the name
        // is looked up through the number.
        const QStringList before = recordsByName(state);
        SortFunds(state.Portfolio);
        QCOMPARE(fundNames(state), sorted);
        // Every record still belongs to the same name, in the same place;
        // the number texts stay in their columns.
        QCOMPARE(recordsByName(state), before);
        // Only the names trade places. The text in row 1 is the column's own number, so column k
        // must still read k after any sort.
        for (int k = 1; k <= state.Portfolio.FundCount; ++k)
            QCOMPARE(state.Portfolio.FundNames(1, k), NumberText(k));
    }

    // A fund number text that is no figure in range stops the sort before
    // anything moves, with the text in the message.
    void aFundNumberThatCannotBeReadStopsTheSort()
    {
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("Zed"));
        fixture::addFund(state, QStringLiteral("Alpha"));
        // Twenty digits, more than a signed 64-bit integer can hold, so the text consists of
        // digits and still gives no usable fund number.
        state.Portfolio.FundNames(1, 1) = QStringLiteral("12345678901234567890");
        // The record belongs to Alpha, fund 2. A completed sort would put Alpha first and turn
        // this number into 1, so the 2 checked below shows that the records were left alone as
        // well.
        fixture::addRow(state, {2, "B", "1", "1", "0", "0", "1", Cell(QDate(2020, 1, 1))});
        const std::optional<Message> failure = SortFunds(state.Portfolio);
        QVERIFY(failure);
        QCOMPARE(failure->title, QStringLiteral("Help"));
        QVERIFY2(failure->text.endsWith(QStringLiteral("12345678901234567890")), qPrintable(failure->text));
        // Zed before Alpha is the unsorted order, so this fails if the names were exchanged before
        // the number text was checked.
        QCOMPARE(fundNames(state), (QStringList{"Zed", "Alpha"}));
        QCOMPARE(state.Portfolio.NumTable(field::Fund, 1), Currency::fromInt(2));
    }

    void equalNamesEndWhereTheExchangeRulePutsThem()
    {
        // Funds named b, a, a (numbers 1, 2, 3) with one record each: the one
        // pass (gap 1) carries b past both a's; each record follows its name
        // to the column the name reached.
        AppState state;
        fixture::makeTables(state);
        for (const char *name : {"b", "a", "a"})
            fixture::addFund(state, QLatin1String(name));
        for (int k = 1; k <= 3; ++k)
            fixture::addRow(state, {k, "B", "1", "1", "0", "0", "1", Cell(QDate(2000, 1, k))});
        // The columns go from b, a, a to a, b, a and then to a, a, b; the original numbers behind
        // them end as 2, 3, 1. Record 1 therefore gets fund 3, record 2 fund 1 and record 3 fund
        // 2. The two equal names keep their order here.
        SortFunds(state.Portfolio);
        QCOMPARE(fundNames(state), (QStringList{"a", "a", "b"}));
        QCOMPARE(state.Portfolio.NumTable(field::Fund, 1), Currency::fromInt(3));
        QCOMPARE(state.Portfolio.NumTable(field::Fund, 2), Currency::fromInt(1));
        QCOMPARE(state.Portfolio.NumTable(field::Fund, 3), Currency::fromInt(2));
    }

    void sortRecords_data()
    {
        QTest::addColumn<QList<QDate>>("dates");
        QTest::addColumn<QList<QDate>>("sorted");
        const QDate mar1(1996, 3, 1), jan15(1996, 1, 15), feb10(1996, 2, 10);
        QTest::newRow("three") << QList<QDate>{mar1, jan15, feb10} << QList<QDate>{jan15, feb10, mar1};
        QTest::newRow("one") << QList<QDate>{mar1} << QList<QDate>{mar1};
        QTest::newRow("none") << QList<QDate>{} << QList<QDate>{};
        // Six records in reverse need exchanges across the whole table, which the short lists
        // above do not.
        QTest::newRow("reversed six")
            << QList<QDate>{QDate(2001, 1, 6), QDate(2001, 1, 5), QDate(2001, 1, 4), QDate(2001, 1, 3),
                            QDate(2001, 1, 2), QDate(2001, 1, 1)}
            << QList<QDate>{QDate(2001, 1, 1), QDate(2001, 1, 2), QDate(2001, 1, 3), QDate(2001, 1, 4),
                            QDate(2001, 1, 5), QDate(2001, 1, 6)};
    }

    void sortRecords()
    {
        QFETCH(QList<QDate>, dates);
        QFETCH(QList<QDate>, sorted);
        // The fund number comes from the day as well, day % 2 + 1, so 15 January belongs to fund 2
        // and 10 February to fund 1. Date, price and fund can then each be worked out from the
        // expected date alone.
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        fixture::addFund(state, QStringLiteral("B"));
        // Each record's price tells it apart: its date's day number.
        for (const QDate &d : dates)
            fixture::addRow(state, {d.day() % 2 + 1, "B", qPrintable(QString::number(d.day())), "1", "0", "0",
                                       "1", Cell(d)});
        // The sort returns a message only when it fails, so an empty result means success; this
        // holds for an empty table too.
        QVERIFY(!SortRecords(state.Portfolio));
        // The table counts from 1 and the list from 0, hence i - 1. Checking three cells per
        // record catches a sort that moves the dates but leaves other columns behind.
        for (int i = 1; i <= sorted.size(); ++i) {
            QCOMPARE(state.Portfolio.RecVars(recvar::Date, i), Cell(sorted[i - 1]));
            QCOMPARE(state.Portfolio.NumTable(field::Price, i), Currency::fromInt(sorted[i - 1].day()));
            QCOMPARE(state.Portfolio.NumTable(field::Fund, i), Currency::fromInt(sorted[i - 1].day() % 2 + 1));
        }
    }

    void equalDatesEndWhereTheExchangeRulePutsThem()
    {
        // Dates 2, 1, 1, 1 (prices 1..4): gap 2 exchanges records 1 and 3;
        // gap 1 then carries the 2 to the end past the other two: 3, 2, 4, 1.
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        // Gap 2 also compares records 2 and 4, whose dates are equal, and equal dates are not
        // exchanged. That leaves the prices 3, 2, 1, 4 before the pass with gap 1.
        const int days[] = {2, 1, 1, 1};
        for (int i = 0; i < 4; ++i)
            fixture::addRow(state, {1, "B", qPrintable(QString::number(i + 1)), "1", "0", "0", "1",
                                       Cell(QDate(2000, 1, days[i]))});
        QVERIFY(!SortRecords(state.Portfolio));
        QStringList prices;
        for (int i = 1; i <= 4; ++i)
            prices << state.Portfolio.NumTable(field::Price, i).toString();
        // The order among equal dates is not the order of entry: price 3 comes before price 2. A
        // stable sort would give 2, 3, 4, 1 and fail here. The texts have four decimals because
        // Currency prints them so.
        QCOMPARE(prices, (QStringList{"3.0000", "2.0000", "4.0000", "1.0000"}));
    }

    void dateTextsMoveAsDatesAndBadDatesStopTheSort()
    {
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        fixture::addRow(state, {1, "B", "1", "1", "0", "0", "1", Cell(QStringLiteral("03/01/96"))});
        fixture::addRow(state, {1, "B", "2", "1", "0", "0", "1", Cell(QDate(1996, 1, 15))});
        QVERIFY(!SortRecords(state.Portfolio));
        // The text was compared as 1 March 1996, so it goes behind 15 January, and the cell now
        // holds a real date instead of the text.
        QCOMPARE(state.Portfolio.RecVars(recvar::Date, 2), Cell(QDate(1996, 3, 1)));

        // There is no month 31, so this text cannot be read in en_US. The record after it has the
        // earliest date of all and would move to the front if the sort went on.
        fixture::addRow(state, {1, "B", "3", "1", "0", "0", "1", Cell(QStringLiteral("31/12/96"))});
        fixture::addRow(state, {1, "B", "4", "1", "0", "0", "1", Cell(QDate(1990, 1, 1))});
        const std::optional<Message> failure = SortRecords(state.Portfolio);
        QVERIFY(failure);
        QCOMPARE(failure->title, QStringLiteral("Help"));
        QCOMPARE(failure->text, QStringLiteral("Cannot sort file as dates are different format. Should be ")
                                    + dates::DateSample());
        // Gap 2 compares 1 with 3 first and stops there: nothing moved.
        QCOMPARE(state.Portfolio.NumTable(field::Price, 1), money("2"));
        QCOMPARE(state.Portfolio.RecVars(recvar::Date, 3), Cell(QStringLiteral("31/12/96")));
    }

    void menuTexts()
    {
        AppState state;
        fixture::makeTables(state);
        // Without a file name the text starts directly with the fund count, and no gap is left
        // where the name would stand.
        QCOMPARE(InfoBoxText(state.Portfolio), QStringLiteral(" Funds = 0    Records = 0 "));
        state.Portfolio.CurFileName = QStringLiteral("MYFILE.PQS");
        // Setting the two counters is enough, as no funds or records are added for them: the text
        // repeats the counters and does not count the tables.
        state.Portfolio.FundCount = 3;
        state.Portfolio.RecCount = 25;
        QCOMPARE(InfoBoxText(state.Portfolio), QStringLiteral(" MYFILE.PQS    Funds = 3    Records = 25 "));

        QCOMPARE(FundMenuHelp().text,
                 QStringLiteral("To use all commands you must have a file in memory.\n\nGo to Add and Edit Records "
                                "to start new file or Load a File from Disk.\n\nThere is a sample file in the package "
                                "called Dtasampl.PQS. Load it and try all the various features."));

        // The test looks at record 1's code, not at the count.
        fixture::makeTables(state);
        // A Message is built from its text first and its title second.
        QCOMPARE(NoRecordsInMemory(state.Portfolio), (std::optional<Message>(Message{"No Records in Memory", "Help"})));
        fixture::boughtAndSold(state);
        // The codes stay in the table while the count says 0, so a check that relied on RecCount
        // would report an empty memory here.
        state.Portfolio.RecCount = 0;
        QVERIFY(!NoRecordsInMemory(state.Portfolio));

        // Leaving asks only with unsaved records.
        fixture::boughtAndSold(state);
        // Name and flag are set explicitly so that the question depends on nothing the fixture may
        // have left in them.
        state.Portfolio.CurFileName.clear();
        state.Portfolio.FileChanged = 0;
        QVERIFY(!LeaveQuestion(state.Portfolio));
        state.Portfolio.FileChanged = 1;
        // Without a file name the question names the portfolio.
        QCOMPARE(LeaveQuestion(state.Portfolio)->text,
                 QStringLiteral("The portfolio in memory will be erased. Do you want to go back and Save Current "
                                "File to Disk?."));
        QCOMPARE(LeaveQuestion(state.Portfolio)->title, QStringLiteral("Changed File in Memory"));
        // The changed flag is still 1, but with no records there is nothing to lose, so no
        // question is asked.
        state.Portfolio.RecCount = 0;
        QVERIFY(!LeaveQuestion(state.Portfolio));
    }

    void loading()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        writeFile(folder + "GOOD.PQS", fixture::boughtAndSoldFile());
        writeFile(folder + "EARLY.PQS", "2,1,\"All Records\",\"31\"\r\n");
        // A complete file with one fund and one record, whose date has the day first and so cannot
        // be read in en_US.
        writeFile(folder + "BADDATE.PQS", "1,1,\"All Records\",\"31\"\r\n\"A\",\" 1\"\r\n"
                                          "1,10,100,50,0,1050,\"B\",\"31/12/96\"\r\n");

        AppState state;
        // Every value set here differs from what a load would put in its place, so that even a
        // partly carried out load would be noticed by the checks in the loop.
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("Kept"));
        fixture::addRow(state, {1, "F", "0", "0", "7", "0", "7", Cell(QDate(2001, 2, 3))});
        state.Portfolio.CurFileName = QStringLiteral("OLD.PQS");
        state.Portfolio.FileChanged = 1;
        state.Portfolio.FundTotals(2, 1) = money("20");

        // A file that ends early leaves memory exactly as it was; the reason
        // stands on a second line.
        const struct {
            QString name;
            QString reason;
        } refused[] = {{QStringLiteral("EARLY.PQS"), QStringLiteral("\nThe file ends before field 5 (line 2).")},
                       {QStringLiteral("MISSING.PQS"), QStringLiteral("\nThere is no such file.")},
                       {QString(), QString()}};
        // The state is not rebuilt between the rounds: each refused load has to leave it fit for
        // the next one. An empty name is refused too, but without a second line giving a reason.
        for (const auto &[name, reason] : refused) {
            const LoadResult r = LoadPortfolio(state.Portfolio, folder, name);
            QVERIFY(!r.loaded);
            QCOMPARE(r.message, std::optional<Message>(Message{LoadFailedMessage().text + reason, "Load File"}));
            QCOMPARE(LoadFailedMessage().text,
                     QStringLiteral("File not found or wrong format. Check Filename and/or Directory"));
            QCOMPARE(LoadFailedMessage().title, QStringLiteral("Load File"));
            // The counters are qint16, and QCOMPARE wants the same type on both sides, hence the
            // explicit conversions.
            QCOMPARE(state.Portfolio.RecCount, qint16(1));
            QCOMPARE(state.Portfolio.FundCount, qint16(1));
            QCOMPARE(state.Portfolio.FundNames(0, 1), QStringLiteral("Kept"));
            QCOMPARE(state.Portfolio.NumTable(field::Commission, 1), money("7"));
            QCOMPARE(state.Portfolio.CurFileName, QStringLiteral("OLD.PQS"));
            QCOMPARE(state.Portfolio.FileChanged, 1);
            QCOMPARE(state.Portfolio.FundTotals(2, 1), money("20"));
        }

        // A whole file replaces it, forgets the prices, leaves nothing unsaved;
        // a name in capitals finds the file in lower case.
        QFile::rename(folder + "GOOD.PQS", folder + "good.pqs");
        const LoadResult good = LoadPortfolio(state.Portfolio, folder, QStringLiteral("GOOD.PQS"));
        QVERIFY(good.loaded);
        QVERIFY(!good.message);
        QCOMPARE(state.Portfolio.RecCount, qint16(2));
        QCOMPARE(state.Portfolio.FundNames(0, 1), QStringLiteral("Acme Fund"));
        // The name is kept as it was asked for, in capitals, although the file on disk is now
        // called good.pqs.
        QCOMPARE(state.Portfolio.CurFileName, QStringLiteral("GOOD.PQS"));
        QCOMPARE(state.Portfolio.FileChanged, 0);
        // The price of 20 belonged to the old fund 1. Were it kept, the new fund in that column
        // would be valued with it.
        QCOMPARE(state.Portfolio.FundTotals(2, 1), Currency());

        // A first date that does not read in the computer's order warns; the
        // records stay.
        const LoadResult warned = LoadPortfolio(state.Portfolio, folder, QStringLiteral("BADDATE.PQS"));
        // A result can be loaded and carry a message at the same time, so a caller has to look at
        // both: the flag says whether memory was replaced, the message whether there is something
        // to tell.
        QVERIFY(warned.loaded);
        QVERIFY(warned.message);
        QCOMPARE(warned.message->title, QStringLiteral("Warning"));
        QCOMPARE(warned.message->text,
                 QStringLiteral("File loaded has wrong format. Correct Records to current Date format ")
                     + dates::DateSample() + QStringLiteral("\nRecord 1: the date \"31/12/96\" cannot be read."));
        QCOMPARE(state.Portfolio.RecCount, qint16(1));
        // The unreadable text stays in the cell as it was in the file, so that it can be seen and
        // corrected.
        QCOMPARE(state.Portfolio.RecVars(recvar::Date, 1), Cell(QStringLiteral("31/12/96")));
    }

    // What a save could never write back, or the forms not show, is refused
    // at load with the line named; a date that cannot be read, in any
    // record, loads with the warning naming the record.
    void checkedAtLoad_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("secondLine");
        const QByteArray head = "4,1,\"All Records\",\"31\"\r\n";
        const QByteArray fund = "\"Fund\",\" 1\"\r\n";
        const QByteArray record = "1,10,100,50,0,1050,\"B\",#1996-01-15#\r\n";
        // The name's opening quotation mark lost: the field runs to the comma.
        QTest::newRow("a name ending in a stray quotation mark")
            << head + "Fund\",\" 1\"\r\n" + record.repeated(4) << false
            << "Line 2: a text holds a double quotation mark, which the file cannot hold.";
        QTest::newRow("a number text with a quotation mark")
            << head + "\"Fund\", 1\"\r\n" + record.repeated(4) << false
            << "Line 2: a text holds a double quotation mark, which the file cannot hold.";
        QTest::newRow("a name longer than the forms show")
            << head + "\"" + QByteArray(256, 'N') + "\",\" 1\"\r\n" + record.repeated(4) << false
            << "Line 2: a text is longer than 255 characters.";
        // The longest name that is accepted; together with the 256 characters above it fixes the
        // limit from both sides.
        QTest::newRow("a name of 255 characters")
            << head + "\"" + QByteArray(255, 'N') + "\",\" 1\"\r\n" + record.repeated(4) << true << "";
        // A missing date is only a warning, and it is found in the last record, so the check has
        // to go through all records and not stop after the first.
        QTest::newRow("an empty date in record 4")
            << head + fund + record.repeated(3) + "1,10,100,50,0,1050,\"B\",\r\n" << true
            << "Record 4: the date \"\" cannot be read.";
        QTest::newRow("an unreadable date text in record 4")
            << head + fund + record.repeated(3) + "1,10,100,50,0,1050,\"B\",\"someday\"\r\n" << true
            << "Record 4: the date \"someday\" cannot be read.";
        QTest::newRow("UTF-8 with a stray byte in a code")
            << head + "\"Soci\xc3\xa9t\xc3\xa9 G\xc3\xa9n\xc3\xa9rale\",\" 1\"\r\n" + record.repeated(3)
                   + "1,10,100,50,0,1050,\"\xff\",#1996-01-15#\r\n"
            << false << "Line 6: a byte that is no UTF-8 in a file of UTF-8 texts.";
    }

    void checkedAtLoad()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, loads);
        QFETCH(QString, secondLine);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        writeFile(folder + "CHECKED.PQS", file);
        AppState state;
        fixture::makeTables(state);
        const LoadResult r = LoadPortfolio(state.Portfolio, folder, QStringLiteral("CHECKED.PQS"));
        QCOMPARE(r.loaded, loads);
        // The first line of the message depends on the outcome: the date warning for a file that
        // loads, the general failure text for one that is refused.
        const QString first = loads ? QStringLiteral("File loaded has wrong format. Correct Records to current Date "
                                                     "format ") + dates::DateSample()
                                    : LoadFailedMessage().text;
        // An empty second line in the table means that no message at all is expected, not a
        // message of one line.
        if (secondLine.isEmpty())
            QCOMPARE(r.message, std::nullopt);
        else
            QCOMPARE(r.message ? r.message->text : QString(), first + u'\n' + secondLine);
        // Rows with a date warning are left out, because a save refuses a date that cannot be
        // read.
        if (loads && secondLine.isEmpty()) {
            // What loaded saves again, and loads back the same.
            QCOMPARE(SavePortfolio(state.Portfolio, folder, QStringLiteral("AGAIN.PQS")), std::nullopt);
            // Saved under a second name, so the bytes compared are those just written and not the
            // input file.
            QFile again(folder + "AGAIN.PQS");
            QVERIFY(again.open(QIODevice::ReadOnly));
            QCOMPARE(again.readAll(), file);
        }
    }

    // Only regular files are loaded: a pipe would hang the load for ever.
    void aPipeIsNotLoaded()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        // Nothing ever opens the pipe for writing, so opening it for reading in the ordinary way
        // would block. The load has to recognise the kind of file first. The name is encoded for
        // the system call, and 0 means that the pipe was created.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "PIPE.PQS").constData(), 0600), 0);
        AppState state;
        fixture::makeTables(state);
        const LoadResult r = LoadPortfolio(state.Portfolio, folder, QStringLiteral("PIPE.PQS"));
        QVERIFY(!r.loaded);
        QCOMPARE(r.message->text, LoadFailedMessage().text + QStringLiteral("\nIt is not a regular file."));
    }

    // Another program (or another copy of this one) saved over the file in
    // memory since it was loaded or saved: the next save over it asks first.
    void aFileChangedOnDiskIsNotReplacedUnasked()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        writeFile(folder + "SHARED.PQS", fixture::boughtAndSoldFile());
        AppState state;
        fixture::makeTables(state);
        QVERIFY(LoadPortfolio(state.Portfolio, folder, QStringLiteral("SHARED.PQS")).loaded);
        // Directly after a load the file on disk is the one in memory, so there is nothing to ask.
        QCOMPARE(ChangedOnDiskQuestion(state.Portfolio, folder, QStringLiteral("SHARED.PQS")), std::nullopt);

        // The additional line end changes the content and the length, so the change does not rest
        // on the file time alone, which may be the same for two writes in quick succession.
        writeFile(folder + "SHARED.PQS", QByteArray(fixture::boughtAndSoldFile()) + "\r\n");
        const auto question = ChangedOnDiskQuestion(state.Portfolio, folder, QStringLiteral("SHARED.PQS"));
        QVERIFY(question);
        QCOMPARE(question->title, QStringLiteral("Save File"));
        QVERIFY(question->text.startsWith(QStringLiteral("SHARED.PQS has been changed on disk")));
        // Another file is no question; nor is the file once saved over.
        QCOMPARE(ChangedOnDiskQuestion(state.Portfolio, folder, QStringLiteral("OTHER.PQS")), std::nullopt);
        // The save itself goes ahead without asking, although the file was changed. A caller has
        // to put the question first and save only after the answer.
        QCOMPARE(SavePortfolio(state.Portfolio, folder, QStringLiteral("SHARED.PQS")), std::nullopt);
        // Saving also renews what is remembered about the file; otherwise the program's own write
        // would count as a change by somebody else.
        QCOMPARE(ChangedOnDiskQuestion(state.Portfolio, folder, QStringLiteral("SHARED.PQS")), std::nullopt);
    }

    void loadOverUnsavedChangesAsks()
    {
        AppState state;
        fixture::boughtAndSold(state);
        state.Portfolio.CurFileName = QStringLiteral("MYFILE.PQS");
        // With the changed flag at 0 the load may go ahead without a question, even though records
        // are in memory.
        QVERIFY(!LoadOverChangesQuestion(state.Portfolio));
        state.Portfolio.FileChanged = 1;
        const auto q = LoadOverChangesQuestion(state.Portfolio);
        QVERIFY(q);
        QCOMPARE(q->title, QStringLiteral("Changed File in Memory"));
        QVERIFY(q->text.startsWith(QStringLiteral("MYFILE.PQS file in memory will be erased.")));
    }

    void saving()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        AppState state;
        fixture::boughtAndSold(state);
        state.Portfolio.CurFileName = QStringLiteral("OLD.PQS");
        state.Portfolio.FileChanged = 1;

        // A failed write keeps the name and the changed flag.
        const auto failed = SavePortfolio(state.Portfolio, folder + "missing/", QStringLiteral("NEW.PQS"));
        QCOMPARE(failed, std::optional<Message>(Message{"NEW.PQS Bad filename, must be in the form MYFILE.PQS\n"
                                                        "No such file or directory",
                                                        "Saving Error"}));
        QCOMPARE(state.Portfolio.CurFileName, QStringLiteral("OLD.PQS"));
        QCOMPARE(state.Portfolio.FileChanged, 1);

        // A record date that cannot be read writes no file.
        state.Portfolio.RecVars(recvar::Date, 2) = Cell(QStringLiteral("31/12/96"));
        // Record 1 is fine and only record 2 has a bad date, so all dates must be checked before
        // the file is created; otherwise a partial file would be left behind.
        QVERIFY(SavePortfolio(state.Portfolio, folder, QStringLiteral("NEW.PQS")));
        QVERIFY(!QFile::exists(folder + "NEW.PQS"));
        QCOMPARE(state.Portfolio.FileChanged, 1);

        // Read with the month first this is 1 March 1996, so a date that is still a text does not
        // stop the save as long as it can be read.
        state.Portfolio.RecVars(recvar::Date, 2) = Cell(QStringLiteral("03/01/96"));
        QVERIFY(!SavePortfolio(state.Portfolio, folder, QStringLiteral("NEW.PQS")));
        // Only a successful save takes over the new name and clears the changed flag, in contrast
        // to the two failed attempts above.
        QCOMPARE(state.Portfolio.CurFileName, QStringLiteral("NEW.PQS"));
        QCOMPARE(state.Portfolio.FileChanged, 0);
        QFile f(folder + "NEW.PQS");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(fixture::boughtAndSoldFile()));
    }

    void samplePortfolio_data()
    {
        QTest::addColumn<QString>("locale");
        // These locales do not agree on the order of day and month. The sample has to load without
        // a warning in each of them, so its dates must not depend on the computer's order.
        for (const char *name : {"en_US", "en_GB", "de_DE", "C"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void samplePortfolio()
    {
        QFETCH(QString, locale);
        // Replaces the en_US that init has set, and must come before the load, which checks the
        // dates in the current order.
        QLocale::setDefault(QLocale(locale));
        AppState state;
        fixture::makeTables(state);
        const LoadResult r = LoadPortfolio(state.Portfolio, QStringLiteral(LEDGERWICK_TEST_DATA "/../../samples/"),
                                           QStringLiteral("Dtasampl.PQS"));
        QVERIFY(r.loaded);
        // The message text is given to QVERIFY2 so that a failure names the record that raised the
        // warning; the conditional avoids reading an absent message.
        QVERIFY2(!r.message, r.message ? qPrintable(r.message->text) : "");
        QCOMPARE(state.Portfolio.FundCount, qint16(5));
        QVERIFY(state.Portfolio.RecCount >= 40 && state.Portfolio.RecCount <= 50);

        QSet<QString> codes;
        QDate first, last;
        for (int i = 1; i <= state.Portfolio.RecCount; ++i) {
            codes << CodeOf(state.Portfolio, i);
            const std::optional<QDate> d = dates::CellDate(state.Portfolio.RecVars(recvar::Date, i));
            QVERIFY(d);
            // Both dates start out invalid, and an invalid QDate sorts before every valid one.
            // Without the test for validity the minimum would never leave it.
            first = first.isValid() ? std::min(first, *d) : *d;
            last = last.isValid() ? std::max(last, *d) : *d;
            const int fund = int(state.Portfolio.NumTable(field::Fund, i).roundToWhole());
            // Checked for every record, because the number is used as a column and has to lie
            // between 1 and FundCount.
            QVERIFY(fund >= 1 && fund <= state.Portfolio.FundCount);
            // Every record is labelled as its code.
            state.Portfolio.RowIdx = qint16(i);
            SetTransLabel(state.Portfolio);
            // A record that fits no rule shows its bare one-letter code or a question mark. A
            // label longer than one character therefore means that code, price and book value go
            // together.
            QVERIFY2(state.Portfolio.TransLabel.size() > 1, qPrintable(state.Portfolio.TransLabel));
        }
        // Set equality works both ways: each of the six codes occurs in the sample, and no other
        // does.
        QCOMPARE(codes, (QSet<QString>{"B", "S", "C", "D", "F", "U"}));
        // The records span more than 1095 days, measured between the earliest and the latest date
        // whatever their order in the table.
        QVERIFY(first.daysTo(last) > 3 * 365);

        // With a current price of 20.00 every fund holds shares worth
        // something and shows a gain or loss of less than its book value.
        for (int k = 1; k <= state.Portfolio.FundCount; ++k) {
            const Figures f = FiguresOf(state.Portfolio, k);
            QVERIFY(f.shareBalance > money("10"));
            QVERIFY(f.bookValue > money("0"));
            const Currency avg = AverageCost(f.bookValue, f.shareBalance);
            QVERIFY2(avg > money("5") && avg < money("30"), qPrintable(avg.toString()));
            const Currency gain = GainOrLoss(CurrentTotal(f.shareBalance, money("20")), f.bookValue);
            // Both signs are tested, so the gain or loss is smaller than the book value. As the
            // total at 20 must stay below twice the book value, the average cost has to be above
            // about 10: 100 shares at 12 give 2000 - 1200 = 800, which is less than 1200.
            QVERIFY2(gain < f.bookValue && -gain < f.bookValue, qPrintable(gain.toString()));
        }
    }
};

// Generates a main function with a QCoreApplication, so the tests run without a display. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestPortfolio)
#include "tst_portfolio.moc"
