#pragma once

#include "core/bounded.h"
#include "core/currency.h"
#include "core/modes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The chart form's data: the series it plots, taken from a calculator's
// results or the portfolio's funds, and the
// settings a chart component draws from (one series of points with labels,
// legend texts and values, a title, a chart type and a print style).
namespace chart {

// Chart types, as the chart component knows them.
inline constexpr int Pie3D = 2;
inline constexpr int Bar2D = 3;
inline constexpr int Bar3D = 4;

// Print styles.
inline constexpr int Monochrome = 0;
inline constexpr int Colour = 1;

// Draw modes: draw at once, or off screen and copied in one step.
inline constexpr int DrawNow = 2;
inline constexpr int DrawBuffered = 3;

// The chart settings. Point i (1..pointCount) is element i - 1 of the lists;
// changing the point count keeps the points that remain, as the component
// does, so that a view switch redraws the data as loaded.
struct Settings {
    int seriesCount = 1;
    int pointCount = 0;
    QString title;
    QString valueAxisTitle;
    int legendStyle = 0;
    QStringList axisLabels;
    QStringList legendTexts;
    QList<double> values;
    int printStyle = Monochrome;
    int chartType = Bar2D;
    int drawMode = DrawNow;

    void setPointCount(int n);
};

// The chart titles the portfolio charts use.
QString GainLossTitle();      // "Current Value " (with the trailing blank)
QString DistributionTitle();  // "Distribution"
// ... and the performance charts.
QString TotalReturnTitle();   // "Total Return"
QString WeightsTitle();       // "Weight of each Fund"

// The number of points a chart of count rows (a calculator's chart rows or
// the funds) plots: count, or 2 when it is 1 (a bar chart of one point would
// not be drawn), never below 0.
int PointsToPlot(int count);

// Writes the series to plot into a calculator's results (numTable) row 5:
// for the end-of-year series a copy of row 4 (and, for 1 row, a zero in
// column 2, the empty second point); for the start-of-year series
// inputVals 1 first, then row 4 moved one column on (point i is the value at
// the start of year i). No series (the portfolio) copies nothing. Throws
// IndexOutOfRange, with row 5 untouched, when the tables are too small for
// the rows.
void PrepareChart(BoundedTable<Currency> &numTable, const BoundedArray<Currency> &inputVals, int rows,
                  ChartSeries series);

// The settings of each view, loaded as the chart form's drawing routines
// load them: a calculator's from its results (numTable rows 1 and 5), its
// chart rows and title; the portfolio's from its funds' names and totals.
// The 3D views keep the data as loaded and change only the type and the
// print style. A table too small for the points throws IndexOutOfRange and
// leaves the settings as they were.
void LoadResults2D(const BoundedTable<Currency> &numTable, int rows, const QString &title, Settings &settings,
                   int chartColor);
void LoadResults3D(Settings &settings, int chartColor);
void LoadGainLoss(const BoundedTable<QString> &fundNames, const BoundedTable<Currency> &fundTotals, int funds,
                  Settings &settings, int chartColor);
void LoadFundValues(const BoundedTable<QString> &fundNames, const BoundedTable<Currency> &fundTotals, int funds,
                    Settings &settings, int chartColor);
void LoadFunds3D(Settings &settings, int chartColor);
// The performance charts of the funds the report hands over, by name: each
// fund's total return as bars, and its value as a slice of the 3D pie (a
// slice's share is the fund's weight).
void LoadTotalReturns(const QStringList &names, const QList<Currency> &totalReturns, Settings &settings,
                      int chartColor);
void LoadWeights(const QStringList &names, const QList<Currency> &values, Settings &settings, int chartColor);

// Each slice's share of a pie in percent: its value (a negative one counts
// as none) as a part of the sum of the values; all 0 when none is positive.
QList<double> SliceShares(const Settings &settings);

// The text beside slice i (0-based) of a pie: its value with thousands
// separators and its share with one decimal, "8,000 (86.6%)"; the value
// keeps its cents when it has any. Empty for a slice that is not drawn (a
// value not above 0) or an index beyond the points.
QString SliceText(const Settings &settings, int i);

// A point's axis label: the year (or month) number of NumTable row 1 as text.
QString PointLabel(Currency value);

// What a screen reader says of a chart: its kind, its value-axis title and
// every point with its label (or legend text) and its value, two decimals
// with thousands separators, one point a line; nothing for an empty chart.
QString Description(const Settings &settings);

// A value axis with round ticks: low and high are multiples of step, step is
// 1, 2, 2.5 or 5 times a power of ten, and the range always holds zero, so
// that bars stand on a zero line that lies inside the axis.
struct Axis {
    double low = 0;
    double high = 1;
    double step = 1;
    QList<double> ticks() const;
    // The decimals a tick label needs for this step.
    int decimals() const;
};
Axis ValueAxis(double minimum, double maximum, int maxTicks = 8);

// A tick's label with the axis's decimals and thousands separators.
QString TickLabel(double value, const Axis &axis);

} // namespace chart

namespace chart {
// The second question of the chart's printout, after "Continue with Printout.".
inline QString ColourQuestion() { return QStringLiteral("Print in Color."); }
inline QString PrinterTitle() { return QStringLiteral("Printer"); }
// The print job's title.
inline QString PrintTitle() { return QStringLiteral("Charts"); }
} // namespace chart
