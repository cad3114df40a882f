// Dates shown and read in the computer's locale.
#include "core/dates.h"

#include <QLocale>
#include <QtTest>

// Checks how dates are read from text and shown as text under several locales. The functions under
// test take no locale argument, so each test sets the default QLocale before it calls them. The
// data-driven tests pair a locale name with a text or a date and compare the outcome with the
// expected one. As the default locale is shared by the whole process, cleanup puts the C locale
// back, so that no test starts with the locale of the one before.
class TestDates : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row as well as after each plain test, also when a failed
    // check has made the test return early.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void readInTheLocalesOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");   // invalid: the text is refused
        const QDate jan15(1996, 1, 15);
        const QDate none;
        QTest::newRow("us short") << "en_US" << "1/15/96" << jan15;
        QTest::newRow("us four-digit year, dashes") << "en_US" << "01-15-1996" << jan15;
        QTest::newRow("us periods") << "en_US" << "1.15.1996" << jan15;
        QTest::newRow("us blanks") << "en_US" << " 1 15 1996 " << jan15;
        QTest::newRow("us blanks around a separator") << "en_US" << "1 / 15 / 96" << jan15;
        // Month first makes 15 the month. The reader does not fall back to day first; the en_GB
        // row with 1/15/96 is the mirror case.
        QTest::newRow("us day first refused") << "en_US" << "15/1/96" << none;
        QTest::newRow("us no such day") << "en_US" << "2/30/96" << none;
        // This text is a valid date in either order, so the result shows which one was used: 10
        // December here, 12 October under en_GB.
        QTest::newRow("us marker") << "en_US" << "12/10/2078" << QDate(2078, 12, 10);
        QTest::newRow("us year 29 is 2029") << "en_US" << "1/1/29" << QDate(2029, 1, 1);
        QTest::newRow("us year 30 is 1930") << "en_US" << "1/1/30" << QDate(1930, 1, 1);
        QTest::newRow("gb") << "en_GB" << "15/01/1996" << jan15;
        QTest::newRow("gb two-digit year") << "en_GB" << "15.1.96" << jan15;
        QTest::newRow("gb month first refused") << "en_GB" << "1/15/96" << none;
        QTest::newRow("gb marker") << "en_GB" << "12/10/2078" << QDate(2078, 10, 12);
        QTest::newRow("de") << "de_DE" << "15.01.96" << jan15;
        QTest::newRow("de dashes") << "de_DE" << "15-01-1996" << jan15;
        QTest::newRow("de leap day") << "de_DE" << "29.02.2000" << QDate(2000, 2, 29);
        // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 in the row above
        // is divisible by 400 and has one.
        QTest::newRow("de no leap day in 1900") << "de_DE" << "29.02.1900" << none;
        QTest::newRow("de month name") << "de_DE" << "15 Januar 1996" << jan15;
        QTest::newRow("c month name") << "C" << "15 Jan 1996" << jan15;
        QTest::newRow("c month name any case") << "C" << "15 JANUARY 96" << jan15;
        QTest::newRow("ja year first") << "ja_JP" << "1996/01/15" << jan15;
        QTest::newRow("ja second marker") << "ja_JP" << "2078/12/12" << QDate(2078, 12, 12);
        // Year first would make 12 the year and 2078 the day.
        QTest::newRow("ja marker refused") << "ja_JP" << "12/10/2078" << none;
        QTest::newRow("empty") << "en_US" << "" << none;
        QTest::newRow("two groups") << "en_US" << "1/15" << none;
        QTest::newRow("four groups") << "en_US" << "1/15/96/1" << none;
        QTest::newRow("three-digit year") << "en_US" << "1/15/196" << none;
        // 015 is 15 and 001 is 1, both in range, so in this row and the next two it is the number
        // of digits that gets the text refused.
        QTest::newRow("three-digit day") << "en_US" << "1/015/96" << none;
        QTest::newRow("three-digit day, day first") << "en_GB" << "015/01/96" << none;
        QTest::newRow("three-digit month") << "en_US" << "001/15/96" << none;
        QTest::newRow("year 0000") << "en_US" << "1/15/0000" << none;
        QTest::newRow("trailing separator") << "en_US" << "1/15/96/" << none;
        QTest::newRow("two separators") << "en_US" << "1//15/96" << none;
        QTest::newRow("letters") << "en_US" << "1/x/96" << none;
        QTest::newRow("other separator") << "en_US" << "1,15,96" << none;
        // U+0661 is a decimal digit in Unicode, so a test with QChar::isDigit would accept it.
        QTest::newRow("non-ASCII digits") << "en_US" << QString::fromUtf8("\u0661/15/96") << none;
    }

    void readInTheLocalesOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QLocale::setDefault(QLocale(locale));
        const std::optional<QDate> read = dates::ReadDate(text);
        if (expected.isValid()) {
            // The optional is checked before it is dereferenced: QVERIFY2 returns from the test
            // when it is empty.
            QVERIFY2(read, qPrintable(text));
            QCOMPARE(*read, expected);
        } else {
            QVERIFY2(!read, qPrintable(text));
        }
    }

    void shownInTheShortFormatAndReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        const QDate jan15(1996, 1, 15);
        // The locale's order and separators, with four-digit years where its
        // short format has two: a date outside 1930..2029 reads back as itself.
        QTest::newRow("en_US") << "en_US" << jan15 << "1/15/1996";
        // With a two-digit year this would be shown as 31 and read back as 1931; 1925 in the next
        // row would come back as 2025.
        QTest::newRow("en_US 2031") << "en_US" << QDate(2031, 3, 15) << "3/15/2031";
        QTest::newRow("en_US 1925") << "en_US" << QDate(1925, 6, 1) << "6/1/1925";
        QTest::newRow("en_GB") << "en_GB" << jan15 << "15/01/1996";
        QTest::newRow("de_DE") << "de_DE" << jan15 << "15.01.1996";
        QTest::newRow("de_DE 2075") << "de_DE" << QDate(2075, 12, 31) << "31.12.2075";
        QTest::newRow("ja_JP") << "ja_JP" << jan15 << "1996/01/15";
        QTest::newRow("C") << "C" << jan15 << "15 Jan 1996";
    }

    void shownInTheShortFormatAndReadBack()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(dates::ShowDate(date), shown);
        // A table's dates, written by one writer, are the same texts.
        QCOMPARE(dates::DateWriter().show(date), shown);
        QCOMPARE(dates::ReadDate(shown), std::optional<QDate>(date));
        // DateSample, the model of a correct date, reads back as the day it
        // was taken on: the date read just before it or just after it, which
        // differ only when the clock passes midnight in between.
        const QDate before = QDate::currentDate();
        const QString sample = dates::DateSample();
        const QDate after = QDate::currentDate();
        const std::optional<QDate> today = dates::ReadDate(sample);
        QVERIFY2(today, qPrintable(sample));
        QVERIFY2(*today == before || *today == after, qPrintable(sample));
    }

    // A date cell gives its date as it is, and a text cell is read in the locale's order, so under
    // en_GB the text with 15 in the month's place gives nothing. An empty cell and a number give
    // nothing either.
    void cellsReadAsDates()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        QCOMPARE(dates::CellDate(Cell(QDate(1996, 1, 15))), std::optional<QDate>(QDate(1996, 1, 15)));
        QCOMPARE(dates::CellDate(Cell(QStringLiteral("15/01/1996"))), std::optional<QDate>(QDate(1996, 1, 15)));
        QVERIFY(!dates::CellDate(Cell(QStringLiteral("01/15/1996"))));
        QVERIFY(!dates::CellDate(Cell()));
        QVERIFY(!dates::CellDate(Cell(35079.0)));
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
