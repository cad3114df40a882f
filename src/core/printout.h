#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <variant>

struct PrintSettings;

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
    // How many lines of the current font a sheet holds, when the device
    // knows; a page is never laid out longer.
    virtual std::optional<int> linesPerSheet() const { return std::nullopt; }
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
// figure never runs into what follows it (FiguresWouldTouch).
//
// The lines are laid out on pages when the job ends. A report that fits on
// one page of LinesPerPage lines prints as it stands. A longer one is filled
// page by page: each page after the first starts with the report's running
// head (its title and column headings, the lines printed while
// setRunningHead is on), a block printed while setKeepWithPrevious is on
// stays on the page of the line before it (a total with the last row above
// it), and every page ends in the footer "Page n of m" at Tab(40) after two
// empty lines. newPage starts a new page there; a new page directly before
// the end of the job ejects no extra sheet.
class Printout {
public:
    using Item = std::variant<Tab, QString>;

    // Prints in the printer font mode given; the Courier step reads and sets
    // the lines per page through the reference.
    Printout(PrintDevice &device, qint16 printerFontMode, qint16 &linesPerPage);

    // A print statement that ends its line.
    void print(std::initializer_list<Item> items);
    // An empty print statement: an empty line (or the end of a continued one).
    void print();
    // A print statement marked as continued: the next one goes on on this line.
    void printContinued(std::initializer_list<Item> items);
    void newPage();
    // Ends the job: the lines go onto their pages and to the device; nothing
    // can be printed after it.
    void endJob();

    // Lines printed from now on (until switched off) repeat atop every page
    // after the first.
    void setRunningHead(bool on);
    // Lines printed from now on (until switched off) stay on one page with
    // the line printed before them.
    void setKeepWithPrevious(bool on);

    PrintDevice &device() const { return m_device; }
    qint16 printerFontMode() const { return m_printerFontMode; }
    qint16 linesPerPage() const { return m_linesPerPage; }
    void setLinesPerPage(qint16 lines) { m_linesPerPage = lines; }

private:
    struct Line {
        QList<PrintSegment> segments;
        bool head = false;
        bool keep = false;
        bool pageBefore = false;
    };

    void put(const Item &item);
    void putText(const QString &text);
    void endLine();
    // Sends the lines to the device, page by page.
    void emitPages();

    PrintDevice &m_device;
    qint16 m_printerFontMode;
    qint16 &m_linesPerPage;
    QList<PrintSegment> m_line;
    QList<Line> m_lines;
    int m_column = 1;        // where the next character goes
    bool m_pageWanted = false;
    bool m_head = false;
    bool m_keep = false;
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
// and the lines per page from the print settings.
void RunPrintout(PrintDevice &device, PrintSettings &settings, const std::function<void(Printout &)> &body);

// The footer of a page of a longer report: "Page n of m".
QString PageFooter(int pageNumber, int pageCount);

// The lines a page holds below its head and above its footer, the footer
// (two empty lines and "Page n of m") taking three of LinesPerPage.
inline constexpr int FooterLines = 3;
