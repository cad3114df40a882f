// The chart form and its chart component: what the pictures show (bars in
// the order of their values, losses below the zero line, slices as large as
// their shares, no colour in the monochrome style), the buttons of each view,
// printing the form's image, and the way back to the calling form.
#include "gui/kit/chartwidget.h"
#include "gui/chart/chartform.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/calc/savingsform.h"
#include "chart/chart.h"
#include "support/formdriver.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QAccessible>
#include <QtTest>

#include <memory>

// QtTest keeps the data columns in QVariants, which accept only types known to the meta-type
// system. The declarations must stand outside any namespace and before the first addColumn or
// QFETCH that uses them.
Q_DECLARE_METATYPE(chart::Settings)
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

// The size of the chart on the form: 9480 by 5955 twips at 15 to a pixel.
const QSize kChartSize(632, 397);

// A calculator chart of the values, labelled 1..n.
chart::Settings barSettings(const QList<double> &values, int type)
{
    chart::Settings s;
    // The count comes first because the lists are filled by index below and have to be long enough
    // by then.
    s.setPointCount(int(values.size()));
    s.title = QStringLiteral("Investment value at end of each Year");
    for (int i = 0; i < values.size(); ++i) {
        // Labels count from 1 while the lists count from 0, so values[0] stands over the label 1.
        s.axisLabels[i] = QString::number(i + 1);
        s.values[i] = values.at(i);
    }
    s.chartType = type;
    return s;
}

// A portfolio chart: the points carry legend texts.
chart::Settings fundSettings(const QList<double> &values, int type)
{
    // Differs from barSettings in naming the points by legendTexts and leaving the axis labels
    // alone. Title and value axis follow the type: a pie shows values, bars show gains in percent.
    chart::Settings s;
    s.setPointCount(int(values.size()));
    s.title = type == chart::Pie3D ? chart::DistributionTitle() : chart::GainLossTitle();
    s.valueAxisTitle = type == chart::Pie3D ? QStringLiteral("Value") : QStringLiteral("Gain %");
    for (int i = 0; i < values.size(); ++i) {
        s.legendTexts[i] = QStringLiteral("Fund number %1").arg(i + 1);
        s.values[i] = values.at(i);
    }
    s.chartType = type;
    return s;
}

QImage render(const chart::Settings &settings, bool colour, QSize size = kChartSize)
{
    // A new widget for every picture, never shown on screen, so that nothing carries over from one
    // rendering to the next.
    ChartWidget widget;
    widget.setSettings(settings);
    return widget.toImage(size, colour);
}

// A bar as found in the picture: its columns and its topmost and lowest rows.
struct Bar {
    int left;
    int right;
    int top;
    int bottom;
    // Both end rows belong to the bar, hence the 1: rows 10 to 19 are 10 pixels high.
    int height() const { return bottom - top + 1; }
};

// The runs of columns that hold pixels of exactly the colour, left to right.
QList<Bar> barsOf(const QImage &image, QRgb colour)
{
    // Scans column by column. Neighbouring columns with the colour join into one bar, and a column
    // without it ends the bar: with the colour in columns 5, 6, 7 and 9 the result is the bars 5
    // to 7 and 9 to 9. Two bars that touch would be counted as one.
    QList<Bar> bars;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            // The mask drops the alpha byte. The match is exact, so blended edge pixels, outlines
            // and shaded faces in another colour are left out.
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                // Rows are visited downwards, so the first hit is the top and the last one stays
                // as the bottom.
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        if (top >= 0 && !inBar) {
            bars.append({x, x, top, bottom});
            inBar = true;
        } else if (top >= 0) {
            Bar &b = bars.last();
            b.right = x;
            // Columns of one bar may differ in height, so the bar takes the outermost rows of them
            // all.
            b.top = std::min(b.top, top);
            b.bottom = std::max(b.bottom, bottom);
        } else {
            inBar = false;
        }
    }
    return bars;
}

// Counts over the whole picture, wherever the colour occurs, not just in one connected area.
int countPixels(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

// Pixels whose red, green and blue differ, in the rows from top to bottom.
int colouredPixels(const QImage &image, int top = 0, int bottom = -1)
{
    // The default of -1 stands for the last row, so calls without a range cover the whole picture.
    if (bottom < 0)
        bottom = image.height() - 1;
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A pixel is grey exactly when its three parts are equal, which includes black and
            // white.
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                ++n;
        }
    return n;
}

int darkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64)
                ++n;
    return n;
}

// The calculator's bars all share the fill of point 0, so this one colour finds every bar. The
// portfolio charts pass true as the last argument and have a fill for each point.
QRgb seriesColour(bool colour) { return ChartWidget::pointFill(0, colour, false).rgb(); }

} // namespace

class TestCharts : public QObject, private FormDriver {
    Q_OBJECT

    std::unique_ptr<QWidget> caller;

    // Asked from the shell on every call and never stored, since the form is deleted after its
    // exit and a new one is made for the next showing. It is null in between, so button and shown
    // need an open chart.
    ChartForm *form() const { return shell->chartForm(); }
    // Searches the chart form only. Buttons of the calculator have to be looked up on the
    // calculator itself, as savingsShowGraph does.
    QPushButton *button(const char *name) const { return form()->findChild<QPushButton *>(QLatin1String(name)); }
    // A reference into the live widget: it follows each change of view, and must not be kept
    // beyond the exit.
    const chart::Settings &shown() const { return form()->graph()->settings(); }

    // A calculator's results: years 1..items with the values 1000 x year.
    void fillCalculator(qint16 kind, qint16 items)
    {
        // Bounds are inclusive and given in pairs: columns 0 to 5, rows 0 to 101. Year i stands in
        // row i, and row 0 stays unused.
        state->Calc.NumTable.redim(0, 5, 0, 101);
        state->Calc.InputVals.redim(0, 8);
        // Fills one year more than ChartRows announces. A chart that read a row too far would then
        // show an extra bar instead of a harmless zero.
        for (int i = 1; i <= items + 1; ++i) {
            state->Calc.NumTable(1, i) = Currency::fromInt(i);
            state->Calc.NumTable(4, i) = Currency::fromInt(1000 * i);
        }
        // The lump sum, which the chart kinds 3 and 4 put in front of the yearly values.
        state->Calc.InputVals[1] = Currency::fromInt(500);
        state->Calc.ChartTitle = QStringLiteral("Investment value at end of each Year");
        state->Calc.ChartKind = kind;
        state->Calc.ChartRows = items;
    }

    void fillPortfolio()
    {
        state->Portfolio.FundNames.redim(0, 1, 0, 31);
        state->Portfolio.FundTotals.redim(0, 6, 0, 31);
        const double values[] = {48250.75, 23100.40, 12680.00};
        const double gains[] = {18.45, -6.30, 4.15};
        for (int i = 1; i <= 3; ++i) {
            state->Portfolio.FundNames(0, i) = QStringLiteral("Fund %1").arg(i);
            // Column 3 of the totals feeds the pie and column 5 the gain and loss bars. Funds are
            // numbered from 1, the two arrays here from 0.
            state->Portfolio.FundTotals(3, i) = Currency::fromDouble(values[i - 1]);
            state->Portfolio.FundTotals(5, i) = Currency::fromDouble(gains[i - 1]);
        }
        // Zero makes the form show the portfolio; the calculators use the other kinds.
        state->Calc.ChartKind = 0;
        state->Portfolio.FundCount = 3;
    }

    // Opens the chart from a shown caller, as a working form's Show Graph does.
    void openChart()
    {
        // The caller has to be visible first, or the tests could not tell that opening the chart
        // hides it and the exit brings it back.
        caller->show();
        shell->showChart(caller.get());
        QVERIFY(form());
    }

    // Checks the four switching buttons: shown, enabled, and which one has
    // the focus (when the view gives it).
    void checkButtons(const char *step, const QStringList &shownButtons, const QStringList &enabledButtons,
                      const char *focus)
    {
        for (const char *name : {"Oned", "Pie2d", "Sav2D", "ThreeDee"}) {
            const QString n = QLatin1String(name);
            QPushButton *b = button(name);
            // isVisibleTo asks whether the button would show inside its form, whatever the state
            // of the window on screen.
            QVERIFY2(b->isVisibleTo(form()) == shownButtons.contains(n), qPrintable(QLatin1String(step) + ": shown " + n));
            // The enabled state matters only for buttons the user can see, so it is not checked
            // for hidden ones.
            if (shownButtons.contains(n))
                QVERIFY2(b->isEnabled() == enabledButtons.contains(n),
                         qPrintable(QLatin1String(step) + ": enabled " + n));
        }
        // focusWidget names the form's focus child even when the window is not active. Passing
        // null as focus skips the check, for views that leave the focus open.
        if (focus)
            QVERIFY2(form()->focusWidget() == button(focus), qPrintable(QLatin1String(step) + ": focus"));
    }

private slots:
    void init()
    {
        start();
        // With the menu hidden from the start, the exit test can show that control goes back to
        // the caller and not to the menu.
        shell->menu()->hide();
        caller = std::make_unique<QWidget>();
        caller->setObjectName(QStringLiteral("Caller"));
    }

    void cleanup()
    {
        // The order matters: finish comes first, while the caller still exists, and the deferred
        // deletions last, so that no chart form lives on into the next test. They are sent
        // explicitly because no event loop runs here to carry them out.
        finish();
        caller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- The pictures ----

    void barsStandInTheOrderOfTheirValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("2D") << chart::Bar2D;
        QTest::newRow("3D") << chart::Bar3D;
    }
    void barsStandInTheOrderOfTheirValues()
    {
        QFETCH(int, type);
        // Deliberately unsorted, with the largest value in the middle, so that bars sorted or
        // placed wrongly show up.
        const QList<double> values = {300, 100, 500, 200, 400, 50};
        const QImage image = render(barSettings(values, type), true);
        const QList<Bar> bars = barsOf(image, seriesColour(true));
        QCOMPARE(bars.size(), values.size());
        for (int i = 0; i < bars.size(); ++i) {
            const Bar &b = bars.at(i);
            if (i > 0)
                QVERIFY(b.left > bars.at(i - 1).right);
            // Every bar stands on the same floor, and its height follows its value.
            QVERIFY(std::abs(b.bottom - bars.first().bottom) <= 1);
            // The tallest bar, index 2 with the value 500, is the yardstick: if it is 250 pixels
            // high, the value 200 must give 100. Two pixels are allowed for rounding and outlines.
            const double expected = bars.at(2).height() * values.at(i) / 500;
            QVERIFY2(std::fabs(b.height() - expected) <= 2,
                     qPrintable(QStringLiteral("bar %1: %2 px, expected %3").arg(i).arg(b.height()).arg(expected)));
        }
    }

    // Many points (a 50-year savings plan, say) still give one bar each.
    void manyBarsStayApart()
    {
        QList<double> values;
        for (int i = 1; i <= 50; ++i)
            values << i;
        const QList<Bar> bars = barsOf(render(barSettings(values, chart::Bar2D), true), seriesColour(true));
        // Fails when bars run together, because barsOf joins touching columns into one bar.
        QCOMPARE(bars.size(), 50);
        // Not a strict increase: neighbouring values may round to the same height in pixels.
        for (int i = 1; i < bars.size(); ++i)
            QVERIFY(bars.at(i).height() >= bars.at(i - 1).height());
    }

    void lossHangsBelowTheZeroLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("funds");
        QTest::newRow("2D calculator") << chart::Bar2D << false;
        QTest::newRow("3D calculator") << chart::Bar3D << false;
        QTest::newRow("2D gain and loss") << chart::Bar2D << true;
        QTest::newRow("3D gain and loss") << chart::Bar3D << true;
    }
    void lossHangsBelowTheZeroLine()
    {
        QFETCH(int, type);
        QFETCH(bool, funds);
        // The loss is half the first gain, which lets the bars be compared with each other without
        // knowing the scale of the axis.
        const QList<double> values = {20, -10, 30};
        const chart::Settings settings = funds ? fundSettings(values, type) : barSettings(values, type);
        const QImage image = render(settings, true);
        QList<Bar> bars;
        if (funds) {
            for (int i = 0; i < 3; ++i) {
                // A fund's colour also marks its legend swatch, right of the bars.
                const QList<Bar> found = barsOf(image, ChartWidget::pointFill(i, true, true).rgb());
                // Two runs per colour, the bar and its swatch. They are listed from left to right,
                // so the first is the bar.
                QCOMPARE(found.size(), 2);
                bars << found.first();
            }
        } else {
            bars = barsOf(image, seriesColour(true));
        }
        QCOMPARE(bars.size(), 3);
        // The foot of the first gain serves as the zero line, as the picture gives no coordinates
        // for it.
        const int zero = bars.at(0).bottom;
        QVERIFY(std::abs(bars.at(2).bottom - zero) <= 1);
        // The loss starts at the zero line and goes down by half the first gain.
        // (The two are a line's width apart: the outlines and the zero line.)
        QVERIFY2(bars.at(1).top > zero && bars.at(1).top - zero <= 4,
                 qPrintable(QStringLiteral("%1 %2").arg(bars.at(1).top).arg(zero)));
        QVERIFY(bars.at(1).bottom > zero + 10);
        QVERIFY(std::fabs(bars.at(1).height() - bars.at(0).height() / 2.0) <= 2);
        // The zero line itself runs between the bars.
        const int gapX = (bars.at(0).right + bars.at(1).left) / 2;
        bool line = false;
        // Looks at a few rows around the foot of the bars, midway between two of them, where only
        // the line itself can be dark.
        for (int y = zero - 1; y <= zero + 2; ++y)
            line = line || qGray(image.pixel(gapX, y)) < 160;
        QVERIFY(line);
    }

    void pieSlicesFollowTheValues_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("named");
        // The shares expected here are 1/8, 2/8 and 5/8 of the coloured pixels.
        QTest::newRow("1:2:5") << QList<double>{1, 2, 5} << true;
        QTest::newRow("equal") << QList<double>{10, 10, 10, 10} << true;
        QTest::newRow("one empty fund") << QList<double>{3, 0, 1} << true;
        // Shares of a half, nothing and a half: the -2 is neither drawn nor taken off the total.
        QTest::newRow("a negative value counts as none") << QList<double>{4, -2, 4} << true;
        // Funds named with a blank (the name dialog keeps it) still get a
        // fill each.
        QTest::newRow("blank fund names") << QList<double>{1, 2, 5} << false;
    }
    void pieSlicesFollowTheValues()
    {
        QFETCH(QList<double>, values);
        QFETCH(bool, named);
        chart::Settings settings = fundSettings(values, chart::Pie3D);
        // The fills must depend on the position of a fund and not on its name, or funds with the
        // same name would merge into one colour.
        if (!named)
            settings.legendTexts.fill(QStringLiteral(" "));
        const QImage image = render(settings, true);
        QList<int> counts;
        int total = 0;
        double valueTotal = 0;
        for (int i = 0; i < values.size(); ++i) {
            counts << countPixels(image, ChartWidget::pointFill(i, true, true).rgb());
            total += counts.last();
            // The total leaves out negative values just as the slices do, so the shares still add
            // up to 1.
            valueTotal += std::max(0.0, values.at(i));
        }
        // Ensures a pie of some size was drawn before its parts are compared, and keeps the
        // division below away from zero.
        QVERIFY(total > 20000);
        for (int i = 0; i < values.size(); ++i) {
            const double share = std::max(0.0, values.at(i)) / valueTotal;
            // The margin of 0.015 takes up what outlines hide and what the colour marks outside
            // its slice. For a fund worth nothing it means less than 1.5 % of the pixels.
            QVERIFY2(std::fabs(double(counts.at(i)) / total - share) < 0.015,
                     qPrintable(QStringLiteral("slice %1: %2 of %3").arg(i).arg(counts.at(i)).arg(total)));
        }
    }

    void monochromeHasNoColour_data()
    {
        QTest::addColumn<chart::Settings>("settings");
        QTest::newRow("2D bars") << barSettings({100, 250, 175}, chart::Bar2D);
        QTest::newRow("3D bars") << barSettings({100, 250, 175}, chart::Bar3D);
        // Eight funds, so that the fills of many points are tried and not just the first few.
        QTest::newRow("gain and loss") << fundSettings({12.5, -4, 7, 3, -1, 9, 2, 5}, chart::Bar2D);
        QTest::newRow("gain and loss in 3D") << fundSettings({12.5, -4, 7}, chart::Bar3D);
        QTest::newRow("pie") << fundSettings({5, 3, 2, 1, 1, 4, 2, 3}, chart::Pie3D);
    }
    void monochromeHasNoColour()
    {
        QFETCH(chart::Settings, settings);
        const QImage mono = render(settings, false);
        QCOMPARE(colouredPixels(mono), 0);
        // An empty white picture would have no colour either; the dark pixels show that something
        // was drawn.
        QVERIFY(darkPixels(mono) > 500);
        // The same chart in colour is coloured: the style is what changes.
        QVERIFY(colouredPixels(render(settings, true)) > 2000);
    }

    // The screen, an image and a larger device (a printer page) show the
    // same picture: the layout scales instead of following the resolution.
    void samePictureOnEveryDevice()
    {
        const chart::Settings settings = fundSettings({18.45, -6.3, 4.15}, chart::Bar3D);
        ChartWidget widget;
        // The widget is never shown, so it needs its size set before grab, which paints it at its
        // current size.
        widget.resize(kChartSize);
        widget.setSettings(settings);
        // QImage finds pictures of different formats unequal, so the grabbed one is converted
        // before the exact comparison.
        const QImage screen = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage image = widget.toImage(kChartSize, true);
        QCOMPARE(screen, image);

        // Drawn three times as large and scaled back. Smooth scaling blurs the edges, so this
        // comparison takes the mean difference in grey, below 6 of 255, where the first one was
        // exact.
        const QImage large = widget.toImage(kChartSize * 3, true)
                                 .scaled(kChartSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                difference += std::abs(qGray(image.pixel(x, y)) - qGray(large.pixel(x, y)));
        QVERIFY2(difference / (image.width() * image.height()) < 6, qPrintable(QString::number(difference)));
    }

    // ---- The form ----

    void placesAndCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("Graph1") << "Graph1" << QString() << QRect(0, 0, 9480, 5955);
        QTest::newRow("Label1") << "Label1" << QString() << QRect(0, 5940, 9475, 420);
        QTest::newRow("ExitBut") << "ExitBut" << "E&xit to Menu" << QRect(180, 5985, 1455, 320);
        QTest::newRow("Ptr") << "Ptr" << "&To Printer" << QRect(1800, 5985, 1230, 320);
        QTest::newRow("Oned") << "Oned" << "&Gain/Loss %" << QRect(3240, 5985, 1545, 320);
        QTest::newRow("Pie2d") << "Pie2d" << "&Value of each fund" << QRect(4905, 5985, 2130, 315);
        // Begins at the same place as Pie2d. The two never appear together in the views tested
        // here: Sav2D belongs to the calculators and Pie2d to the portfolio.
        QTest::newRow("Sav2D") << "Sav2D" << "&2D of Chart shown" << QRect(4905, 5985, 2175, 315);
        QTest::newRow("ThreeDee") << "ThreeDee" << "&3D of Chart shown" << QRect(7245, 5985, 2130, 320);
    }
    void placesAndCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        fillCalculator(1, 5);
        openChart();
        QCOMPARE(form()->windowTitle(), QStringLiteral("Charts"));
        QCOMPARE(form()->size(), look::twipsRect(0, 0, 9480, 6360).size());
        QCOMPARE(form()->pos(), look::twipsRect(60, 345, 0, 0).topLeft());
        QWidget *control = form()->findChild<QWidget *>(name);
        QVERIFY(control);
        // Geometry is checked for hidden buttons too, so one calculator chart is enough to cover
        // the portfolio's buttons.
        QCOMPARE(control->geometry(), look::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        // Graph1 and Label1 are not buttons; their empty captions in the data are never compared.
        if (auto *b = qobject_cast<QPushButton *>(control))
            QCOMPARE(b->text(), caption);
    }

    // A calculator chart: exactly one of the view buttons is enabled, the one
    // that switches to the other view; the portfolio buttons stay hidden.
    void calculatorViews()
    {
        fillCalculator(1, 5);
        openChart();
        // shownChart numbers the views: 1 is gain and loss, 2 the pie, 3 the calculator's bars, 4
        // the portfolio in 3D and 5 the calculator in 3D.
        QCOMPARE(form()->shownChart(), 3);
        QCOMPARE(form()->chartColor(), 0);
        QCOMPARE(shown().chartType, chart::Bar2D);
        QCOMPARE(shown().pointCount, 5);
        QCOMPARE(shown().values, QList<double>({1000, 2000, 3000, 4000, 5000}));
        checkButtons("load", {"Sav2D", "ThreeDee"}, {"ThreeDee"}, nullptr);
        // A screen reader hears the chart shown, after every switch.
        const auto spoken = [this] {
            // Queried anew on every call, so each check hears the description that belongs to the
            // view of that moment.
            return QAccessible::queryAccessibleInterface(form()->graph())->text(QAccessible::Description);
        };
        QVERIFY2(spoken().startsWith(QStringLiteral("Bar chart of 5 points")), qPrintable(spoken()));

        button("ThreeDee")->click();
        QCOMPARE(form()->shownChart(), 5);
        QCOMPARE(shown().chartType, chart::Bar3D);
        QCOMPARE(shown().values, QList<double>({1000, 2000, 3000, 4000, 5000}));
        checkButtons("3D", {"Sav2D", "ThreeDee"}, {"Sav2D"}, "Sav2D");
        QVERIFY2(spoken().startsWith(QStringLiteral("3D bar chart of 5 points")), qPrintable(spoken()));

        // Back in 2D the chart is loaded from the table again.
        state->Calc.NumTable(5, 2) = Currency::fromInt(7);
        button("Sav2D")->click();
        QCOMPARE(form()->shownChart(), 3);
        QCOMPARE(shown().chartType, chart::Bar2D);
        // The 7 was put in column 5, which fillCalculator leaves alone, and it replaces the 2000
        // from column 4. Year 2 is at index 1. That it appears at all proves the table was read
        // again on the way back to 2D.
        QCOMPARE(shown().values.at(1), 7.0);
        checkButtons("2D", {"Sav2D", "ThreeDee"}, {"ThreeDee"}, "ThreeDee");
        QVERIFY2(spoken().startsWith(QStringLiteral("Bar chart of 5 points")) && spoken().contains(QStringLiteral(": 7.00\n")),
                 qPrintable(spoken()));
    }

    void portfolioViews()
    {
        fillPortfolio();
        openChart();
        QCOMPARE(form()->shownChart(), 1);
        // The trailing blank is part of the title and of the comparison.
        QCOMPARE(shown().title, QStringLiteral("Current Value "));
        QCOMPARE(shown().values, QList<double>({18.45, -6.3, 4.15}));
        QCOMPARE(shown().legendTexts, QStringList({"Fund 1", "Fund 2", "Fund 3"}));
        checkButtons("load", {"Oned", "Pie2d", "ThreeDee"}, {"Oned", "Pie2d", "ThreeDee"}, nullptr);

        button("ThreeDee")->click();
        QCOMPARE(form()->shownChart(), 4);
        QCOMPARE(shown().chartType, chart::Bar3D);
        QCOMPARE(shown().title, QStringLiteral("Current Value "));
        checkButtons("gain and loss in 3D", {"Oned", "Pie2d", "ThreeDee"}, {"Oned", "Pie2d"}, nullptr);

        button("Pie2d")->click();
        QCOMPARE(form()->shownChart(), 2);
        QCOMPARE(shown().chartType, chart::Pie3D);
        QCOMPARE(shown().title, QStringLiteral("Distribution"));
        // Whole units only, with the fraction cut off and not rounded: 48250.75 becomes 48250.
        QCOMPARE(shown().values, QList<double>({48250, 23100, 12680}));
        checkButtons("pie", {"Oned", "Pie2d", "ThreeDee"}, {"Oned", "Pie2d", "ThreeDee"}, nullptr);

        button("ThreeDee")->click();
        QCOMPARE(form()->shownChart(), 4);
        QCOMPARE(shown().chartType, chart::Bar3D);
        // View 4 has no figures of its own: it draws in 3D what was shown before. Reached from the
        // pie it has the fund values, while from the gain and loss view it had the percentages.
        QCOMPARE(shown().values, QList<double>({48250, 23100, 12680}));
        checkButtons("values in 3D", {"Oned", "Pie2d", "ThreeDee"}, {"Oned", "Pie2d"}, "Pie2d");

        button("Oned")->click();
        QCOMPARE(form()->shownChart(), 1);
        QCOMPARE(shown().chartType, chart::Bar2D);
        checkButtons("gain and loss again", {"Oned", "Pie2d", "ThreeDee"}, {"Oned", "Pie2d", "ThreeDee"}, nullptr);
    }

    // The exit shows the form that opened the chart and leaves ChartKind and
    // ChartRows as they were.
    void exitReturnsToTheCaller_data()
    {
        QTest::addColumn<int>("kind");
        // Covers the portfolio, kind 0, and the calculator kinds 1 to 7 with one row each.
        for (int kind = 0; kind <= 7; ++kind)
            QTest::newRow(qPrintable(QString::number(kind))) << kind;
    }
    void exitReturnsToTheCaller()
    {
        QFETCH(int, kind);
        if (kind == 0)
            fillPortfolio();
        else
            fillCalculator(qint16(kind), 4);
        openChart();
        QVERIFY(caller->isHidden());
        QVERIFY(form()->isVisible());
        // For these kinds the lump sum of 500 takes the first place and the years move up by one.
        // The count stays at 4, so the 4000 of year 4 drops out.
        if (kind == 3 || kind == 4)
            QCOMPARE(shown().values, QList<double>({500, 1000, 2000, 3000}));
        button("ExitBut")->click();
        QVERIFY(caller->isVisible());
        QCOMPARE(state->Calc.ChartKind, qint16(kind));
        // Each side has its own count: the portfolio's 3 funds or the calculator's 4 rows must
        // survive the chart, since the caller goes on working with them.
        QCOMPARE(kind == 0 ? state->Portfolio.FundCount : state->Calc.ChartRows, qint16(kind == 0 ? 3 : 4));
        // The exit only schedules the deletion. Sending the event here lets the next line check
        // that the shell no longer holds a form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form());
        QVERIFY(shell->menu()->isHidden());
    }

    // A caller that left a table too small for its ChartRows gets one
    // message, a calculator view with its buttons and an empty chart, not
    // bars of half-copied figures; each later view that reads the table
    // reports again.
    void tableTooSmallIsReportedOnce()
    {
        fillCalculator(1, 3);
        // The table now ends at year 3 while ChartRows claims 5, so reading it has to fail part of
        // the way.
        state->Calc.NumTable.redim(0, 5, 0, 3);
        state->Calc.ChartRows = 5;
        openChart();
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->last().text, QStringLiteral("Wrong entry, try again"));
        QCOMPARE(dialogs->last().title, QStringLiteral("Help"));
        QCOMPARE(form()->shownChart(), 3);
        QCOMPARE(shown().pointCount, 0);
        checkButtons("load", {"Sav2D", "ThreeDee"}, {"ThreeDee"}, nullptr);

        button("ThreeDee")->click();
        // Going to 3D redraws the settings already loaded and does not read the table, hence no
        // second message. Going back to 2D reads it again and reports again.
        QCOMPARE(dialogs->shown.size(), 1);
        button("Sav2D")->click();
        QCOMPARE(dialogs->shown.size(), 2);
        QCOMPARE(shown().pointCount, 0);
    }

    // Each showing loads the form anew: the view and the print style start afresh.
    void loadedAnewEachTime()
    {
        fillCalculator(1, 3);
        openChart();
        // The first answer agrees to the printout, the second to colour. Both the 3D view and the
        // colour style are thus changed before the form is left.
        dialogs->answers = {Dialogs::Answer::Yes, Dialogs::Answer::Yes};
        button("ThreeDee")->click();
        button("Ptr")->click();
        QCOMPARE(form()->chartColor(), 1);
        button("ExitBut")->click();
        // Without this the old form would still be waiting for its deletion when the chart is
        // opened again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openChart();
        QCOMPARE(form()->shownChart(), 3);
        QCOMPARE(form()->chartColor(), 0);
        QCOMPARE(shown().chartType, chart::Bar2D);
    }

    void toPrinter_data()
    {
        QTest::addColumn<QList<Dialogs::Answer>>("answers");
        QTest::addColumn<bool>("threeD");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("color");
        using A = Dialogs::Answer;
        // A No to the first question ends the matter, so the colour question is never asked. The
        // -1 marks the row where nothing may be printed.
        QTest::newRow("not printed") << QList<A>{A::No} << false << 1 << -1;
        QTest::newRow("monochrome") << QList<A>{A::Yes, A::No} << false << 2 << 0;
        QTest::newRow("colour") << QList<A>{A::Yes, A::Yes} << false << 2 << 1;
        QTest::newRow("3D in monochrome") << QList<A>{A::Yes, A::No} << true << 2 << 0;
    }
    void toPrinter()
    {
        QFETCH(QList<Dialogs::Answer>, answers);
        QFETCH(bool, threeD);
        QFETCH(int, questions);
        QFETCH(int, color);
        fillCalculator(1, 10);
        openChart();
        if (threeD)
            button("ThreeDee")->click();
        // Kept from before printing, since drawing in the print style must not switch the view.
        const int view = form()->shownChart();
        dialogs->answers = answers;
        button("Ptr")->click();

        QCOMPARE(dialogs->shown.size(), questions);
        QCOMPARE(dialogs->shown.at(0).text, QStringLiteral("Continue with Printout."));
        QCOMPARE(dialogs->shown.at(0).title, QStringLiteral("Printer"));
        // No wait cursor may be left behind, whether the user printed or declined.
        QVERIFY(!QApplication::overrideCursor());
        if (color < 0) {
            QVERIFY(dialogs->printedImages.isEmpty());
            QCOMPARE(form()->chartColor(), 0);
            return;
        }
        QCOMPARE(dialogs->shown.at(1).kind, QStringLiteral("yesno"));
        QCOMPARE(dialogs->shown.at(1).text, QStringLiteral("Print in Color."));
        QCOMPARE(dialogs->shown.at(1).title, QStringLiteral("Printer"));
        QCOMPARE(form()->chartColor(), color);
        // The view shown is redrawn in the chosen style, and stays the view.
        QCOMPARE(form()->shownChart(), view);
        QCOMPARE(shown().printStyle, color);
        QCOMPARE(shown().chartType, threeD ? chart::Bar3D : chart::Bar2D);

        QCOMPARE(dialogs->printedImages.size(), 1);
        QCOMPARE(dialogs->printedImages.first().title, QStringLiteral("Charts"));
        const QImage image = dialogs->printedImages.first().image;
        // The chart and its title, without the button bar, at a printer's
        // resolution.
        const QSize chart = form()->graph()->size();
        QVERIFY(image.width() >= 3 * chart.width());
        // The proportions are compared by cross-multiplying in whole numbers: for a chart of 632
        // by 397 an image of 1896 by 1191 passes, and any distortion fails without a rounding
        // margin.
        QCOMPARE(image.width() * chart.height(), image.height() * chart.width());
        // In monochrome nothing is coloured: not the bars, nor the bar's
        // cyan buttons, which are not in the picture.
        const int coloured = colouredPixels(image);
        if (color == 0)
            QCOMPARE(coloured, 0);
        else
            QVERIFY(coloured > 10000);
        // The screen keeps showing the chart in colour.
        QVERIFY(form()->graph()->drawsInColour());
    }

    // The savings calculator's Show Graph, end to end, in both modes.
    void savingsShowGraph_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("calculations") << 1;
        QTest::newRow("comparisons") << 2;
    }
    void savingsShowGraph()
    {
        QFETCH(int, mode);
        // init hid the menu for the other tests; this one starts from it, as the calculator's user
        // does.
        shell->menu()->show();
        SavingsForm *calc = openForm<SavingsForm>(mode == 1 ? "Savings" : "SavingComp");
        QVERIFY(calc);
        auto *graphs = calc->findChild<QPushButton *>("Graphs");
        auto *calculate = calc->findChild<QPushButton *>("Calc");

        graphs->click();
        QCOMPARE(dialogs->last().text, QStringLiteral("No Data to work with. Calculate."));
        // Without results the calculator only gives its message, and no chart form is created.
        QVERIFY(!form());

        calculate->click();
        if (mode == 2) {
            // The chart shows the latest comparison.
            state->Calc.InputVals[4] = Currency::fromInt(10);
            // The term was written straight into state, past the box, where no entry is pending.
            // The second calculation therefore runs over 10 years after the first over the preset
            // 25.
            calculate->click();
        }
        const int years = mode == 1 ? 25 : 10;
        QCOMPARE(state->Calc.ChartRows, qint16(years));
        graphs->click();
        QVERIFY(form());
        QVERIFY(calc->isHidden());
        QCOMPARE(state->Calc.ChartKind, qint16(1));
        QCOMPARE(shown().pointCount, years);
        QCOMPARE(shown().title, QStringLiteral("Investment value at end of each Year"));
        QCOMPARE(shown().axisLabels.first(), QStringLiteral("1"));
        QCOMPARE(shown().axisLabels.last(), QString::number(years));
        // Years run from 1 in the table and points from 0 in the chart. Comparing with the table
        // itself avoids repeating the calculator's sums here.
        for (int i = 1; i <= years; ++i)
            QCOMPARE(shown().values.at(i - 1), state->Calc.NumTable(4, i).toDouble());
        QVERIFY(shown().values.last() > shown().values.first());

        button("ThreeDee")->click();
        button("ExitBut")->click();
        QVERIFY(calc->isVisible());
        QCOMPARE(state->Calc.ChartRows, qint16(years));
        // The calculator comes back as it was left.
        QCOMPARE(calc->grid()->text(1, 0), mode == 1 ? QStringLiteral("1") : QStringLiteral("25"));
        calc->unload();
    }
};

// Creates the QApplication that the widgets and images need and runs the tests; the moc file
// follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCharts)
#include "tst_chartform.moc"
