// Drawing printed lines on a page in the printer's font.
#include "gui/kit/qtprintdevice.h"

#include "core/savewhole.h"
#include "gui/kit/look.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <array>

namespace {

// Half an inch around the text: an 11-inch sheet then holds the lines that
// LinesPerPage counts, in either font.
const QMarginsF kMarginsPoints(36, 36, 36, 36);

// A PDF's dots per inch, as a high-resolution printer's.
const int kPdfResolution = 1200;

double pixelsToTwips(double pixels, int resolution)
{
    return pixels * 1440.0 / resolution;
}

// A run of characters between blanks: its column, and how many blanks of
// its segment stand before it (none for a word where its segment starts).
struct Word {
    int column;
    QString text;
    int blanksBefore;
};

QList<Word> wordsOf(const PrintSegment &segment)
{
    QList<Word> words;
    const QString &text = segment.text;
    const int column = qMax(1, segment.column);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype blanksFrom = i;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (i >= text.size())
            break;
        const qsizetype from = i;
        while (i < text.size() && !text.at(i).isSpace())
            ++i;
        words.append({column + int(from), text.mid(from, i - from), int(from - blanksFrom)});
    }
    return words;
}

bool isFigure(const QString &word)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?\\$?[0-9,]*\\.?[0-9]+%?$"));
    return figure.match(word).hasMatch();
}

bool isRule(const QString &word)
{
    return word.size() > 1 && word.count(QLatin1Char('_')) == word.size();
}

// The width of a text drawn right-aligned. In a font without kerning a
// text of plain ASCII is as wide as its characters' advances together, and
// those are kept per font: the text is then shaped only once, to be drawn,
// instead of a second time to be measured. Other texts are measured whole.
double figureWidth(const QPainter &painter, const QFontMetricsF &metrics, const QString &text)
{
    struct Advances {
        QFont font;
        int dpi = 0;
        std::array<double, 128> of{};
    };
    static Advances cached;
    const QFont &font = painter.font();
    if (font.kerning())
        return metrics.horizontalAdvance(text);
    const int dpi = painter.device() ? painter.device()->logicalDpiX() : 0;
    if (cached.dpi != dpi || cached.font != font) {
        cached.font = font;
        cached.dpi = dpi;
        cached.of.fill(-1);
    }
    double width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x21 || u >= 0x7F)
            return metrics.horizontalAdvance(text);
        double &advance = cached.of[u];
        if (advance < 0)
            advance = metrics.horizontalAdvance(c);
        width += advance;
    }
    return width;
}

} // namespace

void DrawPrintLine(QPainter &painter, double charWidth, double baseline, const QList<PrintSegment> &segments)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const auto left = [charWidth](int column) { return (column - 1) * charWidth; };
    const auto flushRight = [&](int endColumn, const QString &text) {
        painter.drawText(QPointF(left(endColumn) - figureWidth(painter, metrics, text), baseline), text);
    };
    for (const PrintSegment &segment : segments) {
        const QList<Word> words = wordsOf(segment);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const Word &word = words.at(i);
            if (isRule(word.text)) {
                const double natural = metrics.horizontalAdvance(word.text);
                painter.save();
                painter.translate(left(word.column), baseline);
                if (natural > 0)
                    painter.scale(word.text.size() * charWidth / natural, 1);
                painter.drawText(QPointF(0, 0), word.text);
                painter.restore();
                continue;
            }
            // A phrase: this word and those that follow it after one blank
            // each. One that holds a word of text (a name, a heading, a
            // date in a sentence) is drawn in one piece; a lone figure, or
            // figures a blank apart, each end flush right at its last column.
            qsizetype last = i;
            bool text = !isFigure(word.text);
            while (last + 1 < words.size() && words.at(last + 1).blanksBefore == 1 && !isRule(words.at(last + 1).text)) {
                ++last;
                text = text || !isFigure(words.at(last).text);
            }
            if (!text) {
                for (qsizetype k = i; k <= last; ++k)
                    flushRight(words.at(k).column + int(words.at(k).text.size()), words.at(k).text);
                i = last;
                continue;
            }
            QString phrase = word.text;
            for (qsizetype k = i + 1; k <= last; ++k)
                phrase += QLatin1Char(' ') + words.at(k).text;
            const int phraseEnd = words.at(last).column + int(words.at(last).text.size());
            // Where a Tab or a single blank put it, or where a prepared line
            // indents it, it starts at its column; after a run of blanks
            // between fields it was padded into place (a right-aligned text,
            // a heading over a column of figures), so it ends at its last one.
            const bool indented = i == 0 && segment.column <= 1;
            if (word.blanksBefore >= 2 && !indented)
                flushRight(phraseEnd, phrase);
            else
                painter.drawText(QPointF(left(word.column), baseline), phrase);
            i = last;
        }
    }
}

QFont QtPrintDevice::standardFont()
{
    return look::timesNewRoman(12);
}

std::optional<double> QtPrintDevice::defaultPrinterTextHeightTwips()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid() || printer.resolution() <= 0)
        return std::nullopt;
    const double height = QFontMetricsF(standardFont(), &printer).height();
    if (!(height > 0))
        return std::nullopt;
    return pixelsToTwips(height, printer.resolution());
}

std::unique_ptr<QtPrintDevice> QtPrintDevice::forDefaultPrinter(const QString &title, Finished finished)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(title);
    return std::unique_ptr<QtPrintDevice>(new QtPrintDevice(std::move(printer), std::move(finished)));
}

std::unique_ptr<QtPrintDevice> QtPrintDevice::forPdf(const QString &path, const QString &title, Finished finished)
{
    return std::unique_ptr<QtPrintDevice>(
        new QtPrintDevice(std::make_unique<QSaveFile>(path), path, title, std::move(finished)));
}

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer, Finished finished)
    : m_printer(std::move(printer)), m_finished(std::move(finished))
{
    m_device = m_printer.get();
    m_resolution = m_printer->resolution();
    m_printer->setPageMargins(kMarginsPoints, QPageLayout::Point);
    setFont(standardFont());
}

QtPrintDevice::QtPrintDevice(std::unique_ptr<QSaveFile> file, QString pdfPath, const QString &title,
                             Finished finished)
    : m_file(std::move(file)), m_pdfPath(std::move(pdfPath)), m_finished(std::move(finished))
{
    if (!m_file->open(QIODevice::WriteOnly))
        m_failed = true;
    m_pdf = std::make_unique<QPdfWriter>(m_file.get());
    m_pdf->setResolution(kPdfResolution);
    m_pdf->setTitle(title);
    m_pdf->setCreator(QStringLiteral("Ledgerwick"));
    // The sheet a printer without settings of its own would use.
    m_pdf->setPageSize(QPrinter(QPrinter::HighResolution).pageLayout().pageSize());
    m_device = m_pdf.get();
    m_resolution = kPdfResolution;
    m_pdf->setPageMargins(kMarginsPoints, QPageLayout::Point);
    setFont(standardFont());
}

QtPrintDevice::~QtPrintDevice()
{
    if (m_painter.isActive())
        m_painter.end();
    if (m_file)
        m_file->cancelWriting();
}

void QtPrintDevice::setFont(const QFont &font)
{
    // Printed as a printer's own text output sets it: every character at its
    // advance, without kerning, so that columns of figures keep their widths.
    m_font = font;
    m_font.setKerning(false);
    const QFontMetricsF metrics(m_font, m_device);
    m_lineHeight = metrics.height();
    m_ascent = metrics.ascent();
    m_charWidth = metrics.averageCharWidth();
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

bool QtPrintDevice::ensureStarted()
{
    if (m_ended || m_failed)
        return false;
    if (!m_started) {
        m_started = true;
        if (!m_painter.begin(m_device)) {
            m_failed = true;
            return false;
        }
        m_painter.setFont(m_font);
        m_painter.setPen(Qt::black);
    }
    return true;
}

void QtPrintDevice::printLine(const QList<PrintSegment> &segments)
{
    if (!ensureStarted())
        return;
    // A line that would pass the bottom of the sheet goes on the next one.
    if (m_y > 0 && m_y + m_lineHeight > pageHeight())
        newPage();
    if (m_failed)
        return;
    DrawPrintLine(m_painter, m_charWidth, m_y + m_ascent, segments);
    m_y += m_lineHeight;
}

void QtPrintDevice::newPage()
{
    if (!ensureStarted())
        return;
    if (!m_device->newPage()) {
        m_failed = true;
        return;
    }
    ++m_page;
    m_y = 0;
}

bool QtPrintDevice::setCourier()
{
    setFont(look::courierNew(11, true));
    return true;
}

std::optional<double> QtPrintDevice::textHeightTwips(const QString &)
{
    if (!(m_lineHeight > 0) || m_resolution <= 0)
        return std::nullopt;
    return pixelsToTwips(m_lineHeight, m_resolution);
}

double QtPrintDevice::pageScale(const QSizeF &size) const
{
    const QRectF page = m_device->pageLayout().paintRectPixels(m_resolution);
    double scale = page.width() / size.width();
    if (size.height() * scale > page.height())
        scale = page.height() / size.height();
    return scale;
}

void QtPrintDevice::printImage(const QImage &image)
{
    if (!ensureStarted() || image.isNull())
        return;
    const double scale = pageScale(image.size());
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(QRectF(0, 0, image.width() * scale, image.height() * scale), image);
    m_y = image.height() * scale;
}

void QtPrintDevice::printDrawing(const std::function<void(QPainter &)> &draw, const QSize &size)
{
    if (!ensureStarted() || size.isEmpty())
        return;
    const double scale = pageScale(size);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.scale(scale, scale);
    m_painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(size)));
    draw(m_painter);
    m_painter.restore();
    m_y = size.height() * scale;
}

std::optional<int> QtPrintDevice::linesPerSheet() const
{
    if (!(m_lineHeight > 0))
        return std::nullopt;
    return int(pageHeight() / m_lineHeight);
}

double QtPrintDevice::pageHeight() const
{
    return m_device->pageLayout().paintRectPixels(m_resolution).height();
}

bool QtPrintDevice::finishOutput()
{
    bool ok = !m_failed;
    if (m_painter.isActive() && !m_painter.end())
        ok = false;
    if (m_printer)
        return ok && m_printer->printerState() != QPrinter::Error && m_printer->printerState() != QPrinter::Aborted;
    // The PDF engine does not report a failed write: the file does.
    if (!ok || m_file->error() != QFileDevice::NoError || !FlushToDisk(*m_file)) {
        m_file->cancelWriting();
        return false;
    }
    return m_file->commit();
}

void QtPrintDevice::endJob()
{
    if (m_ended)
        return;
    // A job that printed nothing still gives its one (empty) sheet or file.
    ensureStarted();
    m_ended = true;
    if (!finishOutput())
        m_failed = true;
    if (!m_finished)
        return;
    if (m_failed)
        m_finished(true, m_pdfPath.isEmpty()
                             ? QStringLiteral("The printer could not print the printout.")
                             : QStringLiteral("The printout could not be saved as %1.").arg(m_pdfPath));
    else if (!m_pdfPath.isEmpty())
        m_finished(false, QStringLiteral("There is no printer: the printout was saved as %1.").arg(m_pdfPath));
}
