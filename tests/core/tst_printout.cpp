// The reports' line model on the text device: print statements, Tab,
// continued statements, Courier, the end of the job and the page breaks of
// the long tables.
#include "core/printsetup.h"
#include "core/printout.h"
#include "support/printedlines.h"

#include <QtTest>

namespace {

// A report of `headLines` lines of head (its title and headings repeat on
// every page), `rows` numbered rows and a total block of three lines kept
// with the last row.
struct Table {
    PrintSettings state;
    TextPrintDevice device;

    void print(int headLines, int rows)
    {
        RunPrintout(device, state, [&](Printout &p) {
            p.print({QStringLiteral("Title")});
            p.setRunningHead(true);
            for (int i = 0; i < headLines; ++i)
                p.print({Tab{2}, QStringLiteral("Heading")});
            p.setRunningHead(false);
            for (int r = 1; r <= rows; ++r)
                p.print({Tab{2}, QString::number(r)});
            p.setKeepWithPrevious(true);
            p.print({Tab{2}, QStringLiteral("____")});
            p.print();
            p.print({Tab{2}, QStringLiteral("Total:")});
            p.setKeepWithPrevious(false);
        });
    }

    // The numbered rows on each page.
    QList<int> rowsPerPage() const
    {
        QList<int> counts;
        for (const QStringList &page : device.pages()) {
            int n = 0;
            for (const QString &line : page) {
                bool ok = false;
                line.trimmed().toInt(&ok);
                n += ok ? 1 : 0;
            }
            counts << n;
        }
        return counts;
    }
};

} // namespace

class TestPrintout : public QObject {
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void newPageBeforeEndEjectsNothing();
    void courierStep_data();
    void courierStep();
    void onePageAsItStands();
    void pages_data();
    void pages();
    void pagesInCourier();
    void noBreakWithoutLinesPerPage();
    void footerText();
    void textFile();
};

using Statements = std::function<void(Printout &)>;

void TestPrintout::statements_data()
{
    QTest::addColumn<Statements>("statements");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("texts at tabs") << Statements([](Printout &p) {
        p.print({Tab{2}, QStringLiteral("Year"), Tab{10}, QStringLiteral("Value")});
    }) << QStringList{" Year    Value"};
    QTest::newRow("empty statement") << Statements([](Printout &p) {
        p.print({QStringLiteral("a")});
        p.print();
        p.print({QStringLiteral("b")});
    }) << QStringList{"a", "", "b"};
    QTest::newRow("continued statement") << Statements([](Printout &p) {
        p.printContinued({Tab{2}, QStringLiteral("Total:")});
        p.print({Tab{17}, QStringLiteral("1.00")});
    }) << QStringList{" Total:" + blanks(9) + "1.00"};
    QTest::newRow("empty statement ends a continued one") << Statements([](Printout &p) {
        p.printContinued({QStringLiteral("x")});
        p.print();
        p.print({QStringLiteral("y")});
    }) << QStringList{"x", "y"};
    QTest::newRow("tab behind the position goes to the next line") << Statements([](Printout &p) {
        p.print({QStringLiteral("abcdef"), Tab{3}, QStringLiteral("z")});
    }) << QStringList{"abcdef", "  z"};
    QTest::newRow("tab at the position stays") << Statements([](Printout &p) {
        p.print({QStringLiteral("ab"), Tab{3}, QStringLiteral("c")});
    }) << QStringList{"abc"};
    QTest::newRow("tab zero is column one") << Statements([](Printout &p) {
        p.print({Tab{0}, QStringLiteral("a")});
    }) << QStringList{"a"};
    QTest::newRow("figures that would touch get a blank between them") << Statements([](Printout &p) {
        p.print({Tab{1}, QStringLiteral("175,755.49"), Tab{11}, QStringLiteral("392,206,749.66"), Tab{25},
                 QStringLiteral("x")});
        p.printContinued({QStringLiteral("12.00%")});
        p.print({QStringLiteral("-3")});
    }) << QStringList{"175,755.49 392,206,749.66", blanks(24) + "x", "12.00% -3"};
    QTest::newRow("a text right after a figure gets a blank before it") << Statements([](Printout &p) {
        p.print({Tab{28}, QStringLiteral(" 10,000,000.00"), Tab{42}, QStringLiteral("Mortgage"), Tab{68},
                 QStringLiteral("x")});
        p.print({QStringLiteral("7.5"), QStringLiteral("%"), QStringLiteral("+1"), Tab{8}, QStringLiteral("Sub Total")});
    }) << QStringList{blanks(27) + " 10,000,000.00 Mortgage" + blanks(17) + "x", "7.5% +1 Sub Total"};
    QTest::newRow("a figure after a text or a blank is placed as given") << Statements([](Printout &p) {
        p.print({QStringLiteral("Total:"), QStringLiteral("1.00"), Tab{12}, QStringLiteral("2 "), QStringLiteral("3")});
    }) << QStringList{"Total:1.00 2 3"};
    QTest::newRow("line breaks inside a text") << Statements([](Printout &p) {
        p.print({Tab{5}, QStringLiteral("one\ntwo\r\nthree\n\n")});
        p.print({QStringLiteral("after")});
    }) << QStringList{"    one", "two", "three", "", "", "after"};
}

void TestPrintout::statements()
{
    QFETCH(Statements, statements);
    QFETCH(QStringList, lines);
    PrintSettings state;
    TextPrintDevice device;
    Printout printout(device, state.PrinterFontMode, state.LinesPerPage);
    statements(printout);
    EndPrintout(printout);
    QCOMPARE(device.lines(), lines);
    QVERIFY(device.ended());
}

void TestPrintout::newPageBeforeEndEjectsNothing()
{
    PrintSettings state;
    TextPrintDevice device;
    Printout printout(device, state.PrinterFontMode, state.LinesPerPage);
    printout.print({QStringLiteral("one")});
    printout.newPage();
    printout.print({QStringLiteral("two")});
    printout.newPage();
    EndPrintout(printout);
    QCOMPARE(device.pages().size(), 2);
    QCOMPARE(device.pages().at(1).first(), QStringLiteral("two"));
    QCOMPARE(device.pages().at(1).last(), blanks(39) + QStringLiteral("Page 2 of 2"));
    // Nothing more reaches the device once the job has ended.
    const QStringList printed = device.lines();
    printout.print({QStringLiteral("late")});
    printout.endJob();
    QCOMPARE(device.lines(), printed);
}

void TestPrintout::courierStep_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<std::optional<double>>("height");
    QTest::addColumn<int>("linesPerPage");

    QTest::newRow("250 twips") << true << std::optional<double>(250) << 56;
    QTest::newRow("240 twips") << true << std::optional<double>(240) << 59;
    // Failures are ignored: the count stays as it was.
    QTest::newRow("no Courier") << false << std::optional<double>(250) << 40;
    QTest::newRow("no height") << true << std::optional<double>() << 40;
}

void TestPrintout::courierStep()
{
    QFETCH(bool, available);
    QFETCH(std::optional<double>, height);
    QFETCH(int, linesPerPage);
    PrintSettings state;
    state.LinesPerPage = 40;
    state.PrinterFontMode = 6;
    TextPrintDevice device;
    device.courierAvailable = available;
    device.courierTextHeightTwips = height;
    RunPrintout(device, state, [](Printout &p) { p.print({QStringLiteral("first")}); });
    QCOMPARE(device.lines(), (QStringList{"", "first"}));
    QCOMPARE(device.courier(), available);
    QCOMPARE(int(state.LinesPerPage), linesPerPage);
}

// A report that fits on its one page prints as it stands, without a footer.
void TestPrintout::onePageAsItStands()
{
    Table table;
    table.state.LinesPerPage = 59;
    table.print(2, 59 - 6);
    QCOMPARE(table.device.pages().size(), 1);
    QCOMPARE(table.device.pages().at(0).size(), 59);
    QCOMPARE(table.device.pages().at(0).last(), QStringLiteral(" Total:"));
}

// A longer one is filled page by page: every page holds LinesPerPage lines,
// ends in "Page n of m" after two empty lines and, after the first, starts
// with the head; the total never stands without the last row above it.
void TestPrintout::pages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    // 59 lines: 56 above the footer; page 1 holds the title, 2 heading
    // lines and 53 rows, later pages the 2 heading lines and 54 rows.
    QTest::newRow("one row too many") << 54 << QList<int>{53, 1};
    QTest::newRow("total fills page 1") << 50 << QList<int>{50};
    QTest::newRow("total would stand alone") << 53 + 54 << QList<int>{53, 53, 1};
    QTest::newRow("three pages") << 53 + 54 + 10 << QList<int>{53, 54, 10};
    QTest::newRow("1000 rows") << 1000 << QList<int>{53, 54, 54, 54, 54, 54, 54, 54, 54, 54, 54, 54, 54, 54, 54,
                                                    54, 54, 54, 29};
}

void TestPrintout::pages()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);
    Table table;
    table.state.LinesPerPage = 59;
    table.print(2, rows);
    // A table that fits on one page with its footer still is one page.
    if (rowsPerPage.size() == 1) {
        QCOMPARE(table.rowsPerPage(), rowsPerPage);
        return;
    }
    QCOMPARE(table.rowsPerPage(), rowsPerPage);
    const QList<QStringList> &pages = table.device.pages();
    const int count = int(pages.size());
    int next = 1;
    for (int p = 0; p < count; ++p) {
        const QStringList &page = pages.at(p);
        QCOMPARE(page.size(), 59);
        QCOMPARE(page.mid(56), (QStringList{"", "", blanks(39) + QStringLiteral("Page %1 of %2").arg(p + 1).arg(count)}));
        if (p > 0)
            QCOMPARE(page.mid(0, 3), (QStringList{" Heading", " Heading", QStringLiteral(" %1").arg(next)}));
        next += rowsPerPage.at(p);
    }
    const QStringList &last = pages.last();
    const qsizetype total = last.indexOf(QStringLiteral(" Total:"));
    QVERIFY(total >= 3);
    QCOMPARE(last.at(total - 3), QStringLiteral(" %1").arg(rows));
}

// In Courier mode the empty line of the font change comes first on the
// report and again at the top of every new page, before the head.
void TestPrintout::pagesInCourier()
{
    Table table;
    table.state.PrinterFontMode = 6;
    // Courier's text height sets 10 lines to a page: 15840 / 932 - 7.
    table.device.courierTextHeightTwips = 932;
    table.state.LinesPerPage = 59;
    table.print(1, 6);
    QCOMPARE(int(table.state.LinesPerPage), 10);
    // 7 lines above the footer: empty, title, heading, 4 rows; then empty,
    // heading, 2 rows and the total's 3 lines.
    QCOMPARE(table.rowsPerPage(), (QList<int>{4, 2}));
    QCOMPARE(table.device.pages().at(0).first(), QString());
    QCOMPARE(table.device.pages().at(1).mid(0, 3), (QStringList{"", " Heading", " 5"}));
    QCOMPARE(table.device.pages().at(1).last(), blanks(39) + QStringLiteral("Page 2 of 2"));
}

void TestPrintout::noBreakWithoutLinesPerPage()
{
    Table table;
    table.state.LinesPerPage = 0;
    table.print(0, 30);
    QCOMPARE(table.rowsPerPage(), QList<int>{30});
}

void TestPrintout::footerText()
{
    QCOMPARE(PageFooter(1, 1), QStringLiteral("Page 1 of 1"));
    QCOMPARE(PageFooter(12, 30), QStringLiteral("Page 12 of 30"));
}

void TestPrintout::textFile()
{
    PrintSettings state;
    // Pages as they were asked for, without the footers of laid-out pages.
    state.LinesPerPage = 0;
    TextPrintDevice device;
    RunPrintout(device, state, [](Printout &p) {
        p.print({QStringLiteral("a")});
        p.newPage();
        p.print({Tab{3}, QStringLiteral("b")});
    });
    QCOMPARE(device.toText(), QByteArray("a\r\n\f  b\r\n"));
}

QTEST_APPLESS_MAIN(TestPrintout)
#include "tst_printout.moc"
