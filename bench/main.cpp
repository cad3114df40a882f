// The program's speed where a person waits, each case timed against an
// anchor in the same process and the same run, because these machines drift
// by up to two times between runs. Every repetition times the anchor and the
// case in turn; the per-repetition ratio is what the targets judge.
//
//   ledgerwick_bench [--out FILE] [Google Benchmark flags]
//
// Prints a table of median, anchor and ratio per case, writes it as JSON
// (bench-results.json by default) and exits 1 only when a ratio passes its
// target. A case whose repetitions spread by more than 15 % is run once more
// and, when still spread, reported as noisy and not judged.
#include "app/backdrop.h"
#include "app/shell.h"
#include "calc/calculator.h"
#include "app/start.h"
#include "gui/kit/chartwidget.h"
#include "gui/kit/dialogs.h"
#include "gui/chart/chartform.h"
#include "gui/kit/grid.h"
#include "gui/kit/look.h"
#include "gui/kit/qtprintdevice.h"
#include "gui/calc/savingsform.h"
#include "gui/calc/mortgageform.h"
#include "gui/calc/planner401kform.h"
#include "gui/networth/networthform.h"
#include "gui/portfolio/fundmenu.h"
#include "gui/portfolio/recordstableform.h"
#include "gui/portfolio/currentvalueform.h"
#include "gui/portfolio/recordentryform.h"
#include "gui/kit/settings.h"
#include "format/filechoice.h"
#include "networth/filing.h"
#include "networth/worksheet.h"
#include "calc/mortgage.h"
#include "format/portfoliofile.h"
#include "gui/kit/datafolders.h"
#include "portfolio/filing.h"
#include "portfolio/importcsv.h"
#include "portfolio/tables.h"
#include "portfolio/recordstable.h"
#include "portfolio/sorting.h"
#include "state/appstate.h"
#include "core/textgrid.h"
#include "support/scripteddialogs.h"
#include "performance.h"

#include <benchmark/benchmark.h>

#include <optional>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTransform>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <csv.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int kRepetitions = 31;
constexpr double kNoisySpread = 0.15;

// ---------------------------------------------------------------- dialogs

// The tests' scripted dialogs, answering every question with Yes and sending
// every print job to a PDF file in a scratch folder, as the desktop does
// when there is no printer.
class BenchDialogs : public ScriptedDialogs {
    // A job that goes to a device kept elsewhere.
    struct Forwarding : PrintDevice {
        PrintDevice &to;
        explicit Forwarding(PrintDevice &device) : to(device) {}
        void printLine(const QList<PrintSegment> &segments) override { to.printLine(segments); }
        void newPage() override { to.newPage(); }
        int pageNumber() const override { return to.pageNumber(); }
        bool setCourier() override { return to.setCourier(); }
        std::optional<double> textHeightTwips(const QString &text) override { return to.textHeightTwips(text); }
        void endJob() override { to.endJob(); }
    };

public:
    QTemporaryDir folder;
    int pdfCount = 0;

    // LEDGERWICK_BENCH_KEEP=1 keeps the PDF files to look at, and says where.
    BenchDialogs()
    {
        if (qEnvironmentVariableIsSet("LEDGERWICK_BENCH_KEEP")) {
            folder.setAutoRemove(false);
            std::fprintf(stderr, "PDF files in %s\n", qPrintable(folder.path()));
        }
    }

    Answer askYesNo(QWidget *, const QString &, const QString &) override { return Answer::Yes; }
    // Set for one print job that is recorded instead of printed.
    PrintDevice *recordInto = nullptr;

    std::unique_ptr<PrintDevice> openPrintJob(QWidget *, const QString &title) override
    {
        if (recordInto)
            return std::make_unique<Forwarding>(*recordInto);
        return QtPrintDevice::forPdf(nextPdf(), title);
    }
    void printImage(QWidget *, const QImage &image, const QString &title) override
    {
        auto device = QtPrintDevice::forPdf(nextPdf(), title);
        device->printImage(image);
        device->endJob();
    }
    void printDrawing(QWidget *, const Drawing &draw, const QSize &size, const QString &title) override
    {
        auto device = QtPrintDevice::forPdf(nextPdf(), title);
        device->printDrawing(draw, size);
        device->endJob();
    }
    QString nextPdf() { return folder.filePath(QStringLiteral("job%1.pdf").arg(++pdfCount % 4)); }
};

// ---------------------------------------------------------------- helpers

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Lets the event loop paint what is waiting to be painted.
void paintPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Lets the event loop finish what is left of earlier work (a paint that
// asked for another, a queued layout) before a timed part starts, so that
// it is not timed with what runs next: the plain window's second paint of
// its text box's scroll bar was timed with the form opened after it.
void settle()
{
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    for (int round = 0; round < 16; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!loop->processEvents(QEventLoop::AllEvents))
            return;
    }
}

void require(bool condition, const char *what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// The program's windows with the menu shown, and a form opened from it.
struct Program {
    AppState state;
    BenchDialogs dialogs;
    Shell shell{state, dialogs};

    Program() { shell.start(); }
    ~Program()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != shell.menu() && w != shell.backdrop())
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class Form>
    Form *open(const char *menuButton)
    {
        auto *b = shell.menu()->findChild<QPushButton *>(QLatin1String(menuButton));
        require(b, "menu button");
        b->click();
        Form *form = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Form *>(w); f && f->isVisible())
                form = f;
        require(form, "form");
        form->activateWindow();
        paintPending();
        return form;
    }
};

// Types a figure into a box as its user does and leaves it for the button.
void enter(QWidget *form, const char *box, const QString &figure, const char *button)
{
    auto *control = form->findChild<QWidget *>(QLatin1String(box));
    require(control && (qobject_cast<QComboBox *>(control) || qobject_cast<QLineEdit *>(control)), "box");
    control->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), figure);
    auto *b = form->findChild<QPushButton *>(QLatin1String(button));
    require(b, "button");
    b->setFocus(Qt::MouseFocusReason);
    paintPending();
}

QPushButton *buttonOf(QWidget *form, const char *name)
{
    auto *b = form->findChild<QPushButton *>(QLatin1String(name));
    require(b, "button");
    return b;
}

std::vector<QStringList> gridTexts(const Grid &grid)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.cols(); ++c)
            row << grid.text(r, c);
        rows.push_back(row);
    }
    return rows;
}

// The anchor of the grid cases: a plain table widget of the grid's size,
// font and widths, emptied and filled with the same texts item by item.
class PlainTable {
public:
    PlainTable(const Grid &grid, std::vector<QStringList> texts) : m_texts(std::move(texts))
    {
        m_table.setFont(grid.font());
        m_table.resize(grid.size());
        m_table.verticalHeader()->hide();
        m_table.setColumnCount(grid.cols());
        for (int c = 0; c < grid.cols(); ++c)
            m_table.setColumnWidth(c, grid.columnWidth(c));
        m_table.show();
        paintPending();
    }

    void fill()
    {
        m_table.clearContents();
        m_table.setRowCount(int(m_texts.size()) - 1);
        QStringList headings = m_texts.front();
        m_table.setHorizontalHeaderLabels(headings);
        for (int r = 1; r < int(m_texts.size()); ++r)
            for (int c = 0; c < m_texts[std::size_t(r)].size(); ++c) {
                auto *item = new QTableWidgetItem(m_texts[std::size_t(r)].at(c));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_table.setItem(r - 1, c, item);
            }
        m_table.scrollToTop();
        paintPending();
    }

    // The table with all its rows but the last, painted.
    void fillButLast()
    {
        fill();
        m_table.setRowCount(m_table.rowCount() - 1);
        paintPending();
    }
    // Appends the last row and paints it, as a table that grows by a row does.
    void appendLast()
    {
        const QStringList &texts = m_texts.back();
        const int r = m_table.rowCount();
        m_table.insertRow(r);
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table.setItem(r, c, item);
        }
        paintPending();
    }

private:
    QTableWidget m_table;
    std::vector<QStringList> m_texts;
};

// ---------------------------------------------------------------- cases

// One case: what it does before each timed action (not timed), the action,
// and the anchor. Counters it sets are reported beside the times.
struct Case {
    virtual ~Case() = default;
    virtual void prepare() {}
    virtual void prepareAnchor() {}
    virtual void action() = 0;
    virtual void anchor() = 0;
    std::map<std::string, double> extra;   // per repetition, averaged over its iterations
};

// A calculator opened from its menu button with one figure typed, whose
// Calculate fills its grid and is painted, against the plain table filled
// with the same texts.
template <class Form>
struct GridCalculate : Case {
    Program program;
    Form *form = nullptr;
    const char *calc;
    std::unique_ptr<PlainTable> plain;

    GridCalculate(const char *menuButton, const char *box, const QString &figure, const char *calcButton,
                  int itemCount)
        : calc(calcButton)
    {
        form = program.open<Form>(menuButton);
        enter(form, box, figure, calc);
        action();
        require(program.state.Calc.ChartRows == itemCount, "calculated table");
        plain = std::make_unique<PlainTable>(*form->grid(), gridTexts(*form->grid()));
    }
    void action() override
    {
        buttonOf(form, calc)->click();
        paintPending();
    }
    void anchor() override { plain->fill(); }
};

// The loan schedule's domain part into an in-memory grid, against a plain
// loop that computes the same schedule in doubles and formats each figure
// with thousands separators and two decimals into the same grid.
struct LoanDomain : Case {
    CalcState state;
    MemoryGrid grid;
    QLocale locale{QLocale::English, QLocale::UnitedStates};

    LoanDomain()
    {
        grid.applyTexts(mortgage::GridSetup(mortgage::LoanMode));
        mortgage::SizeTables(state);
        state.InputVals[1] = Currency::fromInt(10000);
        state.InputVals[2] = Currency::fromInt(10);
        state.InputVals[3] = Currency::fromInt(480);
        action();
        require(grid.rows() == 484 && !grid.text(480, 3).isEmpty(), "loan schedule");
    }
    void action() override
    {
        mortgage::ResultLabels labels;
        const auto message = mortgage::Calculate(state, grid, mortgage::LoanMode, QStringLiteral("      Monthly"),
                                                 labels);
        require(!message, "loan calculation");
    }
    void anchor() override
    {
        const int months = 480;
        const double rate = 0.10 / 12;
        const double payment = 10000 * rate / (1 - std::pow(1 + rate, -months));
        double balance = 10000, paid = 0, interestPaid = 0;
        QList<QStringList> rows;
        rows.reserve(months + 2);
        for (int k = 1; k <= months; ++k) {
            const double interest = std::round(balance * rate * 100) / 100;
            const double principal = payment - interest;
            balance -= principal;
            paid += payment;
            interestPaid += interest;
            rows.append({QString::number(k), locale.toString(interest, 'f', 2), locale.toString(principal, 'f', 2),
                         locale.toString(std::max(balance, 0.0), 'f', 2)});
        }
        rows.append({QString(), locale.toString(interestPaid, 'f', 2), locale.toString(paid, 'f', 2), QString()});
        grid.setRowTexts(1, rows);
    }
};

// The savings comparisons grid with 22 rows, and the 23rd Calculate that
// adds its row, painted, against a plain table of the same 22 rows that
// appends the same 23rd row. The form is opened anew before every timed
// Calculate.
struct Comparisons : Case {
    Program program;
    SavingsForm *form = nullptr;
    std::unique_ptr<PlainTable> plain;

    Comparisons()
    {
        prepare();
        action();
        require(form->grid()->text(23, 1).size() > 0, "comparisons grid");
        std::vector<QStringList> texts = gridTexts(*form->grid());
        while (texts.size() > 1 && texts.back().join(QString()).trimmed().isEmpty())
            texts.pop_back();   // the grid's blank rows below the comparisons
        require(texts.size() == 24, "23 comparisons");
        plain = std::make_unique<PlainTable>(*form->grid(), texts);
    }
    void prepareAnchor() override { plain->fillButLast(); }
    void prepare() override
    {
        if (form) {
            buttonOf(form, "ExitButton")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        form = program.open<SavingsForm>("SavingComp");
        for (int i = 0; i < 22; ++i)
            buttonOf(form, "Calc")->click();
        paintPending();
    }
    void action() override
    {
        buttonOf(form, "Calc")->click();
        paintPending();
    }
    void anchor() override { plain->appendLast(); }
};

// The loan form calculated for 480 months.
MortgageForm *openLoan480(Program &program)
{
    auto *form = program.open<MortgageForm>("LoanPmt");
    enter(form, "InTerm", QStringLiteral("480"), "Calc4");
    buttonOf(form, "Calc4")->click();
    require(program.state.Calc.ChartRows == 480, "loan schedule");
    return form;
}

// The cases that start from the loan form calculated for 480 months.
struct LoanCase : Case {
    Program program;
    MortgageForm *form = openLoan480(program);
};

// A plain widget that draws with QPainter what the loan's chart of 480
// points shows: a title in the bold face, six grid lines with their labels
// and the axes, 480 bars, and 19 labels under them in the regular face. The
// anchor of the chart cases.
class PlainBars : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont title = look::sansSerif(12, true);
        title.setPixelSize(16);
        QFont labels = look::sansSerif(8.25, false);
        labels.setPixelSize(11);
        p.setFont(title);
        p.drawText(QPointF(180, 25), QStringLiteral("Loan balance at start of each Month"));
        p.setFont(labels);
        const double w = double(width() - 80) / 480;
        const double bottom = height() - 60;
        const QLocale english(QLocale::English);
        for (int i = 0; i <= 5; ++i) {
            const double y = 40 + i * (bottom - 40) / 5;
            p.drawLine(QPointF(60, y), QPointF(width() - 20, y));
            p.drawText(QPointF(4, y + 4), english.toString(10000 - i * 2000));
        }
        p.drawLine(QPointF(60, 40), QPointF(60, bottom));
        for (int i = 0; i < 480; ++i)
            p.fillRect(QRectF(60 + i * w, 40 + (i % 97), w, bottom - 40 - (i % 97)), Qt::blue);
        p.drawLine(QPointF(60, bottom), QPointF(width() - 20, bottom));
        for (int i = 25; i < 480; i += 25)
            p.drawText(QPointF(60 + i * w, bottom + 14), QString::number(i));
    }
};

// The loan's chart of 480 points: Show Graph until it is painted, against
// showing and painting the plain bars.
struct ChartOpen : LoanCase {
    PlainBars bars;

    ChartOpen()
    {
        bars.resize(632, 424);
        prepare();
        action();
        require(program.shell.chartForm() && program.shell.chartForm()->isVisible(), "chart form");
    }
    void prepare() override
    {
        if (ChartForm *chart = program.shell.chartForm()) {
            buttonOf(chart, "ExitBut")->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        bars.hide();
        paintPending();
    }
    void action() override
    {
        buttonOf(form, "Graphs")->click();
        paintPending();
    }
    void anchor() override
    {
        bars.show();
        bars.repaint();
        paintPending();
        bars.hide();
    }
};

// The chart's 3D button and then its 2D button, each painted.
struct ChartSwitch : ChartOpen {
    ChartSwitch() { ChartOpen::action(); }
    void prepare() override {}
    void action() override
    {
        ChartForm *chart = program.shell.chartForm();
        buttonOf(chart, "ThreeDee")->click();
        paintPending();
        buttonOf(chart, "Sav2D")->click();
        paintPending();
    }
    void anchor() override
    {
        bars.show();
        bars.repaint();
        bars.repaint();
        paintPending();
        bars.hide();
    }
};

// What is drawn as text: each run's place, the painter's transformation and
// its text. The equal-work anchor of a printout replays it.
struct DrawnText {
    QTransform transform;
    QPointF at;
    QString text;
};

// A paint engine that draws nothing.
class TextRecorderEngine : public QPaintEngine {
public:
    TextRecorderEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    Type type() const override { return User; }
};

// A device of a PDF writer's resolution, for the printouts' fonts to be
// measured on as on the PDF.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(int resolution) : m_resolution(resolution) {}
    mutable TextRecorderEngine engine;
    QPaintEngine *paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 10 * m_resolution;
        case PdmHeight: return 12 * m_resolution;
        case PdmWidthMM: return 254;
        case PdmHeightMM: return 305;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_resolution;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_resolution;
};

// A PDF writer set up as the printouts' own: 1200 dots per inch, the
// default sheet and half an inch around.
void setUpPdf(QPdfWriter &writer, const QString &title)
{
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ledgerwick"));
    writer.setPageSize(QPrinter(QPrinter::HighResolution).pageLayout().pageSize());
    writer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

// A print device that keeps a printout's lines and sheets, and where each
// run of text lands on them: the sheets are filled as on paper, a line that
// would pass the bottom going on the next, and each line is laid out by the
// printouts' own line layout.
class RecordingPrintDevice : public PrintDevice {
public:
    std::vector<std::vector<DrawnText>> pages{1};
    QFont font = QtPrintDevice::standardFont();

    RecordingPrintDevice() : m_recorder(1200)
    {
        QPdfWriter writer(QStringLiteral("/dev/null"));
        setUpPdf(writer, QString());
        m_pageHeight = writer.pageLayout().paintRectPixels(1200).height();
        setFont(font);
    }
    void printLine(const QList<PrintSegment> &segments) override
    {
        if (m_y > 0 && m_y + m_lineHeight > m_pageHeight)
            newPage();
        QPainter p(&m_recorder);
        p.setFont(font);
        for (const PrintRun &run : LayOutPrintLine(p, m_charWidth, m_y + m_ascent, segments)) {
            if (run.rule) {
                QTransform spanning;
                spanning.translate(run.at.x(), run.at.y());
                spanning.scale(run.xScale, 1);
                pages.back().push_back({spanning, QPointF(0, 0), run.text});
            } else {
                pages.back().push_back({QTransform(), run.at, run.text});
            }
        }
        m_y += m_lineHeight;
    }
    void newPage() override
    {
        pages.emplace_back();
        m_y = 0;
    }
    int pageNumber() const override { return int(pages.size()); }
    bool setCourier() override
    {
        setFont(look::courierNew(11, true));
        return true;
    }
    std::optional<double> textHeightTwips(const QString &) override { return m_lineHeight * 1440.0 / 1200; }
    void endJob() override {}

private:
    void setFont(const QFont &f)
    {
        font = f;
        font.setKerning(false);   // as the printouts set it
        const QFontMetricsF metrics(font, &m_recorder);
        m_lineHeight = metrics.height();
        m_ascent = metrics.ascent();
        m_charWidth = metrics.averageCharWidth();
    }
    TextRecorder m_recorder;
    double m_pageHeight = 0, m_lineHeight = 0, m_ascent = 0, m_charWidth = 0, m_y = 0;
};

// The same sheets and texts as a printout, written as a straightforward
// program would: one drawText per run at its place, a new page per sheet,
// into a PDF file saved whole.
void plainPdf(const QString &path, const QString &title, const QFont &font,
              const std::vector<std::vector<DrawnText>> &pages)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        setUpPdf(writer, title);
        QPainter p(&writer);
        p.setFont(font);
        p.setPen(Qt::black);
        bool first = true;
        for (const auto &page : pages) {
            if (!first)
                writer.newPage();
            first = false;
            for (const DrawnText &t : page) {
                if (p.transform() != t.transform)
                    p.setTransform(t.transform);
                p.drawText(t.at, t.text);
            }
        }
    }
    file.commit();
}

// The 480-month table through To Printer into a PDF, against the same
// sheets, texts and places drawn on a PDF writer.
struct LoanPdf : LoanCase {
    RecordingPrintDevice recorded;

    LoanPdf()
    {
        program.dialogs.recordInto = &recorded;
        action();
        program.dialogs.recordInto = nullptr;
        require(recorded.pages.size() > 10, "loan printout recorded");
        action();
        require(QFile(program.dialogs.folder.filePath(QStringLiteral("job1.pdf"))).size() > 1000, "loan PDF");
    }
    void action() override { buttonOf(form, "Ptr3")->click(); }
    void anchor() override
    {
        plainPdf(program.dialogs.folder.filePath(QStringLiteral("plain.pdf")), QStringLiteral("Loan"), recorded.font,
                 recorded.pages);
    }
};

// The loan's chart through To Printer into a PDF, against the plain bars
// drawn on a PDF writer.
struct ChartPdf : ChartOpen {
    ChartPdf() { ChartOpen::action(); }
    void prepare() override {}
    void action() override { buttonOf(program.shell.chartForm(), "Ptr")->click(); }
    // The plain bars on a sheet set up as the printouts' own, into a file
    // saved whole, as the print job saves its PDF.
    void anchor() override
    {
        QSaveFile file(program.dialogs.folder.filePath(QStringLiteral("bars.pdf")));
        file.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&file);
            setUpPdf(writer, QStringLiteral("Charts"));
            QPainter p(&writer);
            const double scale = writer.width() / double(bars.width());
            p.scale(scale, scale);
            bars.render(&p);
        }
        file.commit();
    }
};

// A portfolio of 1000 records, written once from the sample's records
// repeated in reverse order: loading it, sorting the records and filling
// the All Records table into a grid, painted, against a plain table view of
// a standard model given the same cells.
struct Portfolio1000 : Case {
    QTemporaryDir folder;
    const QString name = QStringLiteral("BENCH.PQS");
    PortfolioState state;
    Grid grid;
    QStandardItemModel anchorModel;
    QTableView anchorView;
    QList<QStringList> cells;

    Portfolio1000()
    {
        PortfolioState sample;
        const auto loaded = portfolio::LoadPortfolio(sample, datafolders::SamplesFolder() + QLatin1Char('/'),
                                                     QStringLiteral("Dtasampl.PQS"));
        require(sample.RecCount > 0, "sample portfolio");
        const int have = sample.RecCount;
        for (int i = have + 1; i <= 1000; ++i) {
            const int from = have - (i - 1) % have;
            for (int r = sample.NumTable.rowLower(); r <= sample.NumTable.rowUpper(); ++r)
                sample.NumTable(r, i) = sample.NumTable(r, from);
            for (int r = sample.RecVars.rowLower(); r <= sample.RecVars.rowUpper(); ++r)
                sample.RecVars(r, i) = sample.RecVars(r, from);
        }
        sample.RecCount = 1000;
        require(portfoliofile::Save(folder.filePath(name), portfolio::FileTables(sample)), "portfolio written");
        grid.resize(632, 400);
        grid.show();
        anchorView.resize(632, 400);
        anchorView.setModel(&anchorModel);
        anchorView.show();
        action();
        require(state.RecCount == 1000 && grid.rows() > 1000, "All Records table");
        for (int r = 1; r < grid.rows(); ++r) {
            QStringList row;
            for (int c = 0; c < grid.cols(); ++c)
                row << grid.text(r, c);
            cells << row;
        }
    }
    void action() override
    {
        state = PortfolioState();
        const auto loaded = portfolio::LoadPortfolio(state, folder.path() + QLatin1Char('/'), name);
        require(state.RecCount == 1000, "portfolio loaded");
        portfolio::SortRecords(state);
        state.SelFund = portfolio::AllRecords;
        const portfolio::TableContent table = portfolio::FillRecordsTable(state);
        grid.setUp(table.grid);
        grid.setRowTexts(1, table.body);
        paintPending();
    }
    void anchor() override
    {
        anchorModel.clear();
        anchorModel.setColumnCount(cells.value(0).size());
        for (const QStringList &row : std::as_const(cells)) {
            QList<QStandardItem *> items;
            for (const QString &text : row)
                items << new QStandardItem(text);
            anchorModel.appendRow(items);
        }
        paintPending();
    }
};

// The sample net worth statement loaded into the worksheet and shown in
// both of the form's grids, painted, against the plain tables filled with
// the same texts.
struct NetWorthLoad : Case {
    Program program;
    NetWorthForm *form = program.open<NetWorthForm>("NetWorth");
    std::unique_ptr<PlainTable> assets;
    std::unique_ptr<PlainTable> liabilities;

    NetWorthLoad()
    {
        action();
        Grid *a = form->grid(networth::Side::Assets);
        Grid *l = form->grid(networth::Side::Liabilities);
        require(!a->text(1, 0).isEmpty() && !l->text(1, 0).isEmpty(), "net worth statement");
        assets = std::make_unique<PlainTable>(*a, gridTexts(*a));
        liabilities = std::make_unique<PlainTable>(*l, gridTexts(*l));
    }
    void action() override
    {
        const auto failure = networth::LoadSheet(program.state.NetWorth.Worksheet, datafolders::SamplesFolder() + QLatin1Char('/'),
                                                 QStringLiteral("NetSampl.PQW"));
        require(!failure, "net worth file");
        for (const networth::Side side : {networth::Side::Assets, networth::Side::Liabilities})
            networth::ShowSide(program.state.NetWorth.Worksheet, side, *form->grid(side));
        paintPending();
    }
    void anchor() override
    {
        assets->fill();
        liabilities->fill();
    }
};

// ---------------------------------------------------------------- forms

// What a form holds, as plain Qt widgets: each child's kind, place and
// texts, the cells of its tables and the items of its lists and boxes, its
// font where it is not the one it takes from its parent (a text in the
// form's larger type is more to draw), and a label's alignment and whether
// it breaks its text into lines. The anchor of a form's opening builds it
// anew, shows it and paints it.
struct PlainNode {
    enum Kind { Container, Label, Button, Radio, Check, Line, Combo, Table, List, Group, Drawing, TextBox } kind = Container;
    bool editable = false;   // a combo box that takes typing
    QRect geometry;
    std::optional<QFont> font;
    bool wraps = false;   // a label that breaks its text into lines
    Qt::Alignment align;
    QString text;
    QStringList items;
    std::vector<QStringList> cells;
    std::vector<PlainNode> children;
};

QStringList modelColumn(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    if (model)
        for (int r = 0; r < model->rowCount(); ++r)
            texts << model->index(r, column).data().toString();
    return texts;
}

PlainNode plainOf(const QWidget *w)
{
    PlainNode node;
    node.geometry = w->geometry();
    const QFont inherited = w->parentWidget() ? w->parentWidget()->font() : QApplication::font();
    if (w->font() != inherited)
        node.font = w->font();
    if (auto *table = qobject_cast<const QTableView *>(w)) {
        node.kind = PlainNode::Table;
        const QAbstractItemModel *model = table->model();
        for (int r = 0; model && r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c)
                row << model->index(r, c).data().toString();
            node.cells.push_back(row);
        }
        return node;
    }
    if (auto *list = qobject_cast<const QAbstractItemView *>(w)) {
        node.kind = PlainNode::List;
        node.items = modelColumn(list->model(), 0);
        return node;
    }
    if (auto *combo = qobject_cast<const QComboBox *>(w)) {
        node.kind = PlainNode::Combo;
        node.items = modelColumn(combo->model(), 0);
        node.text = combo->currentText();
        node.editable = combo->isEditable();
        return node;
    }
    if (auto *box = qobject_cast<const QPlainTextEdit *>(w)) {
        node.kind = PlainNode::TextBox;
        node.text = box->toPlainText();
        return node;
    }
    if (auto *line = qobject_cast<const QLineEdit *>(w)) {
        node.kind = PlainNode::Line;
        node.text = line->text();
        return node;
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
        node.kind = qobject_cast<const QRadioButton *>(w) ? PlainNode::Radio
                    : qobject_cast<const QCheckBox *>(w)  ? PlainNode::Check
                                                          : PlainNode::Button;
        node.text = button->text();
        return node;
    }
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        node.kind = PlainNode::Label;
        node.text = label->text();
        node.wraps = label->wordWrap();
        node.align = label->alignment();
        return node;
    }
    if (auto *group = qobject_cast<const QGroupBox *>(w)) {
        node.kind = PlainNode::Group;
        node.text = group->title();
    } else if (w->metaObject() != &QWidget::staticMetaObject && w->metaObject() != &QFrame::staticMetaObject
               && w->children().isEmpty()) {
        node.kind = PlainNode::Drawing;   // a widget that paints itself: the chart
        return node;
    }
    for (const QObject *child : w->children())
        if (auto *cw = qobject_cast<const QWidget *>(child); cw && !cw->isWindow() && !cw->isHidden())
            node.children.push_back(plainOf(cw));
    return node;
}

void buildPlain(const PlainNode &node, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (node.kind) {
    case PlainNode::Container: w = new QWidget(parent); break;
    case PlainNode::Group: w = new QGroupBox(node.text, parent); break;
    case PlainNode::Label: {
        auto *label = new QLabel(node.text, parent);
        label->setWordWrap(node.wraps);
        label->setAlignment(node.align);
        w = label;
        break;
    }
    case PlainNode::Button: w = new QPushButton(node.text, parent); break;
    case PlainNode::Radio: w = new QRadioButton(node.text, parent); break;
    case PlainNode::Check: w = new QCheckBox(node.text, parent); break;
    case PlainNode::Line: w = new QLineEdit(node.text, parent); break;
    case PlainNode::Drawing: w = new PlainBars(); w->setParent(parent); break;
    case PlainNode::Combo: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(node.editable);
        combo->addItems(node.items);
        combo->setCurrentText(node.text);
        w = combo;
        break;
    }
    case PlainNode::List: {
        auto *list = new QListWidget(parent);
        list->addItems(node.items);
        w = list;
        break;
    }
    case PlainNode::TextBox: {
        auto *box = new QPlainTextEdit(parent);
        box->setPlainText(node.text);
        w = box;
        break;
    }
    case PlainNode::Table: {
        auto *table = new QTableWidget(parent);
        table->setRowCount(int(node.cells.size()));
        table->setColumnCount(node.cells.empty() ? 0 : int(node.cells.front().size()));
        for (int r = 0; r < int(node.cells.size()); ++r)
            for (int c = 0; c < node.cells[std::size_t(r)].size(); ++c)
                table->setItem(r, c, new QTableWidgetItem(node.cells[std::size_t(r)].at(c)));
        w = table;
        break;
    }
    }
    w->setGeometry(node.geometry);
    if (node.font)
        w->setFont(*node.font);
    for (const PlainNode &child : node.children)
        buildPlain(child, w);
}

// A form opened from its button until it is painted, against a plain
// QWidget window holding the same number and kinds of widgets (built,
// shown and painted). Before each opening the form is left by its Exit
// button.
struct FormOpen : Case {
    Program program;
    std::function<QPushButton *(Program &)> opener;
    QWidget *form = nullptr;
    PlainNode plain;
    std::unique_ptr<QWidget> anchorWindow;

    QPushButton *button = nullptr;
    QList<QWidget *> shownBefore;

    // check, when given, refuses a first opening that does not show what
    // the case claims to time (the loaded records, the sample's lines).
    // then, when given, is timed with the opening: what the form is given
    // to show once it is open (a file loaded into it).
    std::function<void(QWidget *)> then;

    explicit FormOpen(std::function<QPushButton *(Program &)> openButton,
                      const std::function<bool(QWidget *)> &check = {}, std::function<void(QWidget *)> opened = {})
        : opener(std::move(openButton)), then(std::move(opened))
    {
        ready();
        action();
        require(!check || check(form), "the opened form's contents");
        plain = plainOf(form);
        plain.geometry = QRect(QPoint(0, 0), form->size());
        prepare();
    }
    // The button that opens the form, found before the timed click.
    void ready()
    {
        button = opener(program);
        shownBefore.clear();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shownBefore << w;
    }
    void prepare() override
    {
        if (form) {
            QPushButton *exit = nullptr;
            for (auto *b : form->findChildren<QPushButton *>())
                if (b->text().startsWith(QLatin1String("E&xit")) && b->isVisible())
                    exit = b;
            require(exit, "the form's Exit button");
            exit->click();
            form = nullptr;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            paintPending();
        }
        ready();
    }
    void prepareAnchor() override
    {
        anchorWindow.reset();
        paintPending();
    }
    void action() override
    {
        button->click();
        QWidget *opened = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !shownBefore.contains(w) && !qobject_cast<Backdrop *>(w))
                opened = w;
        require(opened, "the opened form");
        form = opened;
        if (then)
            then(form);
        paintPending();
    }
    void anchor() override
    {
        anchorWindow = std::make_unique<QWidget>();
        anchorWindow->resize(plain.geometry.size());
        if (plain.font)
            anchorWindow->setFont(*plain.font);
        for (const PlainNode &child : plain.children)
            buildPlain(child, anchorWindow.get());
        anchorWindow->show();
        paintPending();
    }
};

QPushButton *menuButton(Program &program, const QString &name)
{
    auto *b = program.shell.menu()->findChild<QPushButton *>(name);
    require(b, "menu button");
    return b;
}

// The visible top-level window of a kind, or null.
template <class Form>
Form *visibleForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<Form *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// A portfolio of 30 funds and 1000 records, written once for the run from
// the sample's records repeated and spread over the funds in turn, so that
// every fund holds records.
struct BenchPortfolio {
    QTemporaryDir folder;
    const QString name = QStringLiteral("BENCH30.PQS");

    BenchPortfolio()
    {
        PortfolioState sample;
        const auto loaded = portfolio::LoadPortfolio(sample, datafolders::SamplesFolder() + QLatin1Char('/'),
                                                     QStringLiteral("Dtasampl.PQS"));
        require(sample.RecCount > 0, "sample portfolio");
        const int have = sample.RecCount;
        for (int i = have + 1; i <= portfolio::MaxRecords; ++i) {
            const int from = 1 + (i - 1) % have;
            for (int r = sample.NumTable.rowLower(); r <= sample.NumTable.rowUpper(); ++r)
                sample.NumTable(r, i) = sample.NumTable(r, from);
            for (int r = sample.RecVars.rowLower(); r <= sample.RecVars.rowUpper(); ++r)
                sample.RecVars(r, i) = sample.RecVars(r, from);
        }
        sample.RecCount = qint16(portfolio::MaxRecords);
        for (int i = 1; i <= sample.RecCount; ++i)
            sample.NumTable(portfolio::field::Fund, i) = Currency::fromInt(1 + (i - 1) % portfolio::MaxFunds);
        for (int f = 1; f <= portfolio::MaxFunds; ++f) {
            sample.FundNames(0, f) = QStringLiteral("Fund Number %1 Growth").arg(f);
            sample.FundNames(1, f) = portfolio::NumberText(f);
        }
        sample.FundCount = qint16(portfolio::MaxFunds);
        require(portfoliofile::Save(folder.filePath(name), portfolio::FileTables(sample)), "portfolio written");
    }
    static const BenchPortfolio &get()
    {
        static const BenchPortfolio one;
        return one;
    }
};

// The fund menu, opened from the main menu with a portfolio loaded when it
// is not shown already, and one of its buttons.
QPushButton *fundMenuButton(Program &program, const QString &folder, const QString &file, const char *button)
{
    FundMenu *fundMenu = visibleForm<FundMenu>();
    if (!fundMenu) {
        menuButton(program, QStringLiteral("Manager"))->click();
        fundMenu = visibleForm<FundMenu>();
        require(fundMenu, "fund menu");
        require(fundMenu->loadNamed(folder + QLatin1Char('/'), file), "portfolio loaded");
    }
    return buttonOf(fundMenu, button);
}

// The number of rows of a form's first grid.
int gridRows(QWidget *form)
{
    auto *grid = form->findChild<Grid *>();
    return grid ? grid->rows() : 0;
}

// The file dialog of the fund menu's Load opened on a folder of 1000
// portfolio files, shown until painted and cancelled, against a plain
// window of the same widgets (its file list holding the same 1000 names)
// shown, painted and closed.
struct FileDialogOpen : Case {
    QTemporaryDir folder;
    Program program;
    QPushButton *load = nullptr;
    PlainNode plain;
    bool captured = false;
    int listed = 0;

    FileDialogOpen()
    {
        for (int i = 1; i <= 1000; ++i) {
            QFile f(folder.filePath(QStringLiteral("FUND%1.PQS").arg(i, 4, 10, QLatin1Char('0'))));
            require(f.open(QIODevice::WriteOnly), "file of the folder");
            f.write("0,0,\"All Records\",\"31\"\n");
        }
        settings::SetLastFolder(filechoice::PortfolioKind, folder.path());
        load = fundMenuButton(program, datafolders::SamplesFolder(), QStringLiteral("Dtasampl.PQS"), "Loadfile");
        action();
        require(captured && listed >= 1000, "the file dialog listing the folder");
    }
    void action() override
    {
        program.dialogs.modalScripts.append([this](QDialog &dialog) {
            dialog.show();
            paintPending();
            if (!captured) {
                plain = plainOf(&dialog);
                plain.geometry = QRect(QPoint(0, 0), dialog.size());
                if (auto *files = dialog.findChild<QListWidget *>(QStringLiteral("filOpenList")))
                    listed = files->count();
                captured = true;
            }
            buttonOf(&dialog, "Xbutton")->click();
        });
        load->click();
    }
    void anchor() override
    {
        QWidget window;
        window.resize(plain.geometry.size());
        for (const PlainNode &child : plain.children)
            buildPlain(child, &window);
        window.show();
        paintPending();
    }
};

// ---------------------------------------------------------------- start-up

struct Child {
    double seconds = 0;
    double peakKiB = 0;
};

// Where the start-up probes show their windows: Qt's offscreen platform, or
// the X server of DISPLAY (the one the bench started when none was set).
enum class Screen { Offscreen, X11 };

QByteArray g_display;   // empty: no X server to start on

Child runChild(const QString &program, Screen screen, bool untilPrinter)
{
    const QByteArray path = program.toLocal8Bit();
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
    // The bench's own environment, with the probe's platform and goal.
    std::vector<QByteArray> envText;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("QT_QPA_PLATFORM=") && !entry.startsWith("DISPLAY=")
            && !entry.startsWith("LEDGERWICK_PROBE_UNTIL="))
            envText.push_back(entry);
    }
    if (screen == Screen::X11) {
        envText.push_back("QT_QPA_PLATFORM=xcb");
        envText.push_back("DISPLAY=" + g_display);
    } else {
        envText.push_back("QT_QPA_PLATFORM=offscreen");
    }
    if (untilPrinter)
        envText.push_back("LEDGERWICK_PROBE_UNTIL=printer");
    std::vector<char *> env;
    for (QByteArray &entry : envText)
        env.push_back(entry.data());
    env.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + path.toStdString());
    }
    int status = 0;
    const bool ended = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    char text[64] = {};
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    if (!ended || got <= 0)
        throw std::runtime_error(path.toStdString() + " did not end after its first paint");
    return {seconds, std::atof(text)};
}

// The program started as it ships until its menu is painted (or until the
// printer query after that paint is answered), against the bare window of
// 15 buttons (asking the printer the same); the two run in turn, each in its
// own process.
struct StartUp : Case {
    Screen screen;
    bool untilPrinter;
    QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/ledgerwick_start_probe");
    QString bare = QCoreApplication::applicationDirPath()
                   + (untilPrinter ? QStringLiteral("/ledgerwick_bare_window_printer")
                                   : QStringLiteral("/ledgerwick_bare_window"));
    Child last;
    Child lastAnchor;

    StartUp(Screen on, bool printer) : screen(on), untilPrinter(printer)
    {
        if (screen == Screen::X11 && g_display.isEmpty())
            throw std::runtime_error("skipped: no X server (DISPLAY is unset and Xvfb is not installed)");
        action();
        anchor();
    }
    void action() override
    {
        last = runChild(probe, screen, untilPrinter);
        extra["peak_kib"] = last.peakKiB;
        extra["memory_ratio"] = last.peakKiB / lastAnchor.peakKiB;
    }
    void anchor() override
    {
        lastAnchor = runChild(bare, screen, untilPrinter);
        extra["anchor_peak_kib"] = lastAnchor.peakKiB;
    }
};

// An X server of the bench's own, Xvfb on the first free display, for the
// start-up cases under X when no DISPLAY was given; ended with the bench.
class OwnXServer {
public:
    OwnXServer()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            g_display = qgetenv("DISPLAY");
            return;
        }
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            std::fprintf(stderr, "Xvfb is not installed and DISPLAY is unset: the start-up cases under X are skipped\n");
            return;
        }
        int fd[2];
        if (pipe(fd) != 0)
            return;
        const QByteArray path = xvfb.toLocal8Bit();
        const QByteArray displayFd = QByteArray::number(fd[1]);
        char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>("-displayfd"),
                        const_cast<char *>(displayFd.constData()), const_cast<char *>("-nolisten"),
                        const_cast<char *>("tcp"), const_cast<char *>("-screen"), const_cast<char *>("0"),
                        const_cast<char *>("1280x1024x24"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fd[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&m_pid, path.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fd[1]);
        if (spawned != 0) {
            close(fd[0]);
            m_pid = 0;
            return;
        }
        // Xvfb writes its display number once it takes connections.
        char text[16] = {};
        ssize_t got = 0;
        while (got < ssize_t(sizeof text - 1)) {
            const ssize_t n = read(fd[0], text + got, sizeof text - 1 - std::size_t(got));
            if (n <= 0 || text[got + n - 1] == '\n') {
                got += std::max<ssize_t>(n, 0);
                break;
            }
            got += n;
        }
        close(fd[0]);
        const int number = std::atoi(text);
        if (got <= 0 || (number == 0 && text[0] != '0')) {
            std::fprintf(stderr, "Xvfb did not start: the start-up cases under X are skipped\n");
            return;
        }
        g_display = ":" + QByteArray::number(number);
        std::fprintf(stderr, "started Xvfb on %s for the start-up cases under X\n", g_display.constData());
    }
    ~OwnXServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = 0;
};

// A broker's CSV file of 1000 rows (purchases, sales, dividends and fees of
// five funds, in date order) read, mapped, planned and imported into an
// empty portfolio, against parsing the same bytes with libcsv alone.
struct Import1000 : Case {
    QByteArray csv;
    PortfolioState empty;
    long fields = 0;

    Import1000()
    {
        csv = "Date,Action,Symbol,Description,Quantity,Price,Fees & Comm,Amount\r\n";
        const char *funds[] = {"Northwind Growth Fund", "Harbour Bond Fund", "Maple Leaf Industries",
                               "Cedar Income Trust", "Summit Technology"};
        QDate date(2010, 1, 4);
        for (int i = 0; i < 1000; ++i, date = date.addDays(3)) {
            const QByteArray fund = funds[i % 5];
            const QByteArray d = date.toString(QStringLiteral("MM/dd/yyyy")).toLatin1();
            switch (i / 5 % 4) {
            case 0: csv += d + ",Buy,X," + fund + ",100,12.50,9.95,\"-1,259.95\"\r\n"; break;
            case 1: csv += d + ",Sell,X," + fund + ",40,13.10,9.95,514.05\r\n"; break;
            case 2: csv += d + ",Dividend,X," + fund + ",,,,22.40\r\n"; break;
            default: csv += d + ",Fee,X," + fund + ",,,4.00,-4.00\r\n"; break;
            }
        }
        portfolio::CreateTables(empty);
        action();
    }
    void action() override
    {
        namespace ic = portfolio::importcsv;
        const csvfile::ReadResult read = csvfile::Read(csv);
        require(read.table.has_value(), "broker file read");
        const ic::Plan plan = ic::MakePlan(empty, *read.table, ic::GuessMapping(*read.table).mapping);
        require(plan.records.size() == 1000, "1000 records ready");
        PortfolioState state = empty;
        require(ic::ApplyPlan(state, plan) && state.RecCount == 1000, "1000 records imported");
    }
    void anchor() override
    {
        csv_parser parser;
        csv_init(&parser, 0);
        fields = 0;
        auto onField = [](void *, size_t, void *data) { ++*static_cast<long *>(data); };
        csv_parse(&parser, csv.constData(), size_t(csv.size()), onField, nullptr, &fields);
        csv_fini(&parser, onField, nullptr, &fields);
        csv_free(&parser);
        require(fields == 8008, "fields parsed");
    }
};

// The performance report's case lives in performance.h.
struct Performance1000 : Case {
    PerformanceBench bench;
    void action() override { bench.action(); }
    void anchor() override { bench.anchor(); }
};

// ---------------------------------------------------------------- targets

struct Target {
    std::string name;
    std::string title;
    double ratio = 0;        // the highest ratio allowed; 0 for none
    double ms = 0;           // the highest median in milliseconds; 0 for none (never fails)
    double memoryRatio = 0;  // start-up only
    int iterations = 1;
    std::function<std::unique_ptr<Case>()> make;
};

const std::vector<Target> &targets()
{
    static const std::vector<Target> all = {
        {"start_to_painted_menu", "start to painted menu", 1.10, 0, 1.10, 1,
         [] { return std::make_unique<StartUp>(Screen::Offscreen, false); }},
        {"start_to_printer_query", "start to printer query answered", 0, 0, 0, 1,
         [] { return std::make_unique<StartUp>(Screen::Offscreen, true); }},
        {"start_to_painted_menu_x11", "start to painted menu, under X", 1.10, 0, 1.10, 1,
         [] { return std::make_unique<StartUp>(Screen::X11, false); }},
        {"start_to_printer_query_x11", "start to printer query answered, under X", 0, 0, 0, 1,
         [] { return std::make_unique<StartUp>(Screen::X11, true); }},
        {"loan480_calculate_repaint", "loan 480 Calculate + repaint", 1.2, 5, 0, 4,
         [] {
             return std::make_unique<GridCalculate<MortgageForm>>("LoanPmt", "InTerm", QStringLiteral("480"), "Calc4", 480);
         }},
        {"loan480_domain", "loan 480 domain (calculate and format)", 10, 0, 0, 8,
         [] { return std::make_unique<LoanDomain>(); }},
        {"plan401k_50_repaint", "401(k) 50 years + repaint", 0, 4, 0, 4,
         [] {
             return std::make_unique<GridCalculate<Planner401kForm>>("Plan401K", "InNumYears", QStringLiteral("50"), "Calc", 50);
         }},
        {"comparisons23_repaint", "23 savings comparisons + repaint", 0, 4, 0, 2,
         [] { return std::make_unique<Comparisons>(); }},
        {"chart480_open_paint", "chart 480 points: open + paint", 0, 8, 0, 2,
         [] { return std::make_unique<ChartOpen>(); }},
        {"chart480_3d_2d", "chart 480 points: 3D then 2D", 0, 12, 0, 2,
         [] { return std::make_unique<ChartSwitch>(); }},
        {"loan480_pdf", "loan 480 to PDF", 1.3, 15, 0, 2, [] { return std::make_unique<LoanPdf>(); }},
        {"chart_pdf", "chart to PDF", 2, 40, 0, 1, [] { return std::make_unique<ChartPdf>(); }},
        {"portfolio1000_load_sort_table", "1000 portfolio records: load + sort + table", 2, 30, 0, 1,
         [] { return std::make_unique<Portfolio1000>(); }},
        {"networth_load_grids", "net worth file load + both grids", 0, 5, 0, 2,
         [] { return std::make_unique<NetWorthLoad>(); }},
        {"import1000", "1000-row broker CSV: read + plan + import", 0, 50, 0, 1,
         [] { return std::make_unique<Import1000>(); }},
        {"performance1000", "performance report, 1000 records in 30 funds", 0, 5, 0, 4,
         [] { return std::make_unique<Performance1000>(); }},
    };
    return all;
}

// Every form opened from its button to painted.
std::vector<Target> formTargets()
{
    std::vector<Target> all;
    for (const calculator::Description &d : calculator::Calculators()) {
        if (d.menuButton.isEmpty())
            continue;
        const QString button = d.menuButton;
        all.push_back({"open_" + button.toStdString(), "open " + button.toStdString(), 1.3, 16, 0, 1,
                       [button] {
                           return std::make_unique<FormOpen>([button](Program &p) { return menuButton(p, button); });
                       }});
    }
    all.push_back({"open_chart", "open the chart form (loan 480)", 1.3, 16, 0, 1, [] {
                       auto c = std::make_unique<FormOpen>([](Program &p) -> QPushButton * {
                           QWidget *form = nullptr;
                           for (QWidget *w : QApplication::topLevelWidgets())
                               if (qobject_cast<MortgageForm *>(w) && w->isVisible())
                                   form = w;
                           if (!form)
                               form = openLoan480(p);
                           return buttonOf(form, "Graphs");
                       });
                       return c;
                   }});
    // The fund menu opens in under a millisecond: a repetition times four
    // openings, so that one stray opening does not make the case noisy.
    all.push_back({"open_fund_menu", "open the fund menu", 1.3, 16, 0, 4, [] {
                       return std::make_unique<FormOpen>(
                           [](Program &p) { return menuButton(p, QStringLiteral("Manager")); });
                   }});
    all.push_back({"open_net_worth", "open the net worth statement", 1.3, 16, 0, 1, [] {
                       return std::make_unique<FormOpen>(
                           [](Program &p) { return menuButton(p, QStringLiteral("NetWorth")); });
                   }});
    all.push_back({"open_record_entry", "open the record entry form (sample)", 1.3, 16, 0, 1, [] {
                       return std::make_unique<FormOpen>(
                           [](Program &p) {
                               return fundMenuButton(p, datafolders::SamplesFolder(), QStringLiteral("Dtasampl.PQS"),
                                                     "Editrec");
                           },
                           [](QWidget *form) { return qobject_cast<RecordEntryForm *>(form) != nullptr; });
                   }});
    all.push_back({"open_records_table", "open the records table (1000 records)", 1.3, 16, 0, 1, [] {
                       return std::make_unique<FormOpen>(
                           [](Program &p) {
                               const BenchPortfolio &file = BenchPortfolio::get();
                               // The fund chooser answered with All Records.
                               p.dialogs.modalScripts.append(
                                   [](QDialog &chooser) { buttonOf(&chooser, "AllRec")->click(); });
                               return fundMenuButton(p, file.folder.path(), file.name, "Display");
                           },
                           [](QWidget *form) { return gridRows(form) > portfolio::MaxRecords; });
                   }});
    all.push_back({"open_current_value", "open the current value form (30 funds)", 1.3, 16, 0, 1, [] {
                       return std::make_unique<FormOpen>(
                           [](Program &p) {
                               const BenchPortfolio &file = BenchPortfolio::get();
                               return fundMenuButton(p, file.folder.path(), file.name, "CompCurr");
                           },
                           [](QWidget *form) {
                               return qobject_cast<CurrentValueForm *>(form) && gridRows(form) > portfolio::MaxFunds;
                           });
                   }});
    all.push_back({"open_net_worth_sample", "open the net worth statement (sample)", 1.3, 16, 0, 1, [] {
                       return std::make_unique<FormOpen>(
                           [](Program &p) { return menuButton(p, QStringLiteral("NetWorth")); },
                           [](QWidget *form) {
                               auto *sheet = qobject_cast<NetWorthForm *>(form);
                               return sheet && !sheet->grid(networth::Side::Assets)->text(1, 0).trimmed().isEmpty();
                           },
                           // The form opens empty; the sample is loaded into it as when it is
                           // opened from the file manager.
                           [](QWidget *form) {
                               require(qobject_cast<NetWorthForm *>(form)->loadNamed(
                                           datafolders::SamplesFolder() + QLatin1Char('/'), QStringLiteral("NetSampl.PQW")),
                                       "net worth sample");
                           });
                   }});
    all.push_back({"open_file_dialog", "open the file dialog (1000 files)", 1.3, 16, 0, 1,
                   [] { return std::make_unique<FileDialogOpen>(); }});
    return all;
}

const std::vector<Target> &allTargets()
{
    static const std::vector<Target> all = [] {
        std::vector<Target> list = targets();
        for (Target &t : formTargets())
            list.push_back(std::move(t));
        return list;
    }();
    return all;
}

// What a case's repetitions gave.
struct Result {
    std::vector<double> ms, anchorMs, ratio;
    std::map<std::string, std::vector<double>> extra;
    std::string error;
};

std::map<std::string, Result> g_results;

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const auto lo = std::size_t(std::floor(at));
    const auto hi = std::size_t(std::ceil(at));
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

double median(const std::vector<double> &v) { return quantile(v, 0.5); }

// The interquartile spread against the median: a few stray repetitions do
// not make a case noisy, a wide middle does.
double spread(const std::vector<double> &v) { return (quantile(v, 0.75) - quantile(v, 0.25)) / median(v); }

void runTarget(benchmark::State &st, const Target &target)
{
    Result &result = g_results[target.name];
    std::unique_ptr<Case> c;
    try {
        c = target.make();
    } catch (const std::exception &e) {
        result.error = e.what();
        st.SkipWithError(e.what());
        return;
    }
    double sumCase = 0, sumAnchor = 0;
    std::map<std::string, double> sumExtra;
    int n = 0;
    try {
        for (auto _ : st) {
            c->prepareAnchor();
            settle();
            const double a = secondsOf([&] { c->anchor(); });
            c->prepare();
            settle();
            const double t = secondsOf([&] { c->action(); });
            st.SetIterationTime(t);
            sumCase += t;
            sumAnchor += a;
            for (const auto &[k, v] : c->extra)
                sumExtra[k] += v;
            ++n;
        }
    } catch (const std::exception &e) {
        result.error = e.what();
        st.SkipWithError(e.what());
        return;
    }
    if (n == 0)
        return;
    const double ms = sumCase / n * 1e3, anchorMs = sumAnchor / n * 1e3;
    result.ms.push_back(ms);
    result.anchorMs.push_back(anchorMs);
    result.ratio.push_back(ms / anchorMs);
    st.counters["anchor_ms"] = anchorMs;
    st.counters["ratio"] = ms / anchorMs;
    for (const auto &[k, v] : sumExtra) {
        result.extra[k].push_back(v / n);
        st.counters[k] = v / n;
    }
}

void registerTarget(const Target &target)
{
    benchmark::RegisterBenchmark(target.name.c_str(), [&target](benchmark::State &st) { runTarget(st, target); })
        ->UseManualTime()
        ->Iterations(target.iterations)
        ->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}

QString fixed(double v, int decimals) { return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'f', decimals); }

} // namespace

int main(int argc, char *argv[])
{
    QString out = QStringLiteral("bench-results.json");
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--out" && i + 1 < argc)
            out = QString::fromLocal8Bit(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int benchArgc = int(args.size());
    args.push_back(nullptr);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The probes started from here inherit a runtime folder of their own.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // The offscreen platform cannot raise a window; the forms ask all the same.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (!text.contains(QLatin1String("does not support raise()")))
            previous(type, context, text);
    });
    // The heap keeps freed memory, as the program's does from its menu's
    // first paint on.
    KeepFreedMemory();
    QApplication app(argc, argv);
    SetUpApplication(app);
    OwnXServer xServer;

    benchmark::Initialize(&benchArgc, args.data());
    for (const Target &target : allTargets())
        registerTarget(target);
    benchmark::ConsoleReporter console;
    benchmark::RunSpecifiedBenchmarks(&console);

    // A case whose repetitions spread too widely is run once more.
    QStringList noisy;
    for (const Target &target : allTargets()) {
        auto found = g_results.find(target.name);
        if (found == g_results.end() || found->second.error.size() || found->second.ratio.empty())
            continue;
        const bool ratioJudged = target.ratio > 0;
        const std::vector<double> &judged = ratioJudged ? found->second.ratio : found->second.ms;
        if (spread(judged) > kNoisySpread) {
            g_results.erase(found);
            benchmark::RunSpecifiedBenchmarks(&console, "^" + target.name + "/");
            const Result &again = g_results[target.name];
            if (again.error.empty() && spread(ratioJudged ? again.ratio : again.ms) > kNoisySpread)
                noisy << QString::fromStdString(target.name);
        }
    }

    bool failed = false;
    QJsonArray cases;
    std::printf("\n%-40s %10s %10s %10s %10s %8s %8s  %s\n", "case", "min ms", "median ms", "max ms", "anchor ms",
                "ratio", "target", "verdict");
    for (const Target &target : allTargets()) {
        if (!g_results.count(target.name))
            continue;   // left out by a filter
        const Result &r = g_results[target.name];
        QJsonObject o;
        o[QStringLiteral("name")] = QString::fromStdString(target.name);
        o[QStringLiteral("title")] = QString::fromStdString(target.title);
        QString verdict;
        if (r.error.rfind("skipped", 0) == 0) {
            verdict = QString::fromStdString(r.error);   // not judged
        } else if (!r.error.empty() || r.ms.empty()) {
            verdict = QStringLiteral("error: ") + QString::fromStdString(r.error);
            failed = true;
        } else {
            const double ratio = median(r.ratio), ms = median(r.ms);
            const bool isNoisy = noisy.contains(QString::fromStdString(target.name));
            QStringList missed;
            if (target.ratio > 0 && ratio > target.ratio)
                missed << QStringLiteral("ratio %1 > %2").arg(fixed(ratio, 2), fixed(target.ratio, 2));
            if (target.memoryRatio > 0) {
                const double memory = median(r.extra.at("memory_ratio"));
                o[QStringLiteral("memory_ratio")] = memory;
                o[QStringLiteral("peak_kib")] = median(r.extra.at("peak_kib"));
                o[QStringLiteral("anchor_peak_kib")] = median(r.extra.at("anchor_peak_kib"));
                o[QStringLiteral("memory_ratio_target")] = target.memoryRatio;
                if (memory > target.memoryRatio)
                    missed << QStringLiteral("memory %1 > %2").arg(fixed(memory, 2), fixed(target.memoryRatio, 2));
            }
            const bool ratioFails = !missed.isEmpty();
            if (target.ms > 0 && ms > target.ms)
                missed << QStringLiteral("%1 ms > %2 ms").arg(fixed(ms, 2), fixed(target.ms, 1));
            if (isNoisy)
                verdict = QStringLiteral("noisy") + (missed.isEmpty() ? QString() : QStringLiteral(": ") + missed.join(QStringLiteral(", ")));
            else if (missed.isEmpty())
                verdict = QStringLiteral("met");
            else
                verdict = QStringLiteral("missed: ") + missed.join(QStringLiteral(", "));
            if (ratioFails && !isNoisy)
                failed = true;
            o[QStringLiteral("min_ms")] = *std::min_element(r.ms.begin(), r.ms.end());
            o[QStringLiteral("median_ms")] = ms;
            o[QStringLiteral("max_ms")] = *std::max_element(r.ms.begin(), r.ms.end());
            o[QStringLiteral("anchor_median_ms")] = median(r.anchorMs);
            o[QStringLiteral("ratio")] = ratio;
            o[QStringLiteral("spread")] = spread(target.ratio > 0 ? r.ratio : r.ms);
            o[QStringLiteral("repetitions")] = int(r.ms.size());
            if (target.ratio > 0)
                o[QStringLiteral("ratio_target")] = target.ratio;
            if (target.ms > 0)
                o[QStringLiteral("ms_target")] = target.ms;
            o[QStringLiteral("noisy")] = isNoisy;
            QString targetText;
            if (target.ratio > 0)
                targetText = fixed(target.ratio, 2) + QStringLiteral("x");
            else if (target.ms > 0)
                targetText = fixed(target.ms, 0) + QStringLiteral("ms");
            std::printf("%-40s %10s %10s %10s %10s %8s %8s  %s\n", target.title.c_str(),
                        qPrintable(fixed(o[QStringLiteral("min_ms")].toDouble(), 2)), qPrintable(fixed(ms, 2)),
                        qPrintable(fixed(o[QStringLiteral("max_ms")].toDouble(), 2)),
                        qPrintable(fixed(median(r.anchorMs), 2)), qPrintable(fixed(ratio, 2)),
                        qPrintable(targetText), qPrintable(verdict));
            if (target.memoryRatio > 0)
                std::printf("%-40s %10s %10s %10s %10s %8s %8s\n", "  peak memory (KiB)", "",
                            qPrintable(fixed(o[QStringLiteral("peak_kib")].toDouble(), 0)), "",
                            qPrintable(fixed(o[QStringLiteral("anchor_peak_kib")].toDouble(), 0)),
                            qPrintable(fixed(o[QStringLiteral("memory_ratio")].toDouble(), 2)),
                            qPrintable(fixed(target.memoryRatio, 2) + QStringLiteral("x")));
            o[QStringLiteral("verdict")] = verdict;
            cases.append(o);
            continue;
        }
        std::printf("%-40s %s\n", target.title.c_str(), qPrintable(verdict));
        o[QStringLiteral("verdict")] = verdict;
        cases.append(o);
    }
    // The summary: what was met and missed, and which cases were too noisy
    // to be judged, by name.
    int met = 0, missed = 0;
    for (const QJsonValue &v : std::as_const(cases)) {
        const QString verdict = v.toObject().value(QStringLiteral("verdict")).toString();
        if (verdict == QLatin1String("met"))
            ++met;
        else if (verdict.startsWith(QLatin1String("missed")) || verdict.startsWith(QLatin1String("error")))
            ++missed;
    }
    std::printf("\nsummary: %d met, %d missed, noisy (not judged): %s\n", met, missed,
                noisy.isEmpty() ? "none" : qPrintable(noisy.join(QStringLiteral(", "))));
    QFile file(out);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("cases"), cases}}).toJson());
        std::printf("\nwritten to %s\n", qPrintable(out));
    }
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
