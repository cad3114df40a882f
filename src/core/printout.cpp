#include "core/printout.h"

#include "core/format.h"

#include "core/appstate.h"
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
    flushPendingPage();
    m_device.printLine(m_line);
    m_line.clear();
    m_column = 1;
}

void Printout::flushPendingPage()
{
    if (m_pageWanted) {
        m_pageWanted = false;
        m_device.newPage();
    }
}

void Printout::newPage()
{
    // A statement left open is ended first, as a new page ends the line.
    if (!m_line.isEmpty())
        endLine();
    m_column = 1;
    m_pageWanted = true;
}

int Printout::pageNumber() const
{
    return m_device.pageNumber() + (m_pageWanted ? 1 : 0);
}

void Printout::endJob()
{
    if (m_ended)
        return;
    if (!m_line.isEmpty())
        endLine();
    m_pageWanted = false;
    m_ended = true;
    m_device.endJob();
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

void RunPrintout(PrintDevice &device, AppState &state, const std::function<void(Printout &)> &body)
{
    Printout printout(device, state.PrinterFontMode, state.LinesPerPage);
    if (printout.printerFontMode() == printerfont::Courier)
        SetPrinterCourier(printout);
    body(printout);
    EndPrintout(printout);
}

QString PageFooter(int pageNumber)
{
    // A number printed on its own has a blank for its sign and one after it.
    const QString number = pageNumber < 0 ? QString::number(pageNumber) : QLatin1Char(' ') + QString::number(pageNumber);
    return QStringLiteral("Page") + number + QLatin1Char(' ');
}

PageBreaks::PageBreaks(Printout &printout, int startCount, int restartCount,
                       std::function<void(Printout &)> continuationHeading)
    : m_printout(printout), m_count(startCount), m_restart(restartCount), m_heading(std::move(continuationHeading))
{
}

void PageBreaks::rowPrinted()
{
    ++m_count;
    const int perPage = m_printout.linesPerPage();
    // A page that holds no line at all cannot be broken into pages.
    if (perPage <= 0 || m_count % perPage != 0)
        return;
    m_printout.print();
    m_printout.print();
    m_printout.print({Tab{40}, PageFooter(m_printout.pageNumber())});
    m_printout.newPage();
    if (m_printout.printerFontMode() == printerfont::Courier)
        SetPrinterCourier(m_printout);
    if (m_heading)
        m_heading(m_printout);
    m_count = m_restart;
}
