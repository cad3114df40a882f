#pragma once

#include "chart/chart.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class QPainter;

// The program's chart component: one series of points drawn as 2D bars, 3D
// bars (with depth and shaded sides) or a tilted 3D pie, with a title, the
// points' axis labels or legend texts, a value-axis title and a value axis of
// round ticks. It draws in colour, or in greys and hatching for a
// black-and-white printer. The same paint() draws on the screen, into an
// image and on a printer.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget *parent = nullptr);

    // Takes the settings and draws them.
    void setSettings(const chart::Settings &settings);
    const chart::Settings &settings() const { return m_settings; }
    // What a screen reader says of the chart: its kind and every point.
    // Written when a screen reader first asks, not at every drawing, as a
    // chart of 480 points takes longer to describe than to build.
    const QString &description() const;

    // On the screen the chart is drawn in colour; while printing it follows
    // the settings' print style.
    void setPrinting(bool printing);
    bool isPrinting() const { return m_printing; }
    bool drawsInColour() const;

    // Draws the chart into the rectangle; the picture scales with the
    // rectangle's height, so that it looks the same on every device.
    void paint(QPainter &painter, const QRectF &rect, bool colour) const;
    // The chart as an image of the given size.
    QImage toImage(const QSize &size, bool colour) const;
    // The chart as an SVG drawing of the given size in pixels, titled with
    // the chart's title.
    QByteArray toSvg(const QSize &size, bool colour) const;

    // The fill of point i (0-based): one colour for every bar of a calculator
    // chart, one per point where the points carry legend texts.
    static QColor pointFill(int index, bool colour, bool perPoint);
    // The hatching laid over a point's fill in the monochrome style.
    static Qt::BrushStyle pointHatch(int index, bool perPoint);

    // The height the picture is laid out for; larger rectangles scale it.
    static constexpr double ReferenceHeight = 397;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    chart::Settings m_settings;
    bool m_printing = false;
    mutable std::optional<QString> m_description;
};
