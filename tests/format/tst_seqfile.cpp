// The sequential text format: what the writer writes and the reader reads back.
#include "format/seqfile.h"

#include "../fuzz/fuzzdrive.h"
#include "../fuzz/replay.h"
#include "support/faildevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 kMaxRaw = std::numeric_limits<qint64>::max();
constexpr qint64 kMinRaw = std::numeric_limits<qint64>::min();

Currency raw(qint64 tenThousandths)
{
    return Currency::fromRaw(tenThousandths);
}

// A cell as a short tag, so a whole file's fields compare as one list.
QString describe(const Cell &c)
{
    if (c.isText())
        return QStringLiteral("T:") + c.text();
    if (c.isNumber())
        return QStringLiteral("N:") + QString::number(c.number(), 'g', 17);
    if (c.isDate())
        return QStringLiteral("D:") + c.date().toString(Qt::ISODate);
    return QStringLiteral("E");
}

// Every field of the file read into cells; a field that fails is "error".
QStringList readCells(const QByteArray &file)
{
    std::optional<SeqReader> made;
    try {
        made.emplace(file);
    } catch (const SeqFormatError &) {
        return {QStringLiteral("file refused")};
    }
    SeqReader &reader = *made;
    QStringList out;
    while (!reader.atEnd() && out.size() <= file.size()) {
        try {
            out << describe(reader.readCell());
        } catch (const SeqFormatError &) {
            out << QStringLiteral("error");
        }
    }
    return out;
}

// Bytes read from memory, counting what the reader took; sequential ones
// tell no size.
class CountingDevice : public QIODevice {
public:
    CountingDevice(QByteArray data, bool sequential) : m_data(std::move(data)), m_sequential(sequential) {}
    bool isSequential() const override { return m_sequential; }
    qint64 size() const override { return m_sequential ? 0 : m_data.size(); }
    qint64 bytesAvailable() const override { return m_data.size() - m_at + QIODevice::bytesAvailable(); }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin(max, qint64(m_data.size()) - m_at);
        if (n <= 0)
            return m_sequential ? -1 : 0;
        std::memcpy(data, m_data.constData() + m_at, size_t(n));
        m_at += n;
        bytesRead += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_at = 0;
    bool m_sequential;
};

} // namespace

class TestSeqFile : public QObject {
    Q_OBJECT

private slots:
    void portfolioFile();
    void wholeNumbers_data();
    void wholeNumbers();
    void currencies_data();
    void currencies();
    void doubles_data();
    void doubles();
    void doublesRoundTripShortest();
    void texts_data();
    void texts();
    void cellsOfEveryKind();
    void dates_data();
    void dates();
    void writerRefuses_data();
    void writerRefuses();
    void saveCommitsOnlyAWholeFile();
    void readRefusesAFileTooLarge();
    void writerIgnoresLocale();

    void readingRules_data();
    void readingRules();
    void readTextTakesAnyField();
    void readWhole_data();
    void readWhole();
    void readCurrency_data();
    void readCurrency();
    void malformedCells_data();
    void malformedCells();
    void unterminatedQuote();
    void fileEndsEarly_data();
    void fileEndsEarly();
    void errorNamesFieldAndLine();

    void fuzzCorpus();
};

// The four-line file of a portfolio with one fund, a purchase and a sale,
// written byte for byte and read back in the order its loader reads it.
void TestSeqFile::portfolioFile()
{
    SeqWriter w;
    w.whole(2);
    w.whole(1);
    w.text(QStringLiteral("All Records"));
    w.text(QStringLiteral("31"));
    w.endLine();
    w.text(QStringLiteral("Acme Growth"));
    w.text(QStringLiteral(" 1"));
    w.endLine();
    const Currency buy[] = {raw(10000), raw(100000), raw(1000000), raw(500000), raw(0), raw(10500000)};
    const Currency sell[] = {raw(10000), raw(100000), raw(-1000000), raw(500000), raw(0), raw(-9500000)};
    for (Currency c : buy)
        w.currency(c);
    w.cell(Cell(QStringLiteral("B")));
    w.cell(Cell(QDate(1996, 1, 15)));
    w.endLine();
    for (Currency c : sell)
        w.currency(c);
    w.cell(Cell(QStringLiteral("S")));
    w.cell(Cell(QDate(1996, 3, 2)));
    w.endLine();

    QCOMPARE(w.bytes(), QByteArray("2,1,\"All Records\",\"31\"\r\n"
                                   "\"Acme Growth\",\" 1\"\r\n"
                                   "1,10,100,50,0,1050,\"B\",#1996-01-15#\r\n"
                                   "1,10,-100,50,0,-950,\"S\",#1996-03-02#\r\n"));

    SeqReader r(w.bytes());
    QCOMPARE(r.readWhole(), qint16(2));
    QCOMPARE(r.readWhole(), qint16(1));
    QCOMPARE(r.readText(), QStringLiteral("All Records"));
    QCOMPARE(r.readText(), QStringLiteral("31"));
    QCOMPARE(r.readText(), QStringLiteral("Acme Growth"));
    QCOMPARE(r.readText(), QStringLiteral(" 1"));
    for (const Currency *record : {buy, sell}) {
        for (int k = 0; k < 6; ++k)
            QCOMPARE(r.readCurrency(), record[k]);
        QVERIFY(r.readCell().isText());
        QVERIFY(r.readCell().isDate());
    }
    QVERIFY(r.atEnd());
}

void TestSeqFile::wholeNumbers_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("small") << 31 << QByteArray("31");
    QTest::newRow("negative") << -1 << QByteArray("-1");
    QTest::newRow("largest") << 32767 << QByteArray("32767");
    QTest::newRow("smallest") << -32768 << QByteArray("-32768");
}

void TestSeqFile::wholeNumbers()
{
    QFETCH(int, value);
    QFETCH(QByteArray, written);
    SeqWriter w;
    w.whole(value);
    w.endLine();
    QCOMPARE(w.bytes(), written + "\r\n");
    SeqReader r(w.bytes());
    QCOMPARE(int(r.readWhole()), value);
    QVERIFY(r.atEnd());
}

void TestSeqFile::currencies_data()
{
    QTest::addColumn<qint64>("rawValue");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("whole") << qint64(10500000) << QByteArray("1050");
    QTest::newRow("trailing zeros dropped") << qint64(105000) << QByteArray("10.5");
    QTest::newRow("below one, negative") << qint64(-2500) << QByteArray("-0.25");
    QTest::newRow("one ten-thousandth") << qint64(1) << QByteArray("0.0001");
    QTest::newRow("inner zeros kept") << qint64(10203) << QByteArray("1.0203");
    QTest::newRow("zero") << qint64(0) << QByteArray("0");
    QTest::newRow("negative whole") << qint64(-9500000) << QByteArray("-950");
    QTest::newRow("largest") << kMaxRaw << QByteArray("922337203685477.5807");
    QTest::newRow("smallest") << kMinRaw << QByteArray("-922337203685477.5808");
}

void TestSeqFile::currencies()
{
    QFETCH(qint64, rawValue);
    QFETCH(QByteArray, written);
    QCOMPARE(SeqWriter::currencyField(raw(rawValue)), written);
    SeqWriter w;
    w.currency(raw(rawValue));
    w.currency(raw(rawValue));
    SeqReader r(w.bytes());
    QCOMPARE(r.readCurrency().raw(), rawValue);
    QCOMPARE(r.readCurrency().raw(), rawValue);
    QVERIFY(r.atEnd());
}

void TestSeqFile::doubles_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("whole") << 100.0 << QByteArray("100");
    QTest::newRow("shortest digits") << 0.1 << QByteArray("0.1");
    QTest::newRow("negative fraction") << -2.5 << QByteArray("-2.5");
    QTest::newRow("many digits") << 123456.789 << QByteArray("123456.789");
    QTest::newRow("large, no exponent") << 1e21 << QByteArray("1000000000000000000000");
    QTest::newRow("small, no exponent") << 1.5e-7 << QByteArray("0.00000015");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("a third") << 1.0 / 3 << QByteArray("0.3333333333333333");
}

void TestSeqFile::doubles()
{
    QFETCH(double, value);
    QFETCH(QByteArray, written);
    QCOMPARE(SeqWriter::numberField(value), written);
    SeqReader r(written);
    const Cell c = r.readCell();
    QVERIFY(c.isNumber());
    QCOMPARE(c.number(), value);
}

// Any finite double is written without an exponent and reads back as the
// very same double; the extremes of the range take the longest texts.
void TestSeqFile::doublesRoundTripShortest()
{
    QList<double> values = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                            9007199254740993.0, 0.30000000000000004};
    QRandomGenerator gen(20240601);
    while (values.size() < 5000) {
        const quint64 bits = gen.generate64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            values << v;
    }
    for (double v : values) {
        const QByteArray text = SeqWriter::numberField(v);
        QVERIFY2(!text.contains('e') && !text.contains('E'), text.constData());
        QVERIFY2(!text.contains('.') || !text.endsWith('0'), text.constData());
        SeqReader r(text);
        const double back = r.readCell().number();
        QVERIFY2(back == v, text.constData());
    }
    QCOMPARE(SeqWriter::numberField(std::numeric_limits<double>::denorm_min()),
             "0." + QByteArray(323, '0') + "5");
}

void TestSeqFile::texts_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("All Records");
    QTest::newRow("leading blank") << QStringLiteral(" 1");
    QTest::newRow("blanks around") << QStringLiteral("  two  ");
    QTest::newRow("commas") << QStringLiteral("Smith, Jones, and Co.");
    QTest::newRow("non-ASCII") << QStringLiteral("Zürich Fonds – Épargne €");
    QTest::newRow("line end inside") << QStringLiteral("first\r\nsecond");
    QTest::newRow("tab and hash") << QStringLiteral("\t#1996-01-15#");
}

void TestSeqFile::texts()
{
    QFETCH(QString, value);
    SeqWriter w;
    w.text(value);
    w.cell(Cell(value));
    w.endLine();
    const QByteArray field = '"' + value.toUtf8() + '"';
    QCOMPARE(w.bytes(), field + ',' + field + "\r\n");
    SeqReader r(w.bytes());
    QCOMPARE(r.readText(), value);
    const Cell c = r.readCell();
    QVERIFY(c.isText());
    QCOMPARE(c.text(), value);
    QVERIFY(r.atEnd());
}

void TestSeqFile::cellsOfEveryKind()
{
    const QList<Cell> cells = {Cell(), Cell(QStringLiteral("B")), Cell(2.5), Cell(QDate(1996, 1, 15)),
                               Cell(QString()), Cell(-0.125), Cell()};
    SeqWriter w;
    for (const Cell &c : cells)
        w.cell(c);
    w.endLine();
    QCOMPARE(w.bytes(), QByteArray(",\"B\",2.5,#1996-01-15#,\"\",-0.125,\r\n"));
    SeqReader r(w.bytes());
    for (const Cell &c : cells)
        QCOMPARE(describe(r.readCell()), describe(c));
    QVERIFY(r.atEnd());
}

void TestSeqFile::dates_data()
{
    QTest::addColumn<QDate>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("example") << QDate(1996, 1, 15) << QByteArray("#1996-01-15#");
    QTest::newRow("leap day") << QDate(2000, 2, 29) << QByteArray("#2000-02-29#");
    QTest::newRow("first year") << QDate(1, 1, 1) << QByteArray("#0001-01-01#");
    QTest::newRow("last year") << QDate(9999, 12, 31) << QByteArray("#9999-12-31#");
}

void TestSeqFile::dates()
{
    QFETCH(QDate, value);
    QFETCH(QByteArray, written);
    SeqWriter w;
    w.date(value);
    QCOMPARE(w.bytes(), written);
    SeqReader r(w.bytes());
    QCOMPARE(r.readCell().date(), value);
}

void TestSeqFile::writerRefuses_data()
{
    QTest::addColumn<std::function<void(SeqWriter &)>>("refused");
    QTest::addColumn<QString>("message");
    using Write = std::function<void(SeqWriter &)>;
    QTest::newRow("quotation mark") << Write([](SeqWriter &w) { w.text(QStringLiteral("the \"best\" fund")); })
                                    << "A text with a double quotation mark cannot be saved: the \"best\" fund";
    QTest::newRow("whole above") << Write([](SeqWriter &w) { w.whole(32768); }) << "32768";
    QTest::newRow("whole below") << Write([](SeqWriter &w) { w.whole(-32769); }) << "-32769";
    QTest::newRow("infinity") << Write([](SeqWriter &w) { w.number(std::numeric_limits<double>::infinity()); })
                              << "infinite";
    QTest::newRow("NaN cell") << Write([](SeqWriter &w) { w.cell(Cell(std::nan(""))); }) << "infinite";
    QTest::newRow("no date") << Write([](SeqWriter &w) { w.date(QDate()); }) << "calendar date";
    QTest::newRow("year 10000") << Write([](SeqWriter &w) { w.date(QDate(10000, 1, 1)); }) << "calendar date";
    QTest::newRow("year -44") << Write([](SeqWriter &w) { w.date(QDate(-44, 3, 15)); }) << "calendar date";
}

// A refused field ends the whole write: nothing after it is taken, so no
// file is made whose later fields stand one place early.
void TestSeqFile::writerRefuses()
{
    QFETCH(std::function<void(SeqWriter &)>, refused);
    QFETCH(QString, message);
    SeqWriter w;
    w.whole(1);
    try {
        refused(w);
        QFAIL("a field that cannot be read back was written");
    } catch (const SeqFormatError &e) {
        QVERIFY2(e.message().contains(message), e.what());
    }
    QVERIFY(w.refused());
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, w.whole(2));
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, w.text(QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, w.empty());
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, w.endLine());
    try {
        (void)w.bytes();
        QFAIL("a refused write still gave its bytes");
    } catch (const SeqFormatError &e) {
        QVERIFY2(e.message().contains(message), e.what());
    }
}

// A save replaces the old file only with a whole new one.
void TestSeqFile::saveCommitsOnlyAWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FUNDS.PQS"));
    const auto contents = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    SeqWriter good;
    good.text(QStringLiteral("Acme"));
    good.whole(3);
    good.endLine();
    SaveSeqFile(path, good);
    QCOMPARE(contents(), QByteArray("\"Acme\",3\r\n"));

    SeqWriter bad;
    bad.text(QStringLiteral("New"));
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, bad.whole(40000));
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, SaveSeqFile(path, bad));
    QCOMPARE(contents(), QByteArray("\"Acme\",3\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"FUNDS.PQS"});

    // A device that takes only part of the bytes fails the write.
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    FailDevice device(target, 5);
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, WriteSeqFile(device, good));
    QBuffer roomyTarget;
    roomyTarget.open(QIODevice::WriteOnly);
    FailDevice roomy(roomyTarget, 100);
    WriteSeqFile(roomy, good);
    QCOMPARE(roomyTarget.data(), QByteArray("\"Acme\",3\r\n"));

    // A folder that does not exist.
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, SaveSeqFile(dir.filePath(QStringLiteral("gone/F.PQS")), good));
}

// A file larger than any data file is refused before it is read, whatever
// it holds; one up to the limit is read whole.
void TestSeqFile::readRefusesAFileTooLarge()
{
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("HUGE.PQS"));
    {
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(200LL * 1024 * 1024)); // sparse: no disk is used
    }
    try {
        (void)ReadSeqFile(huge);
        QFAIL("a 200 MB file was read");
    } catch (const SeqFormatError &e) {
        QVERIFY2(e.message().contains(QString::number(kMaxSeqFileBytes)), e.what());
    }

    // The size is asked before any byte is read.
    CountingDevice told(QByteArray(101, 'x'), false);
    QVERIFY(told.open(QIODevice::ReadOnly));
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, ReadSeqFile(told, 100));
    QCOMPARE(told.bytesRead, 0);
    // A stream is cut off near the limit (a read buffer past it), not read
    // to its end.
    CountingDevice stream(QByteArray(1024 * 1024, 'x'), true);
    QVERIFY(stream.open(QIODevice::ReadOnly));
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, ReadSeqFile(stream, 100));
    QVERIFY2(stream.bytesRead < 64 * 1024, qPrintable(QString::number(stream.bytesRead)));

    for (const bool sequential : {false, true}) {
        CountingDevice fits(QByteArray(100, 'x'), sequential);
        QVERIFY(fits.open(QIODevice::ReadOnly));
        QCOMPARE(ReadSeqFile(fits, 100), QByteArray(100, 'x'));
    }
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, ReadSeqFile(dir.filePath(QStringLiteral("missing.PQS"))));
}

void TestSeqFile::writerIgnoresLocale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SeqWriter w;
    w.currency(raw(105000));
    w.number(1234567.5);
    w.whole(-1000);
    w.date(QDate(1996, 1, 15));
    const QByteArray bytes = w.bytes();
    SeqReader r(QByteArray("10.5,1234567.5"));
    const Currency amount = r.readCurrency();
    const double number = r.readCell().number();
    QLocale::setDefault(before);
    QCOMPARE(bytes, QByteArray("10.5,1234567.5,-1000,#1996-01-15#"));
    QCOMPARE(amount, raw(105000));
    QCOMPARE(number, 1234567.5);
}

void TestSeqFile::readingRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("fields");
    const QStringList oneTwoThree = {"N:1", "N:2", "N:3"};
    QTest::newRow("one line") << QByteArray("1,2,3\r\n") << oneTwoThree;
    QTest::newRow("a field per line") << QByteArray("1\r\n2\r\n3\r\n") << oneTwoThree;
    QTest::newRow("split differently") << QByteArray("1,2\r\n3") << oneTwoThree;
    QTest::newRow("bare line feeds") << QByteArray("1\n2,3\n") << oneTwoThree;
    QTest::newRow("bare carriage returns") << QByteArray("1\r2\r3") << oneTwoThree;
    QTest::newRow("blanks and tabs before fields")
        << QByteArray(" \t1,\t\"a\",   #1996-01-15#") << QStringList{"N:1", "T:a", "D:1996-01-15"};
    QTest::newRow("blanks after a field dropped") << QByteArray("1  ,2 \r\n3   ") << oneTwoThree;
    QTest::newRow("text after closing quote skipped")
        << QByteArray("\"ab\"cd,2\r\n\"x\" junk\"\r\n3") << QStringList{"T:ab", "N:2", "T:x", "N:3"};
    QTest::newRow("quoted comma and blanks")
        << QByteArray("\" a, b \",1") << QStringList{"T: a, b ", "N:1"};
    QTest::newRow("quoted text over two lines")
        << QByteArray("\"a\r\nb\",1") << QStringList{"T:a\r\nb", "N:1"};
    QTest::newRow("quoted number stays a text") << QByteArray("\"12\"") << QStringList{"T:12"};
    QTest::newRow("empty quoted text") << QByteArray("\"\",\"\"") << QStringList{"T:", "T:"};
    QTest::newRow("empty fields") << QByteArray(",,\r\n") << QStringList{"E", "E", "E"};
    QTest::newRow("comma at the end of the file") << QByteArray("1,") << QStringList{"N:1", "E"};
    QTest::newRow("comma before the line end") << QByteArray("1,\r\n") << QStringList{"N:1", "E"};
    QTest::newRow("final line end opens no field") << QByteArray("1,2\r\n") << QStringList{"N:1", "N:2"};
    QTest::newRow("empty line is an empty field")
        << QByteArray("1\r\n\r\n2\r\n") << QStringList{"N:1", "E", "N:2"};
    QTest::newRow("LF CR is two line ends") << QByteArray("1\n\r2") << QStringList{"N:1", "E", "N:2"};
    QTest::newRow("blanks only") << QByteArray("  \t ") << QStringList{"E"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("numbers below one")
        << QByteArray("0.25,.25,-.25,-0.25") << QStringList{"N:0.25", "N:0.25", "N:-0.25", "N:-0.25"};
    QTest::newRow("other number forms")
        << QByteArray("+5,5.,1E3,1d-2,007") << QStringList{"N:5", "N:5", "N:1000", "N:0.01", "N:7"};
    QTest::newRow("UTF-8 text") << QByteArray("\"Z\xc3\xbcrich\"") << QStringList{"T:Zürich"};
    QTest::newRow("not UTF-8: Latin-1") << QByteArray("\"Z\xfcrich\",1") << QStringList{"T:Zürich", "N:1"};
    QTest::newRow("UTF-8 with a stray byte: refused") << QByteArray("\"Soci\xc3\xa9t\xc3\xa9\",\"\xff\"")
                                                        << QStringList{"file refused"};
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xef\xbb\xbf\"a\"") << QStringList{"T:a"};
}

void TestSeqFile::readingRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, fields);
    QCOMPARE(readCells(file), fields);
}

void TestSeqFile::readTextTakesAnyField()
{
    SeqReader r(QByteArray("  abc  ,12,#1996-01-15#,,x y\r\n"));
    QCOMPARE(r.readText(), QStringLiteral("abc"));
    QCOMPARE(r.readText(), QStringLiteral("12"));
    QCOMPARE(r.readText(), QStringLiteral("#1996-01-15#"));
    QCOMPARE(r.readText(), QString());
    QCOMPARE(r.readText(), QStringLiteral("x y"));
    QVERIFY(r.atEnd());
}

void TestSeqFile::readWhole_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << QByteArray("12") << true << 12;
    QTest::newRow("largest") << QByteArray("32767") << true << 32767;
    QTest::newRow("smallest") << QByteArray("-32768") << true << -32768;
    QTest::newRow("half down to even") << QByteArray("2.5") << true << 2;
    QTest::newRow("half up to even") << QByteArray("3.5") << true << 4;
    QTest::newRow("negative half") << QByteArray("-2.5") << true << -2;
    QTest::newRow("just above half") << QByteArray("2.50001") << true << 3;
    QTest::newRow("below half") << QByteArray(".49999999") << true << 0;
    QTest::newRow("exponent") << QByteArray("1E3") << true << 1000;
    QTest::newRow("zero with huge exponent") << QByteArray("0e999999") << true << 0;
    QTest::newRow("rounds into range") << QByteArray("32767.4") << true << 32767;
    QTest::newRow("smallest, half to even") << QByteArray("-32768.5") << true << -32768;
    QTest::newRow("rounds out of range") << QByteArray("32767.5") << false << 0;
    QTest::newRow("too large") << QByteArray("40000") << false << 0;
    QTest::newRow("too small") << QByteArray("-32769") << false << 0;
    QTest::newRow("huge exponent") << QByteArray("1e99999999999") << false << 0;
    QTest::newRow("text") << QByteArray("abc") << false << 0;
    QTest::newRow("quoted number") << QByteArray("\"12\"") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("date") << QByteArray("#1996-01-15#") << false << 0;
    QTest::newRow("trailing letters") << QByteArray("12abc") << false << 0;
    QTest::newRow("inner blank") << QByteArray("1 2") << false << 0;
    QTest::newRow("thousands separator") << QByteArray("1.000.000") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("exponent without digits") << QByteArray("1e") << false << 0;
}

void TestSeqFile::readWhole()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, ok);
    QFETCH(int, expected);
    SeqReader r(field + ",7");
    if (ok)
        QCOMPARE(int(r.readWhole()), expected);
    else
        QVERIFY_THROWS_EXCEPTION(SeqFormatError, r.readWhole());
    QCOMPARE(r.readWhole(), qint16(7));
}

void TestSeqFile::readCurrency_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("whole") << QByteArray("1050") << true << qint64(10500000);
    QTest::newRow("leading zero") << QByteArray("0.25") << true << qint64(2500);
    QTest::newRow("no leading zero") << QByteArray(".25") << true << qint64(2500);
    QTest::newRow("negative, no leading zero") << QByteArray("-.25") << true << qint64(-2500);
    QTest::newRow("fifth decimal, half to even") << QByteArray("0.00005") << true << qint64(0);
    QTest::newRow("fifth decimal, half up") << QByteArray("0.00015") << true << qint64(2);
    QTest::newRow("largest") << QByteArray("922337203685477.5807") << true << kMaxRaw;
    QTest::newRow("smallest") << QByteArray("-922337203685477.5808") << true << kMinRaw;
    QTest::newRow("past the largest") << QByteArray("922337203685477.5808") << false << qint64(0);
    QTest::newRow("exponent out of range") << QByteArray("1e15") << false << qint64(0);
    QTest::newRow("text") << QByteArray("ten") << false << qint64(0);
    QTest::newRow("quoted") << QByteArray("\"1\"") << false << qint64(0);
    QTest::newRow("empty") << QByteArray(" ") << false << qint64(0);
}

void TestSeqFile::readCurrency()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, ok);
    QFETCH(qint64, expected);
    SeqReader r(field + "\r\n7");
    if (ok)
        QCOMPARE(r.readCurrency().raw(), expected);
    else
        QVERIFY_THROWS_EXCEPTION(SeqFormatError, r.readCurrency());
    QCOMPARE(r.readCurrency(), raw(70000));
}

void TestSeqFile::malformedCells_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("impossible month and day") << QByteArray("#1996-13-40#");
    QTest::newRow("no such day") << QByteArray("#1997-02-29#");
    QTest::newRow("year zero") << QByteArray("#0000-01-01#");
    QTest::newRow("short date form") << QByteArray("#1996-1-15#");
    QTest::newRow("blank inside the date") << QByteArray("# 1996-01-15#");
    QTest::newRow("other hash word") << QByteArray("#TRUE#");
    QTest::newRow("bare word") << QByteArray("abc");
    QTest::newRow("number and letters") << QByteArray("12abc");
    QTest::newRow("infinite number") << QByteArray("1e999");
}

void TestSeqFile::malformedCells()
{
    QFETCH(QByteArray, field);
    SeqReader r(field + ",7");
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, r.readCell());
    QCOMPARE(r.readCell().number(), 7.0);
    QVERIFY(r.atEnd());
}

void TestSeqFile::unterminatedQuote()
{
    SeqReader r(QByteArray("1,\"no end,2\r\n3\r\n"));
    QCOMPARE(r.readWhole(), qint16(1));
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, r.readText());
    QVERIFY(r.atEnd());
    QVERIFY_THROWS_EXCEPTION(SeqFormatError, r.readText());
}

void TestSeqFile::fileEndsEarly_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("fields");
    QTest::newRow("header only") << QByteArray("2,1,\"All Records\",\"31\"\r\n") << 4;
    QTest::newRow("no final line end") << QByteArray("2,1,\"All Records\",\"31\"") << 4;
    QTest::newRow("cut inside a line") << QByteArray("1,10,100,50,0,1050,\"B\"\r\n") << 7;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestSeqFile::fileEndsEarly()
{
    QFETCH(QByteArray, file);
    QFETCH(int, fields);
    SeqReader r(file);
    for (int i = 0; i < fields; ++i)
        r.readText();
    QVERIFY(r.atEnd());
    for (int kind = 0; kind < 4; ++kind) {
        try {
            fuzzdrive::readOne(r, fuzzdrive::Kind(kind));
            QFAIL("a read past the end succeeded");
        } catch (const SeqFormatError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("ends before field %1").arg(fields + 1)), e.what());
        }
    }
}

void TestSeqFile::errorNamesFieldAndLine()
{
    SeqReader r(QByteArray("\"a\r\nb\",1\r\n  x"));
    r.readText();
    r.readWhole();
    try {
        r.readWhole();
        QFAIL("a letter was read as a number");
    } catch (const SeqFormatError &e) {
        QCOMPARE(e.message(), QStringLiteral("Field 3 (line 3): \"x\" is not a whole number."));
    }
}

// Every input kept from fuzzing runs through the fuzz target's own routine.
void TestSeqFile::fuzzCorpus()
{
    const QStringList failures = ReplayCorpus(QDir(QStringLiteral(LEDGERWICK_TEST_DATA "/../fuzz/corpus")),
                                              [](const QByteArray &file) { fuzzdrive::drive(file); });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestSeqFile)
#include "tst_seqfile.moc"
