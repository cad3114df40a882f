// Drawing printed lines on a page in the printer's font.
#include "gui/kit/qtprintdevice.h"

#include "core/savewhole.h"
#include "gui/kit/look.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    QStringView text;
    int blanksBefore;
};

// The words of a segment, viewing its text.
QVarLengthArray<Word, 16> wordsOf(const PrintSegment &segment)
{
    QVarLengthArray<Word, 16> words;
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
        words.append({column + int(from), QStringView(text).mid(from, i - from), int(from - blanksFrom)});
    }
    return words;
}

// A number with its sign, dollar sign, thousands commas, decimals and per
// cent sign: [-+]?$?[0-9,]*.?[0-9]+%?
bool isFigure(QStringView word)
{
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    qsizetype end = word.size();
    if (i < end && (word[i] == u'-' || word[i] == u'+'))
        ++i;
    if (i < end && word[i] == u'$')
        ++i;
    if (i < end && word[end - 1] == u'%')
        --end;
    // Digits and commas, at most one point and no comma after it, ending
    // in a digit.
    if (i >= end || !digit(word[end - 1]))
        return false;
    bool point = false;
    for (; i < end; ++i) {
        const QChar c = word[i];
        if (digit(c))
            continue;
        if (c == u',' && !point)
            continue;
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

bool isRule(QStringView word)
{
    return word.size() > 1 && word.count(u'_') == word.size();
}

// What is kept per font and device for the characters of plain ASCII:
// each one's advance as measured alone, for the width of a right-aligned
// text, and each one's glyph and advance as the font's shaping sets it,
// for a figure drawn without shaping it again.
struct AsciiFace {
    QFont font;
    int dpi = 0;
    QFontMetricsF metrics;
    std::array<double, 128> width;
    // Texts measured whole (a heading, a rule), which come back on every
    // page; a few hundred at most are kept.
    QHash<QString, double> measured;
    // The font's own face, the glyphs' indexes in it and their advances in
    // 64ths of a pixel; a glyph of -2 is not known yet, and one of -1 or 0
    // is not drawn from here (a fallback font draws it, or the face lacks it).
    QRawFont raw;
    std::array<qint64, 128> glyph;
    std::array<qint64, 128> advance;

    AsciiFace(const QFont &f, QPaintDevice *device)
        : font(f), dpi(device ? device->logicalDpiX() : 0), metrics(f, device)
    {
        width.fill(-1);
        glyph.fill(-2);
        advance.fill(0);
    }

    double widthOf(const QString &text)
    {
        if (const auto it = measured.constFind(text); it != measured.constEnd())
            return *it;
        if (measured.size() >= 256)
            measured.clear();
        return measured[text] = metrics.horizontalAdvance(text);
    }

    // Whether every character of the text has its glyph in the face.
    bool covers(const QString &text, QPaintDevice *device)
    {
        for (const QChar c : text)
            if (c.unicode() >= 128 || !known(c.unicode(), device))
                return false;
        return true;
    }

    // The text's glyphs, added to the arrays and placed along the baseline
    // from `at`, at the advances the shaping gave them, counted in 64ths as
    // the text engine counts them: each lands where drawing the text whole
    // puts it. Only for a text the face covers.
    void place(const QString &text, QPointF at, QList<quint32> &glyphs, QList<QPointF> &positions) const
    {
        qint64 x64 = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            glyphs.append(quint32(glyph[u]));
            positions.append(QPointF(at.x() + x64 / 64.0, at.y()));
            x64 += advance[u];
        }
    }

    // A text of plain ASCII shaped whole, once, as drawing it would: its
    // glyphs in one face and their places from the start of its baseline.
    // Nothing for another text, or one the shaping splits into several
    // runs of glyphs.
    struct Shaped {
        QRawFont raw;
        QList<quint32> glyphs;
        QList<QPointF> offsets;
    };
    const Shaped *shapedText(const QString &text, QPaintDevice *device)
    {
        if (const auto it = shaped.constFind(text); it != shaped.constEnd())
            return it->has_value() ? &**it : nullptr;
        if (shaped.size() >= 256)
            shaped.clear();
        std::optional<Shaped> &entry = shaped[text];
        for (const QChar c : text)
            if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
                return nullptr;
        QTextLayout layout(text, font, device);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs.first().glyphIndexes().isEmpty())
            return nullptr;
        Shaped result{runs.first().rawFont(), runs.first().glyphIndexes(), runs.first().positions()};
        for (QPointF &offset : result.offsets)
            offset.ry() -= line.ascent();
        entry = std::move(result);
        return &*entry;
    }

private:
    QHash<QString, std::optional<Shaped>> shaped;

    // Shapes the character alone, once, as drawing it would.
    bool known(char16_t u, QPaintDevice *device)
    {
        if (glyph[u] == -2) {
            glyph[u] = -1;
            QTextLayout layout(QString(QChar(u)), font, device);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            if (runs.size() == 1 && runs.first().glyphIndexes().size() == 1) {
                const QRawFont face = runs.first().rawFont();
                if (!raw.isValid())
                    raw = face;
                if (face == raw) {
                    glyph[u] = runs.first().glyphIndexes().first();
                    advance[u] = qRound64(line.naturalTextWidth() * 64);
                }
            }
        }
        return glyph[u] > 0;
    }
};

// The faces of the last few fonts printed in: a job uses one or two.
AsciiFace &asciiFace(const QPainter &painter)
{
    static std::vector<std::unique_ptr<AsciiFace>> faces;
    const QFont &font = painter.font();
    const int dpi = painter.device() ? painter.device()->logicalDpiX() : 0;
    for (const auto &face : faces)
        if (face->dpi == dpi && face->font == font)
            return *face;
    if (faces.size() >= 4)
        faces.erase(faces.begin());
    faces.push_back(std::make_unique<AsciiFace>(font, painter.device()));
    return *faces.back();
}

// The width of a text drawn right-aligned. In a font without kerning a
// text of plain ASCII is as wide as its characters' advances together, and
// those are kept per font: the text is then shaped only once, to be drawn,
// instead of a second time to be measured. Other texts are measured whole.
double figureWidth(const QPainter &painter, AsciiFace &face, const QString &text)
{
    if (painter.font().kerning())
        return face.widthOf(text);
    double width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x21 || u >= 0x7F)
            return face.widthOf(text);
        double &advance = face.width[u];
        if (advance < 0)
            advance = face.metrics.horizontalAdvance(c);
        width += advance;
    }
    return width;
}

// A coordinate as the PDF writer writes it, in millionths: nine
// significant digits, the rest cut off. Nothing for one that is not a whole
// number of 64ths, as every glyph's place is.
std::optional<qint64> writtenMillionths(double value)
{
    if (value * 64 != std::trunc(value * 64) || qAbs(value) >= 1e9)
        return std::nullopt;
    const qint64 millionths = qint64(value * 1e6);   // exact for 64ths
    if (qAbs(value) < 1000)   // six decimals or fewer: written whole
        return millionths;
    qint64 magnitude = qAbs(millionths);
    int digits = 0;
    for (qint64 whole = magnitude / 1000000; whole > 0; whole /= 10)
        ++digits;
    qint64 unit = 1;
    for (int d = digits; d > 3; --d)
        unit *= 10;
    magnitude -= magnitude % unit;
    return millionths < 0 ? -magnitude : magnitude;
}

} // namespace

QList<PrintRun> LayOutPrintLine(const QPainter &painter, double charWidth, double baseline,
                                const QList<PrintSegment> &segments)
{
    QList<PrintRun> runs;
    AsciiFace &face = asciiFace(painter);
    const auto left = [charWidth](int column) { return (column - 1) * charWidth; };
    const auto flushRight = [&](int endColumn, const QString &text, bool figure) {
        runs.append({QPointF(left(endColumn) - figureWidth(painter, face, text), baseline), text, 1, figure});
    };
    for (const PrintSegment &segment : segments) {
        const auto words = wordsOf(segment);
        for (qsizetype i = 0; i < words.size(); ++i) {
            const Word &word = words.at(i);
            if (isRule(word.text)) {
                const QString rule = word.text.toString();
                const double natural = face.widthOf(rule);
                runs.append({QPointF(left(word.column), baseline), rule,
                             natural > 0 ? rule.size() * charWidth / natural : 1.0, false, true});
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
                    flushRight(words.at(k).column + int(words.at(k).text.size()), words.at(k).text.toString(), true);
                i = last;
                continue;
            }
            QString phrase = word.text.toString();
            for (qsizetype k = i + 1; k <= last; ++k) {
                phrase += QLatin1Char(' ');
                phrase += words.at(k).text;
            }
            const int phraseEnd = words.at(last).column + int(words.at(last).text.size());
            // Where a Tab or a single blank put it, or where a prepared line
            // indents it, it starts at its column; after a run of blanks
            // between fields it was padded into place (a right-aligned text,
            // a heading over a column of figures), so it ends at its last one.
            const bool indented = i == 0 && segment.column <= 1;
            if (word.blanksBefore >= 2 && !indented)
                flushRight(phraseEnd, phrase, false);
            else
                runs.append({QPointF(left(word.column), baseline), phrase, 1, false});
            i = last;
        }
    }
    return runs;
}

void DrawPrintLine(QPainter &painter, double charWidth, double baseline, const QList<PrintSegment> &segments)
{
    PrintLineDrawer drawer;
    drawer.draw(painter, charWidth, baseline, segments);
    drawer.flush(painter);
}

void PrintLineDrawer::draw(QPainter &painter, double charWidth, double baseline, const QList<PrintSegment> &segments)
{
    const QList<PrintRun> runs = LayOutPrintLine(painter, charWidth, baseline, segments);
    // Without kerning a figure's characters need no shaping: its glyphs are
    // the ones its characters have alone, one after the other, and figures
    // wait to go to the printer together. A text, a rule and a figure with
    // a character the face lacks are drawn by themselves, in their order
    // among the figures.
    AsciiFace *face = painter.font().kerning() ? nullptr : &asciiFace(painter);
    for (const PrintRun &run : runs) {
        if (face && run.figure && face->covers(run.text, painter.device())) {
            if (!(m_face == face->raw) || !continuesExactly(run.at))
                flush(painter);
            m_face = face->raw;
            const qsizetype from = m_positions.size();
            face->place(run.text, run.at, m_glyphs, m_positions);
            added(from);
            continue;
        }
        flush(painter);
        // A text (a heading, a footer) is shaped once and its glyphs kept,
        // as it comes back on every page; it is drawn as a run of its own.
        if (const AsciiFace::Shaped *text = face && !run.rule ? face->shapedText(run.text, painter.device()) : nullptr) {
            m_face = text->raw;
            m_glyphs = text->glyphs;
            for (const QPointF &offset : text->offsets)
                m_positions.append(run.at + offset);
            flush(painter);
            continue;
        }
        if (run.rule) {
            painter.save();
            painter.translate(run.at);
            painter.scale(run.xScale, 1);
            painter.drawText(QPointF(0, 0), run.text);
            painter.restore();
        } else {
            painter.drawText(run.at, run.text);
        }
    }
}

bool PrintLineDrawer::continuesExactly(QPointF at) const
{
    // A PDF writer writes the place of a run's first glyph from the origin
    // and each next one's as the step from the one before, in nine
    // significant digits; a text drawn by itself is a run of its own. A
    // figure joins the run only where the steps written up to its first
    // glyph add up to the very coordinates written for it as a run of its
    // own: the glyphs after it take the same steps either way.
    if (m_positions.isEmpty())
        return true;
    if (!m_written)
        return false;
    const QPointF last = m_positions.last();
    const auto alone = std::pair{writtenMillionths(at.x()), writtenMillionths(-at.y())};
    const auto stepX = writtenMillionths(at.x() - last.x());
    const auto stepY = writtenMillionths(last.y() - at.y());
    return alone.first && alone.second && stepX && stepY && m_written->first + *stepX == *alone.first
        && m_written->second + *stepY == *alone.second;
}

void PrintLineDrawer::added(qsizetype from)
{
    // The written coordinates of the run's last glyph, followed step by step.
    for (qsizetype i = from; i < m_positions.size(); ++i) {
        const QPointF at = m_positions.at(i);
        if (i == 0) {
            const auto x = writtenMillionths(at.x());
            const auto y = writtenMillionths(-at.y());
            m_written = x && y ? std::optional(std::pair{*x, *y}) : std::nullopt;
            continue;
        }
        const QPointF before = m_positions.at(i - 1);
        const auto stepX = writtenMillionths(at.x() - before.x());
        const auto stepY = writtenMillionths(before.y() - at.y());
        if (!m_written || !stepX || !stepY) {
            m_written.reset();
            continue;
        }
        m_written->first += *stepX;
        m_written->second += *stepY;
    }
}

void PrintLineDrawer::flush(QPainter &painter)
{
    if (m_glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_face);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
    m_glyphs.clear();
    m_positions.clear();
    m_written.reset();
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
    if (m_painter.isActive()) {
        m_lines.flush(m_painter);
        m_painter.setFont(m_font);
    }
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
    m_lines.draw(m_painter, m_charWidth, m_y + m_ascent, segments);
    m_y += m_lineHeight;
}

void QtPrintDevice::newPage()
{
    if (!ensureStarted())
        return;
    m_lines.flush(m_painter);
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
    m_lines.flush(m_painter);
    const double scale = pageScale(image.size());
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(QRectF(0, 0, image.width() * scale, image.height() * scale), image);
    m_y = image.height() * scale;
}

void QtPrintDevice::printDrawing(const std::function<void(QPainter &)> &draw, const QSize &size)
{
    if (!ensureStarted() || size.isEmpty())
        return;
    m_lines.flush(m_painter);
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
    if (m_painter.isActive())
        m_lines.flush(m_painter);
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
