// Record editing's rules: what an entry must hold, how it is stored, the
// search within a fund, deletion of exactly the chosen record or fund, and
// the entry help.
#include "state/appstate.h"
#include "core/dates.h"
#include "portfolio/entry.h"
#include "portfolio/figures.h"
#include "portfolio/tables.h"
#include "support/portfoliofixture.h"

#include <QLocale>
#include <QtTest>

using fixture::money;
using namespace portfolio;

// Drives the entry functions on small portfolios built in memory by the fixture helpers. QtTest
// runs each private slot as a test. Where a slot has a partner with the same name plus _data, it
// runs once per row of that partner, so the column names given to addColumn must match the
// variable names in QFETCH. A test that needs tables makes its own AppState, so the tests share
// nothing but the default locale.
class TestEntry : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every data row. The default locale is
    // process-wide, so cleanup() puts the C locale back after each of them.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The expected shares and book value carry the sign with which the record is stored, not the
    // one typed. A purchase adds the commission to the cost, 10 x 100 + 50 = 1050. A sale takes it
    // off the proceeds and turns both figures negative, -(10 x 100 - 50) = -950.
    void sampleEntriesAreStored_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("typed");   // price, shares, commission, cash dividend
        QTest::addColumn<QString>("shares");
        QTest::addColumn<QString>("book");
        QTest::newRow("B") << "B" << QStringList{"10.00", "100", "50.00", "0"} << "100" << "1050";
        QTest::newRow("B without commission") << "B" << QStringList{"10", "100", "0", "0"} << "100" << "1000";
        QTest::newRow("S") << "S" << QStringList{"10", "100", "50.00", "0"} << "-100" << "-950";
        QTest::newRow("S without commission") << "S" << QStringList{"10", "100", "0", "0"} << "-100" << "-1000";
        // Cash without shares: a dividend paid out lowers the book value by its amount, while the
        // fee of row F raises it.
        QTest::newRow("C") << "C" << QStringList{"0", "0", "0", "100.00"} << "0" << "-100";
        // Shares without cash: D adds its 10 shares and U takes 5 away, but the book value stays 0
        // in both, although a price is typed and stored.
        QTest::newRow("D") << "D" << QStringList{"10.00", "10", "0", "0"} << "10" << "0";
        QTest::newRow("F") << "F" << QStringList{"0", "0", "100", "0"} << "0" << "100";
        QTest::newRow("U") << "U" << QStringList{"10.00", "5", "0", "0"} << "-5" << "0";
        // 0.3333 x 3 = 0.9999, and the commission of 1 makes 1.9999.
        QTest::newRow("product rounded first") << "B" << QStringList{"0.3333", "3", "1", "0"} << "3" << "1.9999";
        // Figures hold four decimals, so 1.23456 is already 1.2346 when it is multiplied by the
        // one share.
        QTest::newRow("price rounded as typed") << "B" << QStringList{"1.23456", "1", "0", "0"} << "1" << "1.2346";
    }

    // An entry has to pass EntryValid before it is stored as record 1 of fund 1. The row is then
    // read back from both tables: the figures from NumTable, the code and the date from RecVars.
    void sampleEntriesAreStored()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, typed);
        QFETCH(QString, shares);
        QFETCH(QString, book);
        // The typed list has the order of Entry's members after the code. The expected price below
        // goes through fromText as well, so it is rounded in the same way as the stored one.
        const Entry e{CodeFromLetter(code), Currency::fromText(typed[0]), Currency::fromText(typed[1]), Currency::fromText(typed[2]),
                      Currency::fromText(typed[3])};
        QVERIFY(EntryValid(e));
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        StoreRecord(state.Portfolio, 1, 1, e, QDate(1996, 1, 15));
        QCOMPARE(state.Portfolio.NumTable(field::Fund, 1), Currency::fromInt(1));
        QCOMPARE(state.Portfolio.NumTable(field::Price, 1), Currency::fromText(typed[0]));
        QCOMPARE(state.Portfolio.NumTable(field::Shares, 1), Currency::fromText(shares));
        QCOMPARE(state.Portfolio.NumTable(field::BookValue, 1), Currency::fromText(book));
        QCOMPARE(state.Portfolio.RecVars(recvar::Code, 1), Cell(code));
        QCOMPARE(state.Portfolio.RecVars(recvar::Date, 1), Cell(QDate(1996, 1, 15)));
    }

    // Each row breaks the rules of its type once: a box the type does not use must be 0, and a box
    // it needs must not be. The commission of a purchase or a sale is the exception, since it may
    // be 0 or more. The last two rows have good figures for a purchase but no valid code.
    void rejectedEntries_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("B with a cash dividend") << "B" << QStringList{"10", "100", "50", "5"};
        QTest::newRow("B without shares") << "B" << QStringList{"10", "0", "50", "0"};
        QTest::newRow("S without a price") << "S" << QStringList{"0", "100", "0", "0"};
        QTest::newRow("D with a commission") << "D" << QStringList{"10", "10", "1", "0"};
        QTest::newRow("U with a cash dividend") << "U" << QStringList{"10", "5", "0", "1"};
        QTest::newRow("C with a price") << "C" << QStringList{"1", "0", "0", "100"};
        QTest::newRow("C without a dividend") << "C" << QStringList{"0", "0", "0", "0"};
        QTest::newRow("F with shares") << "F" << QStringList{"0", "1", "100", "0"};
        QTest::newRow("F without a fee") << "F" << QStringList{"0", "0", "0", "0"};
        QTest::newRow("no code") << "" << QStringList{"10", "100", "0", "0"};
        QTest::newRow("lower case") << "b" << QStringList{"10", "100", "0", "0"};
    }

    void rejectedEntries()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, typed);
        // CodeFromLetter gives an empty optional for "" and "b", and EntryValid has to refuse such
        // an entry too, whatever its figures are.
        QVERIFY(!EntryValid({CodeFromLetter(code), Currency::fromText(typed[0]), Currency::fromText(typed[1]),
                             Currency::fromText(typed[2]), Currency::fromText(typed[3])}));
    }

    void messages()
    {
        // The flag tells a correction from a new record: false opens the text with "not Saved",
        // true with "not Corrected".
        QCOMPARE(EntryErrorMessage(false).text,
                 QStringLiteral("Record not Saved. Entries must be exactly\nas shown in Entry Help. Select it,\nthen "
                                "Pg/Dn to your transaction type."));
        QVERIFY(EntryErrorMessage(true).text.startsWith(QStringLiteral("Record not Corrected. Entries")));
        QCOMPARE(EntryErrorMessage(true).title, QStringLiteral("Entry Error"));
        // The parentheses around Message{...} are needed, because the preprocessor splits macro
        // arguments at commas inside braces.
        QCOMPARE(FundsLimitMessage(),
                 (Message{"Funds are limited to 30. \nYou will have to start a new\n File.", "Help"}));
        QCOMPARE(RecordsLimitMessage(),
                 (Message{"Files are limited to 1000 records\nYou will have to start a new\nFile.", "Help"}));
        QCOMPARE(InvalidDateMessage(),
                 (Message{QStringLiteral("Correct date format is ") + dates::DateSample(), "Invalid Date"}));
        // A result that tests true is a refusal. The double quotation mark is refused in a fund
        // name, the apostrophe is not.
        QVERIFY(FundNameRefusal(QStringLiteral("The \"Best\" Fund")));
        QVERIFY(!FundNameRefusal(QStringLiteral("O'Brien's Fund")));
    }

    void codesAndTheirLetters()
    {
        const struct {
            Code code;
            const char *letter, *word;
        } codes[] = {{Code::Bought, "B", "Bought"},         {Code::Sold, "S", "Sold"},
                     {Code::DividendShares, "D", "Div. Shares"}, {Code::CashDividend, "C", "Cash Div."},
                     {Code::Fee, "F", "Fee Cash"},          {Code::UnitFee, "U", "Unit Fee"}};
        for (const auto &c : codes) {
            const QString letter = QLatin1String(c.letter);
            // CodeLetter and CodeFromLetter must undo each other, or a record would come back from
            // the table with another type than it was stored with.
            QCOMPARE(CodeLetter(c.code), letter);
            QCOMPARE(CodeFromLetter(letter), std::optional<Code>(c.code));
            QCOMPARE(CodeWord(c.code), QLatin1String(c.word));
            // Typed, either case gives the code; stored, only the capital.
            QCOMPARE(TypedCode(letter.at(0)), std::optional<Code>(c.code));
            QCOMPARE(TypedCode(letter.at(0).toLower()), std::optional<Code>(c.code));
            QCOMPARE(CodeFromLetter(letter.toLower()), std::nullopt);
        }
        // The whole text must be one code letter: "BS" and " B" do not count as B.
        for (const char *other : {"", "X", "BS", " B", "?"})
            QCOMPARE(CodeFromLetter(QLatin1String(other)), std::nullopt);
        QCOMPARE(TypedCode(QLatin1Char('x')), std::nullopt);
        // A letter that toUpper() would turn into a code letter is none.
        QCOMPARE(TypedCode(QChar(0x0131)), std::nullopt);   // dotless i

        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        fixture::addRecord(state, fixture::sold(1));
        // A lower case "s" in the table stands for no code, although typing it into the form would
        // give Sold.
        fixture::addRecord(state, {1, "s", QDate(1996, 1, 1)});
        QCOMPARE(RecordCode(state.Portfolio, 1), std::optional<Code>(Code::Sold));
        QCOMPARE(RecordCode(state.Portfolio, 2), std::nullopt);
        QCOMPARE(RecordCode(state.Portfolio, 3), std::nullopt);   // an empty cell
    }

    // Which boxes a code uses, and where Enter goes from the date box (0)
    // and from each figure box: the next box the code uses, or Save Record
    // (0 here).
    void codesAndTheirBoxes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("uses");    // price, shares, commission, cash dividend
        QTest::addColumn<QList<int>>("next"); // from the date, then from each box it uses
        QTest::newRow("B") << "B" << "1110" << QList<int>{PriceBox, SharesBox, CommissionBox, 0};
        QTest::newRow("S") << "S" << "1110" << QList<int>{PriceBox, SharesBox, CommissionBox, 0};
        QTest::newRow("C") << "C" << "0001" << QList<int>{CashDividendBox, 0};
        QTest::newRow("D") << "D" << "1100" << QList<int>{PriceBox, SharesBox, 0};
        QTest::newRow("F") << "F" << "0010" << QList<int>{CommissionBox, 0};
        QTest::newRow("U") << "U" << "1100" << QList<int>{PriceBox, SharesBox, 0};
        // As long as no code is chosen, each box counts as used, so Enter passes through all four
        // before it reaches 0.
        QTest::newRow("no code") << "" << "1111"
                                 << QList<int>{PriceBox, SharesBox, CommissionBox, CashDividendBox, 0};
    }

    // Checks the same rule from two sides: CodeUsesBox for each box alone, and NextBoxUsed by
    // walking as Enter does, each answer being the start of the next question. For D the walk is 0
    // to PriceBox, to SharesBox, to 0.
    void codesAndTheirBoxes()
    {
        QFETCH(QString, code);
        QFETCH(QString, uses);
        QFETCH(QList<int>, next);
        const std::optional<Code> c = CodeFromLetter(code);
        QCOMPARE(c.has_value(), !code.isEmpty());
        QList<int> route;
        // Boxes are numbered from 1 because 0 stands for the date box, while the string of flags
        // is indexed from 0.
        for (int b = PriceBox; b <= CashDividendBox; ++b)
            QCOMPARE(CodeUsesBox(c, b), uses[b - 1] == QLatin1Char('1'));
        int from = 0;
        // The limit ends the walk even if NextBoxUsed went round in a circle. It leaves room for
        // the longest route, four boxes and the closing 0.
        for (int step = 0; step <= CashDividendBox; ++step) {
            const int to = NextBoxUsed(c, from).value_or(0);
            route << to;
            if (to == 0)
                break;
            from = to;
        }
        QCOMPARE(route, next);
    }

    void searchWithinAFund()
    {
        // Fund 1's records at indexes 2, 5 and 9 among others.
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        fixture::addFund(state, QStringLiteral("B"));
        for (int i = 1; i <= 10; ++i)
            fixture::addRecord(state, fixture::bought(i == 2 || i == 5 || i == 9 ? 1 : 2));
        // From 1 the search finds 2, from 6 it finds 9, and from 10 it finds nothing: it does not
        // start again at the first record.
        QCOMPARE(NextRecordOf(state.Portfolio, 1, 1), std::optional<int>(2));
        QCOMPARE(NextRecordOf(state.Portfolio, 1, 6), std::optional<int>(9));
        QCOMPARE(NextRecordOf(state.Portfolio, 1, 10), std::nullopt);
        QCOMPARE(PrevRecordOf(state.Portfolio, 1, 8), std::optional<int>(5));
        QCOMPARE(PrevRecordOf(state.Portfolio, 1, 1), std::nullopt);
        // Record 9 is the third of fund 1, after 2 and 5. Record 3 belongs to fund 2, so it has no
        // position in fund 1.
        QCOMPARE(PositionOf(state.Portfolio, 1, 9), std::optional<int>(3));
        QCOMPARE(PositionOf(state.Portfolio, 1, 3), std::nullopt);
        QCOMPARE(RecordsOf(state.Portfolio, 1), 3);
        QCOMPARE(NextRecordOf(state.Portfolio, 0, 1), std::nullopt);
    }

    // otherDate belongs to a record that must survive. A date on or after 10 December 2078 must
    // not get it removed in place of the chosen one. The flag tells whether the remaining records
    // can be put in date order.
    void deletionRemovesExactlyTheChosenRecord_data()
    {
        QTest::addColumn<Cell>("otherDate");
        QTest::addColumn<bool>("sorted");
        QTest::newRow("a record after the marker date") << Cell(QDate(2080, 1, 1)) << true;
        QTest::newRow("a record on the marker date") << Cell(QDate(2078, 12, 10)) << true;
        QTest::newRow("a date that cannot be read") << Cell(QStringLiteral("31/12/96")) << false;
    }

    void deletionRemovesExactlyTheChosenRecord()
    {
        QFETCH(Cell, otherDate);
        QFETCH(bool, sorted);
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        // The prices 1 to 4 serve as labels, by which the records can be told apart after they
        // have moved.
        fixture::addRow(state, {1, "B", "1", "1", "0", "0", "1", Cell(QDate(1996, 3, 1))});
        fixture::addRow(state, {1, "B", "2", "1", "0", "0", "2", otherDate});
        fixture::addRow(state, {1, "B", "3", "1", "0", "0", "3", Cell(QDate(1996, 1, 1))});   // the chosen one
        fixture::addRow(state, {1, "B", "4", "1", "0", "0", "4", Cell(QDate(1996, 2, 1))});
        // The message reports that the sort failed, not the deletion: the count drops to 3 in
        // either case.
        const std::optional<Message> failure = DeleteRecord(state.Portfolio, 3);
        QCOMPARE(bool(failure), !sorted);
        QCOMPARE(state.Portfolio.RecCount, qint16(3));
        QCOMPARE(state.Portfolio.FileChanged, 1);
        QStringList prices;
        for (int i = 1; i <= 3; ++i)
            prices << state.Portfolio.NumTable(field::Price, i).toString();
        // In date order February (4) comes before March (1) and the far date (2). Without the sort
        // the others just close up.
        if (sorted)
            QCOMPARE(prices, (QStringList{"4.0000", "1.0000", "2.0000"}));
        else
            QCOMPARE(prices, (QStringList{"1.0000", "2.0000", "4.0000"}));
        // The deleted record's code cell is left past the records, so the fund
        // menu still lets the user through after the last one is gone.
        QCOMPARE(state.Portfolio.NumTable(field::Price, 4), money("3"));
    }

    // Deleting the only record brings the count to 0, yet the code cell of row 1 must stay filled,
    // because the fund menu looks at that cell.
    void deletingTheLastRecordKeepsRecordOnesCode()
    {
        AppState state;
        fixture::makeTables(state);
        fixture::addFund(state, QStringLiteral("A"));
        fixture::addRecord(state, fixture::bought(1));
        QVERIFY(!DeleteRecord(state.Portfolio, 1));
        QCOMPARE(state.Portfolio.RecCount, qint16(0));
        QVERIFY(!CodeCellEmpty(state.Portfolio.RecVars(recvar::Code, 1)));
    }

    // Deleting a fund also puts the names in order and renumbers them, so the fund number in each
    // record has to follow. The fund named with ten z's sorts last and must not be mistaken for
    // the one to delete.
    void deletionRemovesExactlyTheChosenFund()
    {
        AppState state;
        fixture::makeTables(state);
        for (const char *name : {"zzzzzzzzzz", "Maple", "Empty", "Acme"})
            fixture::addFund(state, QLatin1String(name));
        fixture::addRecord(state, fixture::bought(1));   // zzzzzzzzzz
        fixture::addRecord(state, fixture::sold(2));     // Maple
        fixture::addRecord(state, fixture::fee(4));      // Acme
        DeleteFund(state.Portfolio, 3);
        QCOMPARE(state.Portfolio.FundCount, qint16(3));
        QCOMPARE(state.Portfolio.FileChanged, 1);
        QStringList names;
        for (int k = 1; k <= 3; ++k) {
            names << state.Portfolio.FundNames(0, k);
            QCOMPARE(state.Portfolio.FundNames(1, k), NumberText(k));
        }
        QCOMPARE(names, (QStringList{"Acme", "Maple", "zzzzzzzzzz"}));
        QVERIFY(state.Portfolio.FundNames(0, 4).isEmpty());
        // Every record still belongs to the fund it was entered for.
        auto nameOf = [&](int i) { return state.Portfolio.FundNames(0, int(state.Portfolio.NumTable(field::Fund, i).roundToWhole())); };
        // The first record's fund number has gone from 1 to 3 and the third's from 4 to 1, while
        // Maple keeps 2. The records themselves stay in their rows.
        QCOMPARE(nameOf(1), QStringLiteral("zzzzzzzzzz"));
        QCOMPARE(nameOf(2), QStringLiteral("Maple"));
        QCOMPARE(nameOf(3), QStringLiteral("Acme"));
    }

    void entryHelp()
    {
        const QStringList lines = EntryHelpText(QStringLiteral("12/20/26")).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 149);
        QCOMPARE(lines[4], QStringLiteral("Your Computer Date Format is 12/20/26"));
        QCOMPARE(lines[8], QStringLiteral("              To Create a New File."));
        // The first sample block starts after the nine paragraphs.
        QCOMPARE(lines[18], QStringLiteral(" Shows data entry for shares Bought."));
        QCOMPARE(lines[18 + 3], QStringLiteral(" B"));
        QCOMPARE(lines[18 + 5], QStringLiteral(" "));
        QCOMPARE(lines[18 + 7], QStringLiteral(" 10.00"));
        QCOMPARE(lines[18 + 10], QStringLiteral(" 100"));
        QCOMPARE(lines[18 + 12], QStringLiteral(" 50.00 or 0"));
        // The fee's block, the fifth, with its two-line heading.
        QCOMPARE(lines[18 + 4 * 18 + 1], QStringLiteral(" that was not part of a trade."));
        QCOMPARE(lines[18 + 4 * 18 + 12], QStringLiteral(" 100 "));
        QCOMPARE(lines[18 + 2 * 18 + 14], QStringLiteral(" 100.00"));
        QCOMPARE(lines[126], QStringLiteral("Record: Clicking Previous or Next will scroll through the selected "
                                            "Fund and show its records and number."));
        QCOMPARE(lines[128], QStringLiteral("Correct Record: With the record displayed."));
        QCOMPARE(lines[130], QStringLiteral("Make your changes then click Save Record."));
        QCOMPARE(lines[131], QString());
        QCOMPARE(lines.last(), QString(30, QLatin1Char(' ')) + QStringLiteral("End"));
    }
};

// Makes a main() without a GUI application. The .moc include after it is needed because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
