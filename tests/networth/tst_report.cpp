// The net worth printout line for line: both lists side by side, the
// totals, the cut fields and the empty ones.
#include "networth/report.h"
#include "networth/worksheet.h"
#include "core/printout.h"
#include "support/networthfixture.h"
#include "support/printedlines.h"

#include <QtTest>

namespace {

QStringList printed(const NetSheet &sheet, const QString &header)
{
    TextPrintDevice device;
    qint16 linesPerPage = 59;
    Printout printout(device, 0, linesPerPage);
    networth::PrintSheet(sheet, header, printout);
    printout.endJob();
    return device.lines();
}

NetSheet calculated(std::initializer_list<NetLine> assets, std::initializer_list<NetLine> liabilities)
{
    NetSheet sheet = typedSheet(assets, liabilities);
    networth::RecalcSheet(sheet);
    return sheet;
}

// The lines above the body, under the header; an empty header is an
// empty line.
QStringList heading(const QString &header)
{
    return {"", header.isEmpty() ? QString() : line({{2, header}}), "", "", line({{32, "NET WORTH STATEMENT"}}), "", "",
            line({{2, "ASSETS"}, {42, "LIABILITIES"}}), line({{2, "______"}, {42, "___________"}}), ""};
}

// The lines below the body: the totals and the net worth, in their fields.
QStringList footing(const QString &assets, const QString &liabilities, const QString &net)
{
    return {"", "", "",
            line({{2, "Total Assets"}, {27, assets}, {42, "Total Liabilities"}, {67, liabilities}}), "", "",
            line({{30, "Net Worth = " + net}})};
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT

private slots:
    void fiveAssetsAndTwoLiabilities()
    {
        const NetSheet sheet = calculated({{"House", 250000}, {"Car", 9000.5}, {"Sub Total", std::nullopt},
                                           {"BlankLine", std::nullopt}, {"Loss", -5}},
                                          {{"Mortgage", 120000}, {"Card", 0}});
        const QStringList expected = heading("Our family")
            + QStringList{
                line({{2, "House"}, {28, blanks(2) + "250,000.00"}, {42, "Mortgage"}, {68, blanks(2) + "120,000.00"}}),
                line({{2, "Car"}, {28, blanks(4) + "9,000.50"}, {42, "Card"}, {68, blanks(9) + ".00"}}),
                line({{2, "Sub Total"}, {28, blanks(2) + "259,000.50"}, {42, ""}, {68, blanks(12)}}),
                line({{2, "BlankLine"}, {28, blanks(12)}, {42, ""}, {68, blanks(12)}}),
                line({{2, "Loss"}, {28, blanks(7) + "-5.00"}, {42, ""}, {68, blanks(12)}}),
            }
            + footing(blanks(3) + "258,995.50", blanks(3) + "120,000.00", blanks(4) + "138,995.50");
        QCOMPARE(printed(sheet, "Our family"), expected);
    }

    void cutFields()
    {
        // A name keeps its first 25 letters; an amount too wide for its field
        // is printed whole after a blank, the name after it is kept a blank
        // apart, and what would start left of where the amount ends goes on
        // at its column of the next line.
        const NetSheet sheet = calculated({{"A name of more than twenty-five letters", 10000000}, {"B", 990000000}},
                                          {{"Mortgage", 12345678901.25}});
        const QStringList lines = printed(sheet, QString());
        QCOMPARE(lines.mid(10), (QStringList{
                                    line({{2, "A name of more than twent"}, {28, " 10,000,000.00"}, {43, "Mortgage"},
                                          {68, " 12,345,678,901.25"}}),
                                    line({{2, "B"}, {28, " 990,000,000.00"}}),
                                    line({{42, ""}, {68, blanks(12)}}),
                                    "", "", "",
                                    line({{2, "Total Assets"}, {27, " 1,000,000,000.00"}}),
                                    line({{42, "Total Liabilities"}, {67, " 12,345,678,901.25"}}),
                                    "", "",
                                    line({{30, "Net Worth =  -11,345,678,901.25"}}),
                                }));
    }

    void aTotalRightBeforeTheLiabilitiesCaption()
    {
        // The asset total, wider than its field, ends where the caption
        // would start: the caption moves one column on, and the liability
        // total keeps its own column.
        const NetSheet sheet = calculated({{"House", 122345683.89}}, {{"Mortgage", 10000000}});
        const QStringList lines = printed(sheet, QString());
        QCOMPARE(lines.mid(lines.size() - 4),
                 (QStringList{line({{2, "Total Assets"}, {27, " 122,345,683.89"}, {43, "Total Liabilities"},
                                    {67, "10,000,000.00"}}),
                              "", "", line({{30, "Net Worth = 112,345,683.89"}})}));
    }

    void anEmptyHeaderAndNoLines()
    {
        NetSheet sheet;
        networth::RecalcSheet(sheet);
        QCOMPARE(printed(sheet, QString()),
                 heading(QString()) + footing(blanks(10) + ".00", blanks(10) + ".00", blanks(11) + ".00"));
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
