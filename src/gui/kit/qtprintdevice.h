#pragma once

#include "core/printout.h"

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QImage;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QSaveFile;

// Draws one printed line on a painter in its current font, the line's
// baseline at `baseline` and character column c starting at (c - 1) *
// charWidth. The characters keep the columns they were given: a figure (a
// number with its sign, thousands commas, decimals and per cent sign) ends
// flush right at its last column, so that a column of right-aligned figures
// lines up on its right edge in a proportional font as it does in a
// fixed-pitch one; other words start at their first column, words joined by
// single blanks staying together as one phrase; a rule of underscores spans
// exactly its columns.
void DrawPrintLine(QPainter &painter, double charWidth, double baseline, const QList<PrintSegment> &segments);

// One piece of a printed line as DrawPrintLine places it: its text and the
// start of its baseline; a figure (drawn without shaping where the font has
// no kerning), or a rule, scaled across by xScale to span its columns.
struct PrintRun {
    QPointF at;
    QString text;
    double xScale = 1;
    bool figure = false;
    bool rule = false;
};

// The pieces of a printed line in the painter's font, in the order they are drawn.
QList<PrintRun> LayOutPrintLine(const QPainter &painter, double charWidth, double baseline,
                                const QList<PrintSegment> &segments);

// Draws printed lines as DrawPrintLine does, one after another on a page,
// keeping the figures of the lines to go to the painter together, as one
// run of glyphs. flush() draws what is kept: it must come before the
// painter's page, font or state changes and before the painter ends.
class PrintLineDrawer {
public:
    void draw(QPainter &painter, double charWidth, double baseline, const QList<PrintSegment> &segments);
    void flush(QPainter &painter);

private:
    bool continuesExactly(QPointF at) const;
    void added(qsizetype from);

    QRawFont m_face;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
    // Where a PDF writer puts the last glyph, in millionths of a pixel
    // across and up, as it writes the steps; nothing where it is not known.
    std::optional<std::pair<qint64, qint64>> m_written;
};

// A report on a real sheet: QPainter on a QPrinter, either the computer's
// default printer or a PDF file. Tab(c) is c - 1 average character widths of
// the current font, and each line is placed as DrawPrintLine places it; a line that
// would pass the bottom of the sheet goes on a
// new one. The job starts in the printer's standard font; Courier New 11
// point bold is Liberation Mono where Courier New is missing.
class QtPrintDevice : public PrintDevice {
public:
    // Told once when the job has ended: whether it failed and what to say.
    using Finished = std::function<void(bool failed, const QString &text)>;

    // A job on the computer's default printer; nothing when it has none.
    static std::unique_ptr<QtPrintDevice> forDefaultPrinter(const QString &title, Finished finished = {});
    // A job that writes a PDF file. It goes to a temporary file beside it,
    // which replaces the file only when every byte was written: a failure
    // (a full disk, say) is reported and leaves an older file whole.
    static std::unique_ptr<QtPrintDevice> forPdf(const QString &path, const QString &title, Finished finished = {});
    ~QtPrintDevice() override;

    void printLine(const QList<PrintSegment> &segments) override;
    void newPage() override;
    int pageNumber() const override { return m_page; }
    bool setCourier() override;
    std::optional<double> textHeightTwips(const QString &text) override;
    void endJob() override;
    std::optional<int> linesPerSheet() const override;

    // Prints an image scaled to the page's width (keeping its proportions,
    // and smaller when it would pass the bottom) at the top of the sheet.
    void printImage(const QImage &image);
    // Prints a drawing of the given size the same way, drawn straight onto
    // the page as lines, shapes and text: draw paints it in its own pixels.
    void printDrawing(const std::function<void(QPainter &)> &draw, const QSize &size);
    bool failed() const { return m_failed; }

    // The font a job starts in.
    static QFont standardFont();
    // The height in twips of "abc" in the default printer's standard font,
    // or nothing when there is no default printer.
    static std::optional<double> defaultPrinterTextHeightTwips();

private:
    QtPrintDevice(std::unique_ptr<QPrinter> printer, Finished finished);
    QtPrintDevice(std::unique_ptr<QSaveFile> file, QString pdfPath, const QString &title, Finished finished);
    bool ensureStarted();
    // What a drawing of the size is scaled by to fill the page's width, or
    // its height where it would pass the bottom.
    double pageScale(const QSizeF &size) const;
    void setFont(const QFont &font);
    double pageHeight() const;
    // Ends the painting and, for a PDF, commits its file; false on a failure.
    bool finishOutput();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_pdf;
    QPagedPaintDevice *m_device = nullptr;
    int m_resolution = 0;
    QPainter m_painter;
    PrintLineDrawer m_lines;
    QString m_pdfPath;
    Finished m_finished;
    QFont m_font;
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_charWidth = 0;
    double m_y = 0;
    int m_page = 1;
    bool m_started = false;
    bool m_failed = false;
    bool m_ended = false;
};
