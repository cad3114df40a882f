// Cells taken elsewhere: figures as plain numbers, the CSV's quoting, the
// clipboard's texts, and saves that either complete or leave the old file.
#include "core/savewhole.h"
#include "core/dates.h"
#include "format/tableexport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include <unistd.h>

using namespace tableexport;

namespace {

// A device that takes the first `capacity` bytes and then fails.
class FailingDevice : public QIODevice {
public:
    // Opens itself on construction, because QIODevice::write() fails on a closed device before it
    // ever reaches writeData().
    explicit FailingDevice(qint64 capacity) : m_capacity(capacity) { open(QIODevice::WriteOnly); }
    // Also serves as the fill level: the room left is worked out from its size, so changing it
    // from outside changes when the device fails.
    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 room = m_capacity - written.size();
        if (room <= 0)
            return -1;
        // A write that crosses the limit is cut short rather than refused: with capacity 8, a
        // first write of 12 bytes returns 8, and only the next one returns -1. A caller has to
        // treat a short count as a failure too.
        const qint64 n = std::min(room, len);
        written.append(data, n);
        return n;
    }

private:
    qint64 m_capacity;
};

// The marker keeps a file that is gone or cannot be opened apart from one that is empty, so a
// comparison shows which it was.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QVERIFY and QCOMPARE return only from this helper: a failure here marks the test as failed, but
// the calling test runs on. The file is closed on return, so the bytes are on disk before anyone
// reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, so the two must keep matching names, and the columns added in one must match the QFETCH
// names and types in the other.
class TestTableExport : public QObject {
    Q_OBJECT

private slots:
    void plainNumber_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("number"); // "<text>" when the cell is no figure
        const auto row = [](const char *cell, const char *number) {
            QTest::newRow(cell) << QString::fromUtf8(cell) << QString::fromUtf8(number);
        };
        row("1,234.56", "1234.56");
        row("  -1,234,567.00", "-1234567.00");
        // A bare leading point gains its zero, also behind a minus sign, while the decimals stay
        // as written.
        row(".50", "0.50");
        row("-.05", "-0.05");
        row("25", "25");
        row("0.00", "0.00");
        // The percent sign is dropped without scaling: 12.500% gives 12.500, not 0.125.
        row("12.500%", "12.500");
        row("-3.25%", "-3.25");
        row("123,456,789,012.3456", "123456789012.3456");
        row("", "<text>");
        row("Total", "<text>");
        row(" Year", "<text>");
        row("31/12/2026", "<text>");
        // Commas count only as proper thousands separators: three digits after each, and one to
        // three before the first. Anything else is left as text.
        row("1,23.00", "<text>");
        row("1234,567", "<text>");
        row(",123", "<text>");
        row("12.", "<text>");
        row(".", "<text>");
        row("-", "<text>");
        row("%", "<text>");
        row("--5", "<text>");
        row("1.2.3", "<text>");
        row("1e5", "<text>");
        row("$5.00", "<text>");
        // Spaces are accepted before a figure, but not between it and its percent sign.
        row("5 %", "<text>");
    }

    void plainNumber()
    {
        QFETCH(QString, cell);
        QFETCH(QString, number);
        QCOMPARE(PlainNumber(cell).value_or(QStringLiteral("<text>")), number);
    }

    void csvQuotingAndFigures()
    {
        const Cells cells = {
            {QStringLiteral(" Year"), QStringLiteral("Interest, paid"), QStringLiteral("Balance")},
            {QStringLiteral("1"), QStringLiteral("1,234.56"), QStringLiteral("   -20.00%")},
            {QStringLiteral("Fund \"A\""), QString(), QStringLiteral("two\nlines")},
            {QStringLiteral("Total"), QStringLiteral("12,345,678.90"), QStringLiteral("café")},
        };
        // Figures lose their commas before quoting is decided, so 1,234.56 needs no quotes while
        // "Interest, paid" does. Inner quotation marks are doubled, an empty cell stays an empty
        // field, and a line break inside a cell remains a bare LF although rows end in CRLF.
        QCOMPARE(CsvText(cells), QByteArray("Year,\"Interest, paid\",Balance\r\n"
                                            "1,1234.56,-20.00\r\n"
                                            "\"Fund \"\"A\"\"\",,\"two\nlines\"\r\n"
                                            "Total,12345678.90,caf\xC3\xA9\r\n"));
    }

    void clipboardTexts()
    {
        const Cells cells = {
            {QStringLiteral(" Year"), QStringLiteral("Value")},
            {QStringLiteral("1"), QStringLiteral("  1,000.00")},
            {QStringLiteral("a\tb"), QStringLiteral("<b>&\"x\"")},
        };
        // Unlike the CSV, the clipboard keeps the thousands commas. A tab inside a cell becomes a
        // space, as it would otherwise start a new column.
        QCOMPARE(TabText(cells), QStringLiteral("Year\tValue\n1\t1,000.00\na b\t<b>&\"x\"\n"));

        const QString html = HtmlTable(cells, true);
        QVERIFY(html.contains(QStringLiteral("<tr><th>Year</th><th>Value</th></tr>")));
        QVERIFY(html.contains(QStringLiteral("<tr><td align=\"right\">1</td><td align=\"right\">1,000.00</td></tr>")));
        QVERIFY(html.contains(QStringLiteral("<td>&lt;b&gt;&amp;&quot;x&quot;</td>")));
        // A block without the heading row has no heading cells.
        QVERIFY(!HtmlTable(cells.mid(1), false).contains(QStringLiteral("<th>")));
    }

    void emptyRows()
    {
        const QStringList blank = {QString(), QStringLiteral("  ")};
        const Cells cells = {{QStringLiteral("Month"), QStringLiteral("Paid")}, {QStringLiteral("1"), QStringLiteral("5.00")},
                             blank, {QStringLiteral("Total:"), QStringLiteral("5.00")}, blank, blank};
        // Rows 2, 4 and 5 go, so blank rows are dropped in the middle as well as at the end, and
        // cells holding only spaces count as blank.
        QCOMPARE(WithoutEmptyRows(cells), (Cells{cells[0], cells[1], cells[3]}));
        QCOMPARE(WithoutEmptyRows({blank, blank}), Cells());
    }

    // Dates as the grid shows them go to the CSV as yyyy-mm-dd, in the
    // locale's order; a text that only reads as a date stays as it is.
    void csvDates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("field");
        // Day and month differ and are both at most 12, so a swapped order would still be a valid
        // date, 2022-12-01, and show up as a wrong field.
        const QDate d(2022, 1, 12);
        for (const char *name : {"en_US", "en_GB", "de_DE", "C"}) {
            // The text the grid shows: the locale's short date with four-digit years.
            const QLocale before;
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            const QString shown = dates::ShowDate(d);
            QLocale::setDefault(before);
            QTest::addRow("%s shown", name) << QString::fromLatin1(name) << shown << QStringLiteral("2022-01-12");
        }
        QTest::newRow("US, not as shown") << "en_US" << "1 12 22" << "1 12 22";
        QTest::newRow("US, a name") << "en_US" << "Fund 12" << "Fund 12";
        // It has the shape of a US date, but February has no 30th, so it must pass through
        // unchanged.
        QTest::newRow("US, no day") << "en_US" << "2/30/22" << "2/30/22";
    }

    void csvDates()
    {
        QFETCH(QString, locale);
        QFETCH(QString, cell);
        QFETCH(QString, field);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QByteArray csv = CsvText({{cell, QStringLiteral("5.00")}});
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // the changed locale to the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(csv, field.toUtf8() + ",5.00\r\n");
    }

    void writeToFailingDevice()
    {
        const Cells cells = {{QStringLiteral("Year"), QStringLiteral("Value")}, {QStringLiteral("1"), QStringLiteral("5.00")}};
        // Eight bytes end inside the heading line, which takes 12 with its CRLF, so the failure
        // comes before any row is complete.
        FailingDevice device(8);
        QVERIFY(!WriteCsv(device, cells));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(WriteCsv(buffer, cells));
        QCOMPARE(buffer.data(), CsvText(cells));
    }

    void saveReplacesOnlyWhenComplete()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("table.csv"));
        const QByteArray old("old,file\r\n");
        writeFile(path, old);
        QString error;

        // The writer stops half way: the old file stays, no temporary is left.
        QVERIFY(!SaveWhole(path, [](QIODevice &d) { d.write("new,"); return false; }, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), old);

        // The writer throws half way.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SaveWhole(path, [](QIODevice &d) -> bool {
            d.write("new,");
            // The lambda has no return statement, so its bool result has to be spelled out; it
            // would otherwise be deduced as void.
            throw std::runtime_error("interrupted");
        }, &error));
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("table.csv")});

        // Eight characters plus CRLF make 10 bytes, so the writer reports success only if all of
        // them were taken.
        QVERIFY(SaveWhole(path, [](QIODevice &d) { return d.write("new,file\r\n") == 10; }, &error));
        QCOMPARE(readAll(path), QByteArray("new,file\r\n"));
    }

    void saveIntoUnwritableFolder_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        // A folder whose place a plain file takes refuses even root; a
        // read-only folder refuses every other user.
        QTest::newRow("under a file") << false;
        QTest::newRow("read-only folder") << true;
    }

    void saveIntoUnwritableFolder()
    {
        QFETCH(bool, readOnlyFolder);
        // Root is not held back by the folder's permissions, so the save would succeed and the
        // test would fail for no fault of SaveWhole.
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString folder = dir.filePath(QStringLiteral("sub"));
        if (readOnlyFolder) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            // Without the write permission the folder can still be entered and listed, but no file
            // can be created in it.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            writeFile(folder, "a file");
        }
        const QString path = folder + QStringLiteral("/table.csv");
        QString error;
        bool called = false;
        QVERIFY(!SaveWhole(path, [&](QIODevice &d) { called = true; return d.write("x") == 1; }, &error));
        QVERIFY(!error.isEmpty());
        // The refusal must come before the writer is run, not from a write that fails later.
        QVERIFY(!called);
        QVERIFY(!QFile::exists(path));
        if (readOnlyFolder) {
            QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            QCOMPARE(readAll(folder), QByteArray("a file"));
        }

        const Message m = SaveFailed(path, error);
        QCOMPARE(m.title, QStringLiteral("Saving Error"));
        QVERIFY(m.text.startsWith(path + QStringLiteral(" could not be saved: ") + error));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTableExport)
#include "tst_tableexport.moc"
