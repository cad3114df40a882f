// The broker CSV reader: encodings, delimiters, quoting and refused files.
#include "format/csvfile.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Feeds bytes to the CSV reader and checks what comes out: a table with its encoding and
// delimiter, or the reason for a refusal. The data rows hold whole files as byte arrays, and
// rowsOf flattens a table to one string, so that the row count, line numbers and fields are
// compared at once. The tests expect a result to carry either a table and Refusal::None, or no
// table and a reason. Files on disk go through ReadFile, and the output of WriteRows is read back.
// The metatype declarations let the two enums serve as test columns.
Q_DECLARE_METATYPE(csvfile::Refusal)
Q_DECLARE_METATYPE(csvfile::Encoding)

// The reader of broker CSV files: encodings, delimiters, quoting, the line
// each row starts on, and the files it refuses.
class TestCsvFile : public QObject {
    Q_OBJECT

    static QString rowsOf(const csvfile::Table &t)
    {
        QStringList rows;
        for (int r = 0; r < t.rowCount(); ++r) {
            QStringList fields;
            for (int c = 0; c < t.fieldCount(r); ++c)
                fields << t.field(r, c).toString();
            rows << QString::number(t.line(r)) + QLatin1Char(':') + fields.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }

    static QByteArray utf16(const QString &text, QStringEncoder::Encoding e)
    {
        QStringEncoder enc(e, QStringEncoder::Flag::WriteBom);
        // encode returns a proxy that refers to the encoder; the return type turns it into bytes
        // while enc still exists.
        return enc.encode(text);
    }

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<csvfile::Encoding>("encoding");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("rows");

        using E = csvfile::Encoding;
        QTest::newRow("comma, LF") << QByteArray("Date,Type\n2024-03-15,Buy\n") << E::Utf8 << "," << "1:Date|Type\n2:2024-03-15|Buy";
        // The comma in 1.234,56 must not split the field, and the number comes back as the text it
        // was.
        QTest::newRow("semicolon, decimal comma, CRLF")
            << QByteArray("Datum;Kurs\r\n15.03.2024;1.234,56\r\n") << E::Utf8 << ";" << "1:Datum|Kurs\n2:15.03.2024|1.234,56";
        QTest::newRow("tab, blanks kept apart from the delimiter")
            << QByteArray("a\tb c\t\n1\t 2 \t3\n") << E::Utf8 << "\t" << "1:a|b c|\n2:1|2|3";
        QTest::newRow("quotes: delimiter, doubled quote, line break")
            << QByteArray("Name,Note\n\"Fund, A\",\"say \"\"hi\"\"\"\n\"two\nlines\",x\nlast,y\n") << E::Utf8 << ","
            << "1:Name|Note\n2:Fund, A|say \"hi\"\n3:two\nlines|x\n5:last|y";
        QTest::newRow("blank lines and empty rows are no rows")
            << QByteArray("\n\na,b\n,\n  ,  \nc,d") << E::Utf8 << "," << "3:a|b\n6:c|d";
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBFStück;Gebühren\n1;2\n") << E::Utf8Bom << ";" << QStringLiteral("1:Stück|Gebühren\n2:1|2");
        QTest::newRow("UTF-16 LE") << utf16(QStringLiteral("Stück\tKurs\r\n3\t4\r\n"), QStringEncoder::Utf16LE)
                                   << E::Utf16LE << "\t" << QStringLiteral("1:Stück|Kurs\n2:3|4");
        QTest::newRow("UTF-16 BE") << utf16(QStringLiteral("a,€\n1,2\n"), QStringEncoder::Utf16BE) << E::Utf16BE << ","
                                   << QStringLiteral("1:a|€\n2:1|2");
        // The bytes FC and 80 are not valid UTF-8 here, so the file is taken as Windows-1252,
        // where 80 is the euro sign.
        QTest::newRow("Windows-1252") << QByteArray("Geb\xFChr;\x80 Betrag\n1;2\n") << E::Windows1252 << ";"
                                      << QStringLiteral("1:Gebühr|€ Betrag\n2:1|2");
        QTest::newRow("carriage returns alone") << QByteArray("a,b\r1,2\r") << E::Utf8 << "," << "1:a|b\n2:1|2";
        QTest::newRow("a named delimiter")
            << QByteArray("sep=;\r\nName;Price\r\n\"A, B\";1,5\r\n") << E::Utf8 << ";" << "2:Name|Price\n3:A, B|1,5";
        QTest::newRow("one column") << QByteArray("Name\nA\nB\n") << E::Utf8 << "," << "1:Name\n2:A\n3:B";
    }
    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(csvfile::Encoding, encoding);
        QFETCH(QString, delimiter);
        QFETCH(QString, rows);
        const csvfile::ReadResult r = csvfile::Read(bytes);
        QVERIFY(r.table);
        QCOMPARE(r.refusal, csvfile::Refusal::None);
        QCOMPARE(r.table->encoding, encoding);
        QCOMPARE(QString(r.table->delimiter), delimiter);
        QCOMPARE(rowsOf(*r.table), rows);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<csvfile::Refusal>("refusal");
        QTest::newRow("empty") << QByteArray() << csvfile::Refusal::NoRows;
        QTest::newRow("only separators") << QByteArray(",,\n , \n\n") << csvfile::Refusal::NoRows;
        // The length is given because the constructor would otherwise stop at the NUL byte.
        QTest::newRow("a NUL byte") << QByteArray("a,b\n1,\0\n", 8) << csvfile::Refusal::Binary;
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x01\x02\x03\x04\x05\x06", 22)
                                   << csvfile::Refusal::Binary;
        // The literal is split so that the letter a is not read as one more hex digit of the
        // escape. The five bytes are the byte order mark, one whole character and half of the
        // next.
        QTest::newRow("UTF-16 cut in a character") << QByteArray("\xFF\xFE" "a\0,", 5) << csvfile::Refusal::Binary;
        // The content is plain text, so nothing but the size, one byte over the limit, can refuse
        // it.
        QTest::newRow("over 16 MiB") << QByteArray(csvfile::MaxFileBytes + 1, 'a') << csvfile::Refusal::TooLarge;
    }
    void refuses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(csvfile::Refusal, refusal);
        const csvfile::ReadResult r = csvfile::Read(bytes);
        QVERIFY(!r.table);
        QCOMPARE(r.refusal, refusal);
    }

    void refusesLargeFileUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize fills the file with zero bytes, so the answer TooLarge and not Binary shows that
        // the size is judged before the content.
        QVERIFY(f.resize(csvfile::MaxFileBytes + 1));
        f.close();
        QCOMPARE(csvfile::ReadFile(path).refusal, csvfile::Refusal::TooLarge);
        QCOMPARE(csvfile::ReadFile(dir.filePath(QStringLiteral("none.csv"))).refusal, csvfile::Refusal::CannotOpen);
    }

    void writtenRowsReadBack()
    {
        // These fields need quotes to survive: a comma, quotation marks, a line break, and outer
        // blanks, which the reader drops from unquoted fields.
        const std::vector<QStringList> rows = {
            {QStringLiteral("Name"), QStringLiteral("Note")},
            {QStringLiteral("Fund, A"), QStringLiteral("say \"hi\"")},
            {QStringLiteral(" padded "), QStringLiteral("two\r\nlines")},
        };
        const QByteArray csv = csvfile::WriteRows(rows);
        QVERIFY(csv.endsWith("\r\n"));
        const csvfile::ReadResult r = csvfile::Read(csv);
        QVERIFY(r.table);
        QCOMPARE(r.table->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(r.table->field(row, c).toString(), rows[std::size_t(row)][c]);
    }
};

QTEST_GUILESS_MAIN(TestCsvFile)
#include "tst_csvfile.moc"
