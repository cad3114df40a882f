// The current value of all funds and its report.
#include "portfolio/currentvalue.h"

#include "core/calcguard.h"
#include "core/dates.h"
#include "core/picture.h"
#include "core/numread.h"
#include "portfolio/figures.h"
#include "portfolio/tables.h"

#include <cmath>

namespace portfolio {

namespace {

// Below this a book value is too small to divide by. Raw 50 is 0.0050 at four decimals, so 0.0049,
// 0 and negative values all fall under it, and FillValueTable then turns to the cost.
constexpr Currency kHalfCent = Currency::fromRaw(50);
// The column for the sums, right after the 30 funds that a portfolio may hold. It is also the
// upper bound of FundTotals, so clearFigures can loop up to it.
constexpr int kTotals = 31;

// The rows of FundTotals per fund.
enum FundRow { Shares = 0, Book = 1, Price = 2, Current = 3, Gain = 4, Percent = 5, Cost = 6 };

const QString kAmount = QStringLiteral("####,,###.00");

// Every figure but the prices, back to 0 for funds and totals.
void clearFigures(PortfolioState &state)
{
    // Price is missing from the list on purpose: typed prices must outlive a failed check. Column
    // 31 is included because FillValueTable adds to it and needs it to start at 0.
    for (const int row : {Shares, Book, Current, Gain, Percent, Cost})
        for (int f = 1; f <= kTotals; ++f)
            state.FundTotals(row, f) = Currency();
}

// A ratio in per cent, kept to four decimals.
Currency percentOf(Currency part, Currency whole)
{
    // The whole must not be zero, and callers test that first. A gain of 25 on 200 gives 12.5; a
    // loss gives a negative figure.
    return Currency::fromDouble(part.toDouble() / whole.toDouble() * 100);
}

// The fund's share of the whole value in per cent, cut to two decimals.
double shareOfWhole(Currency current, Currency whole)
{
    // Called only when both values are above 0. The result is cut, not rounded: 2 of 3 gives
    // 66.66, so the shares of a report can add up to a little less than 100.
    const double percent = current.toDouble() / whole.toDouble() * 100;
    // A hair above the exact hundredths keeps 0.29 x 100 from cutting to 28.99.
    return std::floor(percent * 100 + 1e-7) / 100;
}

QString plainNumber(double value)
{
    // Fifteen significant digits hide the binary tail of a double and drop trailing zeros: 25.0
    // prints as 25 and 33.33 stays 33.33.
    return QString::number(value, 'g', 15);
}

QString underline()
{
    return QStringLiteral("  ") + QString(77, QLatin1Char('_'));
}

PriceKeyOutcome clearPrice(PortfolioState &state, PriceEntry &entry)
{
    // Backspace and Delete both wipe the whole price, not its last character. The stored price and
    // the typed text go together, otherwise the next digit would be added to text that is no
    // longer shown.
    state.FundTotals(Price, entry.PriceRow) = Currency();
    entry.TypedPrice.clear();
    PriceKeyOutcome outcome;
    outcome.changed = true;
    outcome.cellText = QString();
    return outcome;
}

} // namespace

std::optional<Message> CheckEmptyFunds(const PortfolioState &state, Handover &handover)
{
    for (int f = 1; f <= state.FundCount; ++f) {
        // The name is looked at only while records exist. With no records at all, fund 1 is
        // reported whether it has a name or not.
        if (state.FundNames(0, f).isEmpty() && state.RecCount >= 1)
            continue;
        // The fund's number is kept as text in row 1, while records hold it as a Currency. Both
        // are turned into double to compare them, which is exact for whole numbers.
        const double number = ReadNumber(state.FundNames(1, f));
        bool found = false;
        for (int i = 1; i <= state.RecCount && !found; ++i)
            found = state.NumTable(field::Fund, i).toDouble() == number;
        if (!found) {
            // The handover changes only on this path; when each fund checked has a record, or
            // there are no funds, AppMode keeps its value.
            handover.AppMode = EmptyFundMode;
            return Message{QStringLiteral("You have Added a Fund Name but have not entered a record in it.")
                               + QStringLiteral(" Either delete the Fund name or add a record.")
                               + QStringLiteral(" I cannot work with an empty Fund."),
                           QStringLiteral("Help")};
        }
    }
    return std::nullopt;
}

GridSpec PriceGridSetup()
{
    GridSpec gridSpec;
    // Row 0 is the heading, which leaves 34 rows below it. PriceRows sizes its result from this
    // number, and prices can be typed in the first 30 of them.
    gridSpec.rows = 35;
    gridSpec.cols = 2;
    gridSpec.widthDeltaTwips = {3220, 1000};
    gridSpec.columnAlign = {Align::Left, Align::Right};
    gridSpec.headings = {QStringLiteral("Name of Fund"), QStringLiteral("Current Price")};
    return gridSpec;
}

void OpenPrices(PortfolioState &state)
{
    state.RowIdx = 2;
    // The price of fund 1 decides for the whole table: when it is zero, the prices of the other
    // funds are given up too.
    if (state.FundTotals(Price, 1).isZero())
        state.FundTotals.redim(0, 6, 0, kTotals);
    // Runs after the table has its size, since it writes up to column 31. When the prices were
    // kept, this is what removes the figures of the last calculation.
    clearFigures(state);
}

QList<QStringList> PriceRows(const PortfolioState &state)
{
    // The heading is not part of the result, so fund f stands at index f - 1. Rows past the last
    // fund stay blank.
    QList<QStringList> rows(PriceGridSetup().rows - 1, QStringList(2, QString()));
    for (int f = 1; f <= state.FundCount; ++f) {
        const Currency price = state.FundTotals(Price, f);
        // A zero price is shown as an empty cell, so a missing entry can be told from a typed one.
        rows[f - 1] = {state.FundNames(0, f), price.isZero() ? QString() : FormatPicture(price, kAmount)};
    }
    return rows;
}

void PriceCellSelected(PriceEntry &entry, int row, int col)
{
    // The grid row serves directly as the fund's column in FundTotals, because the heading takes
    // row 0 and fund 1 is in row 1.
    entry.PriceRow = row;
    entry.PriceCol = col;
    // The stored price stays until a key is typed. The first digit then replaces it: in a cell
    // showing 12.50, typing 7 makes the price 7, not 12.507.
    entry.TypedPrice.clear();
}

PriceKeyOutcome PriceCharTyped(PortfolioState &state, PriceEntry &entry, QChar ch)
{
    PriceKeyOutcome outcome;
    celltyping::CellRules rules;
    rules.pastRowLimit = entry.PriceRow > PriceRowLimit;
    rules.typable = entry.PriceCol != 0 && entry.PriceRow >= 1;   // the names and the heading take no typing
    // Classify judges the key against the text typed so far. Only Append gets past the switch;
    // each other step returns from inside it.
    const celltyping::Typed typed = celltyping::Classify(rules, entry.TypedPrice, ch);
    switch (typed.step) {
    case celltyping::Step::RowLimit:
        outcome.message = Message{QStringLiteral("30 Row limit."), QStringLiteral("Help")};
        return outcome;
    case celltyping::Step::Nothing:
    // A key that has no effect, or that finds the text full, is passed over silently; only a
    // refused key beeps.
    case celltyping::Step::Full:
        return outcome;
    case celltyping::Step::MoveDown:
        outcome.moveDown = true;
        return outcome;
    case celltyping::Step::Backspace:
        return clearPrice(state, entry);
    case celltyping::Step::Refused:
        outcome.beep = true;
        return outcome;
    case celltyping::Step::Append:
        break;
    }
    Currency price;
    try {
        // The whole text is read again with the new character before anything is stored. If it
        // overflows, both TypedPrice and the stored price stay as they were before the key.
        price = Currency::fromText(entry.TypedPrice + typed.key);
    } catch (const CurrencyOverflow &) {
        // A price too large to hold takes no further digit.
        outcome.beep = true;
        return outcome;
    }
    entry.TypedPrice += typed.key;
    // The price is stored at each key, so there is no separate step that confirms the cell.
    state.FundTotals(Price, entry.PriceRow) = price;
    outcome.changed = true;
    // The cell shows the formatted price while TypedPrice keeps the bare characters. After 1 and 2
    // the text is 12; building on the formatted cell would put the 2 behind the decimals.
    outcome.cellText = FormatPicture(price, QStringLiteral("#,,###.00"));
    return outcome;
}

PriceKeyOutcome PriceDeleted(PortfolioState &state, PriceEntry &entry)
{
    // These tests keep the heading, the name column and rows above 30 out of clearPrice, which
    // writes to the row without checking it.
    if (entry.PriceRow > PriceRowLimit || entry.PriceRow < 1 || entry.PriceCol == 0)
        return {};
    return clearPrice(state, entry);
}

Message PricesHelp()
{
    return {QStringLiteral("Select Current Price cell by clicking on it or by using arrow keys to move "
                           "around. Selected cell will have dotted lines around it.\n\n"
                           "Cell will only accept input from number and period or decimal keys. Delete "
                           "entries with Backspace key.\n\n")
                + QStringLiteral("For DtaSampl enter ") + QStringLiteral("20.00 for all Current Price inputs. "),
            QStringLiteral("Help")};
}

std::optional<Message> SumFunds(PortfolioState &state)
{
    std::optional<Message> result = RunCalculation(
        [&]() -> std::optional<Message> {
            // The sums of all funds are stored first, because the check below needs the share
            // balances.
            for (int f = 1; f <= state.FundCount; ++f) {
                const Figures figures = FiguresOf(state, f);
                state.FundTotals(Shares, f) = figures.shareBalance;
                state.FundTotals(Book, f) = figures.bookValue;
                state.FundTotals(Cost, f) = figures.cost;
            }
            for (int f = 1; f <= state.FundCount; ++f) {
                if (state.FundNames(0, f).isEmpty())
                    continue;
                // A fund whose balance is exactly 0 needs no price. A negative balance does need
                // one, and a price of 0 or less counts as missing.
                if (state.FundTotals(Price, f) <= Currency() && !state.FundTotals(Shares, f).isZero())
                    return Message{QStringLiteral("Check missing entry"), QStringLiteral("Entry Error")};
            }
            return std::nullopt;
        },
        [] {});
    // Any message, whether from the price check or from RunCalculation, withdraws the sums. The
    // prices stay, so the user can add the missing one and calculate again.
    if (result)
        clearFigures(state);
    return result;
}

TableContent FillValueTable(PortfolioState &state)
{
    // SumFunds must have run without a message, as Shares, Book and Cost are read here. Column 31
    // must be 0 on entry, because the sums are added to what it holds.
    TableContent content;
    GridSpec &gridSpec = content.grid;
    gridSpec.rows = 35;
    gridSpec.cols = 7;
    gridSpec.columnAlign = {Align::Left, Align::Right, Align::Right, Align::Right,
                        Align::Right, Align::Right, Align::Right};
    gridSpec.headingAlign.assign(7, Align::Center);
    gridSpec.headings = {QStringLiteral("Name of Fund"), QStringLiteral("Number of Shares"), QStringLiteral("Book Cost "),
                     QStringLiteral("Current Price "), QStringLiteral("Current Total "),
                     QStringLiteral("Gain or Loss "), QStringLiteral("Gain or Loss %")};
    content.caption = QStringLiteral("Current Value of all Funds");

    QString first = QStringLiteral("                           Current Value of all Funds.\n\n")
        + QStringLiteral("  Name of     Number          Book    Current      Current        Gain/   Gain/\n")
        + QStringLiteral("     Fund     Shares          Cost      Price        Total        Loss    Loss%\n")
        + underline() + QStringLiteral("\n\n");
    QString second;

    const int funds = state.FundCount;
    for (int f = 1; f <= funds; ++f) {
        BoundedTable<Currency> &t = state.FundTotals;
        // The order matters: the gain is taken from the current total, and the percentage from the
        // gain.
        t(Current, f) = CurrentTotal(t(Shares, f), t(Price, f));
        t(Gain, f) = GainOrLoss(t(Current, f), t(Book, f));
        // A book value of 0 cannot be divided by, so 100 stands in unless the next test finds a
        // cost.
        t(Percent, f) = t(Book, f).isZero() ? Currency::fromInt(100) : percentOf(t(Gain, f), t(Book, f));
        // Replaces the percentage when the book value is tiny, zero or negative. A gain of 200
        // with a book value of -50 and a cost of 1000 gives 20, where the book value would give
        // -400.
        if (t(Book, f) < kHalfCent && !t(Cost, f).isZero())
            t(Percent, f) = percentOf(t(Gain, f), t(Cost, f));
        // Price and Percent are left out: prices of different funds do not add up, and the total
        // percentage is worked out from the summed gain.
        for (const int row : {Current, Shares, Book, Gain, Cost})
            t(row, kTotals) += t(row, f);
    }

    const Currency totalBook = state.FundTotals(Book, kTotals);
    const Currency totalCost = state.FundTotals(Cost, kTotals);
    const Currency totalGain = state.FundTotals(Gain, kTotals);
    const Currency totalCurrent = state.FundTotals(Current, kTotals);
    // With a book value below half a cent the gain is measured against the
    // cost; without a cost there is nothing to measure it against.
    bool totalPercentShown = true;
    if (!totalBook.isZero()) {
        if (totalBook >= kHalfCent)
            state.FundTotals(Percent, kTotals) = percentOf(totalGain, totalBook);
        else if (!totalCost.isZero())
            state.FundTotals(Percent, kTotals) = percentOf(totalGain, totalCost);
        else
            totalPercentShown = false;
    }

    const QStringList empty(7, QString());
    // The blank rows must exist beforehand, since fund rows and the total row are written by
    // index.
    content.body = QList<QStringList>(gridSpec.rows - 1, empty);
    QStringList oversold;
    // A second loop is needed because a fund's share of the whole depends on totalCurrent, which
    // is known only after the first.
    for (int f = 1; f <= funds; ++f) {
        const BoundedTable<Currency> &t = state.FundTotals;
        QString name = state.FundNames(0, f);
        // The figures are summed by column, as FiguresOf sums them.
        if (const std::optional<QDate> date = FirstOversoldDate(state, f)) {
            // The name is noted before the mark is put in front, so the note lists it plain. It is
            // a copy, and FundNames stays unmarked.
            oversold.append(name + QStringLiteral(" (") + dates::ShowDate(*date) + QLatin1Char(')'));
            name = OversoldMark() + name;
        }
        content.body[f - 1] = {name,
                               FormatPicture(t(Shares, f), QStringLiteral("####,,###.0000")),
                               FormatPicture(t(Book, f), kAmount),
                               FormatPicture(t(Price, f), kAmount),
                               FormatPicture(t(Current, f), kAmount),
                               FormatPicture(t(Gain, f), kAmount),
                               FormatPicture(t(Percent, f), kAmount)};

        // A share of a whole that is not above zero is no share: it is left out.
        QString share = QStringLiteral(" (0%)");
        // A fund worth 300 in a whole of 1200 gets (25%). One worth 0 or less gets (0%), and a
        // fund above 0 shows no share when negative totals of others pull the whole to 0 or below.
        if (t(Current, f) > Currency())
            share = totalCurrent > Currency()
                ? QStringLiteral(" (") + plainNumber(shareOfWhole(t(Current, f), totalCurrent)) + QStringLiteral("%)")
                : QString();
        // The first page holds 11 funds. The test that places the total line further down must use
        // the same split.
        QString &page = f <= 11 ? first : second;
        page += QStringLiteral("  ") + name + share + QStringLiteral("\n\n") + QString(9, QLatin1Char(' '))
            + JoinFields({RightAlignFigure(FormatPicture(t(Shares, f), QStringLiteral("##,,###.0000")), 12),
                          RightAlignFigure(FormatPicture(t(Book, f), kAmount), 13),
                          RightAlignFigure(FormatPicture(t(Price, f), QStringLiteral("###.0000")), 11),
                          RightAlignFigure(FormatPicture(t(Current, f), QStringLiteral("###,,###.00")), 13),
                          RightAlignFigure(FormatPicture(t(Gain, f), QStringLiteral("##,,###.00")), 13),
                          RightAlignFigure(FormatPicture(t(Percent, f), QStringLiteral("##.00")), 8)})
            + QStringLiteral("\n\n");
    }

    const BoundedTable<Currency> &t = state.FundTotals;
    // Two blank rows separate the last fund from the total. With 30 funds it lands at index 32,
    // inside the 34 rows of the body.
    content.body[funds + 2] = {QStringLiteral("Total:"),
                               FormatPicture(t(Shares, kTotals), QStringLiteral("####,,###.0000")),
                               FormatPicture(totalBook, kAmount),
                               QString(),
                               FormatPicture(totalCurrent, kAmount),
                               FormatPicture(totalGain, kAmount),
                               totalPercentShown ? FormatPicture(t(Percent, kTotals), kAmount) : QString()};

    // With 11 funds or fewer the total closes the first page and the second stays empty.
    QString &last = funds >= 12 ? second : first;
    last += underline() + QStringLiteral("\n\n") + QStringLiteral("  Total: ")
        + JoinFields({RightAlignFigure(FormatPicture(t(Shares, kTotals), QStringLiteral("###,,###.0000")), 12),
                      RightAlignFigure(FormatPicture(totalBook, QStringLiteral("###,,###.00")), 14),
                      QString(9, QLatin1Char(' ')),
                      RightAlignFigure(FormatPicture(totalCurrent, QStringLiteral("###,,###.00")), 14),
                      RightAlignFigure(FormatPicture(totalGain, QStringLiteral("###,,###.00")), 13),
                      RightAlignFigure(totalPercentShown ? FormatPicture(t(Percent, kTotals), QStringLiteral("##0.00"))
                                                         : QString(),
                                       8)})
        + QStringLiteral("\n");

    // Both pages are written each time, so a second page from an earlier run with more funds does
    // not remain.
    state.ReportText[1] = first;
    state.ReportText[2] = second;
    content.note = OversoldNote(oversold);
    return content;
}

QString OversoldMark()
{
    return QStringLiteral("* ");
}

std::optional<Message> OversoldNote(const QStringList &funds)
{
    if (funds.isEmpty())
        return std::nullopt;
    // The text opens with the same star as OversoldMark, written out here; change the two
    // together.
    return Message{QStringLiteral("* More shares were sold than held, from the date shown, in: ") + funds.join(QStringLiteral(", "))
                       + QStringLiteral(".\nTheir share balance, current total and gain are not true figures: "
                                        "correct their records."),
                   QStringLiteral("Warning")};
}

} // namespace portfolio
