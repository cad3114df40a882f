// The import preview's changes to a mapping, and its table of the file.
#include "portfolio/importpreview.h"

#include <QLocale>
#include <QTest>

using namespace portfolio::importcsv;
namespace ip = portfolio::importpreview;

class TestImportPreview : public QObject {
    Q_OBJECT

    static csvfile::Table tableOf(const QByteArray &csv)
    {
        csvfile::ReadResult r = csvfile::Read(csv);
        if (!r.table)
            qFatal("the fixture file does not read");
        return std::move(*r.table);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_GB"))); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // A column given the type role offers its own values with their default
    // codes, and a value's code chosen before stays chosen.
    void typeColumnMoved()
    {
        const csvfile::Table t = tableOf("Date,Kind,Note,Name,Shares\r\n"
                                         "2024-03-15,Buy,Kauf,A,1\r\n"
                                         "2024-03-16,Swap,Verkauf ,A,1\r\n"
                                         "2024-03-17,Buy,Reinvested,A,1\r\n");
        Mapping m = GuessMapping(t).mapping;
        QCOMPARE(m.columnOf(Role::Type), -1);
        QCOMPARE(ip::TypeValues(t, m), QStringList());
        ip::ChooseRole(t, m, 1, Role::Type);
        QCOMPARE(ip::TypeValues(t, m), QStringList({"Buy", "Swap"}));
        QCOMPARE(m.codeFor(QStringLiteral("Swap")), QString());
        m.setCode(QStringLiteral("Swap"), QStringLiteral("S"));
        m.setCode(QStringLiteral("Kauf"), QStringLiteral("U"));
        ip::ChooseRole(t, m, 2, Role::Type);
        QCOMPARE(m.columnOf(Role::Type), 2);
        QCOMPARE(m.roles[1], Role::None);
        QCOMPARE(ip::TypeValues(t, m), QStringList({"Kauf", "Verkauf", "Reinvested"}));
        QCOMPARE(m.codeFor(QStringLiteral("Kauf")), QStringLiteral("U"));
        QCOMPARE(m.codeFor(QStringLiteral("Verkauf")), QStringLiteral("S"));
        QCOMPARE(m.codeFor(QStringLiteral("Reinvested")), QStringLiteral("D"));
        QCOMPARE(ip::ColumnHeading(m, 2), QStringLiteral("3: Transaction type"));
        QCOMPARE(ip::ColumnHeading(m, 1), QStringLiteral("2"));
    }

    // A column given the date role is read in the order its dates show; one
    // whose days never pass 12 is asked, in the order chosen before.
    void dateColumnMoved_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("open");
        const int dmy = int(dates::Order::DayMonthYear), mdy = int(dates::Order::MonthDayYear),
                  ymd = int(dates::Order::YearMonthDay);
        QTest::newRow("iso") << QByteArray("X,Y\r\n1,2024-03-15\r\n") << ymd << false;
        QTest::newRow("day past 12 first") << QByteArray("X,Y\r\n1,15/03/2024\r\n") << dmy << false;
        QTest::newRow("day past 12 second") << QByteArray("X,Y\r\n1,03/15/2024\r\n") << mdy << false;
        // From year-month-day before, the locale's order (en_GB).
        QTest::newRow("open") << QByteArray("X,Y\r\n1,03/04/2024\r\n") << dmy << true;
    }

    void dateColumnMoved()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, order);
        QFETCH(bool, open);
        const csvfile::Table t = tableOf(csv);
        Mapping m = GuessMapping(t).mapping;
        m.dateOrder = dates::Order::YearMonthDay;
        ip::ChooseRole(t, m, 1, Role::Date);
        QCOMPARE(int(m.dateOrder), order);
        QCOMPARE(ip::DatesOpen(t, m), open);
        if (open) {
            m.dateOrder = dates::Order::MonthDayYear;
            ip::ChooseRole(t, m, 1, Role::Date);
            QCOMPARE(m.dateOrder, dates::Order::MonthDayYear);
        }
    }

    // The file table: a row per row of the file up to 200, its line first;
    // only columns of figures say how their figures are read.
    void fileTable()
    {
        QByteArray csv = "Date,Name,Shares\r\n";
        for (int i = 0; i < 250; ++i)
            csv += "2024-01-02,\"A\r\nB\",1\r\n";
        const csvfile::Table t = tableOf(csv);
        const Mapping m = GuessMapping(t).mapping;
        const QList<QStringList> rows = ip::TableRows(t);
        QCOMPARE(rows.size(), ip::PreviewRows);
        QCOMPARE(rows.at(0), QStringList({"1", "Date", "Name", "Shares"}));
        QCOMPARE(rows.at(2), QStringList({"4", "2024-01-02", "A\r\nB", "1"}));
        const GridSpec setup = ip::FileGridSetup(t, m);
        QCOMPARE(setup.rows, 1 + ip::PreviewRows);
        QCOMPARE(setup.headings, QStringList({"Line", "1: Date", "2: Fund name", "3: Shares"}));
        QCOMPARE(ip::FiguresText(m, 0), QString());
        QCOMPARE(ip::FiguresText(m, 2), QStringLiteral("point (1,234.56)"));
        QCOMPARE(ip::RememberKey(t, m), QStringLiteral("Date,Name,Shares"));
        QCOMPARE(ip::RememberKey(tableOf("2024-01-02,A,1\r\n"), GuessMapping(tableOf("2024-01-02,A,1\r\n")).mapping),
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestImportPreview)
#include "tst_importpreview.moc"
