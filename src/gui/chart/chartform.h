#pragma once

#include "gui/kit/formbase.h"

#include "gui/kit/navigator.h"

#include <QPointer>

class ChartWidget;
class QAction;
class QPainter;

// The chart form: draws the chart that ChartKind names from the shared
// state, switches between its 2D and 3D views (and, for the portfolio,
// between the gain or loss and the value of each fund), prints the form's
// image, and returns to the form that opened it.
class ChartForm : public FormBase {
    Q_OBJECT
public:
    // The form's historic name: its objectName and its section in the manual.
    static constexpr const char *HistoricName = "Form1";
    // Loads the form for the caller, which is shown again on exit.
    ChartForm(const FormContext &context, QWidget *caller);

    // 1 gain or loss per fund (the performance: total return), 2 value of
    // each fund, 3 calculator chart in 2D, 4 portfolio chart in 3D, 5
    // calculator chart in 3D.
    int shownChart() const { return m_shownChart; }
    // The print style: 1 colour, 0 monochrome.
    int chartColor() const { return m_chartColor; }
    ChartWidget *graph() const { return m_graph; }

    // The image of the form at the given multiple of the screen's
    // resolution: the chart in its print style with the button bar.
    QImage formImage(qreal scale = 4) const;
    // Draws what is printed, in the chart's own pixels, as lines, shapes and
    // text a printer takes: the chart in its print style with its title,
    // without the bar.
    void drawPrintout(QPainter &painter) const;

    // The chart alone as it shows on the screen, taken elsewhere: as a
    // picture at least PictureWidth pixels wide (its height in the view's
    // proportions), and as an SVG drawing of the view's own size.
    static constexpr int PictureWidth = 1600;
    QSize pictureSize() const;
    QImage picture() const;
    QByteArray svgPicture() const;

private:
    // The performance report's charts rather than the current value's.
    bool performance() const;
    void prepareChart();
    void drawResults2D();
    void drawResults3D();
    void drawGainLoss();
    void drawFundValues();
    void drawFunds3D();
    void redrawShown();
    void toPrinter();
    void exitForm();
    void showPictureMenu(const QPoint &pos);
    void copyPicture();
    // Asks for a file name and saves the picture in the format; a failure
    // is shown.
    void savePicture(const QString &format);
    // Runs a step that reads the shared tables; a table too small for the
    // chart is reported instead of ending the program. False when it failed.
    bool guarded(const std::function<void()> &step);

    FormContext m_context;
    QPointer<QWidget> m_caller;
    ChartWidget *m_graph = nullptr;
    Button *m_exit = nullptr;
    Button *m_ptr = nullptr;
    Button *m_oned = nullptr;
    Button *m_pie2d = nullptr;
    Button *m_sav2d = nullptr;
    Button *m_threeDee = nullptr;
    QAction *m_copyPicture = nullptr;
    QAction *m_savePng = nullptr;
    QAction *m_saveSvg = nullptr;
    int m_shownChart = 0;
    int m_chartColor = 0;
    // Set while a failure of the current action has been reported already.
    bool m_failureReported = false;
};
