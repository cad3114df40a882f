// The chart form: the chart of the shared state, its views, printing and saving.
#include "gui/chart/chartform.h"

#include "gui/kit/chartwidget.h"
#include "gui/kit/dialogs.h"
#include "gui/kit/look.h"
#include "gui/dialogs/printjob.h"
#include "state/appstate.h"
#include "calc/calculator.h"
#include "chart/chart.h"
#include "core/message.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

ChartForm::ChartForm(const FormContext &context, QWidget *caller)
    : FormBase(QLatin1String(HistoricName), 60, 345, 9480, 6360, look::Blue), m_context(context), m_caller(caller)
{
    setDialogs(&m_context.dialogs);
    setWindowTitle(QStringLiteral("Charts"));

    m_graph = new ChartWidget(this);
    m_graph->setObjectName(QStringLiteral("Graph1"));
    m_graph->setGeometry(look::twipsRect(0, 0, 9480, 5955));

    addLabel(QStringLiteral("Label1"), QString(), 0, 5940, 9475, 420, look::Grey);
    m_exit = addButton(QStringLiteral("ExitBut"), QStringLiteral("E&xit to Menu"), 180, 5985, 1455, 320, look::Cyan);
    m_ptr = addButton(QStringLiteral("Ptr"), QStringLiteral("&To Printer"), 1800, 5985, 1230, 320, look::Cyan);
    m_oned = addButton(QStringLiteral("Oned"), QStringLiteral("&Gain/Loss %"), 3240, 5985, 1545, 320, look::Cyan);
    m_pie2d = addButton(QStringLiteral("Pie2d"), QStringLiteral("&Value of each fund"), 4905, 5985, 2130, 315, look::Cyan);
    m_sav2d = addButton(QStringLiteral("Sav2D"), QStringLiteral("&2D of Chart shown"), 4905, 5985, 2175, 315, look::Cyan);
    m_threeDee = addButton(QStringLiteral("ThreeDee"), QStringLiteral("&3D of Chart shown"), 7245, 5985, 2130, 320, look::Cyan);
    // The calculators' 2D button shares its place with the portfolio's pie
    // button and is hidden until a calculator chart shows it.
    m_sav2d->hide();
    // The performance report's charts: its funds' total returns and weights.
    if (performance()) {
        m_oned->setText(QStringLiteral("Total &Return"));
        m_pie2d->setText(QStringLiteral("&Weight of each fund"));
    }

    onClick(m_exit, [this] { exitForm(); });
    onClick(m_ptr, [this] { toPrinter(); });
    // Each view button stores its number before drawing, so that redrawShown() can repeat the same
    // view later: 1 and 2 are the flat fund charts, 3 the flat calculator chart, 4 and 5 their 3D
    // forms.
    onClick(m_oned, [this] {
        m_shownChart = 1;
        drawGainLoss();
    });
    onClick(m_pie2d, [this] {
        m_shownChart = 2;
        drawFundValues();
    });
    onClick(m_sav2d, [this] {
        m_shownChart = 3;
        drawResults2D();
    });
    onClick(m_threeDee, [this] {
        if (m_context.state.Calc.ChartKind != chartkind::Portfolio && !performance()) {
            m_shownChart = 5;
            drawResults3D();
        } else {
            m_shownChart = 4;
            drawFunds3D();
        }
    });

    // The chart's context menu takes the picture elsewhere.
    m_graph->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_graph, &QWidget::customContextMenuRequested, this, &ChartForm::showPictureMenu);
    // The form owns the picture actions. The menu is made anew for each request and deleted on
    // closing, so actions owned by it would be lost with the first menu.
    m_copyPicture = new QAction(QStringLiteral("&Copy Picture"), this);
    m_copyPicture->setObjectName(QStringLiteral("CopyPicture"));
    connect(m_copyPicture, &QAction::triggered, this, &ChartForm::copyPicture);
    m_savePng = new QAction(QStringLiteral("Save Picture as &PNG..."), this);
    m_savePng->setObjectName(QStringLiteral("SavePng"));
    connect(m_savePng, &QAction::triggered, this, [this] { savePicture(QStringLiteral("png")); });
    m_saveSvg = new QAction(QStringLiteral("Save Picture as &SVG..."), this);
    m_saveSvg->setObjectName(QStringLiteral("SaveSvg"));
    connect(m_saveSvg, &QAction::triggered, this, [this] { savePicture(QStringLiteral("svg")); });

    // The first drawing happens inside prepareChart(), which uses the chart widget, the view
    // buttons and this colour; all of them must be set before the call.
    m_chartColor = chart::Monochrome;
    prepareChart();
}

// Runs a step and returns false when it reads outside a table. Only IndexOutOfRange is caught; any
// other exception goes on to the caller.
bool ChartForm::guarded(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const IndexOutOfRange &) {
        if (!m_failureReported)
            m_context.dialogs.message(this, Messages::wrongEntry(), Messages::wrongEntryTitle());
        return false;
    }
}

void ChartForm::prepareChart()
{
    AppState &s = m_context.state;
    // A table too small for the chart is reported once: the first view is
    // still set up (its buttons), but its drawing, which reads the same
    // table, stays quiet and leaves the chart empty.
    m_failureReported = !guarded([&] { chart::PrepareChart(s.Calc.NumTable, s.Calc.InputVals, s.Calc.ChartRows,
                                                       calculator::ChartSeriesOf(s.Calc.ChartKind)); });
    if (s.Calc.ChartKind != chartkind::Portfolio && !performance()) {
        m_shownChart = 3;
        drawResults2D();
    } else {
        m_shownChart = 1;
        drawGainLoss();
    }
    // Lowered again so that a failure after a later button press is reported.
    m_failureReported = false;
}

void ChartForm::drawResults2D()
{
    // The 3D button is disabled only while the 3D view shows. Coming back from there, the focus
    // moves to it before the 2D button, which may hold the focus, is disabled below. On the first
    // drawing the focus is left alone.
    if (!m_threeDee->isEnabled()) {
        m_threeDee->setEnabled(true);
        m_threeDee->setFocus(Qt::OtherFocusReason);
    }
    m_sav2d->show();
    m_oned->hide();
    m_pie2d->hide();
    if (m_sav2d->isEnabled())
        m_sav2d->setEnabled(false);
    // The settings are a copy, changed and then handed back as a whole. They are handed back even
    // when loading stopped at a bad index.
    chart::Settings settings = m_graph->settings();
    guarded([&] {
        const CalcState &calc = m_context.state.Calc;
        chart::LoadResults2D(calc.NumTable, calc.ChartRows, calc.ChartTitle, settings, m_chartColor);
    });
    m_graph->setSettings(settings);
}

// No table is passed here: the 3D view is made from the settings already in the chart, so
// drawResults2D() must have run before. prepareChart() sees to that, and the pie button is already
// hidden by then as well.
void ChartForm::drawResults3D()
{
    m_sav2d->show();
    m_oned->hide();
    // The 2D button is enabled before the 3D one is disabled, so it can take the focus below. When
    // the 3D view is only redrawn, both already stand right.
    if (!m_sav2d->isEnabled()) {
        m_sav2d->setEnabled(true);
        m_threeDee->setEnabled(false);
    }
    m_sav2d->setFocus(Qt::OtherFocusReason);
    chart::Settings settings = m_graph->settings();
    chart::LoadResults3D(settings, m_chartColor);
    m_graph->setSettings(settings);
}

bool ChartForm::performance() const
{
    return m_context.state.Calc.ChartKind == chartkind::Performance;
}

void ChartForm::drawGainLoss()
{
    // Undoes the disabling that drawFunds3D() leaves behind.
    m_threeDee->setEnabled(true);
    chart::Settings settings = m_graph->settings();
    const PortfolioState &funds = m_context.state.Portfolio;
    // The performance report brings its own names and returns; the portfolio chart reads the fund
    // tables up to FundCount.
    if (performance())
        chart::LoadTotalReturns(funds.PerformanceChart.names, funds.PerformanceChart.totalReturns, settings,
                                m_chartColor);
    else
        guarded([&] { chart::LoadGainLoss(funds.FundNames, funds.FundTotals, funds.FundCount, settings, m_chartColor); });
    m_graph->setSettings(settings);
}

void ChartForm::drawFundValues()
{
    m_threeDee->setEnabled(true);
    chart::Settings settings = m_graph->settings();
    const PortfolioState &funds = m_context.state.Portfolio;
    if (performance())
        chart::LoadWeights(funds.PerformanceChart.names, funds.PerformanceChart.values, settings, m_chartColor);
    else
        guarded([&] {
            chart::LoadFundValues(funds.FundNames, funds.FundTotals, funds.FundCount, settings, m_chartColor);
        });
    m_graph->setSettings(settings);
}

void ChartForm::drawFunds3D()
{
    m_threeDee->setEnabled(false);
    chart::Settings settings = m_graph->settings();
    // The title of the chart still on show tells which flat view the user came from, so it is read
    // before LoadFunds3D gets the settings. After the distribution or weights chart the focus goes
    // to the button that brings that chart back.
    if (settings.title == chart::DistributionTitle() || settings.title == chart::WeightsTitle())
        m_pie2d->setFocus(Qt::OtherFocusReason);
    chart::LoadFunds3D(settings, m_chartColor);
    m_graph->setSettings(settings);
}

// Repeats the current view so that a changed m_chartColor reaches the chart settings. A number
// outside 1 to 5 draws nothing.
void ChartForm::redrawShown()
{
    switch (m_shownChart) {
    case 1:
        drawGainLoss();
        break;
    case 2:
        drawFundValues();
        break;
    case 3:
        drawResults2D();
        break;
    case 4:
        drawFunds3D();
        break;
    case 5:
        drawResults3D();
        break;
    default:
        break;
    }
}

void ChartForm::drawPrintout(QPainter &painter) const
{
    // The chart with its title, without the form's button bar.
    painter.fillRect(m_graph->rect(), Qt::white);
    // The print style is on only around the painting, so the widget on the screen goes back to its
    // usual look. The method can be const because it changes the chart widget, not the form's own
    // members.
    m_graph->setPrinting(true);
    m_graph->paint(painter, QRectF(m_graph->rect()), m_graph->drawsInColour());
    m_graph->setPrinting(false);
}

QImage ChartForm::formImage(qreal scale) const
{
    // At scale 2 a form of 600 by 400 gives an image of 1200 by 800 pixels. The pixel ratio lets
    // render() go on drawing in form coordinates while filling all of them.
    QImage image(size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    // The chart is drawn in its print style only for this picture; the
    // screen keeps showing it in colour.
    m_graph->setPrinting(true);
    const_cast<ChartForm *>(this)->render(&image);
    m_graph->setPrinting(false);
    // Back to 1, so the caller gets a plain image whose size counts in pixels.
    image.setDevicePixelRatio(1);
    return image;
}

QSize ChartForm::pictureSize() const
{
    const QSize view = m_graph->size();
    // Adding half the divisor rounds the height to the nearest pixel. With a PictureWidth of 1000,
    // a view of 600 by 400 would give (400000 + 300) / 600 = 667, where plain division gives 666.
    // The view must have a width above 0.
    return QSize(PictureWidth, (PictureWidth * view.height() + view.width() / 2) / view.width());
}

QImage ChartForm::picture() const
{
    return m_graph->toImage(pictureSize(), m_graph->drawsInColour());
}

QByteArray ChartForm::svgPicture() const
{
    // Drawn at the widget's own size: vector output can be scaled afterwards, so it does not need
    // pictureSize().
    return m_graph->toSvg(m_graph->size(), m_graph->drawsInColour());
}

void ChartForm::showPictureMenu(const QPoint &pos)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PictureMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_copyPicture);
    menu->addAction(m_savePng);
    menu->addAction(m_saveSvg);
    // popup() returns at once, so the menu must outlive this method; it deletes itself on closing.
    // The position arrives in the chart's coordinates, hence the mapping through m_graph.
    menu->popup(m_graph->mapToGlobal(pos));
}

void ChartForm::copyPicture()
{
    // The clipboard takes ownership of the data. It offers a bitmap and an SVG drawing together,
    // and the program that pastes picks the one it can use.
    auto *data = new QMimeData;
    data->setImageData(picture());
    data->setData(QStringLiteral("image/svg+xml"), svgPicture());
    QApplication::clipboard()->setMimeData(data);
}

void ChartForm::savePicture(const QString &format)
{
    // A chart without a title is saved under the window's title.
    const QString title = m_graph->settings().title.isEmpty() ? windowTitle() : m_graph->settings().title;
    const bool png = format == QLatin1String("png");
    SaveAs(m_context.dialogs, this,
           {QStringLiteral("Save Picture"), title,
            png ? QStringLiteral("PNG pictures (*.png)") : QStringLiteral("SVG drawings (*.svg)"), format},
           [&](QIODevice &device) {
               // The picture is encoded in memory and then written like any
               // other bytes: the PNG writer, failing in the middle of a
               // file, keeps its buffers, and the whole-file save reports a
               // failed write anyway.
               QByteArray bytes;
               if (png) {
                   QBuffer buffer(&bytes);
                   if (!buffer.open(QIODevice::WriteOnly) || !picture().save(&buffer, "PNG"))
                       return false;
               } else {
                   bytes = svgPicture();
               }
               // A short write counts as a failure, and so does the -1 that write() returns on an
               // error.
               return device.write(bytes) == bytes.size();
           });
}

void ChartForm::toPrinter()
{
    Dialogs &dialogs = m_context.dialogs;
    // Declining leaves here, before the colour or the chart on the screen has changed.
    if (!ConfirmPrintout(dialogs, this))
        return;
    // Any answer but Yes means monochrome. The choice stays in m_chartColor, so views drawn later
    // use it too.
    m_chartColor = dialogs.askYesNo(this, chart::ColourQuestion(), chart::PrinterTitle()) == Dialogs::Answer::Yes
        ? chart::Colour
        : chart::Monochrome;
    // The colour enters the chart only through the drawing methods, so the view is redrawn before
    // the page is painted from it.
    redrawShown();
    dialogs.printDrawing(
        this,
        [this](QPainter &painter) {
            // The hourglass while the chart is drawn on the page; the print
            // job keeps the normal pointer until then, so that a file dialog
            // for a PDF is not shown busy.
            WaitCursor wait;
            drawPrintout(painter);
        },
        m_graph->size(), chart::PrintTitle());
}

void ChartForm::exitForm()
{
    // The caller is copied before unload() so that the rest works on a local pointer. A QPointer
    // turns null when its widget is destroyed, so the test below also holds if the caller has gone
    // in the meantime.
    QPointer<QWidget> caller = m_caller;
    unload();
    if (caller) {
        ShowAgain(caller);
    } else {
        // The form that opened the chart is gone: the menu is the way on.
        m_context.navigator.showMenu();
    }
}
