// The chart component: 2D bars, 3D bars and a 3D pie, with titles and labels.
#include "gui/kit/chartwidget.h"

#include "gui/kit/look.h"
#include "gui/kit/textbound.h"

#include <QAccessible>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kMargin = 10;
// Below this slot width (in the picture's units) bars are drawn crisp.
constexpr double kCrispSlot = 8;

// Distinct, print-friendly colours for points that each carry a legend text.
const QRgb kPalette[] = {
    0x3A6FC4, 0xE0832B, 0x4CA64C, 0xD14B4B, 0x8E6BC1, 0x2CA6A4,
    0xD9B42A, 0xC45C9C, 0x7F8C3A, 0x5A6A9C, 0xA0522D, 0x4F9FD9,
};
constexpr int kPaletteSize = int(sizeof kPalette / sizeof kPalette[0]);
constexpr QRgb kSeriesColour = 0x3A6FC4;

// Greys and hatchings for the monochrome style: neighbouring points differ
// in both, so that they stay apart on a black-and-white printer.
const int kGreys[] = {208, 144, 240, 96, 176};
constexpr int kGreyCount = int(sizeof kGreys / sizeof kGreys[0]);
const Qt::BrushStyle kHatches[] = {Qt::NoBrush, Qt::BDiagPattern, Qt::CrossPattern, Qt::FDiagPattern,
                                   Qt::HorPattern, Qt::DiagCrossPattern, Qt::VerPattern};
constexpr int kHatchCount = int(sizeof kHatches / sizeof kHatches[0]);

QColor grey(int level) { return QColor(level, level, level); }

// A font in pixels of the layout, so that it scales with the picture on
// every device instead of following the device's resolution.
QFont chartFont(double points, bool bold, bool colour)
{
    QFont font = look::sansSerif(points, bold);
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    if (!colour)
        font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

struct Ink {
    QColor background;
    QColor text;
    QColor title;
    QColor grid;
    QColor axis;
    QColor outline;
};

Ink inkFor(bool colour)
{
    if (colour)
        return {Qt::white, QColor(0x20, 0x20, 0x20), QColor(0x1F, 0x3A, 0x6E), QColor(0xD8, 0xD8, 0xD8),
                QColor(0x40, 0x40, 0x40), QColor()};
    return {Qt::white, Qt::black, Qt::black, grey(200), Qt::black, Qt::black};
}

// The three faces of a solid: front, top (lit) and side (in shadow).
QColor topFace(const QColor &c) { return c.lighter(130); }
QColor sideFace(const QColor &c) { return c.darker(140); }

QPen outlinePen(const Ink &ink, const QColor &fill)
{
    // In colour each shape is edged in a darker tone of itself; in
    // monochrome in black.
    QPen pen(ink.outline.isValid() ? ink.outline : fill.darker(160));
    pen.setWidthF(1);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Parallel lines across the shape, in the picture's own units, so that a
// printed chart shows the same hatching as the screen.
void hatchShape(QPainter &p, const QPainterPath &path, const QColor &line, Qt::BrushStyle hatch)
{
    const bool horizontal = hatch == Qt::HorPattern || hatch == Qt::CrossPattern;
    const bool vertical = hatch == Qt::VerPattern || hatch == Qt::CrossPattern;
    const bool rising = hatch == Qt::BDiagPattern || hatch == Qt::DiagCrossPattern;
    const bool falling = hatch == Qt::FDiagPattern || hatch == Qt::DiagCrossPattern;
    constexpr double gap = 5;
    const QRectF box = path.boundingRect();
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    p.setPen(QPen(line, 0.8));
    if (horizontal)
        for (double y = box.top() + gap / 2; y < box.bottom(); y += gap)
            p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    if (vertical)
        for (double x = box.left() + gap / 2; x < box.right(); x += gap)
            p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    // Diagonals: lines x + y = c (rising) or x - y = c (falling).
    const double span = box.width() + box.height();
    if (rising)
        for (double c = 0; c < span; c += gap * 1.4)
            p.drawLine(QPointF(box.left() + c, box.top()), QPointF(box.left() + c - box.height(), box.bottom()));
    if (falling)
        for (double c = 0; c < span; c += gap * 1.4)
            p.drawLine(QPointF(box.right() - c, box.top()), QPointF(box.right() - c + box.height(), box.bottom()));
    p.restore();
}

void fillShape(QPainter &p, const QPainterPath &path, const QColor &fill, Qt::BrushStyle hatch,
               const QPen &pen)
{
    p.fillPath(path, fill);
    if (hatch != Qt::NoBrush)
        hatchShape(p, path, fill.lightness() < 128 ? Qt::white : Qt::black, hatch);
    p.strokePath(path, pen);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

bool hasLegendTexts(const chart::Settings &s)
{
    return std::any_of(s.legendTexts.cbegin(), s.legendTexts.cend(),
                       [](const QString &t) { return !t.trimmed().isEmpty(); });
}

// A pie's slices are always told apart by their fills, named or not; bars
// only when their points carry legend texts.
bool fillsPerPoint(const chart::Settings &s)
{
    return s.chartType == chart::Pie3D || hasLegendTexts(s);
}

bool hasAxisLabels(const chart::Settings &s)
{
    return std::any_of(s.axisLabels.cbegin(), s.axisLabels.cend(),
                       [](const QString &t) { return !t.isEmpty(); });
}

double valueAt(const chart::Settings &s, int i)
{
    const double v = i < s.values.size() ? s.values.at(i) : 0.0;
    return std::isfinite(v) ? v : 0.0;
}

// The widest of the first count texts in a font, shaping as few of them as
// it can: each text of plain ASCII has a bound without shaping (TextBound),
// and the texts are measured from the widest bound down until no bound left
// can pass the widest measured. Of a chart's 480 month numbers only a few
// are shaped instead of all of them.
double widestText(const QFont &font, const QStringList &texts, int count)
{
    TextBound &bounds = TextBound::of(font);
    std::vector<std::pair<double, int>> order;
    order.reserve(std::size_t(std::max(0, count)));
    for (int i = 0; i < count && i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        if (text.isEmpty())
            continue;
        // A text without a bound is always measured.
        const double most = bounds.exactBound(text);
        order.emplace_back(most < 0 ? HUGE_VAL : most, i);
    }
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const auto &[most, i] : order) {
        if (most <= widest)
            break;
        widest = std::max(widest, metrics.horizontalAdvance(texts.at(i)));
    }
    return widest;
}

class Painter {
public:
    Painter(QPainter &p, const chart::Settings &s, double width, double height, bool colour)
        : p(p), s(s), w(width), h(height), colour(colour), ink(inkFor(colour)),
          perPoint(fillsPerPoint(s))
    {
    }

    void draw()
    {
        p.fillRect(QRectF(0, 0, w, h), ink.background);
        double top = kMargin;
        const QString title = s.title.trimmed();
        if (!title.isEmpty()) {
            const QFont font = chartFont(12, true, colour);
            const double th = QFontMetricsF(font).height();
            p.setFont(font);
            p.setPen(ink.title);
            p.drawText(QRectF(kMargin, top, w - 2 * kMargin, th), Qt::AlignCenter, title);
            top += th + 8;
        }
        const QRectF area(kMargin, top, w - 2 * kMargin, h - kMargin - top);
        if (area.width() < 20 || area.height() < 20)
            return;
        if (s.chartType == chart::Pie3D)
            drawPie(area);
        else
            drawBars(area, s.chartType == chart::Bar3D);
    }

private:
    QColor fill(int i) const { return ChartWidget::pointFill(i, colour, perPoint); }
    Qt::BrushStyle hatch(int i) const
    {
        return colour ? Qt::NoBrush : ChartWidget::pointHatch(i, perPoint);
    }

    void drawBars(QRectF area, bool threeD)
    {
        const int n = s.pointCount;
        const QFont small = chartFont(8.25, false, colour);
        const QFontMetricsF fm(small);

        // The legend, at the right, when the points carry legend texts.
        QRectF legend;
        if (perPoint) {
            double textWidth = 0;
            for (int i = 0; i < n; ++i)
                textWidth = std::max(textWidth, fm.horizontalAdvance(s.legendTexts.value(i)));
            const double lw = std::min(area.width() * 0.3, textWidth + 12 + 18);
            legend = QRectF(area.right() - lw, area.top(), lw, area.height());
            area.setRight(legend.left() - 12);
        }

        // The value-axis title, turned to read upwards, at the left.
        const QString axisTitle = s.valueAxisTitle.trimmed();
        const QFont titleFont = chartFont(9, true, colour);
        const double axisTitleWidth = axisTitle.isEmpty() ? 0 : QFontMetricsF(titleFont).height() + 6;
        area.setLeft(area.left() + axisTitleWidth);

        const bool labelled = hasAxisLabels(s);
        const double labelHeight = labelled ? fm.height() + 4 : 4;

        double lo = 0;
        double hi = 0;
        for (int i = 0; i < n; ++i) {
            lo = std::min(lo, valueAt(s, i));
            hi = std::max(hi, valueAt(s, i));
        }
        const double plotHeightGuess = area.height() - labelHeight;
        const int maxTicks = std::clamp(int(plotHeightGuess / 32), 2, 8);
        const chart::Axis axis = chart::ValueAxis(lo, hi, maxTicks);
        const QList<double> ticks = axis.ticks();
        QStringList tickTexts;
        double tickWidth = 0;
        for (double t : ticks) {
            tickTexts << chart::TickLabel(t, axis);
            tickWidth = std::max(tickWidth, fm.horizontalAdvance(tickTexts.last()));
        }
        area.setLeft(area.left() + tickWidth + 6);
        area.setBottom(area.bottom() - labelHeight);
        // Room for the half line of the top tick label.
        area.setTop(area.top() + fm.height() / 2);

        const double depth = threeD && n > 0 ? std::clamp(area.width() / n * 0.35, 2.0, 14.0) : 0;
        const QRectF plot(area.left(), area.top() + depth, area.width() - depth, area.height() - depth);
        if (plot.width() < 4 || plot.height() < 4)
            return;
        auto yOf = [&](double v) {
            return plot.bottom() - (v - axis.low) / (axis.high - axis.low) * plot.height();
        };
        const QPointF back(depth, -depth);

        // Grid lines at the ticks, on the back wall in 3D, and their labels.
        p.setFont(small);
        for (int k = 0; k < ticks.size(); ++k) {
            const double y = yOf(ticks.at(k));
            p.setPen(QPen(ink.grid, 1));
            if (threeD) {
                p.drawLine(QPointF(plot.left(), y), QPointF(plot.left(), y) + back);
                p.drawLine(QPointF(plot.left(), y) + back, QPointF(plot.right(), y) + back);
            } else {
                p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
            p.setPen(ink.text);
            p.drawText(QRectF(plot.left() - 6 - tickWidth - 40, y - fm.height() / 2, tickWidth + 40, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, tickTexts.at(k));
        }

        // The value axis, and the floor or zero line the bars stand on.
        const double y0 = yOf(0);
        p.setPen(QPen(ink.axis, 1));
        p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
        if (threeD) {
            p.drawLine(QPointF(plot.left(), plot.top()) + back, QPointF(plot.left(), plot.bottom()) + back);
            p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.left(), plot.bottom()) + back);
            p.drawLine(QPointF(plot.left(), y0), QPointF(plot.left(), y0) + back);
            p.drawLine(QPointF(plot.left(), y0) + back, QPointF(plot.right(), y0) + back);
        }

        // The bars, left to right, so that each one's side lies behind the next.
        const double slot = n > 0 ? plot.width() / n : 0;
        // Few bars stay slender rather than filling their whole slot.
        const double barWidth = std::min(slot * (threeD ? 0.55 : 0.62), 72.0);
        // Bars a few pixels wide are drawn as plain polygons without
        // anti-aliasing: their edges are too close together for smoothing
        // to show, and a long schedule has hundreds of them.
        const bool crisp = slot < kCrispSlot;
        p.save();
        if (crisp)
            p.setRenderHint(QPainter::Antialiasing, false);
        // Flat bars too thin for an edge are plain rectangles, side by side
        // and never overlapping. On the screen or an image each is filled at
        // once, the raster's quickest fill; on a page or a picture the bars
        // of one colour go out as one shape, one colour and one fill instead
        // of hundreds.
        const bool plainRects = crisp && !threeD && barWidth < 4;
        const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
        QList<QRectF> run;
        QColor runFill;
        auto flush = [&] {
            if (run.isEmpty())
                return;
            p.setPen(Qt::NoPen);
            p.setBrush(runFill);
            p.drawRects(run.constData(), int(run.size()));
            run.clear();
        };
        for (int i = 0; i < n; ++i) {
            const double v = valueAt(s, i);
            const double x = plot.left() + i * slot + (slot - barWidth) / 2;
            const double yv = yOf(v);
            const QRectF front(x, std::min(y0, yv), barWidth, std::fabs(yv - y0));
            const QColor c = fill(i);
            const Qt::BrushStyle h = hatch(i);
            if (plainRects && h == Qt::NoBrush) {
                if (front.height() <= 0)
                    continue;
                if (raster) {
                    p.fillRect(front, c);
                } else {
                    if (c != runFill)
                        flush();
                    runFill = c;
                    run.append(front);
                }
                continue;
            }
            flush();
            // Bars too thin for an edge are drawn without one.
            const QPen pen = barWidth >= 4 ? outlinePen(ink, c) : QPen(Qt::NoPen);
            auto face = [&](std::initializer_list<QPointF> corners, const QColor &faceFill, Qt::BrushStyle faceHatch) {
                if (crisp && faceHatch == Qt::NoBrush) {
                    p.setPen(pen);
                    p.setBrush(faceFill);
                    p.drawPolygon(QPolygonF(QList<QPointF>(corners)));
                } else {
                    fillShape(p, polygonPath(corners), faceFill, faceHatch, pen);
                }
            };
            if (threeD) {
                const QPointF d(depth * 0.85, -depth * 0.85);
                face({front.topRight(), front.topRight() + d, front.bottomRight() + d, front.bottomRight()},
                     sideFace(c), Qt::NoBrush);
                face({front.topLeft(), front.topLeft() + d, front.topRight() + d, front.topRight()}, topFace(c),
                     Qt::NoBrush);
            }
            if (front.height() > 0)
                face({front.topLeft(), front.topRight(), front.bottomRight(), front.bottomLeft()}, c, h);
        }
        flush();
        p.restore();

        // The zero line over the bars' feet, so that losses hang below it.
        p.setPen(QPen(ink.axis, 1));
        p.drawLine(QPointF(plot.left(), y0), QPointF(plot.right(), y0));

        // The points' labels under the bars; only every k-th when they would crowd.
        if (labelled && n > 0) {
            const double labelWidth = widestText(small, s.axisLabels, n);
            // Every point, or every 2nd, 5th, 10th, 20th, 25th, 50th ... point.
            const double needed = (labelWidth + 6) / slot;
            int every = n;
            for (const int step : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000})
                if (step >= needed) {
                    every = step;
                    break;
                }
            p.setPen(ink.text);
            for (int i = every - 1; i < n; i += every) {
                const double cx = plot.left() + (i + 0.5) * slot;
                p.drawText(QRectF(cx - slot * every / 2 - 20, plot.bottom() + 3, slot * every + 40, fm.height()),
                           Qt::AlignHCenter | Qt::AlignTop, s.axisLabels.value(i));
            }
        }

        if (!axisTitle.isEmpty()) {
            p.save();
            p.setFont(titleFont);
            p.setPen(ink.text);
            const double cy = plot.center().y();
            const double x = area.left() - tickWidth - 6 - axisTitleWidth;
            p.translate(x + QFontMetricsF(titleFont).ascent(), cy);
            p.rotate(-90);
            p.drawText(QRectF(-plot.height() / 2, -QFontMetricsF(titleFont).ascent(), plot.height(),
                              QFontMetricsF(titleFont).height()),
                       Qt::AlignCenter, axisTitle);
            p.restore();
        }

        if (perPoint)
            drawLegend(legend, small);
    }

    void drawLegend(const QRectF &box, const QFont &font)
    {
        const int n = s.pointCount;
        if (n == 0)
            return;
        QFont f = font;
        double line = QFontMetricsF(f).height() + 4;
        if (line * n > box.height()) {
            // Many funds: a smaller type so that every entry fits.
            const double scale = box.height() / (line * n);
            f.setPixelSize(std::max(6, int(f.pixelSize() * scale)));
            line = box.height() / n;
        }
        const QFontMetricsF fm(f);
        p.setFont(f);
        const double swatch = std::min(12.0, line - 2);
        double y = box.top() + std::max(0.0, (box.height() - line * n) / 2);
        for (int i = 0; i < n; ++i, y += line) {
            QPainterPath path;
            path.addRect(QRectF(box.left(), y + (line - swatch) / 2, swatch, swatch));
            fillShape(p, path, fill(i), hatch(i), outlinePen(ink, fill(i)));
            p.setPen(ink.text);
            const QRectF textBox(box.left() + swatch + 6, y, box.width() - swatch - 6, line);
            p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(s.legendTexts.value(i), Qt::ElideRight, textBox.width()));
        }
    }

    void drawPie(const QRectF &area)
    {
        const int n = s.pointCount;
        const QFont small = chartFont(8.25, true, colour);
        const QFontMetricsF fm(small);
        double total = 0;
        double labelWidth = 0;
        // Each slice is labelled with its name and, below it, its value and
        // its share of the whole.
        QStringList shares;
        for (int i = 0; i < n; ++i) {
            const double v = std::max(0.0, valueAt(s, i));
            total += v;
            shares << chart::SliceText(s, i);
            if (v > 0)
                labelWidth = std::max({labelWidth, fm.horizontalAdvance(s.legendTexts.value(i).trimmed()),
                                       fm.horizontalAdvance(shares.last())});
        }
        labelWidth = std::min(labelWidth, area.width() * 0.25);

        constexpr double depthShare = 0.12;
        const double labelRoom = 2 * fm.height() + 10;
        const double byWidth = area.width() - 2 * (labelWidth + 18);
        const double byHeight = (area.height() - 2 * labelRoom) / (0.45 + depthShare);
        const double pieWidth = std::max(20.0, std::min(byWidth, byHeight));
        // Tilted less where the height leaves room, so the pie fills the picture.
        const double tilt = std::clamp((area.height() - 2 * labelRoom) / pieWidth - depthShare, 0.45, 0.6);
        const double rx = pieWidth / 2;
        const double ry = rx * tilt;
        const double depth = pieWidth * depthShare;
        const QPointF centre(area.center().x(), area.center().y() - depth / 2);
        const QRectF face(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
        const QRectF floor = face.translated(0, depth);

        if (total <= 0) {
            p.setPen(QPen(ink.grid, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(face);
            return;
        }

        // Each slice runs clockwise from twelve o'clock; angles count
        // anticlockwise from three o'clock, as the painter's arcs do.
        QList<double> starts;
        QList<double> spans;
        double at = 90;
        for (int i = 0; i < n; ++i) {
            const double span = std::max(0.0, valueAt(s, i)) / total * 360.0;
            starts << at;
            spans << -span;
            at -= span;
        }

        // The rim of the front half (180 to 360 degrees), slice by slice.
        for (int i = 0; i < n; ++i) {
            const double lo = starts.at(i) + spans.at(i);
            const double hi = starts.at(i);
            for (const double offset : {-360.0, 0.0, 360.0}) {
                const double a = std::max(lo, 180.0 + offset);
                const double b = std::min(hi, 360.0 + offset);
                if (b - a <= 1e-9)
                    continue;
                QPainterPath rim;
                rim.arcMoveTo(face, a);
                rim.arcTo(face, a, b - a);
                rim.arcTo(floor, b, a - b);
                rim.closeSubpath();
                const QColor c = sideFace(fill(i));
                fillShape(p, rim, c, Qt::NoBrush, outlinePen(ink, c));
            }
        }

        // The top faces.
        for (int i = 0; i < n; ++i) {
            if (spans.at(i) == 0)
                continue;
            QPainterPath slice;
            slice.moveTo(centre);
            slice.arcTo(face, starts.at(i), spans.at(i));
            slice.closeSubpath();
            QPen pen = colour ? QPen(Qt::white, 1) : outlinePen(ink, fill(i));
            pen.setJoinStyle(Qt::RoundJoin);
            fillShape(p, slice, fill(i), hatch(i), pen);
        }

        // Each slice's legend text in a column beside the pie, at the height
        // of the slice's middle, moved apart where texts would overlap, with
        // a leader line to the rim.
        struct Label {
            int index;
            QPointF rim;
            double y;
        };
        QList<Label> right;
        QList<Label> left;
        for (int i = 0; i < n; ++i) {
            // A slice that is not drawn has no label and no leader line.
            if (spans.at(i) == 0 || shares.value(i).isEmpty())
                continue;
            const double mid = (starts.at(i) + spans.at(i) / 2) * M_PI / 180.0;
            const double c = std::cos(mid);
            const double sn = std::sin(mid);
            const double drop = sn < 0 ? depth : 0;
            const Label label{i, QPointF(centre.x() + rx * c, centre.y() - ry * sn + drop),
                              centre.y() - (ry + 10) * sn + drop};
            (c >= 0 ? right : left).append(label);
        }
        // A label holds two lines: the name and the share.
        const double line = 2 * fm.height();
        auto spread = [&](QList<Label> &labels) {
            std::sort(labels.begin(), labels.end(), [](const Label &a, const Label &b) { return a.y < b.y; });
            const double top = area.top() + line / 2;
            const double bottom = area.bottom() - line / 2;
            for (int k = 0; k < labels.size(); ++k)
                labels[k].y = std::max(labels[k].y, k > 0 ? labels[k - 1].y + line : top);
            for (int k = int(labels.size()) - 1; k >= 0; --k)
                labels[k].y = std::min(labels[k].y, k + 1 < labels.size() ? labels[k + 1].y - line : bottom);
        };
        spread(right);
        spread(left);

        p.setFont(small);
        const double rightX = centre.x() + rx + 14;
        const double leftX = centre.x() - rx - 14;
        auto drawLabels = [&](const QList<Label> &labels, bool onRight) {
            for (const Label &label : labels) {
                const double x = onRight ? rightX : leftX;
                p.setPen(QPen(colour ? QColor(0x80, 0x80, 0x80) : grey(96), 0.8));
                p.drawLine(label.rim, QPointF(onRight ? x - 3 : x + 3, label.y));
                p.setPen(ink.text);
                const QRectF box(onRight ? x : x - labelWidth - 4, label.y - line / 2, labelWidth + 4, line);
                const Qt::Alignment side = onRight ? Qt::AlignLeft : Qt::AlignRight;
                const QString name = s.legendTexts.value(label.index).trimmed();
                const QString share = shares.value(label.index);
                // A slice without a name shows its share alone, level with its leader line.
                if (name.isEmpty()) {
                    p.drawText(box, side | Qt::AlignVCenter, share);
                    continue;
                }
                const QRectF upper(box.left(), box.top(), box.width(), line / 2);
                const QRectF lower = upper.translated(0, line / 2);
                p.drawText(upper, side | Qt::AlignVCenter, fm.elidedText(name, Qt::ElideRight, box.width()));
                p.drawText(lower, side | Qt::AlignVCenter, share);
            }
        };
        drawLabels(right, true);
        drawLabels(left, false);
    }

    QPainter &p;
    const chart::Settings &s;
    double w;
    double h;
    bool colour;
    Ink ink;
    bool perPoint;
};

} // namespace

ChartWidget::ChartWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::setSettings(const chart::Settings &settings)
{
    m_settings = settings;
    // A screen reader learns what the picture shows: its title and figures.
    setAccessibleName(settings.title.trimmed().isEmpty() ? QStringLiteral("Chart") : settings.title.trimmed());
    m_description.reset();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    update();
}

const QString &ChartWidget::description() const
{
    if (!m_description)
        m_description = chart::Description(m_settings);
    return *m_description;
}

void ChartWidget::setPrinting(bool printing)
{
    m_printing = printing;
    update();
}

bool ChartWidget::drawsInColour() const
{
    return !m_printing || m_settings.printStyle == chart::Colour;
}

QColor ChartWidget::pointFill(int index, bool colour, bool perPoint)
{
    if (!perPoint)
        return colour ? QColor::fromRgb(kSeriesColour) : grey(160);
    index = std::max(0, index);
    if (!colour)
        return grey(kGreys[index % kGreyCount]);
    const QColor base = QColor::fromRgb(kPalette[index % kPaletteSize]);
    // Past the first round of colours, lighter tones of the same ones.
    const int round = index / kPaletteSize;
    return round == 0 ? base : base.lighter(100 + 28 * round);
}

Qt::BrushStyle ChartWidget::pointHatch(int index, bool perPoint)
{
    if (!perPoint)
        return Qt::NoBrush;
    return kHatches[std::max(0, index) % kHatchCount];
}

void ChartWidget::paint(QPainter &painter, const QRectF &rect, bool colour) const
{
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(rect, Qt::IntersectClip);
    const double scale = rect.height() / ReferenceHeight;
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    Painter(painter, m_settings, rect.width() / scale, ReferenceHeight, colour).draw();
    painter.restore();
}

QImage ChartWidget::toImage(const QSize &size, bool colour) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), colour);
    painter.end();
    return image;
}

QByteArray ChartWidget::toSvg(const QSize &size, bool colour) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(m_settings.title);
    QPainter painter(&svg);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), colour);
    painter.end();
    // The drawing names the first family of each font only; a viewer
    // without it falls back to the generic sans serif instead of its own
    // default, which is often a serif face.
    QString text = QString::fromUtf8(buffer.data());
    text.replace(QRegularExpression(QStringLiteral("font-family=\"([^\"]*)\"")),
                 QStringLiteral("font-family=\"\\1, sans-serif\""));
    return text.toUtf8();
}

void ChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), drawsInColour());
}
