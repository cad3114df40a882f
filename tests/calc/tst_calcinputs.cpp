// Every calculator's Calculate on inputs that no box lets through, and on
// random inputs from the extremes of every box, with its printout and its
// chart: nothing escapes, no figure is shown or printed so that it reads as
// another number, no NaN or infinity reaches the user, ItemCount stays >= 0.
#include "calc/capital.h"
#include "calc/compound.h"
#include "calc/mortgage.h"
#include "calc/planner401k.h"
#include "calc/retirement.h"
#include "calc/savings.h"
#include "calc/yearamount.h"
#include "common/chart.h"
#include "core/format.h"
#include "core/printout.h"
#include "core/textgrid.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// One calculator as its form drives it: its tables, its boxes, Calculate,
// its printout and its chart kind.
struct Calculator {
    QString name;
    std::function<void(AppState &)> sizeTables;
    QList<BoxSpec> boxes;
    GridSpec grid;
    // Calculate; `shown` collects whatever else the form would show.
    std::function<std::optional<Message>(AppState &, TextGrid &, QStringList &shown)> calculate;
    std::function<void(const AppState &, Printout &)> report;
    qint16 chartKind = 0;
    // What Calculate chose beyond the inputs (the mortgage's compounding),
    // for the failure message; empty for the others.
    std::function<QString()> choices = [] { return QString(); };
};

// The fixed seed of every random pick; LEDGERWICK_TEST_SEED picks another,
// to replay or widen a run. Failures name the seed and the case.
quint32 testSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("LEDGERWICK_TEST_SEED").toUInt(&ok);
    return ok ? seed : 20261220u;
}

// Every calculator; `random` picks the mortgage form's compounding for each
// Calculate, as a user might choose any of the list.
QList<Calculator> calculators(QRandomGenerator &random)
{
    QList<Calculator> all;
    for (const int mode : {savings::CalculationsMode, savings::ComparisonsMode}) {
        auto count = std::make_shared<int>(0);
        all << Calculator{QStringLiteral("savings %1").arg(mode), savings::SizeTables, savings::Boxes(),
                          savings::GridSetup(mode),
                          [mode, count](AppState &s, TextGrid &g, QStringList &shown) {
                              auto m = savings::Calculate(s, g, mode, *count);
                              shown << s.ReportText[1].split(QLatin1Char('\n'));
                              return m;
                          },
                          savings::PrintReport, chartkind::Savings};
    }
    all << Calculator{QStringLiteral("401(k)"), planner401k::SizeTables, planner401k::Boxes(),
                      planner401k::GridSetup(),
                      [](AppState &s, TextGrid &g, QStringList &) { return planner401k::Calculate(s, g); },
                      planner401k::PlanKReport, chartkind::Plan401k};
    for (const int choice : {retirement::Percentage, retirement::FixedAmount})
        all << Calculator{QStringLiteral("retirement %1").arg(choice), retirement::SizeTables,
                          retirement::Boxes(choice), retirement::GridSetup(),
                          [choice](AppState &s, TextGrid &g, QStringList &) {
                              return retirement::Calculate(s, g, choice);
                          },
                          retirement::IncomeReport, retirement::ChartKind(choice)};
    all << Calculator{QStringLiteral("capital"), capital::SizeTables, capital::Boxes(), capital::GridSetup(),
                      [](AppState &s, TextGrid &g, QStringList &) { return capital::Calculate(s, g); },
                      capital::CapitalReport, chartkind::Capital};
    {
        auto count = std::make_shared<int>(0);
        all << Calculator{QStringLiteral("compound"), compound::SizeTables, compound::Boxes(),
                          compound::GridSetup(),
                          [count](AppState &s, TextGrid &g, QStringList &shown) {
                              auto m = compound::Calculate(s, g, QStringLiteral("Fund"), *count);
                              shown << s.ReportText[1].split(QLatin1Char('\n'));
                              return m;
                          },
                          compound::FindCompReport, compound::ChartKind};
    }
    for (const int mode : {mortgage::MortgageMode, mortgage::LoanMode}) {
        auto labels = std::make_shared<mortgage::ResultLabels>();
        auto compounding = std::make_shared<QString>(mortgage::CompoundingAtOpen());
        all << Calculator{QStringLiteral("mortgage %1").arg(mode), mortgage::SizeTables, mortgage::Boxes(mode),
                          mortgage::GridSetup(mode),
                          [mode, labels, compounding, &random](AppState &s, TextGrid &g, QStringList &shown) {
                              const QStringList list = mortgage::CompoundingList();
                              *compounding = list.at(random.bounded(int(list.size())));
                              auto m = mortgage::Calculate(s, g, mode, *compounding, *labels);
                              shown << labels->monthlyPayment << labels->yearPayments << labels->allPayments;
                              return m;
                          },
                          [mode, labels, compounding](const AppState &s, Printout &p) {
                              mortgage::MortgageReport(s, mortgage::ReportInputs{mode, *compounding, *labels}, p);
                          },
                          chartkind::Mortgage,
                          [compounding] { return QStringLiteral(" compounding=") + *compounding; }};
    }
    return all;
}

// The end of a figure as the patterns write it: the last group of digits
// after a comma has three digits (or a period and at least two decimals),
// and a figure without a comma that has a period has two decimals or more.
// A figure cut to its field's first characters ends otherwise: in a comma,
// a period, a short group ("1,090,441,14") or one decimal ("90,870,095.3").
const QRegularExpression kFigure(QStringLiteral("^-?(\\d*,)*\\d*(\\d{3}|\\.\\d{2,})%?$|^-?\\d{1,3}%?$"));
const QRegularExpression kToken(QStringLiteral("[-0-9.,]*\\d[-0-9.,]*%?"));

// The first text that shows a figure cut or run into another, or a NaN or
// an infinity; empty when there is none.
QString badFigure(const QStringList &texts)
{
    static const QRegularExpression notANumber(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const QString &text : texts) {
        if (notANumber.match(text).hasMatch())
            return text;
        for (auto it = kToken.globalMatch(text); it.hasNext();) {
            const QString token = it.next().captured();
            if (!kFigure.match(token).hasMatch())
                return text + QStringLiteral("   <- ") + token;
        }
    }
    return QString();
}

QStringList gridTexts(const MemoryGrid &grid)
{
    QStringList texts;
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            texts << grid.text(r, c);
    return texts;
}

Currency fromRaw(qint64 raw)
{
    return Currency::fromRaw(raw);
}

} // namespace

class TestCalcInputs : public QObject {
    Q_OBJECT

private slots:
    void inputsNoBoxLetsThrough_data();
    void inputsNoBoxLetsThrough();
    void figuresAreNeverCut_data();
    void figuresAreNeverCut();
    void randomInputs();
};

void TestCalcInputs::inputsNoBoxLetsThrough_data()
{
    QTest::addColumn<int>("calculator");
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("value");
    QRandomGenerator random(testSeed());
    const QList<Calculator> all = calculators(random);
    auto index = [&](const QString &name) {
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).name == name)
                return i;
        return -1;
    };
    QTest::newRow("compound, term -4294967246") << index(QStringLiteral("compound")) << 3 << -4294967246.0;
    QTest::newRow("compound, negative cost") << index(QStringLiteral("compound")) << 1 << -1000.0;
    QTest::newRow("mortgage, term -1") << index(QStringLiteral("mortgage 1")) << 3 << -1.0;
    QTest::newRow("loan, negative principal") << index(QStringLiteral("mortgage 2")) << 1 << -5000.0;
    QTest::newRow("savings, -1 years") << index(QStringLiteral("savings 1")) << 4 << -1.0;
    QTest::newRow("comparisons, -1 years") << index(QStringLiteral("savings 2")) << 4 << -1.0;
    QTest::newRow("401(k), negative salary") << index(QStringLiteral("401(k)")) << 1 << -1.0;
    QTest::newRow("retirement, negative rate") << index(QStringLiteral("retirement 0")) << retirement::RateField << -5.0;
    QTest::newRow("retirement, -3 years") << index(QStringLiteral("retirement 0")) << retirement::YearsField << -3.0;
    QTest::newRow("capital, negative capital") << index(QStringLiteral("capital")) << capital::CapitalField << -1.0;
}

// A value that reached InputVals by another way than the boxes ends as a
// wrong entry, and leaves nothing to chart.
void TestCalcInputs::inputsNoBoxLetsThrough()
{
    QFETCH(int, calculator);
    QFETCH(int, field);
    QFETCH(double, value);
    QVERIFY(calculator >= 0);
    QRandomGenerator random(testSeed());
    const Calculator c = calculators(random).at(calculator);
    bool fieldIsABox = false;
    for (const BoxSpec &b : c.boxes)
        fieldIsABox = fieldIsABox || b.field == field;
    QVERIFY(fieldIsABox);
    AppState state;
    c.sizeTables(state);
    for (const BoxSpec &b : c.boxes)
        state.InputVals[b.field] = b.preset.isZero() ? Currency::fromInt(10) : b.preset;
    state.InputVals[field] = Currency::fromDouble(value);
    MemoryGrid grid;
    grid.applyTexts(c.grid);
    QStringList shown;
    const std::optional<Message> m = c.calculate(state, grid, shown);
    QVERIFY2(m, qPrintable(QStringLiteral("seed=%1").arg(testSeed()) + c.choices()));
    QCOMPARE(m->text, QStringLiteral("Wrong entry, try again"));
    QCOMPARE(state.ItemCount, qint16(0));
}

void TestCalcInputs::figuresAreNeverCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("aligned");
    QTest::newRow("fits") << "1,000.00" << 10 << "  1,000.00";
    QTest::newRow("fills its field") << "90,870,095.32" << 13 << "90,870,095.32";
    QTest::newRow("wider") << "1,090,441,143.84" << 12 << " 1,090,441,143.84";
}

// A figure wider than its field is kept whole and apart; a text is cut.
void TestCalcInputs::figuresAreNeverCut()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, aligned);
    QCOMPARE(RightAlignFigure(text, width), aligned);
    QCOMPARE(RightAlign(QStringLiteral("Name of a fund"), 6), QStringLiteral("Name o"));

    // The worked cases: a principal of 9,999,999,999 in the mortgage form,
    // and a year before a full-width amount in the savings comparisons.
    QRandomGenerator random(testSeed());
    for (const Calculator &c : calculators(random)) {
        if (!c.name.startsWith(QLatin1String("mortgage")) && c.name != QLatin1String("savings 2"))
            continue;
        AppState state;
        c.sizeTables(state);
        for (const BoxSpec &b : c.boxes)
            state.InputVals[b.field] = b.preset;
        state.InputVals[1] = Currency::fromInt(c.name == QLatin1String("savings 2") ? 100000000 : 9999999999LL);
        MemoryGrid grid;
        grid.applyTexts(c.grid);
        QStringList shown;
        (void)c.calculate(state, grid, shown);
        TextPrintDevice device;
        RunPrintout(device, state, [&](Printout &p) { c.report(state, p); });
        const QString bad = badFigure(shown + gridTexts(grid) + device.lines());
        QVERIFY2(bad.isEmpty(), qPrintable(c.name + c.choices() + QStringLiteral(" seed=%1: ").arg(testSeed()) + bad));
    }
}

void TestCalcInputs::randomInputs()
{
    const quint32 seed = testSeed();
    QRandomGenerator random(seed);
    const QList<Calculator> all = calculators(random);
    const qint64 maxRaw = std::numeric_limits<qint64>::max();
    const QList<Currency> extremes = {
        Currency(), fromRaw(-10000), fromRaw(10000), Currency::fromInt(5), Currency::fromInt(50),
        Currency::fromInt(51), Currency::fromInt(60), Currency::fromInt(61), Currency::fromInt(101),
        Currency::fromInt(500), Currency::fromInt(32767), Currency::fromInt(32768), Currency::fromInt(-32769),
        Currency::fromInt(4294967296LL), Currency::fromDouble(0.5), Currency::fromDouble(12.34),
        Currency::fromDouble(1e9), Currency::fromDouble(9999999999.0), Currency::fromDouble(1e14),
        fromRaw(maxRaw), fromRaw(-maxRaw - 1), fromRaw(1), fromRaw(-1)};
    const QList<qint16> linesPerPage = {0, 1, 2, 3, 7, 59, 61, 32767, -1};

    for (int n = 0; n < 3000; ++n) {
        const Calculator &c = all.at(n % all.size());
        AppState state;
        c.sizeTables(state);
        for (const BoxSpec &b : c.boxes) {
            const int pick = random.bounded(4);
            state.InputVals[b.field] = pick == 0 ? b.preset
                                     : pick == 1 ? extremes.at(random.bounded(int(extremes.size())))
                                                 : Currency::fromDouble(random.bounded(200000.0) - 20000);
        }
        state.LinesPerPage = linesPerPage.at(random.bounded(int(linesPerPage.size())));
        state.PrinterFontMode = random.bounded(2) ? printerfont::Courier : printerfont::Standard;
        QString inputs;
        for (const BoxSpec &b : c.boxes)
            inputs += QStringLiteral(" %1=%2").arg(b.name).arg(state.InputVals[b.field].toDouble(), 0, 'g', 17);
        inputs += QStringLiteral(" LinesPerPage=%1").arg(state.LinesPerPage);
        // Calculate's own choices are known only once it ran.
        const auto where = [&] {
            return QStringLiteral("seed=%1 case=%2 ").arg(seed).arg(n) + c.name + c.choices() + inputs;
        };

        MemoryGrid grid;
        grid.applyTexts(c.grid);
        QStringList shown;
        TextPrintDevice device;
        chart::Settings settings;
        try {
            (void)c.calculate(state, grid, shown);
            QVERIFY2(state.ItemCount >= 0, qPrintable(where()));
            RunPrintout(device, state, [&](Printout &p) { c.report(state, p); });
            if (state.ItemCount > 0) {
                state.ChartKind = c.chartKind;
                chart::PrepareChart(state);
                chart::LoadResults2D(state, settings, chart::Colour);
                for (const double v : settings.values)
                    QVERIFY2(std::isfinite(v), qPrintable(where()));
                chart::LoadResults3D(settings, chart::Monochrome);
            }
        } catch (const std::exception &e) {
            QFAIL(qPrintable(where() + QStringLiteral(": ") + QString::fromLocal8Bit(e.what())));
        }
        const QString bad = badFigure(shown + gridTexts(grid) + device.lines() + settings.axisLabels
                                      + settings.legendTexts);
        QVERIFY2(bad.isEmpty(), qPrintable(where() + QStringLiteral(": ") + bad));
    }
}

QTEST_MAIN(TestCalcInputs)
#include "tst_calcinputs.moc"
