// Every calculator's Calculate on inputs that no box lets through, and on
// random inputs from the extremes of every box, with its printout and its
// chart: nothing escapes, no figure is shown or printed so that it reads as
// another number, no NaN or infinity reaches the user, ChartRows stays >= 0.
#include "state/appstate.h"
#include "calc/calculator.h"
#include "calc/capital.h"
#include "calc/retirement.h"
#include "chart/chart.h"
#include "core/picture.h"
#include "core/printout.h"
#include "core/textgrid.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Every calculator as its form drives it, from the one list of them: the
// text input that is no number box gets the investment name "Fund", or a
// choice from its list at random.
struct Calculator {
    const calculator::Description *d;
    calculator::Session session;
};

// The fixed seed of every random pick; LEDGERWICK_TEST_SEED picks another,
// to replay or widen a run. Failures name the seed and the case.
quint32 testSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("LEDGERWICK_TEST_SEED").toUInt(&ok);
    return ok ? seed : 20261220u;
}

QList<Calculator> calculators()
{
    QList<Calculator> all;
    for (const calculator::Description &d : calculator::Calculators())
        all << Calculator{&d, {}};
    return all;
}

std::optional<Message> calculate(Calculator &c, QRandomGenerator &random, AppState &state, TextGrid &grid,
                                 QStringList &shown)
{
    const calculator::Description &d = *c.d;
    c.session.text = d.textChoices.isEmpty() ? QStringLiteral("Fund")
                                             : d.textChoices.at(random.bounded(int(d.textChoices.size())));
    const std::optional<Message> m = d.calculate(state.Calc, state, grid, c.session);
    shown << c.session.results;
    if (state.Calc.ReportText.upper() >= 1)
        shown << state.Calc.ReportText[1].split(QLatin1Char('\n'));
    return m;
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
    const QList<Calculator> all = calculators();
    auto index = [&](const QString &name) {
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).d->key == name)
                return i;
        return -1;
    };
    QTest::newRow("compound, term -4294967246") << index(QStringLiteral("compound")) << 3 << -4294967246.0;
    QTest::newRow("compound, negative cost") << index(QStringLiteral("compound")) << 1 << -1000.0;
    QTest::newRow("mortgage, term -1") << index(QStringLiteral("mortgage")) << 3 << -1.0;
    QTest::newRow("loan, negative principal") << index(QStringLiteral("loan")) << 1 << -5000.0;
    QTest::newRow("savings, -1 years") << index(QStringLiteral("savings")) << 4 << -1.0;
    QTest::newRow("comparisons, -1 years") << index(QStringLiteral("comparisons")) << 4 << -1.0;
    QTest::newRow("401(k), negative salary") << index(QStringLiteral("planner401k")) << 1 << -1.0;
    QTest::newRow("retirement, negative rate") << index(QStringLiteral("retirement-percentage")) << retirement::RateField << -5.0;
    QTest::newRow("retirement, -3 years") << index(QStringLiteral("retirement-percentage")) << retirement::YearsField << -3.0;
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
    Calculator c = calculators().at(calculator);
    bool fieldIsABox = false;
    for (const BoxSpec &b : c.d->boxes)
        fieldIsABox = fieldIsABox || b.field == field;
    QVERIFY(fieldIsABox);
    AppState state;
    c.d->sizeTables(state.Calc);
    for (const BoxSpec &b : c.d->boxes)
        state.Calc.InputVals[b.field] = b.preset.isZero() ? Currency::fromInt(10) : b.preset;
    state.Calc.InputVals[field] = Currency::fromDouble(value);
    MemoryGrid grid;
    grid.applyTexts(c.d->grid);
    QStringList shown;
    QRandomGenerator random(testSeed());
    const std::optional<Message> m = calculate(c, random, state, grid, shown);
    QVERIFY2(m, qPrintable(QStringLiteral("seed=%1 text=").arg(testSeed()) + c.session.text));
    QCOMPARE(m->text, QStringLiteral("Wrong entry, try again"));
    QCOMPARE(state.Calc.ChartRows, qint16(0));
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
    for (Calculator c : calculators()) {
        const QString &key = c.d->key;
        if (key != QLatin1String("mortgage") && key != QLatin1String("loan") && key != QLatin1String("comparisons"))
            continue;
        AppState state;
        c.d->sizeTables(state.Calc);
        for (const BoxSpec &b : c.d->boxes)
            state.Calc.InputVals[b.field] = b.preset;
        state.Calc.InputVals[1] = Currency::fromInt(key == QLatin1String("comparisons") ? 100000000 : 9999999999LL);
        MemoryGrid grid;
        grid.applyTexts(c.d->grid);
        QStringList shown;
        (void)calculate(c, random, state, grid, shown);
        TextPrintDevice device;
        RunPrintout(device, state.Print, [&](Printout &p) { c.d->report(state.Calc, state, c.session, p); });
        const QString bad = badFigure(shown + gridTexts(grid) + device.lines());
        QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("seed=%1 ").arg(testSeed()) + key + QStringLiteral(" text=")
                                           + c.session.text + QStringLiteral(": ") + bad));
    }
}

void TestCalcInputs::randomInputs()
{
    const quint32 seed = testSeed();
    QRandomGenerator random(seed);
    QList<Calculator> all = calculators();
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
        Calculator &c = all[n % all.size()];
        AppState state;
        c.d->sizeTables(state.Calc);
        for (const BoxSpec &b : c.d->boxes) {
            const int pick = random.bounded(4);
            state.Calc.InputVals[b.field] = pick == 0 ? b.preset
                                     : pick == 1 ? extremes.at(random.bounded(int(extremes.size())))
                                                 : Currency::fromDouble(random.bounded(200000.0) - 20000);
        }
        state.Print.LinesPerPage = linesPerPage.at(random.bounded(int(linesPerPage.size())));
        state.Print.PrinterFontMode = random.bounded(2) ? printerfont::Courier : printerfont::Standard;
        QString inputs;
        for (const BoxSpec &b : c.d->boxes)
            inputs += QStringLiteral(" %1=%2").arg(b.name).arg(state.Calc.InputVals[b.field].toDouble(), 0, 'g', 17);
        inputs += QStringLiteral(" LinesPerPage=%1").arg(state.Print.LinesPerPage);
        // The text Calculate is given is picked as it runs.
        const auto where = [&] {
            return QStringLiteral("seed=%1 case=%2 ").arg(seed).arg(n) + c.d->key + QStringLiteral(" text=")
                + c.session.text + inputs;
        };

        MemoryGrid grid;
        grid.applyTexts(c.d->grid);
        QStringList shown;
        TextPrintDevice device;
        chart::Settings settings;
        try {
            (void)calculate(c, random, state, grid, shown);
            QVERIFY2(state.Calc.ChartRows >= 0, qPrintable(where()));
            RunPrintout(device, state.Print, [&](Printout &p) { c.d->report(state.Calc, state, c.session, p); });
            if (state.Calc.ChartRows > 0) {
                state.Calc.ChartKind = c.d->chartKind;
                chart::PrepareChart(state.Calc.NumTable, state.Calc.InputVals, state.Calc.ChartRows, c.d->chartSeries);
                chart::LoadResults2D(state.Calc.NumTable, state.Calc.ChartRows, state.Calc.ChartTitle, settings,
                                     chart::Colour);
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
