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
#include "app/shell.h"
#include "app/start.h"
#include "gui/kit/chartwidget.h"
#include "gui/kit/dialogs.h"
#include "gui/chart/chartform.h"
#include "gui/kit/grid.h"
#include "gui/kit/qtprintdevice.h"
#include "gui/calc/savingsform.h"
#include "gui/calc/mortgageform.h"
#include "gui/calc/planner401kform.h"
#include "gui/networth/networthform.h"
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
#include "core/appstate.h"
#include "core/textgrid.h"
#include "support/scripteddialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <csv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    std::unique_ptr<PrintDevice> openPrintJob(QWidget *, const QString &title) override
    {
        return QtPrintDevice::forPdf(nextPdf(), title);
    }
    void printImage(QWidget *, const QImage &image, const QString &title) override
    {
        auto device = QtPrintDevice::forPdf(nextPdf(), title);
        device->printImage(image);
        device->endJob();
    }
    void printPicture(QWidget *, const QPicture &picture, const QSize &size, const QString &title) override
    {
        auto device = QtPrintDevice::forPdf(nextPdf(), title);
        device->printPicture(picture, size);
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
        require(program.state.ItemCount == itemCount, "calculated table");
        plain = std::make_unique<PlainTable>(*form->grid(), gridTexts(*form->grid()));
    }
    void action() override
    {
        buttonOf(form, calc)->click();
        paintPending();
    }
    void anchor() override { plain->fill(); }
};

// The loan schedule's domain part into an in-memory grid, against formatting
// the same cells' whole amounts as plain integers into the same grid.
struct LoanDomain : Case {
    AppState state;
    MemoryGrid grid;
    std::vector<std::array<qint64, 4>> wholes;

    LoanDomain()
    {
        grid.applyTexts(mortgage::GridSetup(mortgage::LoanMode));
        mortgage::SizeTables(state);
        state.InputVals[1] = Currency::fromInt(10000);
        state.InputVals[2] = Currency::fromInt(10);
        state.InputVals[3] = Currency::fromInt(480);
        action();
        require(grid.rows() == 484 && !grid.text(480, 3).isEmpty(), "loan schedule");
        for (int k = 1; k <= 480; ++k)
            wholes.push_back({k, state.NumTable(2, k).roundToWhole(), state.NumTable(3, k).roundToWhole(),
                              state.NumTable(4, k).roundToWhole()});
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
        QList<QStringList> rows;
        rows.reserve(int(wholes.size()));
        for (const auto &w : wholes)
            rows.append({QString::number(w[0]), QString::number(w[1]), QString::number(w[2]),
                         QString::number(w[3])});
        grid.setRowTexts(1, rows);
    }
};

// The savings comparisons grid with 22 rows, and the 23rd Calculate that
// fills it, painted. The form is opened anew before every timed Calculate.
struct Comparisons : Case {
    Program program;
    SavingsForm *form = nullptr;
    std::unique_ptr<PlainTable> plain;

    Comparisons()
    {
        prepare();
        action();
        require(form->grid()->text(23, 1).size() > 0, "comparisons grid");
        plain = std::make_unique<PlainTable>(*form->grid(), gridTexts(*form->grid()));
    }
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
    void anchor() override { plain->fill(); }
};

// The loan form calculated for 480 months.
MortgageForm *openLoan480(Program &program)
{
    auto *form = program.open<MortgageForm>("LoanPmt");
    enter(form, "InTerm", QStringLiteral("480"), "Calc4");
    buttonOf(form, "Calc4")->click();
    require(program.state.ItemCount == 480, "loan schedule");
    return form;
}

// The cases that start from the loan form calculated for 480 months.
struct LoanCase : Case {
    Program program;
    MortgageForm *form = openLoan480(program);
};

// A plain widget that draws 480 bars and the labels of two axes with
// QPainter: the anchor of the chart cases.
class PlainBars : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const double w = double(width() - 80) / 480;
        for (int i = 0; i < 480; ++i)
            p.fillRect(QRectF(60 + i * w, 40 + (i % 97), w, height() - 100 - (i % 97)), Qt::blue);
        for (int i = 0; i <= 10; ++i) {
            p.drawText(QPointF(4, 40 + i * (height() - 100) / 10.0), QString::number(10000 - i * 1000));
            p.drawText(QPointF(60 + i * 48 * w, height() - 40), QString::number(i * 48));
        }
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

// Lines of text drawn on a PDF page one call per line, a page every 59 lines.
void plainPdf(const QString &path, const QStringList &lines)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    QPainter p(&writer);
    p.setFont(QtPrintDevice::standardFont());
    const double step = QFontMetricsF(p.font(), &writer).height();
    double y = step;
    int onPage = 0;
    for (const QString &line : lines) {
        if (++onPage > 59) {
            writer.newPage();
            y = step;
            onPage = 1;
        }
        p.drawText(QPointF(0, y), line);
        y += step;
    }
}

// The 480-month table through To Printer into a PDF, against the same
// number of lines of the same length drawn on a PDF writer.
struct LoanPdf : LoanCase {
    QStringList lines;

    LoanPdf()
    {
        action();
        require(QFile(program.dialogs.folder.filePath(QStringLiteral("job1.pdf"))).size() > 1000, "loan PDF");
        for (int r = 0; r <= 482; ++r)
            lines << QStringLiteral("   %1      %2      %3      %4")
                         .arg(form->grid()->text(r, 0), form->grid()->text(r, 1), form->grid()->text(r, 2),
                              form->grid()->text(r, 3));
    }
    void action() override { buttonOf(form, "Ptr3")->click(); }
    void anchor() override { plainPdf(program.dialogs.folder.filePath(QStringLiteral("plain.pdf")), lines); }
};

// The loan's chart through To Printer into a PDF, against the plain bars
// drawn on a PDF writer.
struct ChartPdf : ChartOpen {
    ChartPdf() { ChartOpen::action(); }
    void prepare() override {}
    void action() override { buttonOf(program.shell.chartForm(), "Ptr")->click(); }
    void anchor() override
    {
        QPdfWriter writer(program.dialogs.folder.filePath(QStringLiteral("bars.pdf")));
        QPainter p(&writer);
        p.scale(writer.width() / double(bars.width()), writer.width() / double(bars.width()));
        bars.render(&p);
    }
};

// A portfolio of 1000 records, written once from the sample's records
// repeated in reverse order: loading it, sorting the records and filling
// the All Records table into a grid, painted, against a plain table view of
// a standard model given the same cells.
struct Portfolio1000 : Case {
    QTemporaryDir folder;
    const QString name = QStringLiteral("BENCH.PQS");
    AppState state;
    Grid grid;
    QStandardItemModel anchorModel;
    QTableView anchorView;
    QList<QStringList> cells;

    Portfolio1000()
    {
        AppState sample;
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
        state = AppState();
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
        const auto failure = networth::LoadSheet(program.state.Worksheet, datafolders::SamplesFolder() + QLatin1Char('/'),
                                                 QStringLiteral("NetSampl.PQW"));
        require(!failure, "net worth file");
        for (const networth::Side side : {networth::Side::Assets, networth::Side::Liabilities})
            networth::ShowSide(program.state.Worksheet, side, *form->grid(side));
        paintPending();
    }
    void anchor() override
    {
        assets->fill();
        liabilities->fill();
    }
};

// ---------------------------------------------------------------- start-up

struct Child {
    double seconds = 0;
    double peakKiB = 0;
};

Child runChild(const QString &program)
{
    const QByteArray path = program.toLocal8Bit();
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};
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
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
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

// The program started as it ships until its menu is painted, against the
// bare window of 15 buttons; the two run in turn, each in its own process.
struct StartUp : Case {
    QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/ledgerwick_start_probe");
    QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/ledgerwick_bare_window");
    Child last;
    Child lastAnchor;

    StartUp()
    {
        action();
        anchor();
    }
    void action() override
    {
        last = runChild(probe);
        extra["peak_kib"] = last.peakKiB;
        extra["memory_ratio"] = last.peakKiB / lastAnchor.peakKiB;
    }
    void anchor() override
    {
        lastAnchor = runChild(bare);
        extra["anchor_peak_kib"] = lastAnchor.peakKiB;
    }
};

// A broker's CSV file of 1000 rows (purchases, sales, dividends and fees of
// five funds, in date order) read, mapped, planned and imported into an
// empty portfolio, against parsing the same bytes with libcsv alone.
struct Import1000 : Case {
    QByteArray csv;
    AppState empty;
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
        AppState state = empty;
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
        {"start_to_painted_menu", "start to painted menu", 1.15, 0, 1.15, 1,
         [] { return std::make_unique<StartUp>(); }},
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
        {"loan480_pdf", "loan 480 to PDF", 0, 15, 0, 2, [] { return std::make_unique<LoanPdf>(); }},
        {"chart_pdf", "chart to PDF", 0, 40, 0, 1, [] { return std::make_unique<ChartPdf>(); }},
        {"portfolio1000_load_sort_table", "1000 portfolio records: load + sort + table", 2, 30, 0, 1,
         [] { return std::make_unique<Portfolio1000>(); }},
        {"networth_load_grids", "net worth file load + both grids", 0, 5, 0, 2,
         [] { return std::make_unique<NetWorthLoad>(); }},
        {"import1000", "1000-row broker CSV: read + plan + import", 0, 50, 0, 1,
         [] { return std::make_unique<Import1000>(); }},
    };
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
            const double a = secondsOf([&] { c->anchor(); });
            c->prepare();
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
    QApplication app(argc, argv);
    SetUpApplication(app);

    benchmark::Initialize(&benchArgc, args.data());
    for (const Target &target : targets())
        registerTarget(target);
    benchmark::ConsoleReporter console;
    benchmark::RunSpecifiedBenchmarks(&console);

    // A case whose repetitions spread too widely is run once more.
    QStringList noisy;
    for (const Target &target : targets()) {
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
    for (const Target &target : targets()) {
        if (!g_results.count(target.name))
            continue;   // left out by a filter
        const Result &r = g_results[target.name];
        QJsonObject o;
        o[QStringLiteral("name")] = QString::fromStdString(target.name);
        o[QStringLiteral("title")] = QString::fromStdString(target.title);
        QString verdict;
        if (!r.error.empty() || r.ms.empty()) {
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
    QFile file(out);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("cases"), cases}}).toJson());
        std::printf("\nwritten to %s\n", qPrintable(out));
    }
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
