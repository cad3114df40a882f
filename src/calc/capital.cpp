// The capital-required calculator's figures, report lines and chart data.
#include "calc/capital.h"

#include "calc/yeartable.h"

#include "calc/helptext.h"
#include "core/calcguard.h"
#include "core/bounded.h"
#include "core/currency.h"
#include "core/picture.h"
#include "core/printout.h"

#include <cmath>
#include <limits>

namespace capital {

namespace {

// NumTable rows of each year's column.
constexpr int kRowYear = 1;
constexpr int kRowInvestment = 2;
constexpr int kRowInterest = 3;
constexpr int kRowValue = 4;

// Column 0 stays unused, years take columns 1 to 100, and the totals go in the column right after
// the last year, so a full 100-year run ends in column 101. Raise this together with kYearLimit,
// or the totals of the longest term fall outside the table.
constexpr int kLastColumn = 101;
constexpr int kYearLimit = 100;

const QString kYearPattern = QStringLiteral("####,,###.00");
const QString kTotalPattern = QStringLiteral("####,,##0.00");

// A double result taken to Currency; a value that is not a number (a rate or
// a term of 0 divides by zero) is a wrong entry like one beyond the range.
Currency toCurrency(double value)
{
    if (!std::isfinite(value))
        throw CurrencyOverflow();
    return Currency::fromDouble(value);
}

} // namespace

QString Caption()
{
    return QStringLiteral("Amount of Annual Investment Required");
}

// Calculate passes this same list to InputsFitBoxes, so a change to a box here also bears on which
// inputs the calculation accepts.
QList<BoxSpec> Boxes()
{
    // One pattern serves both loading and leaving a box. The successor names chain the boxes from
    // InLumpInv to InRate to InTerm and on to Calc, so a box put in between needs its neighbour's
    // successor changed too.
    auto box = [](const char *name, int field, KeyFilter filter, const QString &pattern, int width,
                  const QString &suffix, int preset, const QStringList &items, const char *successor) {
        BoxSpec b;
        b.name = QLatin1String(name);
        b.field = field;
        b.filter = filter;
        b.loadPattern = pattern;
        b.leavePattern = pattern;
        b.width = width;
        b.suffix = suffix;
        b.preset = Currency::fromInt(preset);
        b.listItems = items;
        b.successor = QLatin1String(successor);
        return b;
    };
    return {
        box("InLumpInv", CapitalField, KeyFilter::Decimal, QStringLiteral("####,,###.00"), 18, QString(),
            100000,
            {QStringLiteral("100000"), QStringLiteral("200000"), QStringLiteral("300000"),
             QStringLiteral("400000"), QStringLiteral("500000"), QStringLiteral("600000")},
            "InRate"),
        box("InRate", RateField, KeyFilter::Decimal, QStringLiteral("###.00"), 20, QStringLiteral("%"), 20,
            {QStringLiteral("10"), QStringLiteral("12.5"), QStringLiteral("15"), QStringLiteral("17.5"),
             QStringLiteral("20")},
            "InTerm"),
        box("InTerm", YearsField, KeyFilter::Digit, QStringLiteral("###"), 21, QString(), 25,
            {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
             QStringLiteral("25"), QStringLiteral("30")},
            "Calc"),
    };
}

GridSpec GridSetup()
{
    GridSpec gridSpec;
    gridSpec.rows = 24;
    gridSpec.cols = 4;
    gridSpec.fixedCols = 1;
    // Counted from a default that lets the four columns fill the grid and
    // the year column hold "Total:".
    gridSpec.defaultColWidthTwips = 690;
    // Added to the default of 690, these give 782 twips for the year and 2030 for each money
    // column, 6872 in all.
    gridSpec.widthDeltaTwips = {92, 1340, 1340, 1340};
    gridSpec.columnAlign = {Align::Center, Align::Right, Align::Right, Align::Right};
    gridSpec.headingAlign.assign(4, Align::Center);
    gridSpec.headings = {QStringLiteral(" Year"), QStringLiteral("Annual Investment"),
                         QStringLiteral("Interest/Growth"), QStringLiteral("Current Value")};
    return gridSpec;
}

QString HelpText()
{
    // The three figures stand beside the three input boxes.
    QString text = QStringLiteral("\n\n\n");
    text += QStringLiteral("100,000.00") + QString(4, QLatin1Char('\n'));
    text += QStringLiteral("           20%") + QString(4, QLatin1Char('\n'));
    text += QStringLiteral("            25") + QString(3, QLatin1Char('\n'));
    text += QStringLiteral(" Example. Will show how much annual savings are required to\n");
    text += QStringLiteral(" build your Capital to 100,000.00 at 20% compounded over 25\n");
    text += QStringLiteral(" Years.") + QString(2, QLatin1Char('\n'));
    text += helptext::End();
    return text;
}

QString ChartTitle()
{
    return QStringLiteral("Investment value at end of each Year");
}

// Must run before Calculate, which writes into NumTable without sizing it.
void SizeTables(CalcState &state)
{
    state.NumTable.redim(0, 5, 0, kLastColumn);
    state.InputVals.redim(0, 3);
}

std::optional<Message> Calculate(CalcState &state, TextGrid &grid)
{
    // Cleared before anything can fail, so every early return or throw leaves no rows for the
    // chart.
    state.ChartRows = 0;
    return RunCalculation([&]() -> std::optional<Message> {
        if (!InputsFitBoxes(state.InputVals, Boxes()))
            return Messages::wrongEntryMessage();
        // The years are a 16-bit count; anything beyond it is refused before
        // the grid is sized to it.
        const qint64 years = state.InputVals[YearsField].roundToWhole();
        // The margin of 4 keeps n + 4, the largest row count asked for below, within 16 bits.
        if (years < 0 || years > std::numeric_limits<qint16>::max() - 4)
            return Messages::wrongEntryMessage();
        const int n = int(years);

        // Row 0 holds the headings, years fill rows 1 to n, row n + 1 stays empty and the totals
        // take row n + 2. Up to 18 years get a fixed 25 rows; 19 years get 23, one more than they
        // fill.
        grid.setRows(n + 3 < 22 ? 25 : n + 4);
        grid.clearBody();

        // Tested only after the grid is emptied, so a refused term doesn't leave the previous
        // figures on show.
        if (n > kYearLimit)
            return Message{QStringLiteral("Wrong entry, 100 Years limit."), Caption()};

        const double c = state.InputVals[CapitalField].toDouble();
        const double i = state.InputVals[RateField].toDouble() / 100;

        // The equal amount invested at the start of each year.
        const double p = c / ((1 + i) * (std::pow(1 + i, n) - 1) / i);
        // A rate or term of 0 makes p infinite or not a number, and the throw here stops the run
        // before any year is written. For a capital of 231 at 10% over 2 years, p is 231 / (1.1 *
        // 0.21 / 0.1) = 100.
        const Currency payment = toCurrency(p);

        double value = 0;
        double grows = i * p;   // what the value grows by this year
        double shown = i * p;   // what the grid shows for it: cents from the second year on
        double totalInvested = 0;
        double totalInterest = 0;
        QList<QStringList> rows;
        rows.reserve(n);
        // With p = 100 at 10%, year 1 ends at 0 + 100 + 10 = 110 and year 2 at 110 + 100 + 21 =
        // 231, the capital asked for.
        for (int y = 1; y <= n; ++y) {
            value = value + p + grows;
            totalInvested += p;
            totalInterest += grows;
            const Currency shownInterest = toCurrency(shown);
            const Currency shownValue = toCurrency(value);
            state.NumTable(kRowYear, y) = Currency::fromInt(y);
            state.NumTable(kRowInvestment, y) = payment;
            state.NumTable(kRowInterest, y) = shownInterest;
            state.NumTable(kRowValue, y) = shownValue;
            rows.append({QString::number(y), FormatPicture(payment, kYearPattern),
                         FormatPicture(shownInterest, kYearPattern), FormatPicture(shownValue, kYearPattern)});
            // Next year's payment is made at the start of the year, so it earns a full year's
            // growth along with the value so far.
            grows = i * (value + p);
            // Rounds to the nearest cent, 21.126 to 21.13, for display only. The value and totals
            // carry on from the unrounded growth, so the column of shown figures can differ from
            // its total by cents.
            shown = std::floor(100 * grows + 0.5) / 100;
        }

        const int t = n + 1;
        state.NumTable(kRowInvestment, t) = toCurrency(totalInvested);
        state.NumTable(kRowInterest, t) = toCurrency(totalInterest);
        state.NumTable(kRowValue, t) = toCurrency(value);

        // The grid is filled only once every figure has been converted, so an overflow in a late
        // year leaves it empty, though NumTable may already hold the earlier years.
        grid.setRowTexts(1, rows);
        grid.setRowTexts(n + 2, {{
            QStringLiteral("Total:"),
            FormatPicture(state.NumTable(kRowInvestment, t), kTotalPattern),
            FormatPicture(state.NumTable(kRowInterest, t), kTotalPattern),
            FormatPicture(state.NumTable(kRowValue, t), kTotalPattern),
        }});

        // Set last, and to n rather than t, so the chart's rows leave out the totals column.
        state.ChartRows = qint16(n);
        state.ChartTitle = ChartTitle();
        return std::nullopt;
    });
}

void Report(const CalcState &state, Printout &printout)
{
    const QString rule(72, QLatin1Char('_'));
    Printout &p = printout;

    p.print();
    p.setRunningHead(true);
    p.print({Tab{22}, Caption()});
    p.setRunningHead(false);
    p.print();
    p.print();
    p.print({Tab{2}, QStringLiteral("Amount of Capital I want on Retirement."), Tab{52},
             RightAlignFigure(FormatPicture(state.InputVals[CapitalField], QStringLiteral("##,,###.00")), 14)});
    p.print();
    // The box holds 20 for 20%, and the percent picture multiplies by 100, hence the division.
    // Starting one column further right than the other figures lets the percent sign hang over
    // while the digits line up.
    p.print({Tab{2}, QStringLiteral("Annual Interest/Growth Rate(%)."), Tab{53},
             RightAlignFigure(FormatPicture(state.InputVals[RateField].toDouble() / 100, QStringLiteral("###.00%")), 14)});
    p.print();
    p.print({Tab{2}, QStringLiteral("At the end of how many Years."), Tab{52},
             RightAlignFigure(FormatPicture(state.InputVals[YearsField], QStringLiteral("###")), 14)});
    p.print();
    p.print();
    p.print();
    p.setRunningHead(true);
    // The spacing inside this text matches the layout below: the headings end in columns 30, 51
    // and 73, where the fields starting at 17, 39 and 61 end as well.
    p.print({Tab{2}, QStringLiteral("Year        Annual Investment      Interest/Growth         Current Value")});
    p.print({Tab{2}, rule});
    p.setRunningHead(false);
    p.print();

    // Never more years than the results table holds with its totals after them.
    const yeartable::Layout layout{kRowYear,
                                   {{kRowInvestment, 17, 14}, {kRowInterest, 39, 13}, {kRowValue, 61, 13}},
                                   rule};
    // The term is read again from InputVals and rounded as in Calculate, not taken from ChartRows.
    yeartable::PrintYears(p, state.NumTable, layout,
                          yeartable::PrintableYears(state.NumTable, state.InputVals[YearsField].roundToWhole()));
}

} // namespace capital
