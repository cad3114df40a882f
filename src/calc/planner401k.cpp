// The 401(k) planner's figures, report lines and chart data.
#include "calc/planner401k.h"

#include "calc/yeartable.h"

#include "calc/helptext.h"
#include "core/calcguard.h"
#include "core/bounded.h"
#include "core/currency.h"
#include "core/picture.h"
#include "core/printout.h"

#include <limits>

namespace planner401k {

namespace {

// Where each input lives in InputVals.
constexpr int kBalance = 1;
constexpr int kSalary = 2;
constexpr int kOwnRate = 3;
constexpr int kCompanyRate = 4;
constexpr int kRaise = 5;
constexpr int kReturn = 6;
constexpr int kInflation = 7;
constexpr int kYears = 8;

// NumTable rows of each year's column.
constexpr int kRowSalary = 0;
constexpr int kRowYear = 1;
constexpr int kRowContribution = 2;
constexpr int kRowInterest = 3;
constexpr int kRowValue = 4;  // column 0: the opening balance

const QString kYearPattern = QStringLiteral("####,,###.00");
const QString kTotalPattern = QStringLiteral("####,,##0.00");

// One line of the help text and the number of empty lines that follow it;
// the runs of empty lines put each hint beside its input box.
constexpr helptext::Line kHelp[] = {
    {" For results click Calculate. Click any yellow box and type in your figures.", 1},
    {" If you have already have a plan, type the current balance. If none type 0.", 2},
    {" Type in your current annual salary.", 3},
    {" Type in your annual contribution rate.", 3},
    {" Your company contribution rate. If none type 0.", 3},
    {" Type in the estimated percentage of annual salary increase.", 2},
    {" Type in the estimated annual income/growth rate of your plan.", 2},
    {" Leave at 0 unless you want to see the purchasing power in today's dollars.", 0},
    {" Type in inflation rate. Current Value each year will be reduced at this rate.", 2},
    {" Type in the estimated number of years to retirement.", 3},
};

// The rule of the report: a blank and 71 underscores.
QString rule()
{
    return QLatin1Char(' ') + QString(71, QLatin1Char('_'));
}

QString amount(Currency value, int width)
{
    return RightAlignFigure(FormatPicture(value, kYearPattern), width);
}

} // namespace

QString Caption()
{
    return QStringLiteral("401(k) Investment Growth Calculations");
}

QList<BoxSpec> Boxes()
{
    auto box = [](const char *name, int field, const QString &load, const QString &leave, int width,
                  const QString &suffix, int preset, const char *successor) {
        BoxSpec b;
        b.name = QLatin1String(name);
        b.field = field;
        b.filter = KeyFilter::Decimal;
        b.loadPattern = load;
        b.leavePattern = leave;
        b.width = width;
        b.suffix = suffix;
        b.preset = Currency::fromInt(preset);
        b.successor = QLatin1String(successor);
        return b;
    };
    // The amounts show with one leading "#" fewer at load, which shows the same.
    const QString moneyLoad = QStringLiteral("###,,###.00");
    const QString money = QStringLiteral("####,,###.00");
    const QString rate = QStringLiteral("###.00");
    const QString percent = QStringLiteral("%");
    return {
        box("InCurrBal", kBalance, moneyLoad, money, 13, QString(), 10000, "InCurrSal"),
        box("InCurrSal", kSalary, moneyLoad, money, 13, QString(), 50000, "InCntrbRate"),
        box("InCntrbRate", kOwnRate, rate, rate, 14, percent, 5, "InCompRate"),
        box("InCompRate", kCompanyRate, rate, rate, 14, percent, 4, "InAnnSalRaise"),
        box("InAnnSalRaise", kRaise, rate, rate, 14, percent, 4, "InRetnRate"),
        box("InRetnRate", kReturn, rate, rate, 14, percent, 10, "InInflRate"),
        box("InInflRate", kInflation, rate, rate, 14, percent, 0, "InNumYears"),
        box("InNumYears", kYears, QStringLiteral("###"), QStringLiteral("###"), 15, QString(), 25, "Calc"),
    };
}

GridSpec GridSetup()
{
    GridSpec gridSpec;
    gridSpec.rows = 28;
    gridSpec.cols = 5;
    gridSpec.fixedCols = 1;
    gridSpec.headingRowHeightTwips = 390;
    gridSpec.widthDeltaTwips = {50, 800, 800, 1000, 1000};
    gridSpec.columnAlign = {Align::Center, Align::Right, Align::Right, Align::Right, Align::Right};
    gridSpec.headingAlign.assign(5, Align::Center);
    gridSpec.headings = {QStringLiteral("Year"), QStringLiteral("Annual Salary"),
                         QStringLiteral("Contributions"), QStringLiteral("Interest/Growth"),
                         QStringLiteral("Current Value")};
    return gridSpec;
}

QString HelpText()
{
    QString text;
    helptext::AppendLines(text, kHelp);
    text += helptext::End();
    return text;
}

QString ChartTitle()
{
    return QStringLiteral("Investment value at end of each Year");
}

void SizeTables(CalcState &state)
{
    state.NumTable.redim(0, 5, 0, 101);
    state.InputVals.redim(0, 8);
}

std::optional<Message> Calculate(CalcState &state, TextGrid &grid)
{
    state.ChartRows = 0;
    return RunCalculation([&]() -> std::optional<Message> {
        if (!InputsFitBoxes(state.InputVals, Boxes()))
            return Messages::wrongEntryMessage();
        const Currency yearsField = state.InputVals[kYears];
        // The years are a 16-bit count; anything beyond it is refused before
        // the grid is sized to it.
        const qint64 years = yearsField.roundToWhole();
        if (years < std::numeric_limits<qint16>::min() || years > std::numeric_limits<qint16>::max())
            return Messages::wrongEntryMessage();
        const int n = int(years);

        // Room for the opening balance, the years, an empty row and the Total line.
        if (yearsField + Currency::fromInt(4) < Currency::fromInt(26))
            grid.setRows(28);
        else
            grid.setRows(int((yearsField + Currency::fromInt(5)).roundToWhole()));
        grid.clearBody();

        if (n >= 51)
            return Message{QStringLiteral("Wrong entry, 50 Years limit."), Caption()};

        const Currency balance = state.InputVals[kBalance];
        const Currency salary = state.InputVals[kSalary];
        const double b = balance.toDouble();
        const double k = state.InputVals[kOwnRate].toDouble() / 100
            + state.InputVals[kCompanyRate].toDouble() / 100;
        const double g = state.InputVals[kRaise].toDouble() / 100;
        const double f = state.InputVals[kInflation].toDouble() / 100;
        // The rate of return is held in single precision.
        const float r = float(state.InputVals[kReturn].toDouble() / 100);

        // Year 1: the opening balance and the first contribution.
        const double c1 = k * salary.toDouble();
        double base = b + c1;
        Currency interest = Currency::fromDouble(base * double(r));
        double value = b + interest.toDouble() + c1;
        value = value - f * value;
        double total = b + c1;
        state.NumTable(kRowValue, 0) = balance;
        state.NumTable(kRowSalary, 1) = salary;
        state.NumTable(kRowYear, 1) = Currency::fromInt(1);
        state.NumTable(kRowContribution, 1) = Currency::fromDouble(c1);
        state.NumTable(kRowInterest, 1) = interest;
        state.NumTable(kRowValue, 1) = Currency::fromDouble(value);

        // Each later contribution grows from the one before at the raise
        // rate; the value is carried unrounded from year to year.
        Currency c = Currency::fromDouble(c1);
        double s = salary.toDouble();
        for (int y = 2; y <= n; ++y) {
            s = s + g * s;
            c = Currency::fromDouble(c.toDouble() + g * c.toDouble());
            base = value + c.toDouble();
            interest = Currency::fromDouble(base * double(r));
            value = base + interest.toDouble();
            value = value - f * value;
            total += c.toDouble();
            state.NumTable(kRowSalary, y) = Currency::fromDouble(s);
            state.NumTable(kRowYear, y) = Currency::fromInt(y);
            state.NumTable(kRowContribution, y) = c;
            state.NumTable(kRowInterest, y) = interest;
            state.NumTable(kRowValue, y) = Currency::fromDouble(value);
        }

        const int t = n < 2 ? 2 : n + 1;
        state.NumTable(kRowYear, t) = Currency::fromInt(t - 1);
        state.NumTable(kRowContribution, t) = Currency::fromDouble(total);
        state.NumTable(kRowValue, t) = Currency::fromDouble(value);
        state.NumTable(kRowInterest, t) = state.NumTable(kRowValue, t) - state.NumTable(kRowContribution, t);

        // An opening balance above 1.00 stands alone in the first row.
        int row = 1;
        if (state.NumTable(kRowValue, 0) > Currency::fromInt(1)) {
            grid.setText(1, 4, FormatPicture(state.NumTable(kRowValue, 0), kYearPattern));
            row = 2;
        }
        QList<QStringList> rows;
        for (int j = 1; j <= t - 1; ++j) {
            rows.append({QString::number(j),
                         FormatPicture(state.NumTable(kRowSalary, j), kYearPattern),
                         FormatPicture(state.NumTable(kRowContribution, j), kYearPattern),
                         FormatPicture(state.NumTable(kRowInterest, j), kYearPattern),
                         FormatPicture(state.NumTable(kRowValue, j), kYearPattern)});
        }
        grid.setRowTexts(row, rows);
        grid.setRowTexts(row + int(rows.size()) + 1, {{
            QStringLiteral("Total:"),
            QString(),
            FormatPicture(state.NumTable(kRowContribution, t), kTotalPattern),
            FormatPicture(state.NumTable(kRowInterest, t), kTotalPattern),
            FormatPicture(state.NumTable(kRowValue, t), kTotalPattern),
        }});

        state.ChartRows = qint16(n);
        state.ChartTitle = ChartTitle();
        return std::nullopt;
    });
}

void Report(const CalcState &state, Printout &p)
{
    const BoundedArray<Currency> &in = state.InputVals;
    const BoundedTable<Currency> &table = state.NumTable;
    const QString money = QStringLiteral("##,,###.00");
    const QString rate = QStringLiteral("###.00");

    p.print();
    p.setRunningHead(true);
    p.print({Tab{25}, QStringLiteral("Investment Growth - 401K Plan")});
    p.setRunningHead(false);
    p.print();
    p.print();

    auto input = [&p](const char *label, int column, const QString &value) {
        p.print({Tab{2}, QString::fromLatin1(label), Tab{column}, value});
        p.print();
    };
    // A rate and its "%" together fill the 14 places: one column further
    // right than the amounts, so that its digits end under theirs.
    auto percent = [&](int field) { return RightAlignFigure(FormatPicture(in[field], rate) + QLatin1Char('%'), 14); };
    input("Current balance in your 401K account", 52, RightAlignFigure(FormatPicture(in[kBalance], money), 14));
    input("Your current annual salary", 52, RightAlignFigure(FormatPicture(in[kSalary], money), 14));
    input("Your annual 401K rate of contribution", 53, percent(kOwnRate));
    input("The company contribution rate", 53, percent(kCompanyRate));
    input("Estimated rate of annual salary raises", 53, percent(kRaise));
    input("Annual rate of return on your 401K", 53, percent(kReturn));
    input("Estimated rate of annual inflation", 53, percent(kInflation));
    p.print({Tab{2}, QStringLiteral("The number of years to retirement"), Tab{52},
             RightAlignFigure(FormatPicture(in[kYears], QStringLiteral("###")), 14)});
    p.print();
    p.print();

    p.setRunningHead(true);
    p.print({Tab{2}, QStringLiteral(" Year   Annual Salary   Contributions   Interest/Growth    Current Value")});
    p.print({Tab{2}, rule()});
    p.setRunningHead(false);
    p.print();

    if (table(kRowValue, 0) > Currency::fromInt(1))
        p.print({Tab{61}, amount(table(kRowValue, 0), 13)});

    // The years the inputs ask for, as far as the table holds them; each
    // line counts its own year, and the totals stand in the column after the
    // last year printed, never left of the column Calculate puts them in.
    const yeartable::Layout layout{std::nullopt,
                                   {{kRowSalary, 5, 12, false},
                                    {kRowContribution, 17, 14},
                                    {kRowInterest, 39, 13},
                                    {kRowValue, 61, 13}},
                                   rule(),
                                   2};
    yeartable::PrintYears(p, table, layout, yeartable::PrintableYears(table, in[kYears].roundToWhole()));
}

} // namespace planner401k
