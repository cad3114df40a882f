// The savings growth calculator's boxes, figures, comparisons and report lines.
#include "calc/savings.h"

#include "calc/yeartable.h"

#include "calc/helptext.h"
#include "core/calcguard.h"
#include "core/bounded.h"
#include "core/currency.h"
#include "core/picture.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace savings {

namespace {

// Where each input lives in InputVals.
constexpr int kLumpSum = 1;
constexpr int kAnnual = 2;
// A percentage as typed, so 20 means 20%; Calculate divides it by 100 before use.
constexpr int kRate = 3;
// Calculate rounds this field to a whole number of years before it uses it as a count.
constexpr int kYears = 4;
// May be negative: Calculate then raises each year's value instead of reducing it.
constexpr int kInflation = 5;
// The number is the position in InputVals, not on the form: this is field 6 but the third box
// down.
constexpr int kIncrease = 6;

// NumTable rows of each year's column.
constexpr int kRowYear = 1;
// Column 1 holds the lump sum plus the first annual amount, later year columns only that year's
// own annual amount, and the Total column the sum of them all.
constexpr int kRowInvested = 2;
// In a year's column this is the interest before inflation is taken off; in the Total column it is
// the final value less the total invested, so it includes the effect of inflation.
constexpr int kRowInterest = 3;
// The value after that year's interest and inflation, which is also what the next year starts
// from.
constexpr int kRowValue = 4;

const QString kYearPattern = QStringLiteral("####,,###.00");
// Differs from kYearPattern in the 0 before the point, which asks for a digit there even when the
// amount is below 1.
const QString kTotalPattern = QStringLiteral("####,,##0.00");

// The worked examples, shared by both modes. The figure lines stand, by their
// runs of empty lines, beside the six input boxes. The last one's gap is
// mode-dependent and set by HelpText.
constexpr helptext::Line kExamples[] = {
    {" Click any yellow box and type in your own figures.", 1},
    {"      0", 3},
    {"1,000.00", 4},
    {"       0%", 3},
    {"      20%", 3},
    {"      25", 4},
    {"       0%", 1},
    {" Shows the future value of 1,000.00 invested each year for", 0},
    {" 25 years at a 20% Interest/Growth Rate compounded annually.", 3},
    {"1,000.00", 3},
    {"       0", 4},
    {"       0%", 3},
    {"      20%", 3},
    {"      25", 4},
    {"       0%", 1},
    {" Shows the future value of a lump sum of 1,000.00 invested for", 0},
    {" 25 years at a 20% Interest/Growth Rate compounded annually.", 3},
    {"      0", 3},
    {"1,000.00", 4},
    {"       5%", 3},
    {"      20%", 3},
    {"      25", 4},
    {"       0%", 0},
    {" Shows the future value of 1,000.00 invested the first year and", 0},
    {" increased by a 5% annual Rate in each year, for 25 years at 20%", 0},
    {" Interest/Growth Rate compounded annually.", 3},
    {"30,000.00", 3},
    {"      0", 4},
    {"       0%", 3},
    {"       0%", 3},
    {"      25", 4},
    {"       5%", 0},
    {" Shows you the future value of 30,000.00 at a 5% annnual", 0},
    {" inflation Rate for 25 years. What its future purchasing power is", 0},
    {" compared to today.", 3},
    {"30,000.00", 3},
    {"      0", 4},
    {"       0%", 3},
    {"       0%", 3},
    {"      25", 4},
    {"      -5%", 0},
    {" Shows the future value of 30,000.00 at 5% annual inflation Rate for 25 years.", 0},
    {" What it would have to be worth in future to have the same buying power", 0},
    {" as today. Minus factor should be used only in this one calculation.", 0},
};

// The advice that only the calculations mode adds after the examples.
constexpr helptext::Line kAdvice[] = {
    {" As the program is very flexible you can tailor it to meet any", 0},
    {" situation such as varying the amounts invested or interest/growth", 0},
    {" Rates each year.", 1},
    {" For more complex calculations use several steps. For instance", 0},
    {" if you plan on investing 1,000.00 each year for 5 years and", 0},
    {" then adding a lump sum of 10,000.00 the sixth year for a total", 0},
    {" period of 25 years.", 1},
    {" First find Total Current Value for 5 years, add this to the", 0},
    {" 10,000.00, enter this figure in ' Amount of Lump Sum Invested", 0},
    {" at Start' and calculate for the remaining 20 years.", 1},
    {" Another situation may be investing varying amounts each year", 0},
    {" over 25 years. Enter as a lump sum each year and calculate for", 0},
    {" the remaining years (25, 24, ...1).", 1},
    {" For Investments made on a more frequent basis than each year", 0},
    {" click Year button and enter Amount of each Investment, Annual", 0},
    {" Interest/Growth Rate and then select option whether Investments", 0},
    {" are monthly, quarterly or semi-annually. Use Tab and DnArrow", 0},
    {" to select Option. Insert this Amount as your Annual Investment.", 5},
};

// Empty lines between the examples and the advice in calculations mode.
constexpr int kGapBeforeAdvice = 2;

// For grid cells, where the column's alignment places the figure, so no padding is added here.
QString percentCell(Currency value)
{
    return FormatPicture(value, QStringLiteral("##.00")) + QLatin1Char('%');
}

// For the text report, where position depends on character counts: a field of 7 and the percent
// sign make 8 characters, a width the comparison line in Calculate counts on.
QString percentReport(Currency value)
{
    return RightAlignFigure(FormatPicture(value, QStringLiteral("##.00")), 7) + QLatin1Char('%');
}

} // namespace

QString Caption(int mode)
{
    return mode == ComparisonsMode ? QStringLiteral("Investment Growth Comparisons")
                                   : QStringLiteral("Investment Growth Calculations");
}

// The successors form a chain from InLumpInv through the other boxes to Calc, so a box added or
// moved needs its neighbour's successor changed too. Calculate passes this same list to
// InputsFitBoxes, so edits here can also affect which entries it accepts. The presets 0, 1000, 0,
// 20, 25 and 0 are the figures of the first worked example in the help text.
QList<BoxSpec> Boxes()
{
    const QString money = QStringLiteral("###,,###.00");
    const QString rate = QStringLiteral("###.00");
    const QString percent = QStringLiteral("%");
    const QStringList smallRates = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                    QStringLiteral("6"), QStringLiteral("7")};
    // Takes the preset as an int, so only whole presets can be given; the list items are strings
    // and can hold figures such as 12.5.
    auto box = [](const char *name, int field, KeyFilter filter, bool minus, const QString &load,
                  const QString &leave, int width, const QString &suffix, int preset,
                  const QStringList &items, const char *successor) {
        BoxSpec b;
        b.name = QLatin1String(name);
        b.field = field;
        b.filter = filter;
        b.allowMinus = minus;
        b.loadPattern = load;
        b.leavePattern = leave;
        b.width = width;
        b.suffix = suffix;
        b.preset = Currency::fromInt(preset);
        b.listItems = items;
        b.successor = QLatin1String(successor);
        return b;
    };
    return {
        box("InLumpInv", kLumpSum, KeyFilter::Decimal, false, money, money, 18, QString(), 0,
            {QStringLiteral("10000"), QStringLiteral("15000"), QStringLiteral("20000"),
             QStringLiteral("25000"), QStringLiteral("30000"), QStringLiteral("35000")},
            "InInvest"),
        // Shown with one more leading "#" when left, which shows the same.
        box("InInvest", kAnnual, KeyFilter::Decimal, false, money, QStringLiteral("####,,###.00"), 18,
            QString(), 1000,
            {QStringLiteral("1000"), QStringLiteral("1500"), QStringLiteral("2000"),
             QStringLiteral("2500"), QStringLiteral("3000"), QStringLiteral("3500")},
            "InIncrRate"),
        box("InIncrRate", kIncrease, KeyFilter::Decimal, true, rate, rate, 18, percent, 0, smallRates,
            "InRate"),
        box("InRate", kRate, KeyFilter::Decimal, false, rate, rate, 18, percent, 20,
            {QStringLiteral("10"), QStringLiteral("12.5"), QStringLiteral("15"),
             QStringLiteral("17.5"), QStringLiteral("20")},
            "InTerm"),
        box("InTerm", kYears, KeyFilter::Digit, false, QStringLiteral("###"), QStringLiteral("###"), 21,
            QString(), 25,
            {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
             QStringLiteral("25"), QStringLiteral("30")},
            "inInflatRate"),
        box("inInflatRate", kInflation, KeyFilter::Decimal, true, rate, rate, 18, percent, 0,
            smallRates, "Calc"),
    };
}

// The delta and heading lists must have as many entries as cols, 8 in comparisons mode and 4
// otherwise. The 24 rows are a starting size: in calculations mode Calculate sets the row count
// again from the years entered.
GridSpec GridSetup(int mode)
{
    GridSpec gridSpec;
    gridSpec.rows = 24;
    gridSpec.fixedCols = 1;
    if (mode == ComparisonsMode) {
        gridSpec.cols = 8;
        gridSpec.fontPoints = 8.25;
        gridSpec.headingRowHeightTwips = 420;
        gridSpec.widthDeltaTwips = {-80, 410, 400, 225, 225, 225, 500, 640};
        gridSpec.headings = {QStringLiteral("End Year"), QStringLiteral("Lump Sum Investment"),
                         QStringLiteral("Annual Investment"), QStringLiteral("Interest Growth"),
                         QStringLiteral("Increase Rate"), QStringLiteral("Inflation Rate"),
                         QStringLiteral("Total Invested"), QStringLiteral("Current Value")};
    } else {
        gridSpec.cols = 4;
        // Counted from a wider default than the comparisons grid's so that
        // "Total:" shows in full in this larger font and the columns fill
        // the grid.
        gridSpec.defaultColWidthTwips = 680;
        // Added to the 680 default, these give a first column of 772 twips and three of 2020.
        gridSpec.widthDeltaTwips = {92, 1340, 1340, 1340};
        gridSpec.headings = {QStringLiteral(" Year"), QStringLiteral("Annual Investment"),
                         QStringLiteral("Interest/Growth"), QStringLiteral("Current Value")};
    }
    // The alignment lists take their length from cols, so they are filled after the mode has set
    // it; column 0, which holds the year, is then changed to centred.
    gridSpec.columnAlign.assign(std::size_t(gridSpec.cols), Align::Right);
    gridSpec.columnAlign[0] = Align::Center;
    gridSpec.headingAlign.assign(std::size_t(gridSpec.cols), Align::Center);
    return gridSpec;
}

// Both modes share kExamples and differ in the opening line, the gap after the last example and
// the advice, which comparisons mode leaves out.
QString HelpText(int mode)
{
    QString text;
    if (mode == ComparisonsMode)
        helptext::AppendLine(text, QStringLiteral(" Change entries in any Input Box and Calculate for comparisions."), 0);
    else
        helptext::AppendLine(text, QStringLiteral(" Always PgDn to End to read all text. For results click Calculate."), 0);

    constexpr int exampleCount = int(std::size(kExamples));
    for (int i = 0; i < exampleCount; ++i) {
        const bool last = i == exampleCount - 1;
        // For the last line the emptyAfter in the table is ignored: the gap is 0 in comparisons
        // mode and kGapBeforeAdvice otherwise. A line added at the end of kExamples takes over
        // this treatment, and the former last line then uses its own number.
        const int gap = last ? (mode == ComparisonsMode ? 0 : kGapBeforeAdvice) : kExamples[i].emptyAfter;
        helptext::AppendLine(text, QString::fromLatin1(kExamples[i].text), gap);
    }
    if (mode != ComparisonsMode) {
        helptext::AppendLines(text, kAdvice);
    }
    text += helptext::End();
    return text;
}

QString ChartTitle()
{
    return QStringLiteral("Investment value at end of each Year");
}

// Must run before Calculate, which writes to these tables by index without sizing them. At the
// 50-year limit the Total goes to column 51, well inside 0..101.
void SizeTables(CalcState &state)
{
    state.NumTable.redim(0, 5, 0, 101);
    state.InputVals.redim(0, 8);
    state.ReportText.redim(0, 3);
}

// Works in one pass: check the inputs, prepare the grid, compute year 1, roll each later year
// forward from the value before it, store a Total column after the last year, then write either
// one comparison row or the whole yearly table. The caller owns comparisonCount and must keep it
// between calls, since it decides both whether the grid is emptied and which row a comparison
// takes.
std::optional<Message> Calculate(CalcState &state, TextGrid &grid, int mode, int &comparisonCount)
{
    // Cleared first and set again only at the very end, so a return with a message leaves no rows
    // to chart.
    state.ChartRows = 0;
    return RunCalculation([&]() -> std::optional<Message> {
        // Comes before any use of the inputs, so a refused entry leaves the grid and the tables
        // untouched.
        if (!InputsFitBoxes(state.InputVals, Boxes()))
            return Messages::wrongEntryMessage();
        // The years are a 16-bit count; anything beyond it is refused before
        // the grid is sized to it.
        const qint64 years = state.InputVals[kYears].roundToWhole();
        if (years < std::numeric_limits<qint16>::min() || years > std::numeric_limits<qint16>::max())
            return Messages::wrongEntryMessage();
        const int n = int(years);

        // Earlier comparisons stay on the grid because it is emptied only while the count is 0. In
        // calculations mode up to 17 years give 25 rows, and from 18 years on the count is n + 4:
        // 25 years give 29 rows, enough for the headings, the years, an empty row and the Total.
        if (comparisonCount == 0) {
            if (mode != ComparisonsMode)
                grid.setRows(n + 4 < 22 ? 25 : n + 4);
            grid.clearBody();
        }

        // Comes after the grid was sized and emptied, so 60 years leaves an empty grid of 64 rows
        // behind the message. It also keeps the columns written below within NumTable.
        if (n > 50)
            return Message{QStringLiteral("Wrong entry, 50 Years limit."), Caption(mode)};

        const Currency lump = state.InputVals[kLumpSum];
        const Currency annual = state.InputVals[kAnnual];
        const Currency rate = state.InputVals[kRate];
        const Currency inflation = state.InputVals[kInflation];
        const Currency increase = state.InputVals[kIncrease];

        // The growth rate is itself a four-decimal amount, so a rate typed
        // with more than two decimals counts only to hundredths of a percent.
        const Currency r = Currency::fromDouble(rate.toDouble() / 100);
        // Unlike r, the inflation and increase factors stay doubles and are not cut to four
        // decimals: 2.125% is used as 0.02125.
        const double f = inflation.toDouble() / 100;
        const double g = increase.toDouble() / 100;

        // Takes the inflation share off the whole value, not just off the growth. At 5% an amount
        // of 1,200 becomes 1,140; at -5% the subtraction turns into an addition and 30,000 becomes
        // 31,500.
        auto deflate = [f](Currency v) { return v - Currency::fromDouble(v.toDouble() * f); };

        // Year 1: the lump sum and the first annual investment.
        Currency base = lump + annual;
        // With the preset figures year 1 has a base of 1,000, interest of 200 and a value of
        // 1,200. Year 2 then starts from 1,200 + 1,000 = 2,200, earns 440 and ends at 2,640.
        Currency interest = base * r;
        Currency value = deflate(base + interest);
        Currency totalInvested = base;
        // A working copy that rises each year; annual itself must stay unchanged because the
        // comparison row shows the amount as entered.
        Currency a = annual;
        state.NumTable(kRowYear, 1) = Currency::fromInt(1);
        state.NumTable(kRowInvested, 1) = base;
        state.NumTable(kRowInterest, 1) = interest;
        state.NumTable(kRowValue, 1) = value;

        // Year 1 is already stored, so the loop does nothing for 0 or 1 years.
        for (int y = 2; y <= n; ++y) {
            // Raised before it is invested, so the first increase counts in year 2: 1,000 at 5%
            // becomes 1,050 in year 2 and 1,102.50 in year 3.
            a = a + Currency::fromDouble(a.toDouble() * g);
            // The new amount joins last year's value before interest is worked out, so each
            // investment earns a full year's interest in the year it is made.
            base = value + a;
            interest = base * r;
            value = deflate(base + interest);
            totalInvested += a;
            state.NumTable(kRowYear, y) = Currency::fromInt(y);
            state.NumTable(kRowInvested, y) = a;
            state.NumTable(kRowInterest, y) = interest;
            state.NumTable(kRowValue, y) = value;
        }

        // The Total takes the column after the last year, 26 for 25 years. With 0 years, column 1
        // still holds the year 1 figures, so the Total goes to column 2 instead of overwriting
        // them.
        const int t = n == 0 ? 2 : n + 1;
        // The number of years the total covers, which is 1 when the box holds 0.
        state.NumTable(kRowYear, t) = Currency::fromInt(t - 1);
        state.NumTable(kRowInvested, t) = totalInvested;
        state.NumTable(kRowValue, t) = value;
        // Not the sum of the yearly interest once inflation is entered. For 1,000 over one year at
        // 20% with 5% inflation, the year shows 200 but the total shows 1,140 - 1,000 = 140.
        state.NumTable(kRowInterest, t) = value - totalInvested;

        if (mode == ComparisonsMode) {
            // Raised only after the checks have passed, so a refused entry uses up no row. The
            // first comparison goes to row 1, below the headings.
            ++comparisonCount;
            const Currency shownYears = state.NumTable(kRowYear, t);
            grid.setRowTexts(comparisonCount, {{
                FormatPicture(shownYears, QStringLiteral("###")),
                FormatPicture(lump, QStringLiteral("###,,###.00")),
                FormatPicture(annual, QStringLiteral("###,,###.00")),
                percentCell(rate),
                percentCell(increase),
                percentCell(inflation),
                FormatPicture(totalInvested, QStringLiteral("#####,,##0.00")),
                FormatPicture(value, QStringLiteral("#####,,##0.00")),
            }});

            // The field widths 3, 12, 12, 8, 8, 8, 13 and 14 add up to 78, the same as the space
            // and 77 underscores of the rule beneath. Change a width and the rule and the headings
            // in printComparisons need to follow.
            QString report = JoinFields({RightAlignFigure(FormatPicture(shownYears, QStringLiteral("##")), 3),
                                         RightAlignFigure(FormatPicture(lump, QStringLiteral("###,,###.00")), 12),
                                         RightAlignFigure(FormatPicture(annual, QStringLiteral("###,,###.00")), 12),
                                         percentReport(rate), percentReport(increase), percentReport(inflation),
                                         RightAlignFigure(FormatPicture(totalInvested, kTotalPattern), 13),
                                         RightAlignFigure(FormatPicture(value, kTotalPattern), 14)})
                + QLatin1Char('\n') + QLatin1Char(' ') + QString(77, QLatin1Char('_'))
                + QStringLiteral("\n\n");
            // Appended, not replaced, so element 1 gathers one ruled entry for each comparison,
            // and printComparisons prints them all at once.
            state.ReportText[1] += report;
        } else {
            QList<QStringList> rows;
            // Stops before the Total column t; with 0 years it still gives the single year 1 row.
            for (int i = 1; i <= t - 1; ++i) {
                rows.append({QString::number(i),
                             FormatPicture(state.NumTable(kRowInvested, i), kYearPattern),
                             FormatPicture(state.NumTable(kRowInterest, i), kYearPattern),
                             FormatPicture(state.NumTable(kRowValue, i), kYearPattern)});
            }
            grid.setRowTexts(1, rows);
            // Row t is left empty between the years and the Total: for 25 years the years fill
            // rows 1 to 25 and the Total stands in row 27.
            grid.setRowTexts(t + 1, {{
                QStringLiteral("Total:"),
                FormatPicture(state.NumTable(kRowInvested, t), kTotalPattern),
                FormatPicture(state.NumTable(kRowInterest, t), kTotalPattern),
                FormatPicture(state.NumTable(kRowValue, t), kTotalPattern),
            }});
        }

        state.ChartRows = qint16(n);
        state.ChartTitle = ChartTitle();
        return std::nullopt;
    });
}

// Not the same as Caption: in calculations mode the title is singular. The printed headings are
// separate literals further down, so a change here does not reach them.
QString ReportTitle(int mode)
{
    return mode == ComparisonsMode ? QStringLiteral("Investment Growth Comparisons")
                                   : QStringLiteral("Investment Growth Calculation");
}

namespace {

// The suffix follows the 14-character field instead of counting towards it, so the digits of
// amounts and percentages line up down the page.
void printInput(Printout &p, const QString &caption, const QString &value, const QString &suffix = QString())
{
    p.print({Tab{2}, caption, Tab{52}, RightAlignFigure(value, 14) + suffix});
    p.print();
}

// Combines the current inputs with the NumTable of the last calculation without computing
// anything, so inputs changed since then are printed above figures worked out from the old ones.
void printCalculations(const CalcState &state, Printout &p)
{
    const QString amount = QStringLiteral("##,,###.00");
    const QString rate = QStringLiteral("###.00");
    const QString percent = QStringLiteral("%");
    p.print();
    // Switched on only around the lines meant for the running head and off again before the
    // inputs; the table headings below are bracketed in the same way.
    p.setRunningHead(true);
    p.print({Tab{25}, QStringLiteral("Investment Growth Calculation")});
    p.setRunningHead(false);
    p.print();
    p.print();
    printInput(p, QStringLiteral("Amount of Lump Sum Invested at Start"), FormatPicture(state.InputVals[kLumpSum], amount));
    printInput(p, QStringLiteral("Annual Amount Invested each Year"), FormatPicture(state.InputVals[kAnnual], amount));
    printInput(p, QStringLiteral("Increase the annual Investment Rate by"),
               FormatPicture(state.InputVals[kIncrease], rate), percent);
    printInput(p, QStringLiteral("Annual Interest/Growth Rate(%)"), FormatPicture(state.InputVals[kRate], rate), percent);
    printInput(p, QStringLiteral("Time in Years"), FormatPicture(state.InputVals[kYears], QStringLiteral("###")));
    // Printed directly because printInput would add an empty line of its own to the two that
    // follow.
    p.print({Tab{2}, QStringLiteral("Adjust for Annual Inflation Rate(%)"), Tab{52},
             RightAlignFigure(FormatPicture(state.InputVals[kInflation], rate), 14) + percent});
    p.print();
    p.print();
    // Used twice: as the rule under the headings and, through the layout, by PrintYears.
    const QString underline(72, QLatin1Char('_'));
    p.setRunningHead(true);
    p.print({Tab{2}, QStringLiteral("Year        Annual Investment      Interest/Growth         Current Value")});
    p.print({Tab{2}, underline});
    p.setRunningHead(false);
    p.print();
    // The years the box holds now, but never past the table: its last
    // column is kept for the Total line.
    const yeartable::Layout layout{kRowYear,
                                   {{kRowInvested, 17, 14}, {kRowInterest, 39, 13}, {kRowValue, 61, 13}},
                                   underline};
    yeartable::PrintYears(p, state.NumTable, layout,
                          yeartable::PrintableYears(state.NumTable, state.InputVals[kYears].roundToWhole()));
}

// Prints the text Calculate gathered, so the inputs and NumTable are not read. The headings are
// spaced by hand to stand over the fields joined there.
void printComparisons(const CalcState &state, Printout &p)
{
    p.print();
    p.setRunningHead(true);
    p.print({Tab{30}, QStringLiteral("Investment Growth Comparisons")});
    p.setRunningHead(false);
    p.print();
    p.print();
    p.setRunningHead(true);
    p.print({Tab{2}, QStringLiteral("Year Lump Sum   Annual     Interest Salary   Inflation   Total       Current")});
    p.print({Tab{2}, QStringLiteral("End  Investment Investment /Growth  Increase Rate(%)     Invested    Value")});
    p.print({Tab{2}, QString(77, QLatin1Char('_'))});
    p.setRunningHead(false);
    p.print();
    // One string holding every comparison, with the line breaks already in it.
    p.print({state.ReportText[1]});
}

} // namespace

// Any mode other than ComparisonsMode gets the calculations report.
void Report(const CalcState &state, qint16 appMode, Printout &printout)
{
    if (appMode == ComparisonsMode)
        printComparisons(state, printout);
    else
        printCalculations(state, printout);
}

} // namespace savings
