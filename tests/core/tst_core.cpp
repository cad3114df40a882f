// The basics: Currency, the picture format, number reading, key filters, lines per page, tables.
#include "core/bounded.h"
#include "core/currency.h"
#include "core/picture.h"
#include "core/numread.h"
#include "core/printsetup.h"
#include "core/textgrid.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// A Currency counts ten-thousandths in a qint64, so this limit is 922,337,203,685,477.5807.
constexpr qint64 kMaxRaw = std::numeric_limits<qint64>::max();
// The negative side reaches one unit further than the positive one. Its magnitude therefore has no
// positive counterpart, and negating it, or multiplying it by minus one, has to overflow.
constexpr qint64 kMinRaw = std::numeric_limits<qint64>::min();

// Builds a Currency straight from its count of ten-thousandths, so a test can name an exact value
// without going through the text or double conversions that other tests check. For example,
// raw(15000) is 1.5.
Currency raw(qint64 tenThousandths)
{
    return Currency::fromRaw(tenThousandths);
}

// Doubles compared bit for bit (apart from the sign of zero): the readers
// promise the correctly rounded value, which a fuzzy compare would not check.
QByteArray describe(double v)
{
    // Seventeen significant digits are enough to tell any two different doubles apart, so a
    // failure message shows even a difference in the last bit.
    return QByteArray::number(v, 'g', 17);
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot whose name ends in _data fills a
// table, and the slot of the same name without the ending then runs once for each row. QFETCH
// looks columns up by name and type, so a renamed or retyped column has to change in both slots.
class TestCore : public QObject {
    Q_OBJECT

private slots:
    void formatPicture_data();
    void formatPicture();
    void formatCurrencyOnly_data();
    void formatCurrencyOnly();
    void formatDoubleOnly_data();
    void formatDoubleOnly();
    void formatHugeDouble();
    void rightAlign_data();
    void rightAlign();
    void joinFields_data();
    void joinFields();

    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberDigits();
    void fromTextRounding_data();
    void fromTextRounding();
    void fromTextOverflow_data();
    void fromTextOverflow();
    void fromDouble_data();
    void fromDouble();
    void fromDoubleOverflow_data();
    void fromDoubleOverflow();
    void arithmetic_data();
    void arithmetic();
    void arithmeticOverflow();
    void wholeNumbers_data();
    void wholeNumbers();
    void currencyText();

    void keyFilters_data();
    void keyFilters();
    void decimalSeparatorFollowsTheLocale_data();
    void decimalSeparatorFollowsTheLocale();

    void linesPerPage_data();
    void linesPerPage();

    void boundedArray();
    void boundedTable();
    void memoryGrid();
};

// ---------------------------------------------------------------- patterns

void TestCore::formatPicture_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // The pattern table: 0, one half, one thousand, minus 5.
    struct Row { QStringList patterns; QStringList shown; };
    // Each Row crosses its patterns with the four values below, and shown[i] belongs to values[i],
    // so a list needs exactly four entries in that order. With "###" the value 0.5 shows as 1,
    // because halves go away from zero, while 0 shows nothing, because no place is forced with a
    // "0".
    const Row table[] = {
        {{"###,,###.00", "####,,###.00", "##,,###.00"}, {".00", ".50", "1,000.00", "-5.00"}},
        {{"####,,##0.00", "#####,,##0.00"}, {"0.00", "0.50", "1,000.00", "-5.00"}},
        {{"###.00", "##.00"}, {".00", ".50", "1000.00", "-5.00"}},
        {{"###", "##"}, {"", "1", "1000", "-5"}},
    };
    const double values[] = {0, 0.5, 1000, -5};
    for (const Row &row : table)
        for (const QString &pattern : row.patterns)
            for (int i = 0; i < 4; ++i)
                QTest::addRow("%s %g", qPrintable(pattern), values[i])
                    << pattern << values[i] << row.shown.at(i);

    // The patterns and results are plain ASCII, which lets them stay C strings here and be turned
    // into QString only when the rows are added.
    struct Case { const char *pattern; double value; const char *expected; };
    const Case cases[] = {
        // thousands in every size of the whole part
        {"###,,###.00", 999.99, "999.99"},
        {"###,,###.00", 1234567.891, "1,234,567.89"},
        {"###,,###.00", -1234567.891, "-1,234,567.89"},
        {"#,,###", 123456789, "123,456,789"},
        {"#,,###", 12345, "12,345"},
        {"#####,,###.00", 100000, "100,000.00"},
        {"###,,###.000", 1234.5, "1,234.500"},
        {"##,,##0.000", 0.0004, "0.000"},
        {"##,,##0.000", 0.0005, "0.001"},
        // four decimals
        {"####,,###.0000", 1234.56789, "1,234.5679"},
        {"####,,##0.0000", 0.25, "0.2500"},
        {"#,,###.0000", 0.12345, ".1235"},
        {"##,,###.0000", -0.00005, "-.0001"},
        {"###,,###.0000", 987654.3210, "987,654.3210"},
        {"###.0000", 3.14159, "3.1416"},
        {"0.0000", 0, "0.0000"},
        // percent patterns show the value times 100
        {"###.00%", 0.10, "10.00%"},
        {"###.00%", 0, ".00%"},
        {"#,,###.000%", 0.148698, "14.870%"},
        {"#,,###.00%", -0.5, "-50.00%"},
        {"#,,###.00%", 12.3456, "1,234.56%"},
        {"#,,###.0000%", 0.0123456, "1.2346%"},
        // halves away from zero, both signs
        {"###.00", 0.005, ".01"},
        {"###.00", -0.005, "-.01"},
        {"###.00", 0.015, ".02"},
        {"###.00", -2.125, "-2.13"},
        {"###", 2.5, "3"},
        {"###", -2.5, "-3"},
        {"#", 0.5, "1"},
        {"#", 0.49, ""},
        {"0", 0.5, "1"},
        {"##,,###.00", 999.995, "1,000.00"},
        {"###,,##0.00", -999999.995, "-1,000,000.00"},
        // digit places that are always shown
        {"0", 0, "0"},
        {"0", 7, "7"},
        {"0.00", 0.5, "0.50"},
        {"##0.00", 0, "0.00"},
        {"##0.00", 12.3, "12.30"},
        {"#,,##0.00", 0.07, "0.07"},
        {"###,,##0.00", -0.25, "-0.25"},
        // a value that rounds to zero shows no minus sign
        {"###.00", -0.001, ".00"},
        {"0.00", -0.004, "0.00"},
        {"###", -0.4, ""},
        {"#,,###.00%", -0.00001, ".00%"},
    };
    // The pattern is handed to addRow as an argument of the format, so the percent sign in
    // patterns such as "###.00%" is not taken for a conversion.
    for (const Case &c : cases)
        QTest::addRow("%s %g", c.pattern, c.value)
            << QString::fromLatin1(c.pattern) << c.value << QString::fromLatin1(c.expected);
}

// Runs each row through the double overload, then through the Currency overload if the value has
// at most four decimals. 0.005 times 10000 is 50, so both are checked. 0.148698 times 10000 is
// 1486.98, so only the double is, since as a Currency it would already have been rounded to
// 0.1487.
void TestCore::formatPicture()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatPicture(value, pattern), expected);
    // The value as a currency (to four decimals) shows the same wherever the
    // double has no fifth decimal that matters.
    if (std::fabs(value * 10000 - std::nearbyint(value * 10000)) < 1e-6)
        QCOMPARE(FormatPicture(Currency::fromDouble(value), pattern), expected);
}

// These rows give the raw count instead of a double. Near the ends of the range a count needs up
// to 63 bits, more than the 53 a double keeps, so the last digits could not be stated any other
// way.
void TestCore::formatCurrencyOnly_data()
{
    QTest::addColumn<qint64>("rawValue");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("largest") << kMaxRaw << QStringLiteral("####,,###.00")
                             << QStringLiteral("922,337,203,685,477.58");
    QTest::newRow("largest four decimals") << kMaxRaw << QStringLiteral("#,,###.0000")
                                           << QStringLiteral("922,337,203,685,477.5807");
    // The magnitude here is 2^63, which does not fit in a qint64. The formatter cannot simply
    // negate the count and print it, so this row guards the way it handles the sign.
    QTest::newRow("most negative") << kMinRaw << QStringLiteral("###.00")
                                   << QStringLiteral("-922337203685477.58");
    // The dropped fraction is .5808, so the whole part moves away from zero from 477 to 478,
    // although that figure is beyond what a Currency can hold.
    QTest::newRow("most negative whole") << kMinRaw << QStringLiteral("#,,###")
                                         << QStringLiteral("-922,337,203,685,478");
    // 50 raw units are 0.0050, exactly half a cent. The picture format sends this half away from
    // zero, whereas Currency's own conversions and products send halves to the even neighbour.
    QTest::newRow("half a cent up") << qint64(50) << QStringLiteral("###.00") << QStringLiteral(".01");
    QTest::newRow("half a cent down") << qint64(-50) << QStringLiteral("###.00") << QStringLiteral("-.01");
    QTest::newRow("just under half") << qint64(49) << QStringLiteral("###.00") << QStringLiteral(".00");
    // 49 units round to zero, and the minus sign must go with them: the sign is decided by the
    // rounded digits and not by the value passed in.
    QTest::newRow("negative under half") << qint64(-49) << QStringLiteral("0.00") << QStringLiteral("0.00");
    // 9.9995 at three decimals is a half in its last place. The carry runs through all the nines
    // and adds a whole digit, which is shown although the pattern has only one place before the
    // period.
    QTest::newRow("carry through nines") << qint64(99995) << QStringLiteral("0.000")
                                         << QStringLiteral("10.000");
    // 0.1487 times 100 is 14.87, so the third decimal is a filled zero. The multiplication by 100
    // comes before the rounding to the pattern's decimals; the other way round, 0.149 would show
    // as 14.900%.
    QTest::newRow("percent of a rate") << qint64(1487) << QStringLiteral("#,,###.000%")
                                       << QStringLiteral("14.870%");
}

void TestCore::formatCurrencyOnly()
{
    QFETCH(qint64, rawValue);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatPicture(raw(rawValue), pattern), expected);
}

// Values that a Currency cannot stand in for: too fine, too large, not finite, or carrying a
// negative zero.
void TestCore::formatDoubleOnly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Binary values just below the decimal half: shown as 15 digits they are
    // the half, which then rounds away from zero.
    QTest::newRow("1.005") << 1.005 << QStringLiteral("###.00") << QStringLiteral("1.01");
    QTest::newRow("2.675") << 2.675 << QStringLiteral("##0.00") << QStringLiteral("2.68");
    QTest::newRow("-2.675") << -2.675 << QStringLiteral("##0.00") << QStringLiteral("-2.68");
    QTest::newRow("1.00005 four decimals") << 1.00005 << QStringLiteral("0.0000")
                                          << QStringLiteral("1.0001");
    QTest::newRow("0.1 + 0.2 to 16 decimals") << 0.1 + 0.2 << QStringLiteral("0.0000000000000000")
                                              << QStringLiteral("0.3000000000000000");
    // The double keeps all six decimals and shows 14.8698%. Rounded to a Currency first it would
    // be 0.1487 and show 14.8700%.
    QTest::newRow("fifth decimal") << 0.148698 << QStringLiteral("#,,###.0000%")
                                   << QStringLiteral("14.8698%");
    // 1e16 is above the Currency limit of about 9.22e14, so the double overload cannot work by
    // converting to Currency.
    QTest::newRow("beyond currency") << 1e16 << QStringLiteral("#,,###")
                                     << QStringLiteral("10,000,000,000,000,000");
    QTest::newRow("tiny") << 5e-324 << QStringLiteral("0.00") << QStringLiteral("0.00");
    QTest::newRow("negative tiny") << -1e-300 << QStringLiteral("###.00") << QStringLiteral(".00");
    // A negative zero has its sign bit set although it equals zero. No minus sign may appear, with
    // or without a forced digit.
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0.00") << QStringLiteral("0.00");
    QTest::newRow("negative zero blank") << -0.0 << QStringLiteral("###") << QString();
    // Infinity and NaN give the word "Overflow" as text and throw nothing, whatever the pattern,
    // including percent patterns. Currency::fromDouble throws for the same values.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("###.00")
                              << QStringLiteral("Overflow");
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity()
                                    << QStringLiteral("#,,###.00%") << QStringLiteral("Overflow");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0")
                         << QStringLiteral("Overflow");
}

void TestCore::formatDoubleOnly()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatPicture(value, pattern), expected);
}

void TestCore::formatHugeDouble()
{
    // The largest doubles are shown in full, 15 significant digits and zeros.
    const QString plain = FormatPicture(1e300, QStringLiteral("#"));
    // The double nearest to 1e300 is not exactly that power of ten. Printing its exact binary
    // value would show stray digits after the first 16 or so, while cutting to 15 significant
    // digits leaves a clean 1 and 300 zeros.
    QCOMPARE(plain, QStringLiteral("1") + QString(300, QLatin1Char('0')));

    // The largest double times 100 would be infinite as a double, yet the figure has to come out
    // in full. The percent step therefore must not be done as a plain double multiplication.
    const QString grouped = FormatPicture(-std::numeric_limits<double>::max(),
                                          QStringLiteral("#,,###.00%"));
    // 1.79769313486232e308 x 100: 311 digits, 103 commas, sign, ".00%".
    QVERIFY(grouped.startsWith(QStringLiteral("-17,976,931,348,623,200,")));
    QVERIFY(grouped.endsWith(QStringLiteral(",000.00%")));
    // A comma stands before every third digit from the right except at the very front, which makes
    // (311 - 1) / 3 = 103. With the sign and ".00%" the text is 419 characters long.
    QCOMPARE(grouped.size(), 1 + 311 + 103 + 4);
}

// The result is exactly as long as the width asked for, with a width below zero counting as zero.
void TestCore::rightAlign_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("shorter") << QStringLiteral("5.00") << 8 << QStringLiteral("    5.00");
    QTest::newRow("equal") << QStringLiteral("1,000.00") << 8 << QStringLiteral("1,000.00");
    // The cut takes characters off the right end: the first eight of twelve stay, so 1,000,000.00
    // turns into 1,000,00. A caller that needs the whole figure has to give enough width.
    QTest::newRow("longer is cut") << QStringLiteral("1,000,000.00") << 8 << QStringLiteral("1,000,00");
    QTest::newRow("empty text") << QString() << 3 << QStringLiteral("   ");
    QTest::newRow("zero width") << QStringLiteral("abc") << 0 << QString();
    QTest::newRow("negative width") << QStringLiteral("abc") << -2 << QString();
    // A rate box: "12.5" shown with "###.00" in 18 places, then its "%".
    QTest::newRow("rate box")
        << FormatPicture(Currency::fromText(QStringLiteral("12.5")), QStringLiteral("###.00")) << 18
        << QString(13, QLatin1Char(' ')) + QStringLiteral("12.50");
}

void TestCore::rightAlign()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QString aligned = RightAlign(text, width);
    QCOMPARE(aligned, expected);
}

// The rows fix when a blank goes between two fields: after a field that ends in a digit or percent
// sign, if the next one starts with something other than a blank. The exception is a percent sign
// standing as its own field, which stays attached to its figure.
void TestCore::joinFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("expected");

    QTest::newRow("padded fields join as they are")
        << QStringList{QStringLiteral(" 25"), QStringLiteral("   87,719.73"), QStringLiteral("  20.00%")}
        << QStringLiteral(" 25   87,719.73  20.00%");
    // Right-aligned figures normally bring their own leading blanks. A figure that fills its whole
    // field has none, and without the added blank the two would run together as
    // 4,179,859.07101,075,923.38.
    QTest::newRow("a figure filling its field stays apart")
        << QStringList{QStringLiteral("4,179,859.07"), QStringLiteral("101,075,923.38")}
        << QStringLiteral("4,179,859.07 101,075,923.38");
    QTest::newRow("after a percent sign, before a minus")
        << QStringList{QStringLiteral("12.00%"), QStringLiteral("-3.00")} << QStringLiteral("12.00% -3.00");
    // Both sides of the rule in one row: a blank goes in before "Mortgage" and "(est.)", which
    // follow a digit and a percent sign, but none between "Mortgage" and "12.5%", because the
    // field on the left ends in a letter.
    QTest::newRow("a figure before a name or a caption")
        << QStringList{QStringLiteral(" 10,000,000.00"), QStringLiteral("Mortgage"), QStringLiteral("12.5%"),
                       QStringLiteral("(est.)")}
        << QStringLiteral(" 10,000,000.00 Mortgage12.5% (est.)");
    QTest::newRow("a figure and its own percent sign")
        << QStringList{QStringLiteral("12.00"), QStringLiteral("%"), QStringLiteral("  3")}
        << QStringLiteral("12.00%  3");
    // No blank is added after the colon, nor around the empty field, and the field of two blanks
    // already separates the figures, so exactly two blanks stand between them.
    QTest::newRow("after a text, an empty field or blanks")
        << QStringList{QStringLiteral("Total:"), QStringLiteral("1.00"), QString(), QStringLiteral("  "),
                       QStringLiteral("2.00")}
        << QStringLiteral("Total:1.00  2.00");
}

void TestCore::joinFields()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);
    QCOMPARE(JoinFields(fields), expected);
}

// ---------------------------------------------------------------- reading

void TestCore::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("rawValue");

    // Each text carries the result of both readers, the double and the Currency count, so the two
    // are held to the same idea of where a number starts and ends.
    struct Case { const char *name; QString text; double number; qint64 raw; };
    // Reading stops at the first character that cannot continue the number, and a text with no
    // number at its start gives zero instead of an error. Blanks, tabs and line feeds are skipped
    // even inside a number, so "1 2" is 12. A comma ends it, so a grouped figure such as
    // "1,000.00" reads back as 1. An exponent letter without digits is ignored: "5E+" is 5.
    const Case cases[] = {
        {"empty", QString(), 0, 0},
        {"letters", QStringLiteral("abc"), 0, 0},
        {"thousands comma ends", QStringLiteral("1,000.00"), 1, 10000},
        {"percent ends", QStringLiteral("20.00%"), 20, 200000},
        {"leading blank", QStringLiteral(" 12.5"), 12.5, 125000},
        {"trailing blank", QStringLiteral("12.5  "), 12.5, 125000},
        {"no whole digits", QStringLiteral(".25"), 0.25, 2500},
        {"zero whole digit", QStringLiteral("0.25"), 0.25, 2500},
        {"leading zeros", QStringLiteral("007.5"), 7.5, 75000},
        {"plus sign", QStringLiteral("+7"), 7, 70000},
        {"minus fraction", QStringLiteral("-.5"), -0.5, -5000},
        {"period without fraction", QStringLiteral("5."), 5, 50000},
        {"two periods", QStringLiteral("1.2.3"), 1.2, 12000},
        {"blank inside", QStringLiteral("1 2"), 12, 120000},
        {"blank after sign", QStringLiteral(" - 5"), -5, -50000},
        {"tab and line feed", QStringLiteral("\t3\n4.\t5"), 34.5, 345000},
        {"blank after period", QStringLiteral("1. 5"), 1.5, 15000},
        {"exponent E", QStringLiteral("1.5E2"), 150, 1500000},
        {"exponent e", QStringLiteral("1.5e2"), 150, 1500000},
        {"exponent D", QStringLiteral("2D3"), 2000, 20000000},
        {"exponent d negative", QStringLiteral("2d-3"), 0.002, 20},
        {"exponent plus", QStringLiteral("1e+3"), 1000, 10000000},
        {"exponent after period", QStringLiteral("5.E1"), 50, 500000},
        {"blank in exponent", QStringLiteral("1.5E 2"), 150, 1500000},
        {"fraction and exponent", QStringLiteral("0.0125E2"), 1.25, 12500},
        {"letter without digits", QStringLiteral("5E"), 5, 50000},
        {"letter and sign without digits", QStringLiteral("5E+"), 5, 50000},
        {"letter then text", QStringLiteral("5Ex"), 5, 50000},
        {"two signs", QStringLiteral("--5"), 0, 0},
        {"sign alone", QStringLiteral("-"), 0, 0},
        {"period alone", QStringLiteral("."), 0, 0},
        {"currency sign first", QStringLiteral("$5"), 0, 0},
        {"tiny exponent", QStringLiteral("1E-999999999999"), 0, 0},
        {"many digits", QStringLiteral("0.1000000000000000055511151231257827"), 0.1, 1000},
    };
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.text << c.number << c.raw;
}

void TestCore::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QFETCH(qint64, rawValue);
    const double read = ReadNumber(text);
    QVERIFY2(read == number, describe(read).constData());
    // fromText works to four decimals, so 0.002 from "2d-3" has to arrive as 20 units.
    QCOMPARE(Currency::fromText(text).raw(), rawValue);
}

void TestCore::leadingNumberDigits()
{
    // value = digits x 10^exponent, the fraction's digits following the whole part's.
    LeadingNumber n = scanLeadingNumber(QStringLiteral("-012.340E3"));
    // The leading zero is dropped but the trailing one kept, giving the digits 12340. Three of
    // them came from the fraction, so the written exponent 3 becomes 3 - 3 = 0.
    QVERIFY(n.negative);
    QCOMPARE(n.digits, QStringLiteral("12340"));
    QCOMPARE(n.exponent, qint64(0));

    n = scanLeadingNumber(QStringLiteral(".05"));
    QVERIFY(!n.negative);
    // A zero directly after the period is not kept as a digit but still counts in the exponent:
    // ".05" is 5 times 10^-2.
    QCOMPARE(n.digits, QStringLiteral("5"));
    QCOMPARE(n.exponent, qint64(-2));

    n = scanLeadingNumber(QStringLiteral("%12"));
    // Empty digits are how the scan reports that no number was found.
    QVERIFY(n.digits.isEmpty());

    // Huge exponents are clamped, not wrapped: they keep their sign and the
    // doubles become infinite or zero.
    n = scanLeadingNumber(QStringLiteral("1E99999999999999999999999"));
    // Only the size and sign of the clamped exponent are fixed here, so the limit itself may
    // change as long as it stays beyond a million in either direction.
    QVERIFY(n.exponent > 1000000);
    n = scanLeadingNumber(QStringLiteral("1E-99999999999999999999999"));
    QVERIFY(n.exponent < -1000000);
    // Too large a number is infinity for ReadNumber, while Currency::fromText throws
    // CurrencyOverflow for this same text.
    QCOMPARE(ReadNumber(QStringLiteral("1E999999999999")), std::numeric_limits<double>::infinity());
    QCOMPARE(ReadNumber(QStringLiteral("-1D400")), -std::numeric_limits<double>::infinity());
    QCOMPARE(ReadNumber(QStringLiteral("1E-999999999999")), 0.0);
}

void TestCore::fromTextRounding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("rawValue");

    // Rounding to four decimals, halves to even, exactly on the decimal digits.
    QTest::newRow("half to even zero") << QStringLiteral("0.00005") << qint64(0);
    // 0.00015 is 1.5 units, which goes up to the even 2. The next row's 2.5 units go down to the
    // same 2.
    QTest::newRow("half to even up") << QStringLiteral("0.00015") << qint64(2);
    QTest::newRow("half to even down") << QStringLiteral("0.00025") << qint64(2);
    QTest::newRow("negative half down") << QStringLiteral("-0.00025") << qint64(-2);
    QTest::newRow("negative half up") << QStringLiteral("-0.00015") << qint64(-2);
    QTest::newRow("whole and half") << QStringLiteral("2.50005") << qint64(25000);
    QTest::newRow("odd and half") << QStringLiteral("2.50015") << qint64(25002);
    // 0.50001 units: any digit other than zero after the half breaks the tie, so digits far beyond
    // the fourth decimal cannot be thrown away before rounding.
    QTest::newRow("above half") << QStringLiteral("0.000050001") << qint64(1);
    QTest::newRow("below half") << QStringLiteral("0.0000499999999999") << qint64(0);
    QTest::newRow("carry into whole") << QStringLiteral("0.99995") << qint64(10000);
    // The exponent has to be applied before the rounding place is chosen: 15E-5 is 0.00015, again
    // 1.5 units.
    QTest::newRow("exponent to the half") << QStringLiteral("15E-5") << qint64(2);
    QTest::newRow("far below") << QStringLiteral("4E-30") << qint64(0);
    // Nineteen significant digits, more than a double can carry, so the text has to be converted
    // from its digits and not by way of ReadNumber.
    QTest::newRow("largest") << QStringLiteral("922337203685477.5807") << kMaxRaw;
    QTest::newRow("most negative") << QStringLiteral("-922337203685477.5808") << kMinRaw;
    // The count would be -9223372036854775808.5. The tie goes to the even ...808, which still
    // fits, so the range has to be tested on the rounded value.
    QTest::newRow("most negative by even half") << QStringLiteral("-922337203685477.58085") << kMinRaw;
    // This makes 10^18 units. One power of ten more would be 10^19, beyond the limit of about 9.22
    // times 10^18.
    QTest::newRow("large exponent") << QStringLiteral("1E14") << qint64(1000000000000000000);
    // A zero stays zero whatever its exponent, so a large exponent alone must not count as an
    // overflow.
    QTest::newRow("zero with a huge exponent") << QStringLiteral("0.000E99") << qint64(0);
}

void TestCore::fromTextRounding()
{
    QFETCH(QString, text);
    QFETCH(qint64, rawValue);
    QCOMPARE(Currency::fromText(text).raw(), rawValue);
}

void TestCore::fromTextOverflow_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("1E16") << QStringLiteral("1E16");
    QTest::newRow("one past the largest") << QStringLiteral("922337203685477.5808");
    // 5807.5 in the last places is a tie that goes to the even 5808, one unit past the largest. On
    // the negative side the matching tie lands on a value that still fits.
    QTest::newRow("rounds past the largest") << QStringLiteral("922337203685477.58075");
    QTest::newRow("one past the most negative") << QStringLiteral("-922337203685477.5809");
    // Without any exponent these digits already exceed a qint64, even before the scaling by 10000.
    QTest::newRow("twenty digits") << QStringLiteral("99999999999999999999");
    QTest::newRow("huge exponent") << QStringLiteral("1E999999999999");
    QTest::newRow("negative huge exponent") << QStringLiteral("-0.5D999999999999999999999");
}

void TestCore::fromTextOverflow()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, Currency::fromText(text));
}

void TestCore::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rawValue");

    // Multiples of 1/32 are exact in binary and end in a half ten-thousandth.
    QTest::newRow("1/32 down to even") << 0.03125 << qint64(312);
    // 0.09375 is 937.5 units, which goes to the even 938, while 1/32 above is 312.5 and goes to
    // 312. Together they tell rounding to even from rounding up or down.
    QTest::newRow("3/32 up to even") << 0.09375 << qint64(938);
    QTest::newRow("-1/32") << -0.03125 << qint64(-312);
    QTest::newRow("-3/32") << -0.09375 << qint64(-938);
    QTest::newRow("1 + 1/32") << 1.03125 << qint64(10312);
    QTest::newRow("7/32") << 0.21875 << qint64(2188);
    QTest::newRow("whole") << -2.5 << qint64(-25000);
    QTest::newRow("zero") << 0.0 << qint64(0);
    QTest::newRow("tiny") << 1e-300 << qint64(0);
    // Near the ends of the range the value times 10^4 is no longer a double;
    // it is still taken exactly.
    QTest::newRow("near the largest") << 922337203685477.5 << qint64(9223372036854775000);
    QTest::newRow("near the most negative") << -922337203685477.5 << qint64(-9223372036854775000);
    // Doubles of this size are 1/64 apart, so the literal is stored as 124013297031117.421875.
    // That is 1240132970311174218.75 units, which rounds to ...219. Going by the two decimals as
    // written would give ...200 instead.
    QTest::newRow("large") << 124013297031117.42 << qint64(1240132970311174219);
}

void TestCore::fromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, rawValue);
    QCOMPARE(Currency::fromDouble(value).raw(), rawValue);
}

void TestCore::fromDoubleOverflow_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("-1e300") << -1e300;
    // Every ordering comparison with NaN is false, so a check that only asks whether the value is
    // too large or too small would let it through.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    // Doubles are 0.125 apart here. This one directly follows 922337203685477.5, which still
    // converts, so the pair encloses the limit as tightly as doubles allow.
    QTest::newRow("just past the largest") << 922337203685477.625;
    QTest::newRow("just past the most negative") << -922337203685477.625;
    QTest::newRow("2^52") << 4503599627370496.0;
}

void TestCore::fromDoubleOverflow()
{
    QFETCH(double, value);
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, Currency::fromDouble(value));
}

// Both factors count ten-thousandths, so their raw product has to be divided by 10000 and rounded.
// For 0.0003 x 0.5 that is 3 x 5000 / 10000 = 1.5, which goes to 2.
void TestCore::arithmetic_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("product");

    // Products rounded to four decimals, halves to even.
    QTest::newRow("0.0001 x 0.5") << qint64(1) << qint64(5000) << qint64(0);
    QTest::newRow("0.0003 x 0.5") << qint64(3) << qint64(5000) << qint64(2);
    QTest::newRow("0.0005 x 0.5") << qint64(5) << qint64(5000) << qint64(2);
    // Ties treat both signs alike: -1.5 goes to -2, just as 1.5 goes to 2.
    QTest::newRow("-0.0003 x 0.5") << qint64(-3) << qint64(5000) << qint64(-2);
    QTest::newRow("-0.0001 x 0.5") << qint64(-1) << qint64(5000) << qint64(0);
    QTest::newRow("0.0003 x -0.5") << qint64(3) << qint64(-5000) << qint64(-2);
    QTest::newRow("above half") << qint64(12345678) << qint64(1) << qint64(1235);
    QTest::newRow("exact") << qint64(15000) << qint64(15000) << qint64(22500);
    // 30,000,000 squared: the raw product needs more than 64 bits.
    QTest::newRow("wide intermediate") << qint64(300000000000) << qint64(300000000000)
                                       << qint64(9000000000000000000);
    // The intermediate product is far beyond 64 bits, and the result is the one magnitude that
    // fits only as a negative number.
    QTest::newRow("most negative x 1") << kMinRaw << qint64(10000) << kMinRaw;
}

void TestCore::arithmetic()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, product);
    QCOMPARE((raw(a) * raw(b)).raw(), product);
    // The swapped order puts the negative, wide or extreme factor on the other side, so a product
    // that treats its two operands differently would fail.
    QCOMPARE((raw(b) * raw(a)).raw(), product);
}

void TestCore::arithmeticOverflow()
{
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, raw(kMaxRaw) + raw(1));
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, raw(kMinRaw) - raw(1));
    // Taking away a negative amount is an overflow upwards, so subtraction has to watch both ends
    // of the range.
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, raw(kMaxRaw) - raw(-1));
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, -raw(kMinRaw));
    // The factor is minus one, which would give 2^63 units, one more than the largest count.
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, raw(kMinRaw) * raw(-10000));
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow,
                             Currency::fromInt(100000000) * Currency::fromInt(100000000));
    // The largest whole amount is 922337203685477. One more fails on the scaling by 10000,
    // although the integer itself is small enough for a qint64.
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, Currency::fromInt(922337203685478));
    Currency sum = raw(kMaxRaw);
    QVERIFY_THROWS_EXCEPTION(CurrencyOverflow, sum += raw(1));
    // A failed += leaves the sum as it was, so a caller that catches the exception still holds the
    // last good total.
    QCOMPARE(sum.raw(), kMaxRaw);

    // Right at the edges nothing is lost.
    QCOMPARE((raw(kMaxRaw) + raw(kMinRaw)).raw(), qint64(-1));
    QCOMPARE((-raw(kMaxRaw)).raw(), kMinRaw + 1);
    QCOMPARE(Currency::fromInt(-922337203685477).raw(), qint64(-9223372036854770000));
}

// Rounding takes halves to the even whole number, and truncating cuts towards zero for both signs,
// so -3.5 gives -4 and -3.
void TestCore::wholeNumbers_data()
{
    QTest::addColumn<qint64>("rawValue");
    QTest::addColumn<qint64>("rounded");
    QTest::addColumn<qint64>("truncated");

    QTest::newRow("2.5") << qint64(25000) << qint64(2) << qint64(2);
    QTest::newRow("3.5") << qint64(35000) << qint64(4) << qint64(3);
    QTest::newRow("-2.5") << qint64(-25000) << qint64(-2) << qint64(-2);
    QTest::newRow("-3.5") << qint64(-35000) << qint64(-4) << qint64(-3);
    QTest::newRow("0.5") << qint64(5000) << qint64(0) << qint64(0);
    QTest::newRow("-0.5") << qint64(-5000) << qint64(0) << qint64(0);
    QTest::newRow("2.5001") << qint64(25001) << qint64(3) << qint64(2);
    QTest::newRow("-2.4999") << qint64(-24999) << qint64(-2) << qint64(-2);
    QTest::newRow("-2.5001") << qint64(-25001) << qint64(-3) << qint64(-2);
    // The rounded result ends in 478, a whole amount that Currency::fromInt refuses. It can be
    // returned only because roundToWhole hands back a plain integer.
    QTest::newRow("largest") << kMaxRaw << qint64(922337203685478) << qint64(922337203685477);
    QTest::newRow("most negative") << kMinRaw << qint64(-922337203685478) << qint64(-922337203685477);
}

void TestCore::wholeNumbers()
{
    QFETCH(qint64, rawValue);
    QFETCH(qint64, rounded);
    QFETCH(qint64, truncated);
    QCOMPARE(raw(rawValue).roundToWhole(), rounded);
    QCOMPARE(raw(rawValue).truncateToWhole(), truncated);
}

void TestCore::currencyText()
{
    QCOMPARE(raw(-125000).toString(), QStringLiteral("-12.5000"));
    // The text always has four decimals and at least one whole digit, so 7 units need zeros filled
    // in on both sides of the period. There is no grouping either, unlike most picture patterns.
    QCOMPARE(raw(7).toString(), QStringLiteral("0.0007"));
    QCOMPARE(raw(kMinRaw).toString(), QStringLiteral("-922337203685477.5808"));
}

// ---------------------------------------------------------------- key filters

void TestCore::keyFilters_data()
{
    // A filter returns the key unchanged to let it through and 0 to drop it. The two filters
    // differ only in the decimal separator, which follows the default locale; the period row holds
    // where that separator is a period.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("digitKey");
    QTest::addColumn<int>("decimalKey");

    QTest::newRow("backspace") << 8 << 8 << 8;
    QTest::newRow("127") << 127 << 127 << 127;
    QTest::newRow("0") << int('0') << int('0') << int('0');
    QTest::newRow("5") << int('5') << int('5') << int('5');
    QTest::newRow("9") << int('9') << int('9') << int('9');
    QTest::newRow("period") << int('.') << 0 << int('.');
    QTest::newRow("slash below 0") << int('/') << 0 << 0;
    QTest::newRow("colon above 9") << int(':') << 0 << 0;
    QTest::newRow("letter") << int('a') << 0 << 0;
    QTest::newRow("E") << int('E') << 0 << 0;
    QTest::newRow("minus") << int('-') << 0 << 0;
    QTest::newRow("comma") << int(',') << 0 << 0;
    QTest::newRow("blank") << int(' ') << 0 << 0;
    QTest::newRow("enter") << 13 << 0 << 0;
}

void TestCore::keyFilters()
{
    QFETCH(int, key);
    QFETCH(int, digitKey);
    QFETCH(int, decimalKey);
    QCOMPARE(FilterDigitKey(key), digitKey);
    QCOMPARE(FilterDecimalKey(key), decimalKey);
}

// A typed comma comes back as a period where the locale uses a decimal comma. The number readers
// stop at a comma, so this keeps typed figures readable to them. The locale's other mark is
// dropped, so "." gives 0 under de_DE.
void TestCore::decimalSeparatorFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("period");   // what FilterDecimalKey makes of "." and ","
    QTest::addColumn<int>("comma");
    QTest::newRow("en_US") << "en_US" << int('.') << 0;
    QTest::newRow("de_DE: the comma is the period") << "de_DE" << 0 << int('.');
    QTest::newRow("fr_FR") << "fr_FR" << 0 << int('.');
}

void TestCore::decimalSeparatorFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, period);
    QFETCH(int, comma);
    // The default locale is shared by the whole process. The results are therefore collected first
    // and the locale set back before the comparisons, because a failing QCOMPARE leaves the
    // function at once and would hand the row's locale on to later tests.
    QLocale::setDefault(QLocale(locale));
    const int gotPeriod = FilterDecimalKey('.');
    const int gotComma = FilterDecimalKey(',');
    const int digit = FilterDecimalKey('7');
    QLocale::setDefault(QLocale::c());
    QCOMPARE(gotPeriod, period);
    QCOMPARE(gotComma, comma);
    QCOMPARE(digit, int('7'));
}

// ---------------------------------------------------------------- printing

void TestCore::linesPerPage_data()
{
    QTest::addColumn<bool>("hasHeight");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("lines");

    // The expected counts fit 15840 / height - 7, rounded with halves to even: 15840 / 240 - 7 =
    // 59, and 15840 / 250 - 7 = 56.36 gives 56.
    QTest::newRow("240 twips") << true << 240.0 << 59;
    QTest::newRow("250 twips") << true << 250.0 << 56;
    // 59 lines is also the answer whenever the height is absent or unusable: zero, negative, NaN,
    // or so tall that no line would be left, as with 15840 / 15840 - 7 = -6.
    QTest::newRow("no printer") << false << 0.0 << 59;
    QTest::newRow("zero height") << true << 0.0 << 59;
    QTest::newRow("negative height") << true << -240.0 << 59;
    QTest::newRow("nan height") << true << std::nan("") << 59;
    QTest::newRow("too tall for a line") << true << 15840.0 << 59;
    // Heights that give an exact half: 42.5, 20.5 go down, 75.5, 15.5 up.
    QTest::newRow("320 twips, 42.5") << true << 320.0 << 42;
    QTest::newRow("576 twips, 20.5") << true << 576.0 << 20;
    // 15840 / 192 - 7 = 75.5, where the even neighbour is above, so this half goes up while the
    // two rows before it go down.
    QTest::newRow("192 twips, 75.5") << true << 192.0 << 76;
    QTest::newRow("704 twips, 15.5") << true << 704.0 << 16;
}

void TestCore::linesPerPage()
{
    QFETCH(bool, hasHeight);
    QFETCH(double, height);
    QFETCH(int, lines);
    // A missing height is passed as an empty optional, so in that row the number in the height
    // column is not used.
    const std::optional<double> h = hasHeight ? std::optional<double>(height) : std::nullopt;
    QCOMPARE(int(LinesPerPageFromTextHeight(h)), lines);
}

// ---------------------------------------------------------------- tables

void TestCore::boundedArray()
{
    BoundedArray<int> a;
    QVERIFY(a.isEmpty());
    // Before the first redim there is no valid index, not even 0, and reading has to throw instead
    // of touching storage.
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, a[0]);
    // Both bounds are inclusive and may be negative, so this makes six elements, from -2 to 3.
    a.redim(-2, 3);
    QCOMPARE(a.lower(), -2);
    QCOMPARE(a.upper(), 3);
    for (int i = -2; i <= 3; ++i)
        a[i] = 10 * i;
    // Reading back only after every element is written catches two indices that share one place,
    // which a check inside the first loop would miss.
    for (int i = -2; i <= 3; ++i)
        QCOMPARE(a[i], 10 * i);
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, a[-3]);
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, a[4]);
    // Access through a const reference uses a separate overload, so its bounds check needs a test
    // of its own.
    const BoundedArray<int> &view = a;
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, view[4]);
    // A new size starts from default values.
    a.redim(0, 1);
    QCOMPARE(a[0], 0);
    // This index held 10 before the redim, so a zero here shows that the old contents were dropped
    // and not carried over.
    QCOMPARE(a[1], 0);
    a.release();
    QVERIFY(a.isEmpty());
}

void TestCore::boundedTable()
{
    BoundedTable<int> t;
    // The arguments are the row bounds and then the column bounds, all inclusive: 6 rows of 101
    // columns, with columns starting at 1.
    t.redim(0, 5, 1, 101);
    QCOMPARE(t.rowUpper(), 5);
    QCOMPARE(t.colLower(), 1);
    QCOMPARE(t.colUpper(), 101);
    // Every cell its own place.
    for (int r = 0; r <= 5; ++r)
        for (int c = 1; c <= 101; ++c)
            t(r, c) = r * 1000 + c;
    // The column never reaches 1000, so r * 1000 + c is different for every cell, and any two
    // cells that overlap show up here.
    for (int r = 0; r <= 5; ++r)
        for (int c = 1; c <= 101; ++c)
            QCOMPARE(t(r, c), r * 1000 + c);
    // The four calls each step just past one side while the other index stays valid. Both indices
    // have to be checked separately: in one flat block an index past its row's end could still
    // land inside the storage, on another cell.
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, t(6, 1));
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, t(-1, 1));
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, t(0, 0));
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, t(0, 102));
    t.release();
    QVERIFY(t.isEmpty());
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, t(0, 0));

}

void TestCore::memoryGrid()
{
    MemoryGrid grid;
    GridSpec gridSpec;
    gridSpec.rows = 4;
    gridSpec.cols = 3;
    gridSpec.headings = {QStringLiteral("Year"), QStringLiteral("Amount"), QStringLiteral("Total")};
    // applyTexts takes the size from the spec and puts the headings into row 0, so the four rows
    // leave three for the body.
    grid.applyTexts(gridSpec);
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.cols(), 3);
    QCOMPARE(grid.text(0, 1), QStringLiteral("Amount"));

    // The first argument is the row where the block starts. Its three rows fill 1 to 3 and leave
    // the headings alone.
    grid.setRowTexts(1, {{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b")},
                         {QStringLiteral("2"), QStringLiteral("c"), QStringLiteral("d")},
                         {QStringLiteral("3"), QStringLiteral("e"), QStringLiteral("f")}});
    QCOMPARE(grid.text(3, 2), QStringLiteral("f"));

    // Rows past the last one are refused, and so are columns.
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, grid.setText(4, 0, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, grid.setText(0, 3, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange, grid.text(-1, 0));
    // The block starts at the valid row 3, but its second row would be row 4. Whether the first
    // row was written before the exception is left open, as clearBody follows.
    QVERIFY_THROWS_EXCEPTION(IndexOutOfRange,
                             grid.setRowTexts(3, {{QStringLiteral("3")}, {QStringLiteral("4")}}));

    // Clearing empties the texts from row 1 down and keeps both the size and the headings, which
    // the loop checks column by column.
    grid.clearBody();
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(grid.text(0, c), gridSpec.headings.at(c));
        for (int r = 1; r < 4; ++r)
            QVERIFY(grid.text(r, c).isEmpty());
    }

    // Growing keeps what is there; the new cells are empty.
    grid.setText(2, 1, QStringLiteral("kept"));
    grid.setRows(6);
    grid.setCols(4);
    // The added columns make every row longer, so the text must still be found under the same row
    // and column and not merely at the same place in storage.
    QCOMPARE(grid.text(2, 1), QStringLiteral("kept"));
    // This cell lies in both a new row and a new column.
    QVERIFY(grid.text(5, 3).isEmpty());
}

// The main function made here starts a QCoreApplication, so the tests run without a display. The
// moc file included below is needed because the Q_OBJECT class is defined in a source file, and it
// has to come after that class.
QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
