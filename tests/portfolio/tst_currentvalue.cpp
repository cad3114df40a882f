// The current value of all funds: the empty-fund check, the prices typed
// cell by cell and kept between visits, the sums and their check, the table
// of the results, its report text and its printout on one or two pages.
#include "portfolio/currentvalue.h"

#include "core/picture.h"
#include "core/printout.h"
#include "support/portfoliofixture.h"
#include "support/printedlines.h"

#include <QLocale>
#include <QtTest>

using fixture::Record;

namespace {

using Rows = QList<QPair<int, QStringList>>;
using Prices = QList<double>;

// The one date that holding() gives its records. These tests never vary it.
const QDate kDay(2001, 2, 3);

// Builds a record positionally, so the order of the values must follow the fields of Record. A
// sale is passed with code "S" and with negative shares and book value, because the sums simply
// add them: 10 and -10 shares leave none.
Record holding(int fund, double shares, double book, const QString &code = QStringLiteral("B"))
{
    return {fund, code, kDay, 1, shares, 0, 0, book};
}

// A portfolio of funds "Fund A", "Fund B", ... with their records, and the
// prices form opened on it.
struct Portfolio {
    // Funds are numbered from 1, and the same number is used in the records and as the second
    // index of FundTotals. The tables must exist before funds go into them, and the funds are
    // added before the records that refer to them.
    Portfolio(int funds, const QList<Record> &records)
    {
        fixture::makeTables(state);
        for (int f = 1; f <= funds; ++f)
            fixture::addFund(state, name(f));
        for (const Record &r : records)
            fixture::addRecord(state, r);
    }

    // Fund 1 gives 'A' + 0, "Fund A", and fund 26 gives "Fund Z". From 27 on the number itself is
    // used, as in "Fund 27", so that names still begin with "Fund " in the thirty-fund printout.
    static QString name(int f) { return f <= 26 ? QStringLiteral("Fund %1").arg(QChar('A' + f - 1)) : QStringLiteral("Fund %1").arg(f); }

    // Row 2 of FundTotals holds the prices, with the list's first price going to fund 1. A price
    // of 0 stands for no price. Call this before calculate(), which opens the form and keeps what
    // it finds here.
    void setPrices(const Prices &prices)
    {
        for (int f = 1; f <= prices.size(); ++f)
            state.Portfolio.FundTotals(2, f) = Currency::fromDouble(prices.at(f - 1));
    }

    // Calculate as the prices form runs it, and the table it shows.
    void calculate()
    {
        // OpenPrices clears the old sums but keeps the prices, provided fund 1 has one. A test
        // that calls calculate() must therefore give its first fund a price other than 0.
        portfolio::OpenPrices(state.Portfolio);
        QCOMPARE(portfolio::SumFunds(state.Portfolio), std::nullopt);
        // The report text needs its slots before FillValueTable runs, since that call writes the
        // report into ReportText[1] and [2] besides returning the table.
        state.Portfolio.ReportText.redim(0, 3);
        content = portfolio::FillValueTable(state.Portfolio);
        portfolio::ShowTable(grid, content);
    }

    QStringList row(int r) const { return fixture::rowTexts(grid, r); }

    AppState state;
    MemoryGrid grid;
    portfolio::TableContent content;
};

// The figures of one fund as the report prints them: 9 + 12 + 13 + 11 + 13 + 13 + 8 = 79
// characters. The nine blanks leave the name column empty, because the fund's name stands two
// lines above.
QString fundLine(const QString &shares, const QString &book, const QString &price, const QString &current,
                 const QString &gain, const QString &percent)
{
    return blanks(9) + RightAlign(shares, 12) + RightAlign(book, 13) + RightAlign(price, 11)
        + RightAlign(current, 13) + RightAlign(gain, 13) + RightAlign(percent, 8);
}

// Also 79 characters wide, but there is no price. The book value is one place wider than in
// fundLine and so ends in column 35, not 34. The nine blanks and the wider current total bring the
// columns back in step at 58.
QString totalLine(const QString &shares, const QString &book, const QString &current, const QString &gain,
                  const QString &percent)
{
    return "  Total: " + RightAlign(shares, 12) + RightAlign(book, 14) + blanks(9) + RightAlign(current, 14)
        + RightAlign(gain, 13) + RightAlign(percent, 8);
}

// 2 + 77 characters, the full width of fundLine and totalLine.
const QString kUnderline = "  " + QString(77, QLatin1Char('_'));

// The six lines that open the report. kUnderline has to stay defined above this list: objects in
// one source file are initialised in the order they are written, and the list copies its value.
const QStringList kReportTop{"                           Current Value of all Funds.", "",
                             "  Name of     Number          Book    Current      Current        Gain/   Gain/",
                             "     Fund     Shares          Cost      Price        Total        Loss    Loss%",
                             kUnderline, ""};

} // namespace

// Qt Test runs the private slots in the order declared and feeds a slot from the one of the same
// name ending in _data. Each data row builds its own Portfolio, so nothing carries over from one
// row to the next.
class TestCurrentValue : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The expected texts have a comma between thousands and a point
    // before the decimals, so the default locale is fixed here and does not depend on the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void checksForEmptyFunds_data();
    void checksForEmptyFunds();
    void keepsPricesBetweenVisits();
    void typesPrices_data();
    void typesPrices();
    void refusesAMissingPrice();
    void valuesEveryFund_data();
    void valuesEveryFund();
    void splitsTheReportFromTheTwelfthFund();
    void showsNoPercentageOfNothing_data();
    void showsNoPercentageOfNothing();
    void printsOneOrTwoPages_data();
    void printsOneOrTwoPages();
};

void TestCurrentValue::checksForEmptyFunds_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<bool>("refused");

    // The records stand in reverse order of the funds, so the check cannot rely on their order.
    QTest::newRow("every fund has a record") << QStringList{"A", "B"}
                                             << QList<Record>{holding(2, 1, 1), holding(1, 1, 1)} << false;
    // The gap lies between two funds that have records, so looking at the first or last fund alone
    // would miss it.
    QTest::newRow("the second fund has none") << QStringList{"A", "B", "C"}
                                              << QList<Record>{holding(1, 1, 1), holding(3, 1, 1)} << true;
    QTest::newRow("a fund without a name is passed over") << QStringList{"A", ""}
                                                          << QList<Record>{holding(1, 1, 1)} << false;
    // The missing name excuses a fund only while there are some records. With none at all the
    // check refuses, even though the single fund is nameless.
    QTest::newRow("a fund and no records at all") << QStringList{""} << QList<Record>{} << true;
}

void TestCurrentValue::checksForEmptyFunds()
{
    QFETCH(QStringList, names);
    QFETCH(QList<Record>, records);
    QFETCH(bool, refused);

    Portfolio p(int(names.size()), records);
    // Replaces the fixture's names, so that a row can contain an empty one. Row 0 of FundNames
    // holds the names.
    for (int f = 1; f <= names.size(); ++f)
        p.state.Portfolio.FundNames(0, f) = names.at(f - 1);
    const std::optional<Message> message = portfolio::CheckEmptyFunds(p.state.Portfolio, p.state);
    if (refused) {
        QCOMPARE(message, (Message{"You have Added a Fund Name but have not entered a record in it. Either delete "
                                   "the Fund name or add a record. I cannot work with an empty Fund.",
                                   "Help"}));
        // A refusal shows in two places, the returned message and the mode left in AppMode. When
        // the check passes, the mode stays 0.
        QCOMPARE(p.state.AppMode, portfolio::EmptyFundMode);
    } else {
        QCOMPARE(message, std::nullopt);
        QCOMPARE(p.state.AppMode, 0);
    }
}

void TestCurrentValue::keepsPricesBetweenVisits()
{
    Portfolio p(3, {holding(1, 1, 1), holding(2, 1, 1), holding(3, 1, 1)});
    // Fund B has no price here, which must neither wipe the prices of the others nor show up as
    // ".00".
    p.setPrices({20, 0, 1234.5});
    // Leftovers of an earlier calculation in the rows around the prices. They must be gone once
    // the form opens, or they would be added to the new sums.
    for (int row : {0, 1, 3, 4, 5, 6})
        p.state.Portfolio.FundTotals(row, 2) = Currency::fromInt(7);
    // Column 31 lies beyond the last of the 30 fund rows and has to be cleared as well.
    p.state.Portfolio.FundTotals(3, 31) = Currency::fromInt(7);

    portfolio::OpenPrices(p.state.Portfolio);
    QCOMPARE(p.state.Portfolio.RowIdx, 2);
    QCOMPARE(p.state.Portfolio.FundTotals(2, 3), Currency::fromDouble(1234.5));
    for (int row : {0, 1, 3, 4, 5, 6})
        QCOMPARE(p.state.Portfolio.FundTotals(row, 2), Currency());
    QCOMPARE(p.state.Portfolio.FundTotals(3, 31), Currency());
    const QList<QStringList> rows = portfolio::PriceRows(p.state.Portfolio);
    // The form has 34 rows however few funds there are; those after fund 3 are blank.
    QCOMPARE(rows.size(), 34);
    QCOMPARE(rows.mid(0, 4), (QList<QStringList>{{"Fund A", "20.00"}, {"Fund B", ""}, {"Fund C", "1,234.50"}, {"", ""}}));

    // Without a price for the first fund every kept price is forgotten.
    p.state.Portfolio.FundTotals(2, 1) = Currency();
    // The empty price of fund B wiped nothing above. It is fund 1 that decides, and its 0 here
    // also costs fund C its 1,234.50.
    portfolio::OpenPrices(p.state.Portfolio);
    QCOMPARE(p.state.Portfolio.FundTotals(2, 3), Currency());
    QCOMPARE(portfolio::PriceRows(p.state.Portfolio).at(2), (QStringList{"Fund C", ""}));
}

void TestCurrentValue::typesPrices_data()
{
    // Keys: a character typed, "\r" Enter, "\b" Backspace, "\x7f" Delete.
    // What each key did: the cell's new text in quotes, "beep", "down",
    // the message's text, or "-" for nothing at all.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<double>("price");

    // The cell is formatted with two decimals after each key, so the period leaves "20.00" looking
    // unchanged. The typed text is kept apart from the cell, which is how the following 5 gives
    // 20.50.
    QTest::newRow("2, 0, period, 5") << 1 << 1 << "20.5" << QStringList{"'2.00'", "'20.00'", "'20.00'", "'20.50'"} << 20.5;
    QTest::newRow("a letter is refused") << 1 << 1 << "1x" << QStringList{"'1.00'", "beep"} << 1.0;
    QTest::newRow("Backspace empties the cell and typing starts afresh")
        << 1 << 1 << "12\b3" << QStringList{"'1.00'", "'12.00'", "''", "'3.00'"} << 3.0;
    // "\x7f" has to end its literal: a hexadecimal escape takes in all hex digits that follow it,
    // so a digit typed after Delete would need a literal of its own.
    QTest::newRow("Delete does the same") << 1 << 1 << "7\x7f" << QStringList{"'7.00'", "''"} << 0.0;
    QTest::newRow("Enter moves down") << 1 << 1 << "5\r" << QStringList{"'5.00'", "down"} << 5.0;
    // Column 0 holds the names. Keys there do nothing, not even beep, and Enter does not move
    // down.
    QTest::newRow("the names cannot be changed") << 1 << 0 << "5\b\r\x7f" << QStringList{"-", "-", "-", "-"} << 0.0;
    QTest::newRow("row 30 takes a price") << 30 << 1 << "9" << QStringList{"'9.00'"} << 9.0;
    // The limit also answers Enter and Backspace, which arrive as typed characters. Delete takes
    // its own path and is silently ignored.
    QTest::newRow("below row 30 every character is refused")
        << 31 << 1 << "9\r\b\x7f" << QStringList{"30 Row limit.", "30 Row limit.", "30 Row limit.", "-"} << 0.0;
    // A 1 and fifteen zeros. The first fifteen digits make 100,000,000,000,000 and are accepted;
    // the sixteenth would make ten times that, so it beeps and the price stays. "?" marks a key
    // whose result is not compared.
    QTest::newRow("a price beyond every amount takes no more digits")
        << 1 << 1 << "1000000000000000" << (QStringList(15, "?") << "beep") << 100000000000000.0;
}

void TestCurrentValue::typesPrices()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, keys);
    QFETCH(QStringList, done);
    QFETCH(double, price);

    // One fund is enough for the row 30 case too, because the keys are judged by the row of the
    // grid and not by the number of funds.
    Portfolio p(1, {holding(1, 1, 1)});
    portfolio::OpenPrices(p.state.Portfolio);
    // One entry serves the whole run of keys. It must be told the selected cell before the first
    // key, and it has to be the same object throughout for the digits to build up.
    portfolio::PriceEntry entry;
    portfolio::PriceCellSelected(entry, row, col);
    QStringList did;
    for (const QChar key : keys) {
        // Delete has a function of its own; every other key, Enter and Backspace included, goes
        // through PriceCharTyped.
        const portfolio::PriceKeyOutcome o = key == QChar(0x7f) ? portfolio::PriceDeleted(p.state.Portfolio, entry)
                                                                : portfolio::PriceCharTyped(p.state.Portfolio, entry, key);
        if (o.message) {
            QCOMPARE(o.message->title, QStringLiteral("Help"));
            did << o.message->text;
        } else if (o.beep) {
            did << "beep";
        } else if (o.moveDown) {
            // An outcome is noted by the first branch that fits. An emptied cell has a cellText
            // that is present but empty, so it is noted as '' and not as "-".
            did << "down";
        } else if (o.cellText) {
            did << "'" + *o.cellText + "'";
        } else {
            did << "-";
        }
    }
    // value(i) gives an empty string past the end, so a run that did too little fails in the
    // comparison instead of reading outside the list. The sizes are compared afterwards to catch
    // surplus entries.
    for (int i = 0; i < done.size(); ++i)
        if (done.at(i) != QLatin1String("?"))
            QCOMPARE(did.value(i), done.at(i));
    QCOMPARE(did.size(), done.size());
    // For row 31 the price of row 30 is examined instead, to show that a refused key did not spill
    // into the last valid row.
    QCOMPARE(p.state.Portfolio.FundTotals(2, qMin(row, 30)), row > 30 ? Currency() : Currency::fromDouble(price));
}

void TestCurrentValue::refusesAMissingPrice()
{
    // Fund B holds shares and has no price; fund C sold everything and
    // needs none.
    Portfolio p(3, {holding(1, 100, 950), holding(2, 5, 50), holding(3, 10, 100), holding(3, -10, -80, "S")});
    p.setPrices({12, 0, 0});
    portfolio::OpenPrices(p.state.Portfolio);
    QCOMPARE(portfolio::SumFunds(p.state.Portfolio), (Message{"Check missing entry", "Entry Error"}));
    // Fund A alone could have been valued, but a refusal leaves no partial sums in any column. The
    // typed prices remain, so the user can fill the gap and go on.
    for (int f = 1; f <= 31; ++f)
        for (int row : {0, 1, 3, 4, 5, 6})
            QCOMPARE(p.state.Portfolio.FundTotals(row, f), Currency());
    QCOMPARE(p.state.Portfolio.FundTotals(2, 1), Currency::fromInt(12));

    // Supplying the price is enough; SumFunds can run again without reopening the form.
    p.state.Portfolio.FundTotals(2, 2) = Currency::fromInt(3);
    QCOMPARE(portfolio::SumFunds(p.state.Portfolio), std::nullopt);
    // Shares, book value and cost (the sale is no cost) of each fund.
    QCOMPARE(p.state.Portfolio.FundTotals(0, 3), Currency());
    // Book value 100 - 80 = 20, although no shares are left.
    QCOMPARE(p.state.Portfolio.FundTotals(1, 3), Currency::fromInt(20));
    // The cost counts the purchase of 100 only. It is what the gain is measured against once the
    // book value is used up.
    QCOMPARE(p.state.Portfolio.FundTotals(6, 3), Currency::fromInt(100));
}

void TestCurrentValue::valuesEveryFund_data()
{
    QTest::addColumn<int>("funds");
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<Prices>("prices");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("reportLines");

    // 100 x 12.00 = 1,200.00, less 950.00 is 250.00, and 250 / 950 = 26.32 %. The cash dividend
    // changes neither shares nor book value. The totals stand three rows below the last fund, here
    // in row 4.
    QTest::newRow("100 shares of book value 950 at 12.00")
        << 1 << QList<Record>{fixture::bought(1), fixture::cashDividend(1)} << Prices{12}
        << Rows{{1, {"Fund A", "100.0000", "950.00", "12.00", "1,200.00", "250.00", "26.32"}},
                {2, QStringList(7, "")},
                {4, {"Total:", "100.0000", "950.00", "", "1,200.00", "250.00", "26.32"}}}
        << (kReportTop + QStringList{"  Fund A (100%)", "",
                                     fundLine("100.0000", "950.00", "12.0000", "1,200.00", "250.00", "26.32"), "",
                                     kUnderline, "",
                                     totalLine("100.0000", "950.00", "1,200.00", "250.00", "26.32"), ""});
    // With no book value and no cost there is nothing to divide by, so the fund's gain counts as
    // 100 %. The total row shows .00 for the same case, which the report writes as "0.00".
    QTest::newRow("dividend shares only: 100 % whatever the price")
        << 1 << QList<Record>{fixture::dividendShares(1)} << Prices{3}
        << Rows{{1, {"Fund A", "10.0000", ".00", "3.00", "30.00", "30.00", "100.00"}},
                {4, {"Total:", "10.0000", ".00", "", "30.00", "30.00", ".00"}}}
        << QStringList{"  Fund A (100%)", fundLine("10.0000", ".00", "3.0000", "30.00", "30.00", "100.00"),
                       totalLine("10.0000", ".00", "30.00", "30.00", "0.00")};
    // The book value is 1,000 - 1,000 = 0, so the 1,500.00 for the 50 remaining shares is divided
    // by the cost of 1,000: 150 %. The empty list means that no report lines are compared for this
    // row.
    QTest::newRow("no book value left: the gain against the cost")
        << 1 << QList<Record>{holding(1, 100, 1000), holding(1, -50, -1000, "S")} << Prices{30}
        << Rows{{1, {"Fund A", "50.0000", ".00", "30.00", "1,500.00", "1,500.00", "150.00"}}}
        << QStringList{};
    // 2 / 3 is 66.666... %, which rounding would turn into 66.67. Because the shares are cut, they
    // add up to 99.99 here.
    QTest::newRow("shares of the whole are cut: 33.33 and 66.66")
        << 2 << QList<Record>{holding(1, 1, 1), holding(2, 2, 2)} << Prices{1, 1}
        << Rows{{5, {"Total:", "3.0000", "3.00", "", "3.00", ".00", ".00"}}}
        << QStringList{"  Fund A (33.33%)", "  Fund B (66.66%)"};
    // Fund B has no shares, so its price of 0 is not refused. Its book value of 5.00 is lost
    // entirely: -100 %.
    QTest::newRow("a fund worth nothing has no share")
        << 2 << QList<Record>{holding(1, 1, 1), holding(2, 0, 5)} << Prices{1, 0}
        << Rows{{2, {"Fund B", ".0000", "5.00", ".00", ".00", "-5.00", "-100.00"}}}
        << QStringList{"  Fund A (100%)", "  Fund B (0%)"};
}

void TestCurrentValue::valuesEveryFund()
{
    QFETCH(int, funds);
    QFETCH(QList<Record>, records);
    QFETCH(Prices, prices);
    QFETCH(Rows, rows);
    QFETCH(QStringList, reportLines);

    Portfolio p(funds, records);
    p.setPrices(prices);
    p.calculate();
    QCOMPARE(p.content.caption, QStringLiteral("Current Value of all Funds"));
    // The heading in row 0 and 34 rows below it, for one fund as for two.
    QCOMPARE(p.grid.rows(), 35);
    // The blanks at the end of some headings are part of the expected text.
    QCOMPARE(p.row(0), (QStringList{"Name of Fund", "Number of Shares", "Book Cost ", "Current Price ",
                                    "Current Total ", "Gain or Loss ", "Gain or Loss %"}));
    for (const auto &[r, texts] : rows)
        QCOMPARE(p.row(r), texts);
    const QStringList report = p.state.Portfolio.ReportText[1].split(QLatin1Char('\n'));
    // A data row that begins with the report's title gives the whole text, compared line by line.
    // Other rows name single lines, each of which must occur in full somewhere in the report.
    if (reportLines.startsWith(kReportTop.first())) {
        QCOMPARE(report, reportLines);
    } else {
        for (const QString &l : reportLines)
            QVERIFY2(report.contains(l), qPrintable(l));
    }
    // With fewer than twelve funds the second part of the report stays empty.
    QCOMPARE(p.state.Portfolio.ReportText[2], QString());
}

void TestCurrentValue::splitsTheReportFromTheTwelfthFund()
{
    QList<Record> records;
    for (int f = 1; f <= 12; ++f)
        records << holding(f, 10, 100);
    Portfolio p(12, records);
    // Round brackets make twelve prices of 11; braces would make two prices, 12 and 11.
    p.setPrices(Prices(12, 11));
    p.calculate();

    const QStringList first = p.state.Portfolio.ReportText[1].split(QLatin1Char('\n'));
    const QStringList second = p.state.Portfolio.ReportText[2].split(QLatin1Char('\n'));
    // The same for each fund: 10 x 11 = 110.00, a gain of 10.00 on 100.00. Its share is 110 /
    // 1,320, cut to 8.33 %.
    const QString fund = fundLine("10.0000", "100.00", "11.0000", "110.00", "10.00", "10.00");
    // A fund takes four lines: name, blank, figures, blank. That makes 6 + 44, and one more for
    // the empty string that split() leaves after the final line break.
    QCOMPARE(first.size(), kReportTop.size() + 11 * 4 + 1);
    QCOMPARE(first.mid(0, kReportTop.size()), kReportTop);
    QCOMPARE(first.mid(first.size() - 5), (QStringList{"  Fund K (8.33%)", "", fund, "", ""}));
    // The second part carries on without title or headings, so both parts joined read as one
    // report.
    QCOMPARE(second, (QStringList{"  Fund L (8.33%)", "", fund, "", kUnderline, "",
                                  totalLine("120.0000", "1,200.00", "1,320.00", "120.00", "10.00"), ""}));
    QCOMPARE(p.row(15), (QStringList{"Total:", "120.0000", "1,200.00", "", "1,320.00", "120.00", "10.00"}));
}

// In the first row the holding is worth -100 x 10 = -1,000 against a book value of -950, with no
// purchase to give a cost. In the second, 100 x 1 and -100 x 1 cancel to 0. The total percentage
// is blank in the first case and .00 in the second.
void TestCurrentValue::showsNoPercentageOfNothing_data()
{
    QTest::addColumn<QList<Record>>("records");
    QTest::addColumn<Prices>("prices");
    QTest::addColumn<QString>("totalPercent");
    QTest::addColumn<QStringList>("names");

    // A lone sale read from a file: a book value below nothing and no cost
    // to measure the total gain against.
    QTest::newRow("no total cost") << QList<Record>{holding(1, -100, -950, "S")} << Prices{10} << ""
                                   << QStringList{"  * Fund A (0%)"};
    // Holdings that cancel out: the whole is worth nothing, so no fund has
    // a share of it.
    QTest::newRow("a whole worth nothing") << QList<Record>{holding(1, 100, 100), holding(2, -100, -100, "S")}
                                           << Prices{1, 1} << ".00" << QStringList{"  Fund A", "  * Fund B (0%)"};
}

void TestCurrentValue::showsNoPercentageOfNothing()
{
    QFETCH(QList<Record>, records);
    QFETCH(Prices, prices);
    QFETCH(QString, totalPercent);
    QFETCH(QStringList, names);

    Portfolio p(int(prices.size()), records);
    p.setPrices(prices);
    p.calculate();
    // The list of prices has one entry for each fund, so its size also locates the total row,
    // three below the last fund. Column 6 is the percentage.
    QCOMPARE(p.grid.text(int(prices.size()) + 3, 6), totalPercent);
    const QStringList report = p.state.Portfolio.ReportText[1].split(QLatin1Char('\n'));
    for (const QString &name : names)
        QVERIFY2(report.contains(name), qPrintable(name));
    // The total line is last but one, since the text ends in a line break. A blank percentage
    // still fills its eight places, and the table's ".00" appears here as "0.00".
    QVERIFY(report.at(report.size() - 2).endsWith(RightAlign(totalPercent.isEmpty() ? "" : "0.00", 8)));
    // Both portfolios sell shares that were never held: the fund is marked
    // in the table and named in the note.
    QVERIFY(p.grid.text(int(prices.size()), 0).startsWith(QStringLiteral("* ")));
    // In both rows the oversold fund is the last one, so the size of the price list finds its row
    // and its name.
    QVERIFY(p.content.note);
    QCOMPARE(p.content.note->title, QStringLiteral("Warning"));
    QVERIFY(p.content.note->text.contains(p.state.Portfolio.FundNames(0, int(prices.size())) + QStringLiteral(" (")));
}

void TestCurrentValue::printsOneOrTwoPages_data()
{
    QTest::addColumn<int>("funds");
    QTest::addColumn<int>("pages");
    QTest::newRow("eleven funds: one page") << 11 << 1;
    QTest::newRow("twelve funds: two pages") << 12 << 2;
    QTest::newRow("thirty funds: three pages") << 30 << 3;
}

// Eleven funds print on one page as the report text stands. More fill page
// after page: each starts with the header, the title and the column
// headings, keeps a fund's name with its figures, ends in "Page n of m",
// and the totals stand on the page of the last fund.
void TestCurrentValue::printsOneOrTwoPages()
{
    QFETCH(int, funds);
    QFETCH(int, pages);

    QList<Record> records;
    for (int f = 1; f <= funds; ++f)
        records << holding(f, 10, 100);
    Portfolio p(funds, records);
    p.setPrices(Prices(funds, 11));
    p.calculate();
    // TableReport serves more than one kind of table, so the kind has to be set before printing.
    p.state.Portfolio.TableKind = portfolio::ValueKind;
    const QString header = QStringLiteral("Year end");
    // The line counts checked below, 59 and 56, hold for this page length.
    p.state.Print.LinesPerPage = 59;

    TextPrintDevice device;
    RunPrintout(device, p.state.Print, [&](Printout &out) { portfolio::TableReport(p.state.Portfolio, p.state, header, out); });

    // The header between two blank lines, then the report text unchanged.
    QStringList first{"", " Year end", ""};
    first << p.state.Portfolio.ReportText[1].split(QLatin1Char('\n'));
    QCOMPARE(device.pages().size(), pages);
    if (pages == 1) {
        // A single page is neither filled up to 59 lines nor given a page number.
        QCOMPARE(device.pages().at(0), first);
        return;
    }
    // Later pages drop the blank line above the header. mid(3, 6) takes the title and headings, so
    // the head is 8 lines long.
    const QStringList head = QStringList{" Year end", ""} + first.mid(3, 6);
    QCOMPARE(head.at(2), QStringLiteral("                           Current Value of all Funds."));
    int fundsShown = 0;
    for (int n = 0; n < pages; ++n) {
        const QStringList &page = device.pages().at(n);
        QCOMPARE(page.size(), 59);
        QCOMPARE(page.last(), line({{40, QStringLiteral("Page %1 of %2").arg(n + 1).arg(pages)}}));
        if (n > 0)
            QCOMPARE(page.mid(0, head.size()), head);
        int here = 0;
        // Two blanks before "Fund" pick out the names; the column heading has five and does not
        // match.
        for (qsizetype i = 0; i < page.size(); ++i)
            if (page.at(i).startsWith(QLatin1String("  Fund "))) {
                ++here;
                // Its figures two lines below, on the same page.
                QVERIFY(i + 2 < page.size() && page.at(i + 2).startsWith(QString(9, QLatin1Char(' '))));
            }
        fundsShown += here;
        const bool total = std::any_of(page.begin(), page.end(),
                                       [](const QString &l) { return l.startsWith(QLatin1String("  Total: ")); });
        QCOMPARE(total, n == pages - 1);
        // No page may consist of the totals alone.
        QVERIFY(here > 0);
        // A page ends only where the next fund's four lines would not fit.
        if (n < pages - 1) {
            // Leaves out the last three lines, with the page number, and then the blank ones at
            // the end, so used counts up to the last printed line of the body.
            qsizetype used = page.size() - 3;
            while (used > 0 && page.at(used - 1).isEmpty())
                --used;
            // The 1 is the blank line that closes the last fund and was just skipped. On a later
            // page 8 head lines and 12 funds use 55 lines without that blank: 55 + 1 + 4 = 60,
            // over 56. With 11 funds it would be 56, and one more would have fitted.
            QVERIFY2(used + 1 + 4 > 56, qPrintable(QString::number(used)));
        }
    }
    // Together with the checks on each page, this shows that no fund was lost or printed twice at
    // a page break.
    QCOMPARE(fundsShown, funds);
}

// No window system is needed, because the table goes to a MemoryGrid and the printout to a
// TextPrintDevice.
QTEST_GUILESS_MAIN(TestCurrentValue)
#include "tst_currentvalue.moc"
