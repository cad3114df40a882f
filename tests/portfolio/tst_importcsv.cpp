// Importing a broker's CSV file: roles, codes, figures, dates and the plan.
#include "portfolio/exportcsv.h"
#include "portfolio/importcsv.h"

#include "state/appstate.h"
#include "format/portfoliofile.h"
#include "portfolio/tables.h"
#include "support/portfoliofixture.h"

#include "../fuzz/importdrive.h"
#include "../fuzz/replay.h"

#include <QLocale>
#include <QTest>

using namespace portfolio::importcsv;
namespace field = portfolio::field;

// Importing a broker's CSV file: what the header, the figures and the dates
// are read as, the plan of records and skipped rows for small files, the
// limits, applying a plan all or nothing, and the round trip through the
// export.
class TestImportCsv : public QObject {
    Q_OBJECT

    // Acme Fund holds 100 shares bought on 15 Jan 1996 (price 10,
    // commission 50); Beta Fund has no record.
    static AppState base()
    {
        // The trailing blank in "Beta Fund " is on purpose: rows that say "Beta Fund" must still
        // find fund 2, and the stored name must keep its blank.
        AppState s;
        fixture::makeTables(s);
        fixture::addFund(s, QStringLiteral("Acme Fund"));
        fixture::addFund(s, QStringLiteral("Beta Fund "));
        fixture::addRecord(s, fixture::bought(1));
        return s;
    }

    // Reads the CSV text of a test. A text that does not read is a mistake in the test itself, so
    // qFatal ends the program instead of reporting a failed check. The table is moved out of the
    // local result.
    static csvfile::Table tableOf(const QByteArray &csv)
    {
        csvfile::ReadResult r = csvfile::Read(csv);
        if (!r.table)
            qFatal("the fixture file does not read");
        return std::move(*r.table);
    }

    // Starts from the guessed mapping and lays the given lines over it, so a test states only what
    // differs from the guess. An empty text leaves the guess as it is.
    static Mapping mappingOf(const csvfile::Table &t, const QString &text)
    {
        Mapping m = GuessMapping(t).mapping;
        if (!text.isEmpty()) {
            QString why;
            std::optional<Mapping> changed = MappingFromText(text, m, &why);
            if (!changed)
                qFatal("the fixture mapping does not read: %s", qPrintable(why));
            m = *changed;
        }
        return m;
    }

    // Shortens a figure for the expected texts. toString() gives four decimals, so "12.5000"
    // becomes "12.5" and "100.0000" becomes "100". The loop stops at the decimal point, which
    // keeps the zeros of the whole part.
    static QString plain(Currency c)
    {
        QString s = c.toString();
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s;
    }

    // "line fund code date price shares commission dividend", one a line.
    static QString recordsOf(const Plan &p)
    {
        // The two numbers go in one at a time, the texts together in one call. That call fills its
        // places in a single pass, so a percent sign inside a text would not be taken for a place.
        QStringList out;
        for (const PlannedRecord &r : p.records)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(r.line)
                       .arg(r.fund)
                       .arg(r.code, r.date.toString(Qt::ISODate), plain(r.price), plain(r.shares),
                            plain(r.commission), plain(r.cashDividend));
        return out.join(QLatin1Char('\n'));
    }

private slots:
    // Runs once before the first test. A test that changes the default locale has to set it back
    // to this one for those after it.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Upper and lower case do not matter, and German headers count like English ones. The more
    // telling word wins in a header of two: "Transaction Date" is a date though "Transaction"
    // alone is the type, and "Dividend Amount" is a dividend though "Amount ($)" is an amount.
    void headerRoles_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("role");
        const char *cases[][2] = {
            {"Date", "date"}, {"Trade Date", "date"}, {"DATUM", "date"}, {"Transaction Date", "date"},
            {"Type", "type"}, {"Typ", "type"}, {"Transaction", "type"}, {"Action", "type"},
            {"Name", "name"}, {"Security Description", "name"}, {"Wertpapier", "name"},
            {"Symbol", "symbol"}, {"ISIN", "symbol"},
            {"Quantity", "shares"}, {"Shares", "shares"}, {"Stück", "shares"}, {"Anzahl", "shares"},
            {"Price", "price"}, {"Kurs", "price"}, {"Fee", "fee"}, {"Fees & Comm", "fee"},
            {"Commission", "fee"}, {"Gebühren", "fee"}, {"Amount ($)", "amount"}, {"Betrag", "amount"},
            {"Dividend", "dividend"}, {"Dividend Amount", "dividend"}, {"Book Value", "none"}, {"", "none"},
        };
        // The list holds UTF-8 because of the umlauts, so the header must be read with fromUtf8.
        // The roles are plain ASCII.
        for (const auto &c : cases)
            QTest::newRow(c[0]) << QString::fromUtf8(c[0]) << QString::fromLatin1(c[1]);
    }
    void headerRoles()
    {
        QFETCH(QString, header);
        QFETCH(QString, role);
        QCOMPARE(RoleWord(RoleOfHeader(header)), role);
    }

    // The code a type word gets before the user changes the mapping. The whole text has to match,
    // so "BUY TO OPEN" gets none although "Buy" is known. Words may be in either case, but a bare
    // code letter must be a capital: "U" is taken, "b" is not. An empty result means that rows of
    // this type are skipped until a code is given.
    void defaultCodes()
    {
        const char *cases[][2] = {
            {"Buy", "B"}, {"BOUGHT", "B"}, {"Kauf", "B"}, {"sell", "S"}, {"Sold", "S"}, {"Verkauf", "S"},
            {"Dividend", "C"}, {"Distribution", "C"}, {"Dividende", "C"}, {"Reinvested Dividend", "D"},
            {"REINVEST", "D"}, {"Fee", "F"}, {"Gebühr", "F"}, {"Unit Fee", "U"}, {"Div. Shares", "D"},
            {"Cash Div.", "C"}, {"Fee Cash", "F"}, {"U", "U"}, {"BUY TO OPEN", ""}, {"Transfer", ""},
            {"b", ""},
        };
        for (const auto &c : cases)
            QCOMPARE(DefaultCode(QString::fromUtf8(c[0])), QString::fromLatin1(c[1]));
    }

    // The flag says which decimal sign the column has, since one figure alone cannot tell. The
    // expected text is either the value without trailing zeros or the word for one of three
    // errors.
    void figures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("value");   // or "empty", "unreadable", "range"
        QTest::newRow("plain") << "12.5" << false << "12.5";
        QTest::newRow("thousands, point") << "1,234.56" << false << "1234.56";
        QTest::newRow("thousands, comma") << "1.234,56" << true << "1234.56";
        QTest::newRow("currency and sign") << "-$1,000.00" << false << "-1000";
        // A minus sign may follow the digits and the currency sign may follow the minus, so this
        // reads as -1234.5.
        QTest::newRow("euro after, trailing minus") << "1.234,50- €" << true << "-1234.5";
        // Brackets around a figure make it negative.
        QTest::newRow("brackets") << "(15.00)" << false << "-15";
        QTest::newRow("code and blanks") << " EUR 4 950,5 " << true << "4950.5";
        // 0.00005 lies halfway between 0.0000 and 0.0001. The half goes to the even neighbour,
        // which is 0.
        QTest::newRow("five decimals round half even") << "0.00005" << false << "0";
        QTest::newRow("empty") << "  " << false << "empty";
        QTest::newRow("words") << "n/a" << false << "unreadable";
        QTest::newRow("two decimal points") << "1.2.3" << false << "unreadable";
        // With a decimal point set, a comma can only separate thousands, and one digit after it
        // does not make a thousand. The figure is refused rather than read as 125.
        QTest::newRow("comma decimal in a point column") << "12,5" << false << "unreadable";
        // Made of digits alone, but more than the figure type can hold. It is told apart from
        // unreadable text so that the report can name the reason.
        QTest::newRow("too large") << "99999999999999999999" << false << "range";
    }
    void figures()
    {
        QFETCH(QString, text);
        QFETCH(bool, comma);
        QFETCH(QString, value);
        const Figure f = ReadFigure(text, comma ? Decimal::Comma : Decimal::Point);
        // Turns the error into the word used in the data rows. The value is looked at only when
        // none of the three errors is set.
        const QString got = f.error == FigureError::Empty         ? QStringLiteral("empty")
                            : f.error == FigureError::NotReadable ? QStringLiteral("unreadable")
                            : f.error == FigureError::OutOfRange  ? QStringLiteral("range")
                                                                  : plain(f.value);
        QCOMPARE(got, value);
    }

    // The decimal sign is decided for a column as a whole. One value that allows a single reading
    // settles it: "0.5" makes the point the decimal sign, so "1.234" beside it is a little over 1.
    // In "1.000.000" the point occurs twice and must separate thousands, which leaves the comma.
    // "1,234" and "5,678" fit both readings and stay open. Figures without any separator count as
    // having a point.
    void decimalsFound()
    {
        QCOMPARE(FindDecimal({"1.234,56", "12,5"}), DecimalFinding::Comma);
        QCOMPARE(FindDecimal({"1,234.56", "12"}), DecimalFinding::Point);
        QCOMPARE(FindDecimal({"1,234", "5,678"}), DecimalFinding::Ambiguous);
        QCOMPARE(FindDecimal({"1.234", "0.5"}), DecimalFinding::Point);
        QCOMPARE(FindDecimal({"1.000.000"}), DecimalFinding::Comma);
        QCOMPARE(FindDecimal({"100", "7"}), DecimalFinding::Point);
    }

    // A day above 12 settles the order for the whole column: 15.03.2024 can only be day first, and
    // 01.04.2024 follows it. A month written as a name settles it too. Where no day is above 12
    // the finding is Ambiguous. The finding is kept as an int, so the enum needs no registration
    // as a column type.
    void dates_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("finding");
        QTest::addColumn<QString>("first");   // the first value read in the found (or M/D/Y) order
        using D = DateFinding;
        // A time after the date is ignored.
        QTest::newRow("ISO") << QStringList{"2024-03-15", "2024-12-01T10:30:00Z"} << int(D::YearMonthDay) << "2024-03-15";
        QTest::newRow("German") << QStringList{"15.03.2024", "01.04.2024"} << int(D::DayMonthYear) << "2024-03-15";
        QTest::newRow("US, 2-digit year") << QStringList{"3/15/24", "4/1/24"} << int(D::MonthDayYear) << "2024-03-15";
        QTest::newRow("all days up to 12") << QStringList{"03/04/2024", "05/06/2024"} << int(D::Ambiguous) << "2024-03-04";
        QTest::newRow("month names") << QStringList{"15-Mar-2024 10:00", "1 Apr 2024"} << int(D::DayMonthYear) << "2024-03-15";
        QTest::newRow("US with a name") << QStringList{"Mar 15, 2024"} << int(D::MonthDayYear) << "2024-03-15";
        QTest::newRow("no dates") << QStringList{"soon", "12"} << int(D::None) << "";
    }
    void dates()
    {
        QFETCH(QStringList, values);
        QFETCH(int, finding);
        QFETCH(QString, first);
        QCOMPARE(int(FindDateOrder(values)), finding);
        // An open order is read as month/day/year, so 03/04/2024 is 4 March. A date that begins
        // with the year reads correctly with either order, which is why YearMonthDay needs no case
        // of its own.
        const dates::Order order = finding == int(DateFinding::DayMonthYear) ? dates::Order::DayMonthYear
                                                                              : dates::Order::MonthDayYear;
        const std::optional<QDate> d = ReadBrokerDate(values.first(), order);
        QCOMPARE(d ? d->toString(Qt::ISODate) : QString(), first);
        // A day that the month does not have is refused, not carried over into March.
        QVERIFY(!ReadBrokerDate(u"31.02.2024", dates::Order::DayMonthYear));
    }

    // A small file per rule, planned against the base portfolio.
    void plans_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QString>("summary");

        QTest::newRow("comma, English header, commission")
            << QByteArray("Date,Type,Name,Shares,Price,Commission\n2024-03-15,Buy,Acme Fund,10,12.50,5\n") << ""
            << "2 1 B 2024-03-15 12.5 10 5 0" << QStringList() << "1 row: 1 record ready, 0 already in the portfolio, 0 skipped";
        // "1.000" and "250" alone would leave open whether the point separates thousands. The
        // prices and fees of the same file clearly have a decimal comma, so the shares are read as
        // 1000.
        QTest::newRow("semicolon, German, decimal comma; thousands taken from the other columns")
            << QByteArray("Datum;Typ;Wertpapier;Stück;Kurs;Gebühren\n15.03.2024;Kauf;Acme Fund;1.000;12,50;4,95\n"
                          "01.04.2024;Verkauf;Acme Fund;250;13,10;4,95\n")
            << ""
            << "2 1 B 2024-03-15 12.5 1000 4.95 0\n3 1 S 2024-04-01 13.1 250 4.95 0" << QStringList()
            << "2 rows: 2 records ready, 0 already in the portfolio, 0 skipped";
        // The base portfolio has two funds, so the new one is planned as number 3. The name
        // decides when a symbol column stands beside it, and the comma inside the quotes belongs
        // to the name.
        QTest::newRow("tab, quoted name, a new fund by its name beside a symbol")
            << QByteArray("Date\tAction\tSymbol\tDescription\tQuantity\tPrice\n"
                          "2024-03-15\tBUY\tNEW\t\"New, Fund\"\t5\t2\n")
            << "" << "2 3 B 2024-03-15 2 5 0 0" << QStringList()
            << "1 row: 1 record ready, 0 already in the portfolio, 0 skipped";
        QTest::newRow("types: reinvested, dividend and fee from the amount, figures made positive, unknown skipped")
            << QByteArray("Date,Type,Name,Quantity,Price,Fees,Amount\n"
                          "2024-01-10,Reinvested Dividend,Acme Fund,2,11,,-22\n"
                          "2024-01-11,Dividend,Acme Fund,,,,-40.00\n"
                          "2024-01-12,Fee,Acme Fund,,,,-7.5\n"
                          "2024-01-13,Fee,Acme Fund,,,3,-7.5\n"
                          "2024-01-14,Transfer,Acme Fund,10,,,\n"
                          "2024-01-15,,Acme Fund,10,,,\n")
            << ""
            << "2 1 D 2024-01-10 11 2 0 0\n3 1 C 2024-01-11 0 0 0 40\n4 1 F 2024-01-12 0 0 7.5 0\n"
               "5 1 F 2024-01-13 0 0 3 0"
            << QStringList{"Line 6: unknown type (\"Transfer\")", "Line 7: unknown type"}
            << "6 rows: 4 records ready, 0 already in the portfolio, 2 skipped";
        // Same kind of row as the skipped transfer above, but the mapping now gives its type the
        // code B.
        QTest::newRow("a mapping change makes an unknown type a purchase")
            << QByteArray("Date,Type,Name,Quantity,Price\n2024-01-14,Transfer,Acme Fund,10,1\n")
            << "type \"Transfer\": B" << "2 1 B 2024-01-14 1 10 0 0" << QStringList()
            << "1 row: 1 record ready, 0 already in the portfolio, 0 skipped";
        // Negative shares mean a sale and are stored as positive in the plan. Both amounts are
        // positive here and do not matter, because the sign of the shares comes first.
        QTest::newRow("no type column: signed shares decide")
            << QByteArray("Date,Name,Shares,Price,Amount\n2024-01-10,Acme Fund,5,10,50\n2024-01-11,Acme Fund,-3,10,30\n")
            << "" << "2 1 B 2024-01-10 10 5 0 0\n3 1 S 2024-01-11 10 3 0 0" << QStringList()
            << "2 rows: 2 records ready, 0 already in the portfolio, 0 skipped";
        // With unsigned shares the money tells the direction: -50 was paid out for a purchase, 30
        // came in from a sale.
        QTest::newRow("no type column: the amount's sign decides")
            << QByteArray("Date,Name,Shares,Price,Amount\n2024-01-10,Acme Fund,5,10,-50\n2024-01-11,Acme Fund,3,10,30\n")
            << "" << "2 1 B 2024-01-10 10 5 0 0\n3 1 S 2024-01-11 10 3 0 0" << QStringList()
            << "2 rows: 2 records ready, 0 already in the portfolio, 0 skipped";
        QTest::newRow("holdings in date order whatever the file's order, purchases first on a date")
            << QByteArray("Date,Type,Name,Shares,Price\n"
                          "2024-02-01,Sell,Beta Fund,30,1\n"
                          "2024-01-01,Buy,Beta Fund,20,1\n"
                          "2024-02-01,Buy,Beta Fund,10,1\n"
                          "2024-02-02,Sell,Beta Fund,0.0001,1\n"
                          "1996-01-14,Sell,Acme Fund,1,10\n"
                          "1996-01-15,Sell,Acme Fund,100,10\n")
            << ""
            << "7 1 S 1996-01-15 10 100 0 0\n3 2 B 2024-01-01 1 20 0 0\n4 2 B 2024-02-01 1 10 0 0\n"
               "2 2 S 2024-02-01 1 30 0 0"
            << QStringList{"Line 5: a sale of more shares than held on that date (0 held, 0.0001 given up)",
                           "Line 6: a sale of more shares than held on that date (0 held, 1 given up)"}
            << "6 rows: 4 records ready, 0 already in the portfolio, 2 skipped";
        QTest::newRow("duplicates one for one")
            << QByteArray("Date,Type,Name,Shares,Price,Commission\n"
                          "1996-01-15,Buy,Acme Fund,100,10,50\n"
                          "1996-01-15,Buy,Acme Fund ,100,10.00,50\n")
            << "" << "3 1 B 1996-01-15 10 100 50 0" << QStringList{"Line 2: already in the portfolio"}
            << "2 rows: 1 record ready, 1 already in the portfolio, 0 skipped";
        QTest::newRow("bad rows")
            << QByteArray("Date,Type,Name,Shares,Price\n"
                          "31/02/2024,Buy,Acme Fund,1,1\n"
                          "15/03/2024,Buy,,1,1\n"
                          "15/03/2024,Buy,\"Say \"\"Hi\"\"\",1,1\n"
                          "15/03/2024,Buy,Acme Fund,lots,1\n"
                          "15/03/2024,Buy,Acme Fund,1,99999999999999999\n"
                          "15/03/2024,Buy,Acme Fund,1,0\n"
                          "16/03/2024,Buy,Acme Fund,1,1\n")
            << ""
            << "8 1 B 2024-03-16 1 1 0 0"
            << QStringList{"Line 2: date not readable (\"31/02/2024\")", "Line 3: no fund name",
                           "Line 4: a fund name cannot hold a double quotation mark (\"Say \"Hi\"\")",
                           "Line 5: figure not readable (\"lots\")",
                           "Line 6: a figure out of range (\"99999999999999999\")",
                           "Line 7: figures that the type does not allow (Bought: the price and the shares must be above 0)"}
            << "7 rows: 1 record ready, 0 already in the portfolio, 6 skipped";
        // Both figures can be held on their own, but their product of 8.1 x 10^20 cannot. No
        // single cell is to blame, so the message quotes none.
        QTest::newRow("a book value out of range")
            << QByteArray("Date,Type,Name,Shares,Price\n2024-01-01,Buy,Acme Fund,900000000000,900000000\n")
            << "" << "" << QStringList{"Line 2: a figure out of range"}
            << "1 row: 0 records ready, 0 already in the portfolio, 1 skipped";
    }
    // The portfolio is const here because planning only reads it. Nothing changes before
    // ApplyPlan.
    void plans()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, mapping);
        QFETCH(QString, records);
        QFETCH(QStringList, skipped);
        QFETCH(QString, summary);
        const AppState state = base();
        const csvfile::Table t = tableOf(csv);
        const Plan p = MakePlan(state.Portfolio, t, mappingOf(t, mapping));
        QCOMPARE(recordsOf(p), records);
        QCOMPARE(SkippedLines(p), skipped);
        QCOMPARE(SummaryLine(p), summary);
    }

    // As the record entry form refuses it: a sale that would leave the
    // portfolio's later sales selling shares the fund no longer holds.
    void saleLeavesEnoughForLaterSales()
    {
        // The fund holds 100 shares from January until all are sold on 3 June. Selling 60 on 20
        // January would leave 40 for a sale of 100, so the row is skipped although 100 are held
        // that day. The 10 shares bought and sold again in May leave the 100 untouched and pass.
        AppState state = base();
        fixture::addRecord(state, fixture::sold(1, QDate(1996, 6, 3)));   // all 100 sold in June
        const csvfile::Table t = tableOf("Date,Type,Name,Shares,Price\n"
                                         "1996-01-20,Sell,Acme Fund,60,10\n"
                                         "1996-05-02,Buy,Acme Fund,10,10\n"
                                         "1996-05-03,Sell,Acme Fund,10,10\n");
        const Plan p = MakePlan(state.Portfolio, t, GuessMapping(t).mapping);
        QCOMPARE(recordsOf(p), QStringLiteral("3 1 B 1996-05-02 10 10 0 0\n4 1 S 1996-05-03 10 10 0 0"));
        QCOMPARE(SkippedLines(p), QStringList{"Line 2: a sale of more shares than held on that date (100 held, 0 "
                                              "of them not sold later, 60 given up)"});
    }

    // Where the file fits two readings, the plan uses one and says so in its notes. The unquoted
    // 1,234 in the first row splits in two: the price is 1, and 234 falls into a sixth field
    // beyond the header. The quoted "2,500" is what leaves the price column open.
    void openColumnsAreNamed()
    {
        const AppState state = base();
        const csvfile::Table t = tableOf("Date,Type,Name,Shares,Price\n03/04/2024,Buy,Acme Fund,1,1,234\n"
                                         "05/06/2024,Buy,Acme Fund,2,\"2,500\"\n");
        const Guess g = GuessMapping(t);
        QVERIFY(g.ambiguousDates);
        // Columns count from 0 in the guess but from 1 in the mapping text, so the price is 4 here
        // and "decimal 5" below.
        QCOMPARE(g.ambiguousDecimals, QList<int>{4});
        const Plan p = MakePlan(state.Portfolio, t, g.mapping);
        QCOMPARE(p.notes, (QStringList{
                              "The dates of column \"Date\" could be day/month/year or month/day/year: read as "
                              "month/day/year.",
                              "The figures of column \"Price\" could have a decimal point or a decimal comma: read "
                              "with a decimal point."}));
        QCOMPARE(recordsOf(p), QStringLiteral("2 1 B 2024-03-04 1 1 0 0\n3 1 B 2024-05-06 2500 2 0 0"));
        // The other reading of the same file: 03/04 turns from 4 March into 3 April, and the price
        // of 2,500 from 2500 into 2.5.
        const Plan other = MakePlan(state.Portfolio, t, mappingOf(t, "dates: day-month-year\ndecimal 5: comma"));
        QCOMPARE(recordsOf(other), QStringLiteral("2 1 B 2024-04-03 1 1 0 0\n3 1 B 2024-06-05 2.5 2 0 0"));
    }

    void headerlessFileIsMappedByHand()
    {
        const csvfile::Table t = tableOf("2024-03-15,Acme Fund,10,2\n");
        const Guess g = GuessMapping(t);
        QVERIFY(!g.mapping.hasHeader);
        QCOMPARE(MakePlan(base().Portfolio, t, g.mapping).records.size(), std::size_t(0));
        const Plan p = MakePlan(base().Portfolio, t, mappingOf(t, "column 1: date\ncolumn 2: name\ncolumn 3: shares\ncolumn 4: price"));
        QCOMPARE(recordsOf(p), QStringLiteral("1 1 B 2024-03-15 2 10 0 0"));
    }

    void limits()
    {
        // 28 funds in the portfolio: two new ones fit, the third does not.
        AppState state = base();
        for (int k = 3; k <= 28; ++k)
            fixture::addFund(state, QStringLiteral("Fund %1").arg(k));
        QByteArray csv("Date,Type,Name,Shares,Price\n");
        for (const char *name : {"New A", "New B", "New C", "New A"})
            csv += QByteArray("2024-01-02,Buy,") + name + ",1,1\n";
        Plan p = MakePlan(state.Portfolio, tableOf(csv), GuessMapping(tableOf(csv)).mapping);
        QCOMPARE(p.newFunds, (QStringList{"New A", "New B"}));
        QCOMPARE(SkippedLines(p), QStringList{"Line 4: beyond the 30-fund limit (\"New C\")"});
        QCOMPARE(NewFundsLine(p), QStringLiteral("2 new funds: New A, New B"));

        // 998 records: the two oldest rows of the file fit, the rest are listed.
        state = base();
        // base() brings one record and the loop adds 997, which leaves room for two.
        for (int i = 2; i <= 998; ++i)
            fixture::addRecord(state, fixture::bought(1));
        csv = "Date,Type,Name,Shares,Price\n";
        for (int day = 5; day >= 1; --day)
            csv += QByteArray("2024-01-0") + QByteArray::number(day) + ",Buy,Acme Fund,1,1\n";
        p = MakePlan(state.Portfolio, tableOf(csv), GuessMapping(tableOf(csv)).mapping);
        QCOMPARE(recordsOf(p), QStringLiteral("6 1 B 2024-01-01 1 1 0 0\n5 1 B 2024-01-02 1 1 0 0"));
        QCOMPARE(SkippedLines(p), (QStringList{"Line 2: beyond the 1000-record limit",
                                               "Line 3: beyond the 1000-record limit",
                                               "Line 4: beyond the 1000-record limit"}));
    }

    // Alpha New is added as fund 3 and moves to 2 when the names are sorted, which makes Beta Fund
    // number 3. The records must follow this change, and the price typed before the import must be
    // cleared.
    void applyAddsSortsAndMarks()
    {
        AppState state = base();
        state.Portfolio.FundTotals(2, 1) = Currency::fromInt(12);   // a typed current price
        const csvfile::Table t = tableOf("Date,Type,Name,Shares,Price,Amount\n"
                                         "2024-02-01,Buy,Alpha New,5,2,\n"
                                         "1990-01-01,Buy,Acme Fund,1,3,\n"
                                         "2024-03-01,Dividend,Beta Fund,,,12\n");
        const Plan p = MakePlan(state.Portfolio, t, GuessMapping(t).mapping);
        QCOMPARE(NewFundsLine(p), QStringLiteral("1 new fund: Alpha New"));
        // Filled if the records could not be sorted after the import, which is not a failure of
        // the import itself. It stays empty here.
        std::optional<Message> sortMessage;
        QVERIFY(ApplyPlan(state.Portfolio, p, &sortMessage));
        QVERIFY(!sortMessage);
        QCOMPARE(state.Portfolio.RecCount, qint16(4));
        QCOMPARE(state.Portfolio.FundCount, qint16(3));
        QCOMPARE(state.Portfolio.FileChanged, 1);
        QVERIFY(state.Portfolio.FundTotals(2, 1).isZero());
        // Funds in name order, records in date order, each under its fund.
        QCOMPARE(state.Portfolio.FundNames(0, 1), QStringLiteral("Acme Fund"));
        QCOMPARE(state.Portfolio.FundNames(0, 2), QStringLiteral("Alpha New"));
        QCOMPARE(state.Portfolio.FundNames(0, 3), QStringLiteral("Beta Fund "));
        // Date, code, fund number and book value, oldest record first. The book values are 1 x 3 =
        // 3, the old 1050, 5 x 2 = 10, and -12 for the dividend.
        const char *expected[][4] = {
            {"1990-01-01", "B", "1", "3"}, {"1996-01-15", "B", "1", "1050"}, {"2024-02-01", "B", "2", "10"},
            {"2024-03-01", "C", "3", "-12"}};
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(state.Portfolio.RecVars(portfolio::recvar::Date, i).date().toString(Qt::ISODate),
                     QLatin1String(expected[i - 1][0]));
            QCOMPARE(portfolio::CodeOf(state.Portfolio, i), QLatin1String(expected[i - 1][1]));
            QCOMPARE(state.Portfolio.NumTable(field::Fund, i), Currency::fromText(QLatin1String(expected[i - 1][2])));
            QCOMPARE(state.Portfolio.NumTable(field::BookValue, i), Currency::fromText(QLatin1String(expected[i - 1][3])));
        }
    }

    // A plan fits only the portfolio it was made from. ApplyPlan has to notice both a changed
    // portfolio and a bad record before it writes anything, since a stop halfway would leave some
    // rows imported.
    void applyIsAllOrNothing()
    {
        AppState state = base();
        const csvfile::Table t = tableOf("Date,Type,Name,Shares,Price\n2024-02-01,Buy,Acme Fund,5,2\n");
        const Plan p = MakePlan(state.Portfolio, t, GuessMapping(t).mapping);
        // The portfolio changed after the plan was made: nothing happens.
        fixture::addRecord(state, fixture::bought(2));
        // The exported text serves as a snapshot: if it is equal afterwards, no exported figure,
        // date or name has changed.
        const QByteArray before = portfolio::exportcsv::RecordsCsv(state.Portfolio);
        QVERIFY(!ApplyPlan(state.Portfolio, p));
        QCOMPARE(state.Portfolio.RecCount, qint16(2));
        QCOMPARE(state.Portfolio.FileChanged, 0);
        QCOMPARE(portfolio::exportcsv::RecordsCsv(state.Portfolio), before);
        // A plan whose record names no fund is refused whole, too.
        Plan broken = MakePlan(state.Portfolio, t, GuessMapping(t).mapping);
        // The good record stays in front of the bad one, so an import that stopped only at the bad
        // record would show in the comparison. Fund 9 does not exist among the two funds. The plan
        // itself was made anew, so its age cannot be the reason for the refusal.
        broken.records.push_back(broken.records.front());
        broken.records.back().fund = 9;
        QVERIFY(!ApplyPlan(state.Portfolio, broken));
        QCOMPARE(portfolio::exportcsv::RecordsCsv(state.Portfolio), before);
    }

    // A mapping must survive being written as text and read again. It is read over an empty
    // Mapping, so anything the text left out would be missing from the result.
    void mappingTextReadsBack()
    {
        const csvfile::Table t = tableOf("Datum;Typ;Name;Stück\n15.03.2024;Kauf;A \"x\";1,5\n");
        Mapping m = GuessMapping(t).mapping;
        m.setRole(2, Role::Symbol);
        m.setCode(QStringLiteral("Kauf"), QStringLiteral("D"));
        // The quotation marks, the backslash and the line break have to be escaped in the text,
        // which holds one setting per line.
        m.setCode(QStringLiteral("say \"so\"\\\nnow"), QStringLiteral("S"));
        const std::optional<Mapping> back = MappingFromText(m.toText(), Mapping());
        QVERIFY(back);
        QCOMPARE(back->toText(), m.toText());
        QCOMPARE(back->codeFor(QStringLiteral("say \"so\"\\\nnow")), QStringLiteral("S"));
        QString why;
        // One bad line refuses the whole text, even after a good one, and the message names the
        // line.
        QVERIFY(!MappingFromText(QStringLiteral("column 2: date\ncolumn 3: colour\n"), m, &why));
        QCOMPARE(why, QStringLiteral("line 2: no role \"colour\""));
        QVERIFY(!MappingFromText(QStringLiteral("type \"Kauf\": X"), m, &why));
        // A role given to a column leaves the column that had it.
        QVERIFY(MappingFromText(QStringLiteral("column 3: date"), m)->columnOf(Role::Date) == 2);
    }

    // Exports the sample portfolio, imports the text into an empty one, and expects the same
    // records. The fund names are not there beforehand, so the import has to create each fund.
    void samplePortfolioRoundTrip()
    {
        // LEDGERWICK_TEST_DATA must expand to a string literal, because it is joined with the
        // literal after it at compile time.
        std::optional<portfoliofile::Tables> t =
            portfoliofile::ReadFile(QStringLiteral(LEDGERWICK_TEST_DATA "/../../samples/Dtasampl.PQS"));
        QVERIFY(t);
        AppState sample;
        sample.Portfolio.RecCount = t->RecCount;
        sample.Portfolio.FundCount = t->ItemCount;
        sample.Portfolio.NumTable = t->NumTable;
        sample.Portfolio.RecVars = t->RecVars;
        sample.Portfolio.FundNames = t->FundNames;

        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));   // the export reads the same anywhere
        const csvfile::Table csv = tableOf(portfolio::exportcsv::RecordsCsv(sample.Portfolio));
        AppState empty;
        fixture::makeTables(empty);
        const Plan p = MakePlan(empty.Portfolio, csv, GuessMapping(csv).mapping);
        QCOMPARE(SkippedLines(p), QStringList());
        QVERIFY(ApplyPlan(empty.Portfolio, p));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        // The same records, each under the same fund name.
        auto describe = [](const AppState &s) {
            // Describes each record by its fund's name, since the fund numbers may differ between
            // the two portfolios. The lines are sorted at the end because records of the same date
            // may stand in another order after the import.
            QStringList out;
            for (int i = 1; i <= s.Portfolio.RecCount; ++i) {
                QStringList f{s.Portfolio.FundNames(0, int(s.Portfolio.NumTable(field::Fund, i).truncateToWhole())),
                              portfolio::CodeOf(s.Portfolio, i), dates::CellDate(s.Portfolio.RecVars(1, i))->toString(Qt::ISODate)};
                for (int row = 1; row <= 5; ++row)
                    f << s.Portfolio.NumTable(row, i).toString();
                out << f.join(QLatin1Char(' '));
            }
            out.sort();
            return out;
        };
        QCOMPARE(empty.Portfolio.RecCount, sample.Portfolio.RecCount);
        QCOMPARE(empty.Portfolio.FundCount, sample.Portfolio.FundCount);
        QCOMPARE(describe(empty), describe(sample));
        // Importing the export again adds nothing.
        const Plan again = MakePlan(empty.Portfolio, csv, GuessMapping(csv).mapping);
        // Each of the 42 rows finds its own partner among the records just imported. Records are
        // matched one for one, so equal rows need as many equal records.
        QCOMPARE(SummaryLine(again), QStringLiteral("42 rows: 0 records ready, 42 already in the portfolio, 0 skipped"));
    }

    void sampleBrokerExport()
    {
        std::optional<portfoliofile::Tables> t =
            portfoliofile::ReadFile(QStringLiteral(LEDGERWICK_TEST_DATA "/../../samples/Dtasampl.PQS"));
        QVERIFY(t);
        AppState sample;
        sample.Portfolio.RecCount = t->RecCount;
        sample.Portfolio.FundCount = t->ItemCount;
        sample.Portfolio.NumTable = t->NumTable;
        sample.Portfolio.RecVars = t->RecVars;
        sample.Portfolio.FundNames = t->FundNames;
        const csvfile::ReadResult r = csvfile::ReadFile(QStringLiteral(LEDGERWICK_TEST_DATA "/../../samples/BrokerSampl.csv"));
        QVERIFY(r.table);
        const Plan p = MakePlan(sample.Portfolio, *r.table, GuessMapping(*r.table).mapping);
        // The report comes in a fixed order: how the file was read, the summary, the new funds,
        // then the skipped lines. The row already in the portfolio is not counted as skipped, but
        // it is still listed with its line.
        QCOMPARE(ReportLines(*r.table, p),
                 (QStringList{"Read as UTF-8, fields separated by commas.",
                              "9 rows: 8 records ready, 1 already in the portfolio, 0 skipped",
                              "1 new fund: Aurora Clean Energy", "Line 2: already in the portfolio"}));
    }

    // Runs the import driver over the files kept in the corpus directory. The failures are joined
    // into one message, so a single run shows them together.
    void fuzzFindingsReplay()
    {
        const QStringList failures = ReplayCorpus(QDir(QStringLiteral(LEDGERWICK_TEST_DATA "/../fuzz/import-corpus")),
                                                  importdrive::drive);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestImportCsv)
#include "tst_importcsv.moc"
