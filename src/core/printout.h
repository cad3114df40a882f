#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <variant>

struct AppState;

// One run of text on a printed line, starting at a character column
// (column 1 is the first).
struct PrintSegment {
    int column = 1;
    QString text;
    bool operator==(const PrintSegment &) const = default;
};

// Where a printout goes: the real printer, a PDF, or pages of text.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // Prints one line, its segments in column order, and moves to the next.
    virtual void printLine(const QList<PrintSegment> &segments) = 0;
    // Starts a new sheet. The Printout only asks for one when a line follows.
    virtual void newPage() = 0;
    // The number of the sheet being printed, 1 for the first.
    virtual int pageNumber() const = 0;
    // Switches to Courier New 11 point bold; false when the font cannot be had.
    virtual bool setCourier() = 0;
    // The height in twips of a text in the current font, when it can be measured.
    virtual std::optional<double> textHeightTwips(const QString &text) = 0;
    // Ends the job: what was printed goes to the sheet or the file.
    virtual void endJob() = 0;
};

// Pages of lines, character for character: a segment at column c starts
// after c - 1 characters. The tests read reports from it, and a report can
// be kept as plain text.
class TextPrintDevice : public PrintDevice {
public:
    void printLine(const QList<PrintSegment> &segments) override;
    void newPage() override;
    int pageNumber() const override { return int(m_pages.size()); }
    bool setCourier() override;
    std::optional<double> textHeightTwips(const QString &text) override;
    void endJob() override { m_ended = true; }

    // Every page's lines; a printout that printed nothing has one empty page.
    const QList<QStringList> &pages() const { return m_pages; }
    // All lines of all pages in order.
    QStringList lines() const;
    // The pages as text: CR LF line ends, a form feed between pages.
    QByteArray toText() const;
    bool ended() const { return m_ended; }
    bool courier() const { return m_courier; }

    // What the device answers when asked for Courier and for a text height;
    // the tests set these to stand in for a printer.
    bool courierAvailable = true;
    std::optional<double> courierTextHeightTwips = 240;
    std::optional<double> standardTextHeightTwips = 240;

private:
    QList<QStringList> m_pages{QStringList()};
    bool m_courier = false;
    bool m_ended = false;
};

// Tab(c) in a print statement: go on printing at character column c.
struct Tab {
    int column;
};

// The line model of every report. A print statement prints its items one
// after the other and ends the line unless it is continued; Tab(c) moves to
// column c, onto the next line when the line is already past it; a line
// break inside a text starts a new line at column 1. A text that would
// start right where a figure ends goes one column further, so that a
// figure never runs into what follows it (FiguresWouldTouch). A new page is only
// passed on to the device when something is printed after it, so a new page
// directly before the end of the job ejects no extra sheet.
class Printout {
public:
    using Item = std::variant<Tab, QString>;

    // Prints in the printer font mode given; the Courier step and the page
    // breaks read and set the lines per page through the reference.
    Printout(PrintDevice &device, qint16 printerFontMode, qint16 &linesPerPage);

    // A print statement that ends its line.
    void print(std::initializer_list<Item> items);
    // An empty print statement: an empty line (or the end of a continued one).
    void print();
    // A print statement marked as continued: the next one goes on on this line.
    void printContinued(std::initializer_list<Item> items);
    void newPage();
    // The printer's current page number.
    int pageNumber() const;
    // Ends the job; nothing can be printed after it.
    void endJob();

    PrintDevice &device() const { return m_device; }
    qint16 printerFontMode() const { return m_printerFontMode; }
    qint16 linesPerPage() const { return m_linesPerPage; }
    void setLinesPerPage(qint16 lines) { m_linesPerPage = lines; }

private:
    void put(const Item &item);
    void putText(const QString &text);
    void endLine();
    void flushPendingPage();

    PrintDevice &m_device;
    qint16 m_printerFontMode;
    qint16 &m_linesPerPage;
    QList<PrintSegment> m_line;
    int m_column = 1;        // where the next character goes
    bool m_pageWanted = false;
    bool m_ended = false;
};

// Prints an empty line in the current font, switches the printer to Courier
// New 11 point bold and sets LinesPerPage from the new font's text height.
// Any failure along the way is ignored.
void SetPrinterCourier(Printout &printout);

// Starts a new page and ends the job; the new page ejects no empty sheet.
void EndPrintout(Printout &printout);

// A whole report on a device: Courier first in the Courier font mode, then
// the report's own lines, then EndPrintout. The printing takes the font mode
// from the state and keeps the lines per page there.
void RunPrintout(PrintDevice &device, AppState &state, const std::function<void(Printout &)> &body);

// The page breaks of the long tables. The counter starts at the number of
// lines printed before the table; after each table row it goes up by one,
// and on each exact multiple of LinesPerPage the page ends with two empty
// lines and the "Page" footer at Tab(40), a new page starts (in Courier again
// in font mode 6), the continuation heading is printed and the counter
// restarts. The last page has no footer.
class PageBreaks {
public:
    PageBreaks(Printout &printout, int startCount, int restartCount,
               std::function<void(Printout &)> continuationHeading = {});

    // Counts one printed table row and breaks the page when it is due.
    void rowPrinted();
    int count() const { return m_count; }

private:
    Printout &m_printout;
    int m_count;
    int m_restart;
    std::function<void(Printout &)> m_heading;
};

// The footer text of a page: "Page" and the number printed as a number.
QString PageFooter(int pageNumber);
