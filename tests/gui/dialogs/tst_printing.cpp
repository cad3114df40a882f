// Reports on real sheets: the PDF the printer device writes when there is
// no printer, its page count and its failures, and the savings
// calculator's To Printer as a user meets it.
#include "gui/kit/dialogs.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/dialogs/printjob.h"
#include "gui/kit/qtprintdevice.h"
#include "app/shell.h"
#include "gui/calc/savingsform.h"
#include "state/appstate.h"
#include "core/printout.h"
#include "core/textgrid.h"
#include "calc/savings.h"
#include "support/filesizelimit.h"
#include "support/formdriver.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cctype>
#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page objects of a PDF: "/Type /Page" but not "/Type /Pages".
int pdfPages(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int count = 0;
    auto it = page.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

struct Finish {
    int calls = 0;
    bool failed = false;
    QString text;
    QtPrintDevice::Finished callback()
    {
        return [this](bool f, const QString &t) {
            ++calls;
            failed = f;
            text = t;
        };
    }
};

// Keeps the lines a report prints, as the line model hands them over.
class LineRecorder : public PrintDevice {
public:
    QList<QList<PrintSegment>> lines;
    void printLine(const QList<PrintSegment> &segments) override { lines.append(segments); }
    void newPage() override {}
    int pageNumber() const override { return 1; }
    bool setCourier() override { return false; }
    std::optional<double> textHeightTwips(const QString &) override { return std::nullopt; }
    void endJob() override {}
};

// The leftmost and rightmost dark pixel of an image row band between two x
// positions, or an empty pair.
std::pair<int, int> inkBetween(const QImage &image, int top, int bottom, int fromX, int toX)
{
    int first = -1;
    int last = -1;
    for (int x = qMax(0, fromX); x < qMin(image.width(), toX); ++x)
        for (int y = qMax(0, top); y < qMin(image.height(), bottom); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// A glyph on a PDF page: its index in its font and where the text
// operators put it, in billionths, the steps added up exactly.
struct PlacedGlyph {
    QByteArray glyph;
    qint64 x;
    qint64 y;
    bool operator==(const PlacedGlyph &) const = default;
};

// A number of a PDF's content (the writer writes at most nine decimals) in
// billionths.
qint64 billionths(const QByteArray &number)
{
    const bool negative = number.startsWith('-');
    const QByteArray digits = negative ? number.mid(1) : number;
    const qsizetype point = digits.indexOf('.');
    const QByteArray whole = point < 0 ? digits : digits.left(point);
    const QByteArray fraction = (point < 0 ? QByteArray() : digits.mid(point + 1)).leftJustified(9, '0', true);
    const qint64 value = whole.toLongLong() * 1000000000 + fraction.toLongLong();
    return negative ? -value : value;
}

// The glyphs of every page of a PDF the writer made, in the order drawn:
// its streams inflated, and in each text object the steps of Td added up
// from the object's origin.
QList<PlacedGlyph> pdfGlyphs(const QByteArray &pdf)
{
    QList<PlacedGlyph> glyphs;
    static const QRegularExpression streamStart(QStringLiteral("stream\\r?\\n"));
    const QString text = QString::fromLatin1(pdf);
    auto it = streamStart.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype from = m.capturedEnd();
        const qsizetype to = pdf.indexOf("endstream", from);
        if (to < 0)
            break;
        if (pdf.at(from) != '\x78')   // not deflated (the metadata)
            continue;
        // qUncompress wants the inflated size first; a large guess does.
        QByteArray deflated = QByteArray::fromHex("00100000") + pdf.mid(from, to - from);
        const QByteArray content = qUncompress(deflated);
        if (!content.contains(" Tj"))
            continue;
        qint64 x = 0;
        qint64 y = 0;
        QList<QByteArray> operands;
        for (const QByteArray &token : content.simplified().split(' ')) {
            if (token == "BT") {
                x = y = 0;
            } else if (token == "Td" && operands.size() >= 2) {
                x += billionths(operands.at(operands.size() - 2));
                y += billionths(operands.last());
            } else if (token == "Tj" && !operands.isEmpty()) {
                glyphs.append({operands.last(), x, y});
            } else if (!token.isEmpty() && (token.front() == '<' || token.front() == '-' || token.front() == '.'
                                            || std::isdigit(static_cast<unsigned char>(token.front())))) {
                operands.append(token);
                continue;
            }
            operands.clear();
        }
    }
    return glyphs;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void pdfPagesFollowTheReport_data();
    void pdfPagesFollowTheReport();
    void courierLinesPerPage();
    void pdfThatCannotBeWritten();
    void pdfOnAFullDiskKeepsTheOldFile_data();
    void pdfOnAFullDiskKeepsTheOldFile();
    void pdfNameAsksBeforeReplacing();
    void imageOnOnePage();
    void pictureAsVectors();
    void suggestedNames_data();
    void suggestedNames();
    void reportWithHeader();
    void savingsToPrinter();
    void columnsLineUpInTheStandardFont();
    void textWithNumbersInOnePiece_data();
    void textWithNumbersInOnePiece();
    void savingsComparisonsEmptiedOnlyWhenPrinted();
    void glyphsWhereTheirTextsPutThem_data();
    void glyphsWhereTheirTextsPutThem();
};

using Report = std::function<void(Printout &)>;

void TestPrinting::pdfPagesFollowTheReport_data()
{
    QTest::addColumn<int>("fontMode");
    QTest::addColumn<Report>("report");
    QTest::addColumn<int>("pages");

    const Report threePages = [](Printout &p) {
        p.print({QStringLiteral("one")});
        p.newPage();
        p.print({QStringLiteral("two")});
        p.newPage();
        p.print({Tab{40}, QStringLiteral("three")});
    };
    QTest::newRow("new pages") << 0 << threePages << 3;
    QTest::newRow("new pages in Courier") << 6 << threePages << 3;
    // No sheet holds 150 lines: the report runs onto further sheets.
    QTest::newRow("past the bottom") << 6 << Report([](Printout &p) {
        for (int i = 1; i <= 150; ++i)
            p.print({Tab{2}, QString::number(i)});
    }) << 3;
    QTest::newRow("nothing printed") << 0 << Report([](Printout &) {}) << 1;
}

void TestPrinting::pdfPagesFollowTheReport()
{
    QFETCH(int, fontMode);
    QFETCH(Report, report);
    QFETCH(int, pages);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    Finish finish;
    auto device = QtPrintDevice::forPdf(path, QStringLiteral("Report"), finish.callback());
    AppState state;
    state.Print.PrinterFontMode = qint16(fontMode);
    RunPrintout(*device, state.Print, report);
    QVERIFY(!device->failed());
    QCOMPARE(finish.calls, 1);
    QVERIFY(!finish.failed);
    QVERIFY(finish.text.contains(path));

    const QByteArray pdf = readFile(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(pdfPages(pdf), pages);
}

// Courier New 11 point's text height gives a page count that fits the
// sheet between its margins.
void TestPrinting::courierLinesPerPage()
{
    QTemporaryDir dir;
    auto device = QtPrintDevice::forPdf(dir.filePath(QStringLiteral("c.pdf")), QStringLiteral("C"));
    AppState state;
    state.Print.PrinterFontMode = 6;
    state.Print.LinesPerPage = 0;
    RunPrintout(*device, state.Print, [&](Printout &p) {
        for (int i = 1; i < state.Print.LinesPerPage; ++i)
            p.print({QString::number(i)});
    });
    QVERIFY2(state.Print.LinesPerPage > 45 && state.Print.LinesPerPage < 70, qPrintable(QString::number(state.Print.LinesPerPage)));
    QVERIFY(device->linesPerSheet().value_or(0) >= state.Print.LinesPerPage);
    // The empty line of the font change and the lines after it, LinesPerPage
    // in all, fit one sheet.
    QCOMPARE(pdfPages(readFile(dir.filePath(QStringLiteral("c.pdf")))), 1);
}

void TestPrinting::pdfThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no such folder/report.pdf"));
    Finish finish;
    auto device = QtPrintDevice::forPdf(path, QStringLiteral("Report"), finish.callback());
    AppState state;
    RunPrintout(*device, state.Print, [](Printout &p) { p.print({QStringLiteral("lost")}); });
    QVERIFY(device->failed());
    QCOMPARE(finish.calls, 1);
    QVERIFY(finish.failed);
    QVERIFY(finish.text.contains(path));
}

void TestPrinting::pdfOnAFullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("room");
    // Pages that fill QSaveFile's buffer many times over, and a one-line
    // PDF that stays in the buffer until the file is committed.
    QTest::newRow("many pages") << 400 << 4096;
    QTest::newRow("one line") << 1 << 300;
}

// A disk that fills while the PDF is written: the failure is reported and
// the PDF saved before under that name is still the whole old file.
void TestPrinting::pdfOnAFullDiskKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const QByteArray old = "%PDF-1.4 an older printout\n%%EOF\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QFETCH(int, lines);
    QFETCH(int, room);
    Finish finish;
    {
        const FileSizeLimit full(room);
        QVERIFY(full.active());
        auto device = QtPrintDevice::forPdf(path, QStringLiteral("Report"), finish.callback());
        AppState state;
        RunPrintout(*device, state.Print, [lines](Printout &p) {
            for (int i = 1; i <= lines; ++i)
                p.print({Tab{2}, QStringLiteral("line %1 of a report that needs more than a few pages").arg(i)});
        });
        QVERIFY(device->failed());
    }
    QCOMPARE(finish.calls, 1);
    QVERIFY(finish.failed);
    QCOMPARE(finish.text, QStringLiteral("The printout could not be saved as %1.").arg(path));
    QCOMPARE(readFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
}

// A name typed without ".pdf" where that PDF exists: the dialog asks before
// the file is replaced, and No keeps the dialog open.
void TestPrinting::pdfNameAsksBeforeReplacing()
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("report.pdf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    QStringList questions;
    QList<QMessageBox::StandardButton> answers = {QMessageBox::No, QMessageBox::Yes};
    int typed = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questions << box->text();
            box->button(answers.isEmpty() ? QMessageBox::Yes : answers.takeFirst())->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (typed++ < 2) {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                name->setText(QStringLiteral("report"));
                // Queued: the question it raises runs its own event loop,
                // in which this timer must fire again.
                QMetaObject::invokeMethod(name, [name] { QTest::keyClick(name, Qt::Key_Return); },
                                          Qt::QueuedConnection);
            } else {
                dialog->reject();
            }
        }
    });
    driver.start();
    const QString chosen = AskSaveFileName(nullptr, QStringLiteral("No printer: save the printout as a PDF"),
                                           dir.filePath(QStringLiteral("Investment Growth Calculation.pdf")),
                                           QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
    driver.stop();
    QCOMPARE(questions.size(), 2);
    QVERIFY2(questions.first().contains(QStringLiteral("report.pdf")), qPrintable(questions.first()));
    QCOMPARE(QFileInfo(chosen).absoluteFilePath(), QFileInfo(existing).absoluteFilePath());
}

void TestPrinting::imageOnOnePage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    auto device = QtPrintDevice::forPdf(path, QStringLiteral("Charts"));
    QImage image(632, 424, QImage::Format_RGB32);
    image.fill(Qt::blue);
    device->printImage(image);
    device->endJob();
    QVERIFY(!device->failed());
    QCOMPARE(pdfPages(readFile(path)), 1);
}

void TestPrinting::pictureAsVectors()
{
    // A drawing goes to the page as shapes and text, not as an image.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.pdf"));
    auto device = QtPrintDevice::forPdf(path, QStringLiteral("Charts"));
    device->printDrawing(
        [](QPainter &painter) {
            painter.fillRect(QRect(10, 10, 300, 200), Qt::blue);
            painter.drawText(QPointF(20, 260), QStringLiteral("Loan balance"));
        },
        QSize(632, 424));
    device->endJob();
    QVERIFY(!device->failed());
    const QByteArray pdf = readFile(path);
    QCOMPARE(pdfPages(pdf), 1);
    QVERIFY(!pdf.contains("/Subtype /Image"));
    QVERIFY(pdf.contains("/FontDescriptor"));

    // The same drawing as an image is one.
    auto imageDevice = QtPrintDevice::forPdf(path, QStringLiteral("Charts"));
    QImage image(632, 424, QImage::Format_RGB32);
    image.fill(Qt::white);
    imageDevice->printImage(image);
    imageDevice->endJob();
    QVERIFY(readFile(path).contains("/Subtype /Image"));
}

void TestPrinting::suggestedNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Investment Growth Calculation" << "Investment Growth Calculation.pdf";
    QTest::newRow("slashes and dots") << "../a/b: c" << "a b c.pdf";
    QTest::newRow("nothing usable") << " /. " << "Report.pdf";
}

void TestPrinting::suggestedNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(SuggestedPdfName(title), name);
}

// A report that asks for a header: Cancel ends it before any sheet is
// used; an answer is printed after Courier's empty line.
void TestPrinting::reportWithHeader()
{
    AppState state;
    state.Print.PrinterFontMode = 6;
    ScriptedDialogs dialogs;
    int asked = 0;
    QString header;
    auto ask = [&](const QString &answer) {
        return [&, answer] {
            ++asked;
            header = answer;
            return answer != QStringLiteral("1");
        };
    };
    const auto body = [&](Printout &p) { p.print({Tab{3}, header}); };

    dialogs.answers = {Dialogs::Answer::No};
    QVERIFY(!RunReport(dialogs, nullptr, state, QStringLiteral("Net"), body, ask(QStringLiteral("x"))));
    QCOMPARE(asked, 0);

    dialogs.answers = {Dialogs::Answer::Yes};
    QVERIFY(!RunReport(dialogs, nullptr, state, QStringLiteral("Net"), body, ask(QStringLiteral("1"))));
    QCOMPARE(asked, 1);
    QVERIFY(dialogs.printJobs.isEmpty());

    dialogs.answers = {Dialogs::Answer::Yes};
    QVERIFY(RunReport(dialogs, nullptr, state, QStringLiteral("Net"), body, ask(QStringLiteral("My Heading"))));
    QCOMPARE(dialogs.lastPrintout(), (QStringList{"", "  My Heading"}));
    QVERIFY(dialogs.unexpected.isEmpty());
}

namespace {

// The savings calculator opened from the menu, in calculations (1) or
// comparisons (2).
struct Savings : FormDriver {
    SavingsForm *form = nullptr;

    explicit Savings(qint16 mode)
    {
        start();
        form = openForm<SavingsForm>(mode == 1 ? "Savings" : "SavingComp");
    }
    void click(const char *name) { button(name)->click(); }
};

// The savings calculator's table for its preset boxes, reported onto a
// printout; false if the calculation fails.
bool reportPresetSavings(Printout &printout)
{
    AppState state;
    savings::SizeTables(state.Calc);
    for (const BoxSpec &box : savings::Boxes())
        state.Calc.InputVals[box.field] = box.preset;
    MemoryGrid grid;
    grid.applyTexts(savings::GridSetup(savings::CalculationsMode));
    int comparisons = 0;
    if (savings::Calculate(state.Calc, grid, savings::CalculationsMode, comparisons))
        return false;
    savings::Report(state.Calc, state.AppMode, printout);
    return true;
}

} // namespace

void TestPrinting::savingsToPrinter()
{
    Savings savings(1);
    QVERIFY(savings.form);
    savings.click("Calc");
    QCOMPARE(savings.state->Calc.ChartRows, qint16(25));

    savings.dialogs->answers = {Dialogs::Answer::No};
    savings.click("Prt");
    QCOMPARE(savings.dialogs->last().text, QStringLiteral("Continue with Printout."));
    QCOMPARE(savings.dialogs->last().title, QStringLiteral("Printer"));
    QVERIFY(savings.dialogs->printJobs.isEmpty());

    savings.dialogs->answers = {Dialogs::Answer::Yes};
    savings.click("Prt");
    QCOMPARE(savings.dialogs->printJobs.size(), 1);
    QCOMPARE(savings.dialogs->printJobs.first().title, QStringLiteral("Investment Growth Calculation"));
    const QStringList lines = savings.dialogs->lastPrintout();
    QCOMPARE(lines.at(1).trimmed(), QStringLiteral("Investment Growth Calculation"));
    // 20 lines of head, a row per year, the underline, an empty line, Total.
    QCOMPARE(lines.size(), 20 + 25 + 3);
    QVERIFY(lines.last().startsWith(QStringLiteral(" Total:")));
    QVERIFY(savings.dialogs->printJobs.first().device->ended());
    QVERIFY(savings.dialogs->unexpected.isEmpty());
}

void TestPrinting::savingsComparisonsEmptiedOnlyWhenPrinted()
{
    Savings savings(2);
    QVERIFY(savings.form);
    savings.click("Calc");
    const QString rows = savings.state->Calc.ReportText[1];
    QVERIFY(!rows.isEmpty());

    savings.dialogs->answers = {Dialogs::Answer::No};
    savings.click("Prt");
    QCOMPARE(savings.state->Calc.ReportText[1], rows);

    // The PDF's name cancelled: nothing printed, nothing lost.
    savings.dialogs->printerAvailable = false;
    savings.dialogs->answers = {Dialogs::Answer::Yes};
    savings.click("Prt");
    QCOMPARE(savings.state->Calc.ReportText[1], rows);

    savings.dialogs->printerAvailable = true;
    savings.dialogs->answers = {Dialogs::Answer::Yes, Dialogs::Answer::Yes};
    savings.click("Prt");
    QVERIFY(savings.state->Calc.ReportText[1].isEmpty());
    // Eight lines of head, then the row, its underline and two empty lines.
    QCOMPARE(savings.dialogs->lastPrintout().size(), 12);
    savings.click("Prt");
    QCOMPARE(savings.dialogs->printJobs.size(), 2);
    // The second printout has the headings and no rows; the grid keeps them.
    QCOMPARE(savings.dialogs->lastPrintout(), savings.dialogs->printJobs.first().device->lines().mid(0, 8) + QStringList{""});
    QVERIFY(!savings.form->grid()->text(1, 0).isEmpty());
}

// The savings table drawn as the printer device draws it, in the standard
// (proportional) font: each column's figures end on one right edge, within
// a pixel, and the heading above a column ends there too.
void TestPrinting::columnsLineUpInTheStandardFont()
{
    LineRecorder recorder;
    PrintSettings print;
    Printout printout(recorder, printerfont::Standard, print.LinesPerPage);
    QVERIFY(reportPresetSavings(printout));
    printout.endJob();

    QImage image(1700, 2600, QImage::Format_RGB32);
    image.setDotsPerMeterX(5906);   // 150 dots per inch
    image.setDotsPerMeterY(5906);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QtPrintDevice::standardFont());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), &image);
    QVERIFY(!QFontInfo(painter.font()).fixedPitch());
    const double charWidth = metrics.averageCharWidth();
    const double lineHeight = metrics.height();
    for (qsizetype i = 0; i < recorder.lines.size(); ++i)
        DrawPrintLine(painter, charWidth, metrics.ascent() + i * lineHeight, recorder.lines.at(i));
    painter.end();

    // The year rows and the Total line: three figures right-aligned at
    // Tab(17) in 14, Tab(39) in 13 and Tab(61) in 13.
    const struct Column {
        int tab;
        int width;
    } columns[] = {{17, 14}, {39, 13}, {61, 13}};
    const auto x = [charWidth](int column) { return int((column - 1) * charWidth); };
    QList<QList<int>> rightEdges(3);
    int heading = -1;
    int currentValueColumn = 0;
    for (qsizetype i = 0; i < recorder.lines.size(); ++i) {
        QString text;
        for (const PrintSegment &segment : recorder.lines.at(i))
            text += QString(qMax(0, segment.column - 1 - int(text.size())), u' ') + segment.text;
        if (text.startsWith(QStringLiteral(" Year "))) {
            heading = int(i);
            currentValueColumn = int(text.indexOf(QStringLiteral("Current Value"))) + 1;
        }
        const bool yearRow = QRegularExpression(QStringLiteral("^ +[0-9]+ ")).match(text).hasMatch();
        if (!yearRow && !text.startsWith(QStringLiteral(" Total:")))
            continue;
        const int top = int(i * lineHeight);
        for (int c = 0; c < 3; ++c) {
            const auto [first, last] = inkBetween(image, top, int(top + lineHeight), x(columns[c].tab),
                                                  x(columns[c].tab + columns[c].width) + int(charWidth));
            QVERIFY2(last >= 0, qPrintable(text));
            rightEdges[c].append(last);
        }
    }
    QVERIFY(heading >= 0);
    for (int c = 0; c < 3; ++c) {
        QVERIFY(rightEdges.at(c).size() > 10);
        const auto [low, high] = std::minmax_element(rightEdges.at(c).begin(), rightEdges.at(c).end());
        QVERIFY2(*high - *low <= 1, qPrintable(QStringLiteral("column %1: right edges from %2 to %3")
                                                  .arg(c).arg(*low).arg(*high)));
    }
    // The heading over the last column ends on the figures' right edge, as
    // it does in a fixed-pitch font, instead of where the narrow blanks
    // before it would put it.
    const int top = int(heading * lineHeight);
    const auto [first, last] = inkBetween(image, top, int(top + lineHeight), x(currentValueColumn) - int(4 * charWidth),
                                          image.width());
    QVERIFY(first >= 0);
    QVERIFY2(qAbs(last - rightEdges.at(2).first()) <= 2,
             qPrintable(QStringLiteral("%1 against %2").arg(last).arg(rightEdges.at(2).first())));
}

void TestPrinting::textWithNumbersInOnePiece_data()
{
    QTest::addColumn<QList<PrintSegment>>("segments");
    QTest::addColumn<QString>("text");
    const auto one = [](int column, const char *text) { return QList<PrintSegment>{{column, QString::fromUtf8(text)}}; };
    QTest::newRow("a header with a date") << one(2, "Portfolio valuation - 20 Dec 2025") << "Portfolio valuation - 20 Dec 2025";
    QTest::newRow("a header with a year") << one(2, "Smith 2026") << "Smith 2026";
    QTest::newRow("a fund's name line") << one(1, "  Test Fund 01 (3.33%)") << "Test Fund 01 (3.33%)";
    QTest::newRow("a date in the C locale") << one(14, "12 Jan 2022") << "12 Jan 2022";
    QTest::newRow("a page footer") << one(40, "Page 12 of 30") << "Page 12 of 30";
}

// A text field with numbers in it is drawn as one piece from its column in
// the standard font: its words stand a blank apart, as the font sets them,
// and it starts where its column starts.
void TestPrinting::textWithNumbersInOnePiece()
{
    QFETCH(QList<PrintSegment>, segments);
    QFETCH(QString, text);
    QImage image(1700, 80, QImage::Format_RGB32);
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QtPrintDevice::standardFont());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), &image);
    const double charWidth = metrics.averageCharWidth();
    DrawPrintLine(painter, charWidth, metrics.ascent() + 10, segments);
    painter.end();

    // The same text drawn by the font itself at the column where it starts.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.setDotsPerMeterX(5906);
    expected.setDotsPerMeterY(5906);
    expected.fill(Qt::white);
    QPainter reference(&expected);
    reference.setFont(QtPrintDevice::standardFont());
    reference.setPen(Qt::black);
    const QString &whole = segments.first().text;
    const int start = segments.first().column + int(whole.indexOf(text.at(0)));
    reference.drawText(QPointF((start - 1) * charWidth, metrics.ascent() + 10), text);
    reference.end();

    const auto [first, last] = inkBetween(image, 0, image.height(), 0, image.width());
    const auto [wantFirst, wantLast] = inkBetween(expected, 0, expected.height(), 0, expected.width());
    QVERIFY(first >= 0 && wantFirst >= 0);
    QVERIFY2(qAbs(first - wantFirst) <= 1 && qAbs(last - wantLast) <= 1,
             qPrintable(QStringLiteral("ink from %1 to %2, the text set whole from %3 to %4")
                            .arg(first).arg(last).arg(wantFirst).arg(wantLast)));
}

void TestPrinting::glyphsWhereTheirTextsPutThem_data()
{
    QTest::addColumn<bool>("courier");
    QTest::newRow("standard font") << false;
    QTest::newRow("Courier") << true;
}

// The printer device draws a line's figures from their characters' glyphs,
// several figures to one run: in the PDF every glyph is the one, at the
// very place, that drawing each of the line's texts by itself gives.
void TestPrinting::glyphsWhereTheirTextsPutThem()
{
    QFETCH(bool, courier);
    LineRecorder recorder;
    PrintSettings print;
    Printout printout(recorder, printerfont::Standard, print.LinesPerPage);
    QVERIFY(reportPresetSavings(printout));
    printout.print({Tab{3}, QStringLiteral("-1,234.5"), Tab{20}, QStringLiteral("$7 12.5%"), Tab{40},
                    QStringLiteral("+0.25"), Tab{52}, QStringLiteral("9\u00a0999"), Tab{64}, QStringLiteral("1.5e3")});
    printout.print({Tab{9}, QStringLiteral("12"), Tab{30}, QStringLiteral("Total 3"), Tab{50}, QStringLiteral("44")});
    printout.endJob();

    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    auto device = QtPrintDevice::forPdf(printed, QStringLiteral("Report"));
    if (courier)
        QVERIFY(device->setCourier());
    const int lines = qMin(int(recorder.lines.size()), device->linesPerSheet().value_or(0));
    QVERIFY(lines > 20);
    for (int i = 0; i < lines; ++i)
        device->printLine(recorder.lines.at(i));
    device->endJob();
    QVERIFY(!device->failed());

    // The same lines, each text drawn by itself where the line's layout
    // puts it, on a writer set up as the device's.
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    {
        QPdfWriter writer(plain);
        writer.setResolution(1200);
        writer.setPageSize(QPrinter(QPrinter::HighResolution).pageLayout().pageSize());
        writer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
        QPainter painter(&writer);
        QFont font = courier ? look::courierNew(11, true) : QtPrintDevice::standardFont();
        font.setKerning(false);
        painter.setFont(font);
        const QFontMetricsF metrics(painter.font(), &writer);
        for (int i = 0; i < lines; ++i) {
            for (const PrintRun &run : LayOutPrintLine(painter, metrics.averageCharWidth(),
                                                       i * metrics.height() + metrics.ascent(), recorder.lines.at(i))) {
                if (!run.rule) {
                    painter.drawText(run.at, run.text);
                    continue;
                }
                painter.save();
                painter.translate(run.at);
                painter.scale(run.xScale, 1);
                painter.drawText(QPointF(0, 0), run.text);
                painter.restore();
            }
        }
    }
    const QList<PlacedGlyph> want = pdfGlyphs(readFile(plain));
    const QList<PlacedGlyph> got = pdfGlyphs(readFile(printed));
    QVERIFY(want.size() > 500);
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i)
        QVERIFY2(got.at(i) == want.at(i),
                 qPrintable(QStringLiteral("glyph %1: %2 at %3, %4 against %5 at %6, %7")
                                .arg(i)
                                .arg(QString::fromLatin1(got.at(i).glyph))
                                .arg(got.at(i).x / 1e9, 0, 'f', 9)
                                .arg(got.at(i).y / 1e9, 0, 'f', 9)
                                .arg(QString::fromLatin1(want.at(i).glyph))
                                .arg(want.at(i).x / 1e9, 0, 'f', 9)
                                .arg(want.at(i).y / 1e9, 0, 'f', 9)));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
