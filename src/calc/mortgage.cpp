// The mortgage and loan tables: payment, schedule, report lines.
#include "calc/mortgage.h"

#include "calc/helptext.h"
#include "core/calcguard.h"
#include "core/bounded.h"
#include "core/currency.h"
#include "core/picture.h"
#include "core/printout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mortgage {

namespace {

// Where each input lives in InputVals.
constexpr int kPrincipal = 1;
// InputVals is indexed from 0 to 5 by SizeTables. These positions must match the field numbers
// that Boxes gives to the three boxes, because Calculate and Report read the figures back by the
// same constants.
constexpr int kRate = 2;
constexpr int kTerm = 3;

// NumTable rows of each period's column; the total column adds row 5.
constexpr int kRowPeriod = 1;
constexpr int kRowInterest = 2;
constexpr int kRowPrincipal = 3;
constexpr int kRowBalance = 4;
constexpr int kRowAllPayments = 5;

// The grid never has fewer rows than this. It is both the size at opening and the floor in
// GridRows, so a short term after a long one brings the grid back to its opening size.
constexpr int kMinGridRows = 22;
constexpr int kPeriodColumnExtraTwips = 180;

const QString kTablePattern = QStringLiteral("####,,###.00");
const QString kLabelPattern = QStringLiteral("###,,###.00");
const QString kPeriodPattern = QStringLiteral("###");

// Columns of the printed table: the period, interest, principal, balance.
constexpr int kReportPeriodColumn = 2;
constexpr int kReportInterestColumn = 15;
constexpr int kReportPrincipalColumn = 40;
constexpr int kReportBalanceColumn = 63;
constexpr int kReportValueColumn = 47;

// In each row of the list perYear times monthsPerPeriod is 12. MonthlyPayment depends on that: its
// monthly rate counts months while its discount factor counts compounding periods, and the two
// span the same time only if the product holds.
struct Choice {
    const char *text;
    Compounding compounding;
};

// Comperiod's list, with the periods a year and the months in each period.
constexpr Choice kChoices[] = {
    {"      Monthly", {12, 1}},
    {"    BiMonthly", {6, 2}},
    {"    Quarterly", {4, 3}},
    {" SemiAnnually", {2, 6}},
    {"     Annually", {1, 12}},
};

QString labelText(double value)
{
    return RightAlignFigure(FormatPicture(value, kLabelPattern), 12);
}

QString reportRule()
{
    return QString(75, QLatin1Char('_'));
}

// One printed table line: the first column's text and three amounts.
void printTableLine(Printout &printout, const QString &first, Currency interest, Currency principal,
                    Currency balance)
{
    // Period lines and the Total line both go through here, so their amounts share the same tab
    // stops and the same 14-place width and stay aligned under each other.
    printout.print({Tab{kReportPeriodColumn}, first,
                    Tab{kReportInterestColumn}, RightAlignFigure(FormatPicture(interest, kTablePattern), 14),
                    Tab{kReportPrincipalColumn}, RightAlignFigure(FormatPicture(principal, kTablePattern), 14),
                    Tab{kReportBalanceColumn}, RightAlignFigure(FormatPicture(balance, kTablePattern), 14)});
}

} // namespace

const ModeTable &Mode(int mode)
{
    // Both tables are function statics, built on first use and kept until the program ends, so the
    // returned reference stays valid and callers can hold it without copying.
    static const ModeTable mortgageTable{
        QStringLiteral("Mortgage Tables"),
        QStringLiteral(" Amount of Mortgage."),
        QStringLiteral(" Term in Years."),
        100000,
        25,
        {QStringLiteral("20 "), QStringLiteral("25 "), QStringLiteral("30 ")},
        50,
        QStringLiteral("Wrong entry, 50 Years limit."),
        QStringLiteral("Year"),
        12,
        QStringLiteral("Mortgage balance at start of each Year"),
        QStringLiteral(" Mortgage Table"),
        32,
        QStringLiteral("Amount of Mortgate"),
        QStringLiteral("Term in Years"),
        QStringLiteral("Year          Interest Paid           Principal Paid                Balance"),
    };
    static const ModeTable loanTable{
        QStringLiteral("Monthly Payments on a Loan"),
        QStringLiteral(" Amount of Loan."),
        QStringLiteral(" Term in Months."),
        10000,
        12,
        {QStringLiteral("24"), QStringLiteral("36"), QStringLiteral("48")},
        480,
        QStringLiteral("Wrong entry, 40 Years limit."),
        QStringLiteral("Month"),
        1,
        QStringLiteral("Loan balance at start of each Month"),
        QStringLiteral("Monthly Payments on a Loan"),
        28,
        QStringLiteral("Principal Amount of Loan"),
        QStringLiteral("Term in Months"),
        QStringLiteral("Month         Interest Paid           Principal Paid                Balance"),
    };
    return mode == LoanMode ? loanTable : mortgageTable;
}

QStringList RateList()
{
    return {QStringLiteral("6 "), QStringLiteral("7 "), QStringLiteral("8 "), QStringLiteral("9 "),
            QStringLiteral("10 ")};
}

QStringList CompoundingList()
{
    QStringList texts;
    for (const Choice &choice : kChoices)
        texts << QLatin1String(choice.text);
    return texts;
}

QString CompoundingAtOpen()
{
    // The text is taken from the list itself, leading blanks included, so that CompoundingFromText
    // finds it again. A separately typed "Monthly" would not match.
    return QLatin1String(kChoices[0].text);
}

std::optional<Compounding> CompoundingFromText(const QString &text)
{
    // The whole text is compared, leading blanks and letter case included. " SemiAnnually" with
    // its one blank gives {2, 6}, while the same word trimmed gives nothing, and Calculate then
    // answers with the wrong-entry message.
    for (const Choice &choice : kChoices)
        if (text == QLatin1String(choice.text))
            return choice.compounding;
    return std::nullopt;
}

QList<BoxSpec> Boxes(int mode)
{
    const ModeTable &m = Mode(mode);
    // Gathers what the three boxes have in common, so that each call below names only the
    // differences. One pattern serves for both loading and leaving; only the width differs between
    // the two.
    auto box = [](const char *name, int field, KeyFilter filter, const QString &pattern, int loadWidth,
                  const QString &suffix, int preset, const QStringList &items, const char *successor) {
        BoxSpec b;
        b.name = QLatin1String(name);
        b.field = field;
        b.filter = filter;
        b.loadPattern = pattern;
        b.leavePattern = pattern;
        // The presets are shown narrower than a figure the user leaves.
        b.width = 16;
        b.loadWidth = loadWidth;
        b.suffix = suffix;
        b.preset = Currency::fromInt(preset);
        b.listItems = items;
        // The successors form a chain: InPrincipal, InRate, InTerm, then Comperiod. A box added or
        // renamed here must be fitted into that chain by name.
        b.successor = QLatin1String(successor);
        return b;
    };
    return {
        box("InPrincipal", kPrincipal, KeyFilter::Decimal, kTablePattern, 12, QString(), m.principalPreset,
            {}, "InRate"),
        box("InRate", kRate, KeyFilter::Decimal, QStringLiteral("###.00"), 14, QStringLiteral("%"), 10,
            RateList(), "InTerm"),
        box("InTerm", kTerm, KeyFilter::Digit, kPeriodPattern, 13, QString(), m.termPreset, m.termList,
            "Comperiod"),
    };
}

GridSpec GridSetup(int mode)
{
    GridSpec gridSpec;
    gridSpec.rows = kMinGridRows;
    gridSpec.cols = 4;
    // Column 0 is the grid's default width, and a little more, so that the
    // heading "Month" is not cut: our default is narrower than a 6990-twip
    // grid would allow, since the widest grids must fit with it.
    gridSpec.widthDeltaTwips = {kPeriodColumnExtraTwips, 1200, 1320, 1440};
    gridSpec.columnAlign = {Align::Center, Align::Right, Align::Right, Align::Right};
    gridSpec.headingAlign.assign(4, Align::Center);
    gridSpec.headings = {Mode(mode).periodHeading, QStringLiteral("Interest Payment"),
                         QStringLiteral("Principal Payment"), QStringLiteral("Remaining Balance")};
    return gridSpec;
}

int GridRows(int term)
{
    // Row 0 is the heading, the periods take rows 1 to T, one row stays empty and the Total line
    // stands in row T + 2, which leaves one spare row at the bottom. A term of 18 still gets 22
    // rows, 19 gets 23 and 25 gets 29.
    return term + 4 < kMinGridRows ? kMinGridRows : term + 4;
}

QString HelpText(int mode)
{
    const bool loan = mode == LoanMode;
    QStringList lines;
    // The empty entries set the height of each example figure beside its box, so adding or
    // removing one shifts every line below it. Both modes use the same number of entries, which
    // keeps the two layouts level.
    lines << QString() << QString();
    lines << (loan ? QStringLiteral("10,000.00") : QStringLiteral("100,000.00"));
    lines << QString() << QString() << QString();
    lines << (loan ? QStringLiteral("        10%") : QStringLiteral("         10%"));
    lines << QString() << QString();
    lines << (loan ? QStringLiteral("        48") : QStringLiteral("         25"));
    lines << QString() << QString() << QString();
    lines << (loan ? QStringLiteral(" BiMonthly") : QStringLiteral(" SemiAnnually"));
    lines << QString();
    lines << (loan ? QStringLiteral(" Table shows at the end of each Month the Interest and Principal")
                   : QStringLiteral(" Table shows at the end of each year the Interest and Principal"));
    lines << (loan ? QStringLiteral(" paid and the remaining Balance of the Loan or Mortgage.")
                   : QStringLiteral(" paid and the remaining Balance of the Mortgage."));
    lines << QString();
    lines << QStringLiteral(" Click Interest Compounding Periods for different periods. See");
    lines << QStringLiteral(" How to use Programs for details of compounding periods");
    lines << QStringLiteral(" used in different countries.");
    lines << QString();
    lines << QStringLiteral(" American = Monthly.  Canadian = SemiAnnually.");
    lines << helptext::End();
    // The join puts breaks between entries only, so the closing mark ends the text without one.
    return lines.join(QLatin1Char('\n'));
}

void SizeTables(CalcState &state)
{
    state.InputVals.redim(0, 5);
    // Column 0 is not written here; periods start at column 1 and the totals take the column after
    // the last period. The longest loan, 480 months, therefore needs column 481, which fits.
    // Raising a term limit to 500 or more would need a wider table.
    state.NumTable.redim(0, 5, 0, 500);
    state.ReportText.redim(0, 3);
}

double MonthlyRate(float r, Compounding compounding)
{
    // Growth over one compounding period is spread evenly, as a root, over its months. At 10%
    // SemiAnnually a period grows by 1.05 and the monthly rate is 1.05^(1/6) - 1, about 0.0081648.
    // With Monthly the exponent is 1 and the result is simply r / 12.
    return std::pow(1.0 + double(r) / compounding.perYear, 1.0 / compounding.monthsPerPeriod) - 1.0;
}

double MonthlyPayment(Currency principal, Currency ratePercent, Currency term, int mode,
                      Compounding compounding)
{
    // The rate is held in single precision, and so is the base of the
    // discount factor: that is what leaves a last balance a few cents off
    // zero on long terms.
    const float r = float(ratePercent.toDouble() / 100);
    // The exponent below needs years, so the loan mode's months are divided by 12: 48 months
    // become 4 years.
    const double years = mode == LoanMode ? term.toDouble() / 12 : term.toDouble();
    const double i = MonthlyRate(r, compounding);
    const float q = float(1.0 + double(r) / compounding.perYear);
    // This is what one unit paid at the end of the term is worth today. For 25 years SemiAnnually
    // the exponent is 2 * 25 = 50 periods, and 1 / 1.05^50 is about 0.0872.
    const double discount = 1.0 / std::pow(double(q), compounding.perYear * years);
    // The usual level-payment formula. 100,000 at 10% SemiAnnually over 25 years gives 100000 *
    // 0.0081648 / (1 - 0.0872), about 894.49. With a zero rate or term the divisor is 0, and the
    // caller has to test the result for being finite.
    return principal.toDouble() * i / (1.0 - discount);
}

double YearOfPayments(double monthlyPayment)
{
    // Rounding comes before the multiplication, so the yearly figure is twelve times the payment
    // as shown in cents: 879.1589 becomes 879.16 and then 10,549.92, not 10,549.91.
    return std::floor(monthlyPayment * 100 + 0.5) / 100 * 12;
}

std::optional<Message> Calculate(CalcState &state, TextGrid &grid, int mode,
                                 const QString &compoundingText, ResultLabels &labels)
{
    // Labels and ChartRows are cleared before any check, so a calculation that stops early cannot
    // leave the previous run's results on show beside its message.
    labels = ResultLabels();
    state.ChartRows = 0;
    const ModeTable &m = Mode(mode);
    // The period rows are built first and written in one batch; the rows
    // built before a failure are still written.
    QList<QStringList> rows;
    // Handed to RunCalculation along with the calculation itself. An index error from this write
    // is swallowed here, and the list is emptied so that the same rows are not written again.
    auto writeBuiltRows = [&] {
        try {
            grid.setRowTexts(1, rows);
        } catch (const IndexOutOfRange &) {
        }
        rows.clear();
    };
    return RunCalculation([&]() -> std::optional<Message> {
        if (!InputsFitBoxes(state.InputVals, Boxes(mode)))
            return Messages::wrongEntryMessage();
        // The term is a 16-bit count; anything beyond it is refused before
        // the grid is sized to it.
        const Currency termValue = state.InputVals[kTerm];
        // The range test is made on the 64-bit value, before the cast to int below and the later
        // cast to qint16 for ChartRows could cut it short.
        const qint64 wholeTerm = termValue.roundToWhole();
        if (wholeTerm < std::numeric_limits<qint16>::min() || wholeTerm > std::numeric_limits<qint16>::max())
            return Messages::wrongEntryMessage();
        const int n = int(wholeTerm);
        // Sizing and clearing come before the term limit is tested, so a refused term also empties
        // the grid. A mortgage term of 60 leaves 64 blank rows behind the limit message.
        grid.setRows(GridRows(n));
        grid.clearBody();

        const Currency principalValue = state.InputVals[kPrincipal];
        const Currency rate = state.InputVals[kRate];
        const std::optional<Compounding> compounding = CompoundingFromText(compoundingText);

        if (n > m.termLimit)
            return Message{m.limitMessage, m.caption};
        if (!compounding)
            return Messages::wrongEntryMessage();

        const double payment = MonthlyPayment(principalValue, rate, termValue, mode, *compounding);
        // A rate or a term of 0 leaves nothing to divide by.
        if (!std::isfinite(payment))
            return Messages::wrongEntryMessage();
        // These two labels depend only on the payment, so they are filled before the schedule
        // starts and keep their texts if a later step stops. The third has to wait for the totals.
        labels.monthlyPayment = labelText(payment);
        labels.yearPayments = labelText(YearOfPayments(payment));

        // The schedule runs in double precision and is never rounded along
        // the way; only what is stored in the table is.
        const double i = MonthlyRate(float(rate.toDouble() / 100), *compounding);
        const double principal = principalValue.toDouble();
        double balance = principal;
        // From here on, interest and repaid always describe the month about to be booked. The loop
        // adds them first and works out the next month's pair afterwards, so the first pair must
        // be set up before it.
        double interest = principal * i;
        double repaid = payment - interest;
        double totalInterest = 0;
        double totalPrincipal = 0;
        rows.reserve(n > 0 ? n : 0);
        for (int k = 1; k <= n; ++k) {
            double periodInterest = 0;
            double periodPrincipal = 0;
            // One pass of the outer loop fills one table line: 12 months for a mortgage, a single
            // month for a loan.
            for (int month = 0; month < m.monthsPerLine; ++month) {
                periodInterest += interest;
                periodPrincipal += repaid;
                // The balance must fall before the next interest is taken from it. For a 10,000
                // loan at 10% Monthly over 12 months, the first month has 83.33 interest and
                // 795.83 repaid, so the balance is 9,204.17 and the next interest 76.70.
                balance -= repaid;
                interest = i * balance;
                repaid = payment - interest;
            }
            state.NumTable(kRowPeriod, k) = Currency::fromInt(k);
            state.NumTable(kRowInterest, k) = Currency::fromDouble(periodInterest);
            state.NumTable(kRowPrincipal, k) = Currency::fromDouble(periodPrincipal);
            state.NumTable(kRowBalance, k) = Currency::fromDouble(balance);
            // The texts are formatted from the stored Currency values rather than the running
            // doubles, so the grid shows the same figures that Report later prints from NumTable.
            rows.append({FormatPicture(state.NumTable(kRowPeriod, k), kPeriodPattern),
                         FormatPicture(state.NumTable(kRowInterest, k), kTablePattern),
                         FormatPicture(state.NumTable(kRowPrincipal, k), kTablePattern),
                         FormatPicture(state.NumTable(kRowBalance, k), kTablePattern)});
            totalInterest += periodInterest;
            totalPrincipal += periodPrincipal;
        }
        grid.setRowTexts(1, rows);
        // Once the batch is in the grid the list is emptied, so writeBuiltRows has nothing left to
        // write if one of the steps below fails.
        rows.clear();

        // What the single-precision rate leaves over is not shown as repaid:
        // the whole principal is.
        if (totalPrincipal > 0.5)
            totalPrincipal = principal;

        // The totals stand in the column right after the last period, and Report looks for them at
        // the same place. The period row of that column holds n, not n + 1.
        const int t = n + 1;
        state.NumTable(kRowPeriod, t) = Currency::fromInt(n);
        state.NumTable(kRowInterest, t) = Currency::fromDouble(totalInterest);
        state.NumTable(kRowPrincipal, t) = Currency::fromDouble(totalPrincipal);
        // Set to zero outright rather than taken from the running balance, which can end a few
        // cents away from it.
        state.NumTable(kRowBalance, t) = Currency();
        // The sum is built from the principal and the accumulated interest, not from the rounded
        // monthly payment times the number of months, so it can differ slightly from that product.
        state.NumTable(kRowAllPayments, t) = Currency::fromDouble(totalPrincipal + totalInterest);
        labels.allPayments = RightAlignFigure(FormatPicture(state.NumTable(kRowAllPayments, t), kLabelPattern), 12);

        // Row n + 1 is left empty as a gap between the last period and the Total line.
        grid.setRowTexts(n + 2, {{QStringLiteral("Total:"),
                                  FormatPicture(state.NumTable(kRowInterest, t), kTablePattern),
                                  FormatPicture(state.NumTable(kRowPrincipal, t), kTablePattern),
                                  FormatPicture(state.NumTable(kRowBalance, t), kTablePattern)}});

        // Set only after everything else has succeeded; until then ChartRows stays at the 0 given
        // at the start.
        state.ChartRows = qint16(n);
        state.ChartTitle = m.chartTitle;
        return std::nullopt;
    }, writeBuiltRows);
}

void Report(const CalcState &state, const ReportInputs &shown, Printout &printout)
{
    const ModeTable &m = Mode(shown.mode);
    const Currency principal = state.InputVals[kPrincipal];
    const Currency rate = state.InputVals[kRate];
    const Currency term = state.InputVals[kTerm];

    // The table prints as many periods as the term asks for, from whatever
    // the last Calculate left; a term longer than the table holds prints
    // the periods it has instead of failing halfway through the job.
    const int lastColumn = state.NumTable.colUpper();
    const qint64 wholeTerm = term.roundToWhole();
    // One column is held back for the totals, so reading n + 1 below stays inside the table: with
    // columns 0 to 500 at most 499 periods print. The qMax keeps the upper bound from dropping
    // below 0, since std::clamp requires ordered bounds.
    const int n = int(std::clamp<qint64>(wholeTerm, 0, qMax(0, lastColumn - 1)));

    printout.print();
    // The title and the column headings head every page.
    printout.setRunningHead(true);
    printout.print({Tab{m.reportTitleColumn}, m.reportTitle});
    printout.print();
    // Switched off here so that the input lines that follow print once and are not repeated on
    // later pages.
    printout.setRunningHead(false);
    printout.print({Tab{2}, m.reportPrincipal, Tab{kReportValueColumn},
                    RightAlignFigure(FormatPicture(principal, QStringLiteral("#####,,###.00")), 14)});
    printout.print();
    // The picture with "%" is given the rate as a fraction, hence the division by 100. The width
    // is 15 instead of 14 so that the sign hangs one place to the right and the digits end under
    // those of the amounts.
    printout.print({Tab{2}, QStringLiteral("Annual Interest Rate (%)"), Tab{kReportValueColumn},
                    RightAlignFigure(FormatPicture(rate.toDouble() / 100, QStringLiteral("###.00%")), 15)});
    printout.print();
    printout.print({Tab{2}, m.reportTerm, Tab{kReportValueColumn},
                    RightAlignFigure(FormatPicture(term, kPeriodPattern), 14)});
    printout.print();
    printout.print({Tab{2}, QStringLiteral("Compounding Periods"), Tab{kReportValueColumn},
                    RightAlign(shown.compounding, 14)});
    printout.print();
    // This and the next two figures are the label texts as handed in, not computed again, so the
    // printout agrees with what the form shows.
    printout.print({Tab{2}, QStringLiteral("Monthly Principal and Interest Payment"), Tab{kReportValueColumn},
                    RightAlignFigure(shown.labels.monthlyPayment, 14)});
    printout.print();
    printout.print({Tab{2}, QStringLiteral("Total of Monthly Payments over One Year"), Tab{kReportValueColumn},
                    RightAlignFigure(shown.labels.yearPayments, 14)});
    printout.print();
    printout.print({Tab{2}, QStringLiteral("Total of All Payments"), Tab{kReportValueColumn},
                    RightAlignFigure(shown.labels.allPayments, 14)});
    printout.print();
    printout.print();
    printout.setRunningHead(true);
    printout.print({Tab{2}, m.reportHeading});
    printout.print({Tab{2}, reportRule()});
    printout.setRunningHead(false);
    printout.print();

    // The period number comes from the loop counter, not from the table's period row; only the
    // three amounts are read from NumTable.
    for (int k = 1; k <= n; ++k)
        printTableLine(printout, RightAlignFigure(FormatPicture(Currency::fromInt(k), kPeriodPattern), 3),
                       state.NumTable(kRowInterest, k), state.NumTable(kRowPrincipal, k),
                       state.NumTable(kRowBalance, k));

    // The total stays on the page of the last period.
    printout.setKeepWithPrevious(true);
    printout.print({Tab{2}, reportRule()});
    printout.print();
    printTableLine(printout, QStringLiteral("Total:"), state.NumTable(kRowInterest, n + 1),
                   state.NumTable(kRowPrincipal, n + 1), state.NumTable(kRowBalance, n + 1));
    // Switched off again so that the setting does not carry over to whatever is printed next.
    printout.setKeepWithPrevious(false);
}

} // namespace mortgage
