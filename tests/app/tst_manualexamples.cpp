// The worked examples of the manual and the investing guide give the figures
// they state: each example's typed figures are run through the calculators'
// own routines (or the investment manager's), and every figure the page
// marks as a result must be what the program shows.
#include "app/shell.h"
#include "menu/menu.h"
#include "core/numread.h"
#include "format/csvfile.h"
#include "gui/kit/datafolders.h"
#include "portfolio/filing.h"
#include "portfolio/importcsv.h"
#include "portfolio/menutexts.h"
#include "portfolio/performance.h"
#include "portfolio/recordstable.h"
#include "portfolio/tables.h"
#include "app/examplerunner.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A page that cannot be read gives an empty string and so simply has no examples; the tests that
// ask for a certain example are the ones to notice.
QString pageText(const QString &fileName)
{
    QFile file(Shell::helpPath(fileName));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One worked example: the page it stands on, its data-calc value, which selects the routine to
// run, and the markup inside its div.
struct PageExample {
    QString page;
    QString calc;
    QString html;
};

// Every <div class="example" data-calc="..."> of the two pages.
QList<PageExample> pageExamples()
{
    QList<PageExample> found;
    // An example ends at the first closing div, so it must not contain a div of its own. The dot
    // has to match line breaks because examples run over several lines, and class must come
    // directly before data-calc.
    static const QRegularExpression block(QStringLiteral("<div class=\"example\" data-calc=\"([^\"]+)\">(.*?)</div>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (const QString &page : {menu::HowToHelpFile(), menu::GuideHelpFile()}) {
        const QString html = pageText(page);
        for (auto m = block.globalMatch(html); m.hasNext();) {
            const auto match = m.next();
            found.append({page, match.captured(1), match.captured(2)});
        }
    }
    return found;
}

// The marked texts of an example: attribute value -> text, in page order.
QList<QPair<QString, QString>> marked(const QString &html, const QString &attribute,
                                      QList<int> *steps = nullptr)
{
    QList<QPair<QString, QString>> items;
    // Group 1 is the attribute's value, group 2 the optional step and group 3 the text up to the
    // next tag. So data-cell="3,2">1,250.00< gives "3,2" and "1,250.00". The step must follow the
    // attribute directly, and the equals sign in the pattern keeps data-perf from matching
    // data-perf-price.
    const QRegularExpression mark(QStringLiteral("\\s%1=\"([^\"]*)\"(?:\\s+data-step=\"(\\d+)\")?[^>]*>([^<]*)<")
                                      .arg(attribute));
    for (auto m = mark.globalMatch(html); m.hasNext();) {
        const auto match = m.next();
        items.append({match.captured(1), match.captured(3).trimmed()});
        // One entry is added for every item, so both lists have the same length and index. A mark
        // without data-step belongs to step 1.
        if (steps)
            steps->append(match.captured(2).isEmpty() ? 1 : match.captured(2).toInt());
    }
    return items;
}

// A figure as shown, thousands separators and all, as a number.
double shownNumber(const QString &text)
{
    // ReadNumber gets "1,234.50" as "1234.50". The commas are removed from a copy, since remove()
    // changes the string it is called on.
    return ReadNumber(QString(text).remove(QLatin1Char(',')));
}

} // namespace

class TestManualExamples : public QObject {
    Q_OBJECT

private slots:
    // Every calculator, the year dialog and the records have an example,
    // so that a page that lost one cannot pass by checking less.
    void everyCalculatorHasAnExample()
    {
        // The examples of both pages are pooled: a calculator passes if either page has one for
        // it.
        QSet<QString> calcs;
        for (const PageExample &e : pageExamples())
            calcs.insert(e.calc);
        const QStringList expected = {
            QStringLiteral("savings"),    QStringLiteral("yearamount"), QStringLiteral("comparisons"),
            QStringLiteral("planner401k"), QStringLiteral("retirement-percentage"),
            QStringLiteral("retirement-fixed"), QStringLiteral("capital"), QStringLiteral("compound"),
            QStringLiteral("mortgage"), QStringLiteral("loan"), QStringLiteral("records"),
            QStringLiteral("performance"), QStringLiteral("import")};
        for (const QString &calc : expected)
            QVERIFY2(calcs.contains(calc), qPrintable(calc + " has no worked example"));
    }

    void calculatorExamples_data()
    {
        QTest::addColumn<QString>("calc");
        QTest::addColumn<QString>("html");
        // Numbers the examples of one calculator on one page, so that a second one gets a row name
        // of its own, ending in 2.
        QMap<QString, int> count;
        // Records, performance and import are not calculators and have their own tests below.
        for (const PageExample &e : pageExamples())
            if (e.calc != QLatin1String("records") && e.calc != QLatin1String("performance")
                && e.calc != QLatin1String("import"))
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(e.page, e.calc).arg(++count[e.page + e.calc])))
                    << e.calc << e.html;
    }

    void calculatorExamples()
    {
        QFETCH(QString, calc);
        QFETCH(QString, html);
        QList<int> steps;
        // Fills steps alongside the typed figures, so that index i means the same box in both
        // lists.
        const auto typed = marked(html, QStringLiteral("data-box"), &steps);
        QVERIFY2(!typed.isEmpty(), "the example types nothing");
        QList<ExampleEntry> entries;
        for (int i = 0; i < typed.size(); ++i)
            entries.append({typed.at(i).first, typed.at(i).second, steps.at(i)});

        ExampleOutcome outcome;
        // The routine leaves everything in outcome: an error, the messages it would show, the grid
        // and the labelled results. Figures printed as a good example must cause neither an error
        // nor a message, so both are checked before any result.
        examples::run(calc, entries, outcome);
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QVERIFY2(outcome.messages.isEmpty(), qPrintable(outcome.messages.join(u'\n')));

        int checked = 0;
        for (const auto &[where, stated] : marked(html, QStringLiteral("data-cell"))) {
            // The mark holds row and column in one value: "3,2" is row 3, column 2, counted as the
            // grid counts them.
            const int row = where.section(u',', 0, 0).toInt();
            const int col = where.section(u',', 1, 1).toInt();
            // A mark that points outside the grid is reported with its position instead of being
            // read.
            QVERIFY2(row < outcome.grid.rows() && col < outcome.grid.cols(), qPrintable(where));
            // Compared as text, so separators and decimals on the page must be just as the program
            // shows them; only surrounding blanks are dropped.
            QCOMPARE(outcome.grid.text(row, col).trimmed(), stated);
            ++checked;
        }
        for (const auto &[label, stated] : marked(html, QStringLiteral("data-label"))) {
            // A label that the routine did not produce would otherwise compare as an empty text,
            // and the message would not tell why.
            QVERIFY2(outcome.labels.contains(label), qPrintable("no result " + label));
            QCOMPARE(outcome.labels.value(label).trimmed(), stated);
            ++checked;
        }
        // An example with input but no marked result would pass without having proved anything.
        QVERIFY2(checked > 0, "the example states no result");
    }

    void recordsExamples_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("html");
        for (const PageExample &e : pageExamples())
            if (e.calc == QLatin1String("records"))
                QTest::newRow(qPrintable(e.page)) << e.page << e.html;
    }

    // An example's records, as one fund's: the label each is shown with, the
    // fund's totals and average cost, and its value at the price it names.
    // The manual's shows every one of the six codes.
    void recordsExamples()
    {
        QFETCH(QString, page);
        QFETCH(QString, html);

        AppState state;
        // The tables are sized by hand before anything is written to them. Funds and records are
        // used from index 1 on, and slot 31 of the funds stands for all records together.
        state.Portfolio.NumTable.redim(0, 5, 0, 1002);
        state.Portfolio.RecVars.redim(0, 1, 0, 1002);
        state.Portfolio.FundTotals.redim(0, 6, 0, 31);
        state.Portfolio.FundNames.redim(0, 1, 0, 31);
        state.Portfolio.ReportText.redim(0, 3);
        state.Portfolio.FundNames(0, 1) = QStringLiteral("Example Fund");
        state.Portfolio.FundNames(1, 1) = QStringLiteral(" 1");
        state.Portfolio.FundNames(0, 31) = QStringLiteral("All Records");
        state.Portfolio.FundNames(1, 31) = QStringLiteral("31");
        state.Portfolio.FundCount = 1;
        // Fund 1 is both the only fund and the selected one, so the table and the valuation below
        // deal with the example's records.
        state.Portfolio.SelFund = 1;

        // The attributes must stand in this order with one blank between them; the record's code
        // is the single letter in the element's text.
        static const QRegularExpression record(
            QStringLiteral("data-record=\"(\\d+)\" data-price=\"([^\"]*)\" data-commission=\"([^\"]*)\" "
                           "data-dividend=\"([^\"]*)\">([A-Z])<"));
        // Shares, book values and labels are marked apart from the record and are matched to it by
        // their order on the page: record 1 takes entry 0.
        const auto shares = marked(html, QStringLiteral("data-shares"));
        const auto books = marked(html, QStringLiteral("data-book"));
        const auto shown = marked(html, QStringLiteral("data-shown"));
        QStringList codes;
        for (auto m = record.globalMatch(html); m.hasNext();) {
            const auto match = m.next();
            const int i = match.captured(1).toInt();
            // The record numbers must run 1, 2, 3 without a gap, because i is both the place in
            // the tables and, less one, the index into the lists above.
            QCOMPARE(i, int(codes.size()) + 1);
            codes.append(match.captured(5));
            state.Portfolio.NumTable(0, i) = Currency::fromInt(1);
            state.Portfolio.NumTable(1, i) = Currency::fromText(match.captured(2));
            // Shares and book values are taken from text as the page shows it, so they may hold
            // thousands separators and go through shownNumber. The attributes are plain figures
            // and are read directly.
            state.Portfolio.NumTable(2, i) = Currency::fromDouble(shownNumber(shares.at(i - 1).second));
            state.Portfolio.NumTable(3, i) = Currency::fromText(match.captured(3));
            state.Portfolio.NumTable(4, i) = Currency::fromText(match.captured(4));
            state.Portfolio.NumTable(5, i) = Currency::fromDouble(shownNumber(books.at(i - 1).second));
            state.Portfolio.RecVars(0, i) = match.captured(5);
            // One day after another in January 2024, so that the order by date is the order on the
            // page. This gives valid dates for up to 31 records.
            state.Portfolio.RecVars(1, i) = QDate(2024, 1, i);
        }
        // Only the manual has to show every code; the guide's example may use some of them.
        if (page == menu::HowToHelpFile())
            QCOMPARE(codes, QStringList({"B", "D", "C", "F", "U", "S"}));
        QVERIFY(!codes.isEmpty());
        QCOMPARE(shares.size(), codes.size());
        QCOMPARE(books.size(), codes.size());
        QCOMPARE(shown.size(), codes.size());
        // Set before the table is filled, since the entries written above do not count themselves.
        state.Portfolio.RecCount = qint16(codes.size());

        const portfolio::TableContent table = portfolio::FillRecordsTable(state.Portfolio);
        // The first rows of the table's body are the records, in page order, each with its label
        // in column 0.
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(table.body.at(i).at(0).trimmed(), shown.at(i).second);

        QMap<QString, QString> totals;
        for (const auto &[what, stated] : marked(html, QStringLiteral("data-total")))
            totals[what] = stated;
        // One row lies between the records and the totals. With six records they fill rows 0 to 5,
        // the totals are in row 7 and the average cost in row 9.
        const QStringList totalRow = table.body.at(codes.size() + 1);
        QCOMPARE(totalRow.at(0), QStringLiteral("Total:"));
        // The shares are compared as numbers, so the page may write them with other separators or
        // decimals; the book value must match as text.
        QCOMPARE(shownNumber(totalRow.at(3)), shownNumber(totals.value("shares")));
        QCOMPARE(totalRow.at(6).trimmed(), totals.value("book"));
        QCOMPARE(table.body.at(codes.size() + 3).at(2).trimmed(), totals.value("average"));

        const auto price = marked(html, QStringLiteral("data-current-price"));
        QCOMPARE(price.size(), 1);
        MemoryGrid grid;
        // ValueFund works on a grid, so the table has to be put into one before the fund can be
        // valued.
        portfolio::ShowTable(grid, table);
        // A message comes back only when the valuation failed; an empty result means success.
        const std::optional<Message> failed = portfolio::ValueFund(state.Portfolio, grid, price.first().second);
        QVERIFY2(!failed, failed ? qPrintable(failed->text) : "");
        // Read after ValueFund has run: the value is in column 3 of this row and the gain in
        // column 4.
        const int r = state.Portfolio.RowIdx + 5;
        QCOMPARE(grid.text(r, 3).trimmed(), totals.value("value"));
        QCOMPARE(grid.text(r, 4).trimmed(), totals.value("gain"));
    }

    // The performance report's example: its records as one fund's, valued
    // on the date and at the price it names; every figure it states is the
    // report's.
    void performanceExample()
    {
        QString html;
        for (const PageExample &e : pageExamples())
            if (e.calc == QLatin1String("performance"))
                html = e.html;
        QVERIFY2(!html.isEmpty(), "the manual has no performance example");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        AppState state;
        // The tables must exist before the fund and its records are entered.
        portfolio::CreateTables(state.Portfolio);
        state.Portfolio.FundCount = 1;
        state.Portfolio.FundNames(0, 1) = QStringLiteral("Example Fund");
        state.Portfolio.FundNames(1, 1) = QStringLiteral(" 1");
        // Group 1 is the code and group 2 the date; groups 3 to 7 are price, shares, commission,
        // dividend and book value, in the order in which NumTable keeps them.
        static const QRegularExpression record(
            QStringLiteral("data-perf-record=\"([A-Z])\" data-date=\"([^\"]+)\" data-price=\"([^\"]*)\" "
                           "data-shares=\"([^\"]*)\" data-commission=\"([^\"]*)\" data-dividend=\"([^\"]*)\" "
                           "data-book=\"([^\"]*)\""));
        for (auto m = record.globalMatch(html); m.hasNext();) {
            const auto match = m.next();
            // Raised before use, so the first record goes to index 1 and RecCount is right when
            // the loop ends.
            const int i = ++state.Portfolio.RecCount;
            state.Portfolio.NumTable(0, i) = Currency::fromInt(1);
            // Field f comes from group f + 2: the price, field 1, from group 3 and the book value,
            // field 5, from group 7.
            for (int f = 1; f <= 5; ++f)
                state.Portfolio.NumTable(f, i) = Currency::fromText(match.captured(f + 2));
            state.Portfolio.RecVars(0, i) = match.captured(1);
            state.Portfolio.RecVars(1, i) = QDate::fromString(match.captured(2), Qt::ISODate);
        }
        // A pattern that no longer fits the page would leave no records, and is caught here.
        QVERIFY(state.Portfolio.RecCount > 0);
        const auto valuation = marked(html, QStringLiteral("data-valuation"));
        const auto price = marked(html, QStringLiteral("data-perf-price"));
        QCOMPARE(valuation.size(), 1);
        QCOMPARE(price.size(), 1);
        // The price is paired with fund number 1. The date is taken from the attribute's value, in
        // ISO form, and not from the text that the reader sees.
        const portfolio::PerformanceReport report = portfolio::ComputePerformance(
            state.Portfolio, {{1, Currency::fromText(price.first().second)}},
            QDate::fromString(valuation.first().first, Qt::ISODate));
        QCOMPARE(report.funds.size(), 1);
        // Cells and headings run in parallel: the position of a heading is the position of its
        // figure.
        const QStringList cells = portfolio::PerformanceCells(report.funds.first(), report);
        const QStringList headings = portfolio::PerformanceHeadings();
        int checked = 0;
        for (const auto &[column, stated] : marked(html, QStringLiteral("data-perf"))) {
            // indexOf gives -1 for a column that the report does not have, which must be caught
            // before the cell is read.
            const int c = int(headings.indexOf(column));
            QVERIFY2(c >= 0, qPrintable("no column " + column));
            // Thousands separators are ignored on both sides; the rest must agree character by
            // character.
            QCOMPARE(QString(cells.at(c)).remove(u','), QString(stated).remove(u','));
            ++checked;
        }
        // Keeps the example from passing after most of its marks were lost.
        QVERIFY(checked >= 8);
        QVERIFY(report.notes.isEmpty());
    }

    // The import example: the sample broker export imported into the sample
    // portfolio, as the preview and the fund menu show it, and once more.
    void importExample()
    {
        QString html;
        for (const PageExample &e : pageExamples())
            if (e.calc == QLatin1String("import"))
                html = e.html;
        QVERIFY2(!html.isEmpty(), "the manual has no import example");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Keyed by the value of data-import, so the six texts can stand anywhere in the example.
        QMap<QString, QString> stated;
        for (const auto &[what, text] : marked(html, QStringLiteral("data-import")))
            stated.insert(what, text);
        // The six are before, summary, newfunds, skipped, after and again. A missing one would
        // read as an empty text below, so the count is checked first.
        QCOMPARE(stated.size(), 6);

        PortfolioState state;
        portfolio::CreateTables(state);
        // The closing slash is needed because the name of the broker file is simply appended
        // below.
        const QString samples = datafolders::SamplesFolder() + QLatin1Char('/');
        QVERIFY(portfolio::LoadPortfolio(state, samples, QStringLiteral("Dtasampl.PQS")).loaded);
        QCOMPARE(portfolio::InfoBoxText(state).trimmed(), stated.value("before"));
        csvfile::ReadResult read = csvfile::ReadFile(samples + QStringLiteral("BrokerSampl.csv"));
        QVERIFY(read.table);
        namespace ic = portfolio::importcsv;
        // Guessed once from the file and kept for both plans, so that the second differs from the
        // first only by the state of the portfolio.
        const ic::Mapping mapping = ic::GuessMapping(*read.table).mapping;
        // The plan is made and its lines are compared before ApplyPlan adds anything to the
        // portfolio.
        const ic::Plan plan = ic::MakePlan(state, *read.table, mapping);
        QCOMPARE(ic::SummaryLine(plan), stated.value("summary"));
        QCOMPARE(ic::NewFundsLine(plan), stated.value("newfunds"));
        // Compared as a whole list, so exactly one line may have been skipped.
        QCOMPARE(ic::SkippedLines(plan), QStringList{stated.value("skipped")});
        QVERIFY(plan.notes.isEmpty());
        QVERIFY(ic::ApplyPlan(state, plan));
        QCOMPARE(portfolio::InfoBoxText(state).trimmed(), stated.value("after"));
        // The same file is planned again, now against the portfolio that already holds its
        // records, which gives the page's figures for a repeated import.
        QCOMPARE(ic::SummaryLine(ic::MakePlan(state, *read.table, mapping)), stated.value("again"));
        QLocale::setDefault(QLocale::c());
    }
};

// A full QApplication is created, which the calculators' form routines can rely on.
QTEST_MAIN(TestManualExamples)
#include "tst_manualexamples.moc"
