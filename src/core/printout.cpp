// The printed line model: runs of text at character columns, pages and their breaks.
#include "core/printout.h"

#include "core/picture.h"

#include "core/printsetup.h"

namespace {

const QString kSampleText = QStringLiteral("abc");

} // namespace

void TextPrintDevice::printLine(const QList<PrintSegment> &segments)
{
    QString line;
    for (const PrintSegment &segment : segments) {
        const int start = qMax(1, segment.column) - 1;
        if (line.size() < start)
            line += QString(start - line.size(), QLatin1Char(' '));
        else
            line.truncate(start);
        line += segment.text;
    }
    m_pages.last().append(line);
}

void TextPrintDevice::newPage()
{
    m_pages.append(QStringList());
}

bool TextPrintDevice::setCourier()
{
    if (courierAvailable)
        m_courier = true;
    return courierAvailable;
}

std::optional<double> TextPrintDevice::textHeightTwips(const QString &)
{
    return m_courier ? courierTextHeightTwips : standardTextHeightTwips;
}

QStringList TextPrintDevice::lines() const
{
    QStringList all;
    for (const QStringList &page : m_pages)
        all += page;
    return all;
}

QByteArray TextPrintDevice::toText() const
{
    QByteArray bytes;
    for (qsizetype p = 0; p < m_pages.size(); ++p) {
        if (p > 0)
            bytes += '\f';
        for (const QString &line : m_pages.at(p))
            bytes += line.toUtf8() + "\r\n";
    }
    return bytes;
}

Printout::Printout(PrintDevice &device, qint16 printerFontMode, qint16 &linesPerPage)
    : m_device(device), m_printerFontMode(printerFontMode), m_linesPerPage(linesPerPage)
{
}

void Printout::print(std::initializer_list<Item> items)
{
    printContinued(items);
    endLine();
}

void Printout::print()
{
    endLine();
}

void Printout::printContinued(std::initializer_list<Item> items)
{
    for (const Item &item : items)
        put(item);
}

void Printout::put(const Item &item)
{
    if (const Tab *tab = std::get_if<Tab>(&item)) {
        const int column = qMax(1, tab->column);
        // A Tab behind the print position goes to that column of the next line.
        if (m_column > column)
            endLine();
        m_column = column;
        return;
    }
    putText(std::get<QString>(item));
}

void Printout::putText(const QString &text)
{
    // A text that starts right where a figure ends would run into it: into
    // one number with a figure that fills its field exactly
    // ("175,755.49392,206,749.66"), or into one word with a name
    // ("10,000,000.00Mortgage"). One blank goes between them, and the rest
    // of the line moves along.
    if (!text.isEmpty() && !m_line.isEmpty()) {
        const PrintSegment &last = m_line.last();
        if (last.column + last.text.size() == m_column && !last.text.isEmpty()
            && FiguresWouldTouch(last.text.back(), text.front()))
            ++m_column;
    }
    qsizetype from = 0;
    while (true) {
        qsizetype end = from;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString piece = text.mid(from, end - from);
        if (!piece.isEmpty()) {
            if (!m_line.isEmpty() && m_line.last().column + m_line.last().text.size() == m_column)
                m_line.last().text += piece;
            else
                m_line.append({m_column, piece});
            m_column += int(piece.size());
        }
        if (end >= text.size())
            return;
        // CR LF, a lone CR and a lone LF each end one line.
        if (text.at(end) == QLatin1Char('\r') && end + 1 < text.size() && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        endLine();
        from = end + 1;
    }
}

void Printout::endLine()
{
    if (m_ended)
        return;
    m_lines.append({m_line, m_head, m_keep, m_pageWanted});
    m_pageWanted = false;
    m_line.clear();
    m_column = 1;
}

void Printout::newPage()
{
    // A statement left open is ended first, as a new page ends the line.
    if (!m_line.isEmpty())
        endLine();
    m_column = 1;
    m_pageWanted = true;
}

void Printout::setRunningHead(bool on)
{
    if (!m_line.isEmpty())
        endLine();
    m_head = on;
}

void Printout::setKeepWithPrevious(bool on)
{
    if (!m_line.isEmpty())
        endLine();
    m_keep = on;
}

void Printout::endJob()
{
    if (m_ended)
        return;
    if (!m_line.isEmpty())
        endLine();
    m_pageWanted = false;
    m_ended = true;
    emitPages();
    m_device.endJob();
}

void Printout::emitPages()
{
    using Page = QList<QList<PrintSegment>>;
    int perPage = m_linesPerPage;
    if (const std::optional<int> sheet = m_device.linesPerSheet(); sheet && perPage > 0)
        perPage = qMin(perPage, *sheet);
    bool breaks = false;
    for (const Line &line : std::as_const(m_lines))
        breaks = breaks || line.pageBefore;

    // What a page after the first starts with: Courier's empty line in the
    // Courier mode, then the running head.
    Page head;
    if (m_printerFontMode == printerfont::Courier)
        head.append(QList<PrintSegment>());
    for (const Line &line : std::as_const(m_lines))
        if (line.head)
            head.append(line.segments);
    const int room = perPage - FooterLines;

    QList<Page> pages;
    if ((!breaks && m_lines.size() <= perPage) || room - int(head.size()) < 1) {
        // One page as it stands; or pages too short to hold a head and a
        // row, which the device breaks where it must.
        pages.append(Page());
        for (const Line &line : std::as_const(m_lines)) {
            if (line.pageBefore)
                pages.append(Page());
            pages.last().append(line.segments);
        }
        for (qsizetype p = 0; p < pages.size(); ++p) {
            if (p > 0)
                m_device.newPage();
            for (const QList<PrintSegment> &segments : std::as_const(pages[p]))
                m_device.printLine(segments);
        }
        return;
    }

    // The lines in blocks: a line and the lines kept with it.
    struct Block {
        qsizetype first;
        qsizetype count;
    };
    QList<Block> blocks;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (blocks.isEmpty() || !m_lines[i].keep || m_lines[i].pageBefore)
            blocks.append({i, 1});
        else
            ++blocks.last().count;
    }
    pages.append(Page());
    qsizetype pageStart = 0;   // lines of the current page that are its head
    const auto startPage = [&] {
        pages.append(head);
        pageStart = head.size();
    };
    for (const Block &block : std::as_const(blocks)) {
        if (m_lines[block.first].pageBefore)
            startPage();
        // A block that does not fit goes to the next page whole, unless the
        // page holds nothing of its own yet or the block fills more than a page.
        const bool fits = pages.last().size() + block.count <= room;
        const bool fitsAPage = head.size() + block.count <= room;
        if (!fits && pages.last().size() > pageStart && fitsAPage)
            startPage();
        for (qsizetype i = block.first; i < block.first + block.count; ++i) {
            if (pages.last().size() >= room)
                startPage();
            pages.last().append(m_lines[i].segments);
        }
    }
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        if (p > 0) {
            m_device.newPage();
            if (m_printerFontMode == printerfont::Courier)
                m_device.setCourier();
        }
        Page &page = pages[p];
        while (page.size() < room + 2)
            page.append(QList<PrintSegment>());
        page.append(QList<PrintSegment>{PrintSegment{40, PageFooter(p + 1, count)}});
        for (const QList<PrintSegment> &segments : std::as_const(page))
            m_device.printLine(segments);
    }
}

void SetPrinterCourier(Printout &printout)
{
    printout.print();
    if (!printout.device().setCourier())
        return;
    const std::optional<double> height = printout.device().textHeightTwips(kSampleText);
    if (height && *height > 0)
        printout.setLinesPerPage(LinesPerPageFromTextHeight(height));
}

void EndPrintout(Printout &printout)
{
    printout.newPage();
    printout.endJob();
}

void RunPrintout(PrintDevice &device, PrintSettings &settings, const std::function<void(Printout &)> &body)
{
    Printout printout(device, settings.PrinterFontMode, settings.LinesPerPage);
    if (printout.printerFontMode() == printerfont::Courier)
        SetPrinterCourier(printout);
    body(printout);
    EndPrintout(printout);
}

QString PageFooter(int pageNumber, int pageCount)
{
    return QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount);
}
