// The chart form's data: the series of each chart kind and its settings.
#include "chart/chart.h"

#include "core/picture.h"

#include <cmath>

namespace chart {

// The three lists are resized together, so a loop over pointCount can index each of them. Growing
// adds empty texts and zero values at the end; a negative count becomes 0, since a list cannot
// have a negative size.
void Settings::setPointCount(int n)
{
    pointCount = n < 0 ? 0 : n;
    axisLabels.resize(pointCount);
    legendTexts.resize(pointCount);
    values.resize(pointCount);
}

QString GainLossTitle() { return QStringLiteral("Current Value "); }
QString DistributionTitle() { return QStringLiteral("Distribution"); }
QString TotalReturnTitle() { return QStringLiteral("Total Return"); }
QString WeightsTitle() { return QStringLiteral("Weight of each Fund"); }

int PointsToPlot(int count)
{
    if (count == 1)
        return 2;
    return count < 0 ? 0 : count;
}

void PrepareChart(BoundedTable<Currency> &numTable, const BoundedArray<Currency> &inputVals, int rows,
                  ChartSeries series)
{
    const int n = rows;
    // The furthest cells are reached first, so that a table too small for
    // the rows is refused before row 5 is half written.
    switch (series) {
    // For one row the second point also needs column 2, so that cell is probed instead of column
    // 1. With no rows nothing is probed or written.
    case ChartSeries::EndOfEachYear:
        if (n >= 1) {
            (void)numTable(4, n);
            (void)numTable(5, n == 1 ? 2 : n);
        }
        for (int i = 1; i <= n; ++i)
            numTable(5, i) = numTable(4, i);
        // One year is plotted as two points; the second is only there for
        // the chart's sake and must not show a figure an earlier chart of
        // the same calculator left in row 5.
        if (n == 1)
            numTable(5, 2) = Currency();
        break;
    // Row 5 needs one column more than row 4 here. With 3 rows, an input of 100 and row 4 holding
    // 110, 120, 130, row 5 becomes 100, 110, 120, 130; LoadResults2D then plots the first three. A
    // single row fills both of its points, so no zero has to be added.
    case ChartSeries::StartOfEachYear:
        (void)inputVals[1];
        if (n >= 1) {
            (void)numTable(4, n);
            (void)numTable(5, n + 1);
        }
        for (int i = 1; i <= n; ++i)
            numTable(5, i + 1) = numTable(4, i);
        numTable(5, 1) = inputVals[1];
        break;
    case ChartSeries::None:
        break;
    }
}

namespace {

// The settings every 2D view starts from: one series of n points, the
// legend style, the print style.
void startSeries(Settings &settings, int n, int chartColor)
{
    settings.seriesCount = 1;
    settings.setPointCount(n);
    settings.legendStyle = 1;
    settings.printStyle = chartColor;
}

// The whole part of a value, rounded down.
double floorWhole(Currency value)
{
    // C++ division drops the fraction towards zero and the remainder takes the sign of the
    // dividend. So -2.5 gives -2 with a negative remainder and goes down to -3, while 2.5 stays 2.
    qint64 whole = value.raw() / Currency::Scale;
    if (value.raw() % Currency::Scale < 0)
        --whole;
    return double(whole);
}

void loadPortfolio(const BoundedTable<QString> &fundNames, const BoundedTable<Currency> &fundTotals, int funds,
                   Settings &loaded, int chartColor, const QString &title, const QString &axisTitle, int row,
                   bool wholePart, int chartType)
{
    // Loaded aside and taken over whole, so that a table too small for the
    // points leaves the chart as it was.
    Settings settings = loaded;
    // A single fund is plotted as two points, so both loops then read column 2 of their tables as
    // well, and that column must exist.
    const int n = PointsToPlot(funds);
    startSeries(settings, n, chartColor);
    settings.title = title;
    settings.valueAxisTitle = axisTitle;
    for (int i = 1; i <= n; ++i)
        settings.legendTexts[i - 1] = fundNames(0, i);
    // Point i comes from column i of the given row of fundTotals. With wholePart a value of
    // 8000.75 is plotted as 8000, which also keeps the cents out of the text SliceText builds.
    for (int i = 1; i <= n; ++i) {
        const Currency v = fundTotals(row, i);
        settings.values[i - 1] = wholePart ? floorWhole(v) : v.toDouble();
    }
    settings.chartType = chartType;
    settings.drawMode = DrawNow;
    loaded = settings;
}

} // namespace

// Plots row 5, so PrepareChart must have filled it for the same rows beforehand. The work is done
// on a copy that replaces the caller's settings only at the end, because any table read may throw.
void LoadResults2D(const BoundedTable<Currency> &numTable, int rows, const QString &title, Settings &loaded,
                   int chartColor)
{
    Settings settings = loaded;
    const int n = PointsToPlot(rows);
    startSeries(settings, n, chartColor);
    settings.title = title;
    for (int i = 1; i <= n; ++i)
        settings.axisLabels[i - 1] = PointLabel(numTable(1, i));
    for (int i = 1; i <= n; ++i)
        settings.values[i - 1] = numTable(5, i).toDouble();
    settings.chartType = Bar2D;
    settings.drawMode = DrawNow;
    loaded = settings;
}

void LoadResults3D(Settings &settings, int chartColor)
{
    settings.printStyle = chartColor;
    settings.chartType = Bar3D;
    // The draw mode changes along with the type; the next 2D load sets it back to DrawNow.
    settings.drawMode = DrawBuffered;
}

void LoadGainLoss(const BoundedTable<QString> &fundNames, const BoundedTable<Currency> &fundTotals, int funds,
                  Settings &settings, int chartColor)
{
    loadPortfolio(fundNames, fundTotals, funds, settings, chartColor, GainLossTitle(), QStringLiteral("Gain %"), 5,
                  false, Bar2D);
}

void LoadFundValues(const BoundedTable<QString> &fundNames, const BoundedTable<Currency> &fundTotals, int funds,
                    Settings &settings, int chartColor)
{
    loadPortfolio(fundNames, fundTotals, funds, settings, chartColor, DistributionTitle(), QStringLiteral("Value"), 3,
                  true, Pie3D);
}

void LoadFunds3D(Settings &settings, int chartColor)
{
    LoadResults3D(settings, chartColor);
}

namespace {

// Lists replace the bounded tables here, and n is clipped to the shorter one, so no read can go
// out of range and the settings are filled in place. PointsToPlot is not used: a single fund stays
// a single point.
void loadPerformance(const QStringList &names, const QList<Currency> &figures, Settings &settings, int chartColor,
                     const QString &title, const QString &axisTitle, int chartType)
{
    const int n = int(qMin(names.size(), figures.size()));
    startSeries(settings, n, chartColor);
    settings.title = title;
    settings.valueAxisTitle = axisTitle;
    for (int i = 0; i < n; ++i) {
        // setPointCount keeps old entries, so the labels of a chart loaded earlier would otherwise
        // remain.
        settings.axisLabels[i] = QString();
        settings.legendTexts[i] = names.at(i);
        settings.values[i] = figures.at(i).toDouble();
    }
    settings.chartType = chartType;
    settings.drawMode = DrawNow;
}

} // namespace

void LoadTotalReturns(const QStringList &names, const QList<Currency> &totalReturns, Settings &settings,
                      int chartColor)
{
    loadPerformance(names, totalReturns, settings, chartColor, TotalReturnTitle(), QStringLiteral("Total return"),
                    Bar2D);
}

void LoadWeights(const QStringList &names, const QList<Currency> &values, Settings &settings, int chartColor)
{
    // Unlike LoadFundValues, this passes the values on with their cents.
    loadPerformance(names, values, settings, chartColor, WeightsTitle(), QStringLiteral("Value"), Pie3D);
}

QString Description(const Settings &settings)
{
    if (settings.pointCount <= 0)
        return QString();
    QStringList lines;
    const QString kind = settings.chartType == Pie3D   ? QStringLiteral("3D pie chart")
                         : settings.chartType == Bar3D ? QStringLiteral("3D bar chart")
                                                       : QStringLiteral("Bar chart");
    QString head = QStringLiteral("%1 of %2 points").arg(kind).arg(settings.pointCount);
    if (!settings.valueAxisTitle.isEmpty())
        head += QStringLiteral(", ") + settings.valueAxisTitle.trimmed();
    lines.append(head + QLatin1Char('.'));
    for (int i = 0; i < settings.pointCount; ++i) {
        // The legend text comes first, then the axis label, then the point's number counted from
        // 1. The size checks are needed because the lists are public and may be shorter than
        // pointCount.
        QString label = i < settings.legendTexts.size() ? settings.legendTexts.at(i).trimmed() : QString();
        if (label.isEmpty() && i < settings.axisLabels.size())
            label = settings.axisLabels.at(i).trimmed();
        if (label.isEmpty())
            label = QString::number(i + 1);
        const double value = i < settings.values.size() ? settings.values.at(i) : 0.0;
        QString figure;
        // A value too large for Currency must not cost the reader the whole description, so it is
        // written as a plain number with up to 15 significant digits.
        try {
            figure = FormatPicture(Currency::fromDouble(value), QStringLiteral("###,,##0.00"));
        } catch (const CurrencyOverflow &) {
            figure = QString::number(value, 'g', 15);
        }
        lines.append(QStringLiteral("%1: %2").arg(label, figure));
    }
    return lines.join(QLatin1Char('\n'));
}

// One pass sums the drawable values and a second divides each by that sum. Values of 8000, 1240
// and -500 sum to 9240 and give about 86.6, 13.4 and 0 percent. Infinite and NaN values are left
// out like negative ones.
QList<double> SliceShares(const Settings &settings)
{
    const int n = settings.pointCount;
    QList<double> shares(n, 0.0);
    double total = 0;
    for (int i = 0; i < n; ++i) {
        const double v = i < settings.values.size() ? settings.values.at(i) : 0.0;
        if (std::isfinite(v) && v > 0)
            total += v;
    }
    // Finite values can still add up to infinity; the shares then stay 0 too.
    if (total <= 0 || !std::isfinite(total))
        return shares;
    for (int i = 0; i < n; ++i) {
        const double v = i < settings.values.size() ? settings.values.at(i) : 0.0;
        if (std::isfinite(v) && v > 0)
            shares[i] = v / total * 100.0;
    }
    return shares;
}

QString SliceText(const Settings &settings, int i)
{
    const QList<double> shares = SliceShares(settings);
    // A share above 0 also proves that values holds element i, because SliceShares counts a
    // missing value as 0. The read below depends on this check.
    if (i < 0 || i >= shares.size() || shares.at(i) <= 0)
        return QString();
    const double value = settings.values.at(i);
    QString figure;
    try {
        const Currency amount = Currency::fromDouble(value);
        const bool whole = amount.raw() % Currency::Scale == 0;
        figure = FormatPicture(amount, whole ? QStringLiteral("###,,##0") : QStringLiteral("###,,##0.00"));
    } catch (const CurrencyOverflow &) {
        figure = QString::number(value, 'g', 15);
    }
    return figure + QStringLiteral(" (") + FormatPicture(shares.at(i), QStringLiteral("##0.0"))
        + QStringLiteral("%)");
}

QString PointLabel(Currency value)
{
    // Whole numbers return before the trimming below, which would turn 10.0000 into "10." with a
    // bare point. A value of 2.5 becomes 2.5000 and is cut back to 2.5.
    if (value.raw() % Currency::Scale == 0)
        return QString::number(value.truncateToWhole());
    QString text = FormatPicture(value, QStringLiteral("0.0000"));
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

QList<double> Axis::ticks() const
{
    QList<double> result;
    // Both ends are multiples of the step, so the quotient is whole but for floating-point error,
    // which lround removes. An axis from 0 to 1000 in steps of 200 gives n = 5 and six ticks.
    const int n = int(std::lround((high - low) / step));
    for (int i = 0; i <= n; ++i) {
        const double v = low + i * step;
        // Snap to the multiple of the step, so that sums do not drift.
        const double snapped = std::round(v / step) * step;
        // Minus zero compares equal to 0 and is replaced, so no tick carries a negative sign at
        // the zero line.
        result.append(snapped == 0 ? 0.0 : snapped);
    }
    return result;
}

int Axis::decimals() const
{
    // Looks for the fewest decimals that make the step whole: 0.25 becomes 2.5, then 25, so the
    // answer is 2. The tolerance scales with the number; a fixed one would accept a tiny step as a
    // whole 0.
    for (int d = 0; d < 12; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return d;
    }
    return 12;
}

Axis ValueAxis(double minimum, double maximum, int maxTicks)
{
    if (!std::isfinite(minimum))
        minimum = 0;
    if (!std::isfinite(maximum))
        maximum = 0;
    if (maxTicks < 2)
        maxTicks = 2;
    // Taking both arguments at each end keeps zero in the range and also copes with a minimum and
    // maximum given in reverse. If all are 0, the range becomes 0 to 1, as log10 below needs a
    // positive number.
    double lo = std::min({0.0, minimum, maximum});
    double hi = std::max({0.0, minimum, maximum});
    if (hi - lo <= 0)
        hi = 1;

    const double rough = (hi - lo) / maxTicks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    Axis axis;
    // Takes the first step that covers the range in at most maxTicks intervals. For 0 to 870 with
    // 8, the magnitude is 100: step 100 needs 9 intervals, step 200 reaches 1000 in 5. Rounding
    // both ends outwards can call for the largest factors: -1 to 17 with 2 needs three intervals
    // at step 10, but two at step 20.
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0, 20.0}) {
        const double step = factor * magnitude;
        // The small tolerance keeps a quotient such as 3.0000000000000004 from adding an empty
        // interval at the end of the axis.
        const double low = std::floor(lo / step + 1e-9) * step;
        const double high = std::ceil(hi / step - 1e-9) * step;
        axis = {low == 0 ? 0.0 : low, high, step};
        if (std::lround((high - low) / step) <= maxTicks)
            break;
    }
    return axis;
}

QString TickLabel(double value, const Axis &axis)
{
    const int d = axis.decimals();
    // The decimals come from the step and not from the value, so all labels of one axis have the
    // same number of them.
    QString pattern = QStringLiteral("#,,##0");
    if (d > 0)
        pattern += QLatin1Char('.') + QString(d, QLatin1Char('0'));
    return FormatPicture(value, pattern);
}

} // namespace chart
