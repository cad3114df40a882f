// The reports' line model on the text device: print statements, Tab,
// continued statements, Courier, the end of the job and the page breaks of
// the long tables.
#include "core/appstate.h"
#include "core/printout.h"
#include "support/printedlines.h"

#include <QtTest>

namespace {

// A table of `rows` numbered rows printed after `headLines` lines of head,
// with the page-break helper counting from `startCount` and restarting at 3.
struct Table {
    AppState state;
    TextPrintDevice device;
    int headingsPrinted = 0;

    void print(int headLines, int rows, int startCount)
    {
        RunPrintout(device, state, [&](Printout &p) {
            for (int i = 0; i < headLines; ++i)
                p.print({QStringLiteral("head")});
            PageBreaks breaks(p, startCount, 3, [&](Printout &q) {
                ++headingsPrinted;
                q.print();
                q.print({Tab{2}, QStringLiteral("Heading")});
            });
            for (int r = 1; r <= rows; ++r) {
                p.print({Tab{2}, QString::number(r)});
                breaks.rowPrinted();
            }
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
    void pageBreaks();
    void pageBreaksInCourier();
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
    AppState state;
    TextPrintDevice device;
    Printout printout(device, state.PrinterFontMode, state.LinesPerPage);
    statements(printout);
    EndPrintout(printout);
    QCOMPARE(device.lines(), lines);
    QVERIFY(device.ended());
}

void TestPrintout::newPageBeforeEndEjectsNothing()
{
    AppState state;
    TextPrintDevice device;
    Printout printout(device, state.PrinterFontMode, state.LinesPerPage);
    printout.print({QStringLiteral("one")});
    printout.newPage();
    QCOMPARE(printout.pageNumber(), 2);
    printout.print({QStringLiteral("two")});
    printout.newPage();
    EndPrintout(printout);
    QCOMPARE(device.pages().size(), 2);
    QCOMPARE(device.pages().at(1), QStringList{"two"});
    // Nothing more reaches the device once the job has ended.
    printout.print({QStringLiteral("late")});
    QCOMPARE(device.lines(), (QStringList{"one", "two"}));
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
    AppState state;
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

// 59 lines to a page and a count that starts at 21: the first footer
// follows the 38th row, every later page holds 56 rows, the last one has
// no footer.
void TestPrintout::pageBreaks()
{
    Table table;
    table.state.LinesPerPage = 59;
    table.print(21, 38 + 56 + 10, 21);
    QCOMPARE(table.rowsPerPage(), (QList<int>{38, 56, 10}));
    QCOMPARE(table.headingsPrinted, 2);

    const QStringList first = table.device.pages().at(0);
    QCOMPARE(first.mid(first.size() - 4), (QStringList{" 38", "", "", blanks(39) + "Page 1 "}));
    const QStringList second = table.device.pages().at(1);
    QCOMPARE(second.mid(0, 3), (QStringList{"", " Heading", " 39"}));
    QCOMPARE(second.last(), blanks(39) + "Page 2 ");
    const QStringList last = table.device.pages().at(2);
    QCOMPARE(last.last(), QStringLiteral(" 104"));
    for (const QString &line : last)
        QVERIFY(!line.contains(QStringLiteral("Page")));
}

// In Courier mode the empty line of the font change comes first on the
// report and again at the top of every new page.
void TestPrintout::pageBreaksInCourier()
{
    Table table;
    table.state.PrinterFontMode = 6;
    // Courier's text height sets 10 lines to a page: 15840 / 932 - 7.
    table.device.courierTextHeightTwips = 932;
    table.state.LinesPerPage = 59;
    table.print(0, 10, 5);
    QCOMPARE(table.rowsPerPage(), (QList<int>{5, 5}));
    QCOMPARE(table.device.pages().at(0).first(), QString());
    QCOMPARE(table.device.pages().at(1).mid(0, 4), (QStringList{"", "", " Heading", " 6"}));
    QCOMPARE(int(table.state.LinesPerPage), 10);
}

void TestPrintout::noBreakWithoutLinesPerPage()
{
    Table table;
    table.state.LinesPerPage = 0;
    table.print(0, 30, 0);
    QCOMPARE(table.rowsPerPage(), QList<int>{30});
}

void TestPrintout::footerText()
{
    QCOMPARE(PageFooter(1), QStringLiteral("Page 1 "));
    QCOMPARE(PageFooter(12), QStringLiteral("Page 12 "));
}

void TestPrintout::textFile()
{
    AppState state;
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
