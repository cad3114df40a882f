// The compound growth finder's figures, comparison lines and report.
#include "calc/compound.h"

#include "calc/helptext.h"
#include "core/calcguard.h"
#include "core/bounded.h"
#include "core/currency.h"
#include "core/picture.h"
#include "core/printout.h"

#include <cmath>

namespace compound {

namespace {

// Where each input lives in InputVals.
constexpr int kCost = 1;
constexpr int kValue = 2;
constexpr int kTerm = 3;

// NumTable rows of each year's column.
constexpr int kRowYear = 1;
constexpr int kRowValue = 4;

constexpr int kYearLimit = 60;

const QString kMoney = QStringLiteral("####,,###.00");

// The largest whole number not above the value, taken at the currency's four
// decimals: the roots and powers leave a doubling to 2,000.00 at
// 1,999.9999999999998, which is 2,000 and not 1,999.
Currency wholeUnitsNotAbove(double value)
{
    const qint64 raw = Currency::fromDouble(value).raw();
    qint64 whole = raw / Currency::Scale;
    if (raw % Currency::Scale < 0)
        --whole;
    return Currency::fromInt(whole);
}

// The help text, line by line; the figures of the three examples stand in
// the explanation rather than beside the boxes.
constexpr const char *kHelpLines[] = {
    "",
    " To compare different investments on an annual compound",
    " yield basis. Enter the Cost of your Investment, then the",
    " Present or Future Value and the term in years it has or will",
    " be held. Change any entry and Calculate again.",
    "",
    " Example 1. Amount invested in Mutual Fund = 1,000.00,",
    " 5 years later with all dividends and capital gains reinvested",
    " it is worth 2,000.00 for an annual compound growth rate",
    " of 14.8698%.",
    "",
    " Example 2. House bought for 25,000.00, 20 years ago",
    " now worth 200,000 for an annual compound growth rate",
    " of 10.9569%.",
    "",
    " Example 3. Stripped Bond with a redemption value of",
    " 1,000.00 in 6 years bought for 500.00. Annual compound",
    " growth rate = 12.2462%.",
    "",
};

// One comparison in the report: the name line when there is a name, the
// figures line (79 characters), an empty line and the rule.
QString reportLines(const QString &name, Currency years, Currency cost, Currency value, double rate,
                    double gain)
{
    QString text;
    if (!name.isEmpty())
        text += QStringLiteral("\n ") + name;
    text += QLatin1Char('\n');
    text += RightAlignFigure(FormatPicture(years, QStringLiteral("###")), 5);
    text += QString(6, QLatin1Char(' '));
    text += RightAlignFigure(FormatPicture(cost, kMoney), 14);
    text += QString(5, QLatin1Char(' '));
    text += RightAlignFigure(FormatPicture(value, kMoney), 14);
    text += QString(7, QLatin1Char(' '));
    text += RightAlignFigure(FormatPicture(rate, QStringLiteral("#,,###.0000%")), 12);
    text += QString(4, QLatin1Char(' '));
    text += RightAlignFigure(FormatPicture(gain, QStringLiteral("#,,###.0000%")), 12);
    text += QStringLiteral("\n\n");
    text += QLatin1Char(' ') + QString(78, QLatin1Char('_')) + QLatin1Char(' ') + QLatin1Char('\n');
    return text;
}

} // namespace

QString Caption()
{
    return QStringLiteral("Find Annual Compound Rate");
}

QList<BoxSpec> Boxes()
{
    auto box = [](const char *name, int field, KeyFilter filter, const QString &pattern, int width,
                  const char *successor) {
        BoxSpec b;
        b.name = QLatin1String(name);
        b.field = field;
        b.filter = filter;
        b.loadPattern = pattern;
        b.leavePattern = pattern;
        b.width = width;
        b.successor = QLatin1String(successor);
        return b;
    };
    return {
        box("InCost", kCost, KeyFilter::Decimal, kMoney, 18, "InValNow"),
        box("InValNow", kValue, KeyFilter::Decimal, kMoney, 18, "InTerm"),
        box("InTerm", kTerm, KeyFilter::Digit, QStringLiteral("#,,###"), 20, NameBoxName),
    };
}

GridSpec GridSetup()
{
    GridSpec gridSpec;
    gridSpec.rows = RowsAtOpen;
    gridSpec.cols = 6;
    gridSpec.headingRowHeightTwips = 500;
    // Liberation Sans runs wider than the fonts the widths were made for:
    // at the labels' size every heading fits its column on two lines.
    gridSpec.fontPoints = 8.25;
    gridSpec.widthDeltaTwips = {804, 0, 840, 840, 480, 400};
    gridSpec.columnAlign = {Align::Center, Align::Center, Align::Right,
                            Align::Right,  Align::Right,  Align::Right};
    gridSpec.headingAlign.assign(std::size_t(gridSpec.cols), Align::Center);
    gridSpec.headings = {QStringLiteral("Name of Investment"), QStringLiteral("Term Years"),
                         QStringLiteral("Cost of Investment"), QStringLiteral("Current or Future Value"),
                         QStringLiteral("Annual Compound"), QStringLiteral("Total Gain/Loss")};
    return gridSpec;
}

QString HelpText()
{
    QString text;
    for (const char *line : kHelpLines)
        helptext::AppendLine(text, QString::fromLatin1(line), 0);
    text += helptext::End();
    return text;
}

QString ChartTitle()
{
    return QStringLiteral("Compounded Value at the end of each Year");
}

void SizeTables(CalcState &state)
{
    state.InputVals.redim(0, 3);
    state.NumTable.redim(0, 5, 0, 101);
    state.ReportText.redim(0, 3);
}

std::optional<Message> Calculate(CalcState &state, TextGrid &grid, const QString &name,
                                 int &comparisonCount)
{
    return RunCalculation([&]() -> std::optional<Message> {
        if (!InputsFitBoxes(state.InputVals, Boxes()))
            return Messages::wrongEntryMessage();
        const Currency cost = state.InputVals[kCost];
        const Currency value = state.InputVals[kValue];
        const Currency term = state.InputVals[kTerm];

        // The limit comes first, so a long term is refused even while
        // another box is still empty.
        if (term >= Currency::fromInt(kYearLimit + 1))
            return Message{QStringLiteral("Wrong entry, 60 Years limit."), Caption()};
        if (cost.isZero() || value.isZero() || term.isZero())
            return Message{QStringLiteral("All three boxes must contain figures"),
                           Messages::wrongEntryTitle()};

        // The term box takes digits only, so the term is a whole number of years.
        const int years = int(term.truncateToWhole());
        const double c = cost.toDouble();
        const double v = value.toDouble();
        // The N-th root of V / C less one, and the gain over the whole term.
        const double rate = std::exp(std::log(v / c) / term.toDouble()) - 1;
        const double gain = (v - c) / c;
        if (!std::isfinite(rate) || !std::isfinite(gain))
            return Messages::wrongEntryMessage();

        // Each year's value grows from the last one, unrounded; only what is
        // stored for the chart is cut to whole units.
        double yearValue = c + rate * c;
        for (int i = 1; i <= years; ++i) {
            if (i > 1)
                yearValue = rate * yearValue + yearValue;
            state.NumTable(kRowYear, i) = Currency::fromInt(i);
            state.NumTable(kRowValue, i) = wholeUnitsNotAbove(yearValue);
        }
        state.ChartRows = qint16(years);

        if (comparisonCount == 0) {
            grid.setRows(RowsWithComparisons);
            grid.clearBody();
        }

        // The count goes up before the line is written: once the grid is
        // full, every later comparison fails on its row and keeps counting.
        ++comparisonCount;
        grid.setRowTexts(comparisonCount, {{
            name,
            QString::number(years),
            FormatPicture(cost, kMoney),
            FormatPicture(value, kMoney),
            FormatPicture(rate, QStringLiteral("#,,###.000%")),
            FormatPicture(gain, QStringLiteral("#,,###.00%")),
        }});

        state.ReportText[1] += reportLines(name, term, cost, value, rate, gain);
        return std::nullopt;
    });
}

void Report(const CalcState &state, Printout &printout)
{
    printout.print();
    printout.print({Tab{27}, QStringLiteral("Annual Compounding Comparisons")});
    printout.print();
    printout.print();
    printout.print({Tab{2}, QStringLiteral("Term in          Cost of         Current or      Compounded at   Total Rate(%)")});
    printout.print({Tab{2}, QStringLiteral(" Years        Investment       Future Value     Annual Rate(%)     over Period")});
    printout.print({Tab{2}, QString(78, QLatin1Char('_'))});
    // The comparisons as one piece of text; its line breaks start new lines.
    printout.print({state.ReportText[1]});
}

} // namespace compound
