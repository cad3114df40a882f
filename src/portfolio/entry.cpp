// The record entry rules: the boxes of a code, what an entry holds, storing and deleting.
#include "portfolio/entry.h"

#include "portfolio/portfoliostate.h"
#include "core/dates.h"
#include "core/picture.h"
#include "portfolio/figures.h"
#include "portfolio/sorting.h"
#include "portfolio/tables.h"

#include <QStringList>

#include <algorithm>

namespace portfolio {

namespace {

// One row ties a Code to its letter and its word. Lookups in both directions read the same table,
// so a letter cannot be written one way and read another. A new code needs a row here and its own
// case in CodeUsesBox, EntryValid and StoreRecord.
struct CodeSpelling {
    Code code;
    char letter;
    const char *word;
};

// Each code's letter, as the code cell and the portfolio file hold it, and
// its word in a CSV file of records.
constexpr CodeSpelling kCodes[] = {
    {Code::Bought, 'B', "Bought"},         {Code::Sold, 'S', "Sold"},
    {Code::DividendShares, 'D', "Div. Shares"}, {Code::CashDividend, 'C', "Cash Div."},
    {Code::Fee, 'F', "Fee Cash"},          {Code::UnitFee, 'U', "Unit Fee"},
};

const CodeSpelling &SpellingOf(Code code)
{
    // Every Code must have a row in kCodes: running past the end of this loop is undefined
    // behaviour, not an error that is reported.
    for (const CodeSpelling &s : kCodes)
        if (s.code == code)
            return s;
    Q_UNREACHABLE();
}

} // namespace

QString CodeLetter(Code code)
{
    return QString(QLatin1Char(SpellingOf(code).letter));
}

std::optional<Code> CodeFromLetter(const QString &text)
{
    // An empty cell or a longer text gives no code. The match is exact, so a small b is not Bought
    // here; TypedCode raises the letter first.
    if (text.size() != 1)
        return std::nullopt;
    for (const CodeSpelling &s : kCodes)
        if (text.at(0) == QLatin1Char(s.letter))
            return s.code;
    return std::nullopt;
}

std::optional<Code> TypedCode(QChar c)
{
    // Only the ASCII letters: toUpper() maps some other letters onto them.
    if (c.unicode() >= 128)
        return std::nullopt;
    // A typed b becomes B and gives Bought, while x finds no row and gives nothing.
    return CodeFromLetter(QString(c.toUpper()));
}

std::optional<Code> RecordCode(const PortfolioState &state, int record)
{
    // A record whose code cell is empty or holds another text has no code, so callers must be
    // ready for an empty result.
    return CodeFromLetter(CodeOf(state, record));
}

QString CodeWord(Code code)
{
    return QString::fromLatin1(SpellingOf(code).word);
}

bool CodeUsesBox(std::optional<Code> code, int box)
{
    // Before a code is chosen each box counts as used, so none is closed to the user.
    if (!code)
        return true;
    switch (*code) {
    case Code::Bought:
    case Code::Sold:
        // Commission counts as used for a purchase or a sale although it may be 0; FirstFaultyBox
        // makes the exception for it.
        return box != CashDividendBox;
    case Code::CashDividend:
        return box == CashDividendBox;
    case Code::DividendShares:
    case Code::UnitFee:
        return box == PriceBox || box == SharesBox;
    case Code::Fee:
        return box == CommissionBox;
    }
    return true;
}

std::optional<int> NextBoxUsed(std::optional<Code> code, int after)
{
    // The search starts behind the given box, and 0 starts it at the price. For a Fee, 0 leads
    // past price and shares to the commission, and from there to nothing.
    for (int b = std::max(after + 1, int(PriceBox)); b <= CashDividendBox; ++b)
        if (CodeUsesBox(code, b))
            return b;
    return std::nullopt;
}

bool EntryValid(const Entry &e)
{
    const Currency zero;
    if (!e.code)
        return false;
    switch (*e.code) {
    case Code::Bought:
    case Code::Sold:
        // The commission is not tested, so a trade without one passes. A price of 10 with 100
        // shares is valid; the same entry with a cash dividend is not.
        return e.price > zero && e.shares > zero && e.cashDividend.isZero();
    case Code::DividendShares:
    case Code::UnitFee:
        return e.price > zero && e.shares > zero && e.commission.isZero() && e.cashDividend.isZero();
    case Code::CashDividend:
        return e.price.isZero() && e.shares.isZero() && e.commission.isZero() && e.cashDividend > zero;
    case Code::Fee:
        return e.price.isZero() && e.shares.isZero() && e.cashDividend.isZero() && e.commission > zero;
    }
    return false;
}

std::optional<int> FirstFaultyBox(const Entry &e)
{
    // EntryValid decides and the loop below only finds the place. The two state the same rules in
    // different ways and have to be changed together.
    if (EntryValid(e))
        return std::nullopt;
    if (!e.code)
        return 0;
    const Currency zero;
    // The array is indexed by box number, so the zero in front fills place 0 and the order must
    // follow the boxes.
    const Currency values[] = {zero, e.price, e.shares, e.commission, e.cashDividend};
    for (int b = PriceBox; b <= CashDividendBox; ++b) {
        const bool used = CodeUsesBox(e.code, b);
        // A purchase's or a sale's commission may be 0; every other figure
        // the code uses must be above 0, and the others 0.
        const bool anyValue = b == CommissionBox && (e.code == Code::Bought || e.code == Code::Sold);
        if (anyValue)
            continue;
        // A Cash Dividend of 100 with a price of 10 stops at the price box, which that code does
        // not use. The lowest faulty box is the one returned.
        if (used ? !(values[b] > zero) : !values[b].isZero())
            return b;
    }
    // Reached only if EntryValid refuses an entry in which no single box is at fault, which does
    // not happen while the two sets of rules agree.
    return 0;
}

std::optional<Message> OversoldRefusal(const PortfolioState &state, int fund, int except, const Entry &entry,
                                       const QDate &date, bool correction)
{
    // Only these two codes take shares out of a fund; the others cannot oversell it.
    if (entry.code != Code::Sold && entry.code != Code::UnitFee)
        return std::nullopt;
    // When a record is corrected, its own index is passed as except, while a new record has no
    // index above 0 to pass.
    const Currency free = SharesFreeToSell(state, fund, date, except);
    if (entry.shares <= free)
        return std::nullopt;
    // A correction that sells no more, and no earlier, than the record did
    // makes nothing worse in a portfolio that was oversold already.
    if (except > 0) {
        // Sales are stored with negative shares, so the minus gives the number sold. A record that
        // added shares comes out negative and fails the test below.
        const Currency before = -state.NumTable(field::Shares, except);
        const std::optional<QDate> beforeDate = dates::CellDate(state.RecVars(recvar::Date, except));
        // If the record sold 50, a correction to 40 on the same day or later passes even with
        // nothing free. Selling 60, or 40 on an earlier day, is refused, and so is a record
        // without a readable date.
        if (before > Currency() && entry.shares <= before && beforeDate && date >= *beforeDate)
            return std::nullopt;
    }
    // In a fund that is already oversold the free shares can be negative; the message then says 0.
    return Message{(correction ? QStringLiteral("Record not Corrected. ") : QStringLiteral("Record not Saved. "))
                       + state.FundNames(0, fund) + QStringLiteral(" holds ")
                       + FormatPicture(std::max(free, Currency()), QStringLiteral("####,,##0.0000"))
                       + QStringLiteral(" shares on ") + dates::ShowDate(date)
                       + QStringLiteral(" that can be sold; this record takes ")
                       + FormatPicture(entry.shares, QStringLiteral("####,,##0.0000")) + QLatin1Char('.'),
                   QStringLiteral("Entry Error")};
}

Message EntryErrorMessage(bool correction)
{
    return Message{(correction ? QStringLiteral("Record not Corrected.") : QStringLiteral("Record not Saved."))
                       + QStringLiteral(" Entries must be exactly\nas shown in Entry Help. Select it,\n"
                                        "then Pg/Dn to your transaction type."),
                   QStringLiteral("Entry Error")};
}

Message FundsLimitMessage()
{
    // The same limit appears as PriceRowLimit and in the totals column 31 of the value table, so
    // it cannot be raised here alone.
    return Message{QStringLiteral("Funds are limited to 30. \nYou will have to start a new\n File."),
                   QStringLiteral("Help")};
}

Message RecordsLimitMessage()
{
    return Message{QStringLiteral("Files are limited to 1000 records\nYou will have to start a new\nFile."),
                   QStringLiteral("Help")};
}

Message CodeMessage()
{
    return Message{QStringLiteral("Transaction Code, one letter, must be:\n"
                                  "B=Bought, S=Sold, C=Cash Div, D=Div. Shares, \nF=Fee Cash or U=Unit Fee"),
                   QStringLiteral("Help")};
}

Message InvalidDateMessage()
{
    return Message{QStringLiteral("Correct date format is ") + dates::DateSample(), QStringLiteral("Invalid Date")};
}

void StoreRecord(PortfolioState &state, int index, int fund, const Entry &e, const QDate &date)
{
    // Nothing is checked here, so the entry should have passed EntryValid. Only column index is
    // written: RecCount, FileChanged and the sort order are left to the caller. Shares come in as
    // a positive number and get their sign below.
    Currency shares = e.shares;
    Currency book;
    const std::optional<Code> c = e.code;
    // The rules in their order; a later one that applies wins.
    if (c == Code::Sold)
        shares = -shares;
    // Money received is negative in the book value and money paid is positive, so a dividend of
    // 100 is stored as -100.
    if (c == Code::CashDividend)
        book = -e.cashDividend;
    if (c == Code::DividendShares)
        book = Currency();
    // A fee is money paid without any shares, so it raises the book value by its full amount.
    if (c == Code::Fee && e.price.isZero() && shares.isZero())
        book = e.commission;
    // Units given up for a fee leave the balance, hence the negative sign, but no cash moves and
    // the book value is 0. The test keeps a number that is already negative from being turned
    // positive.
    if (c == Code::UnitFee && shares > Currency()) {
        shares = -shares;
        book = Currency();
    }
    // Comes after the sign of a sale is set. Buying 100 at 10 with a commission of 50 gives 1050;
    // selling them gives -1000 + 50 = -950, so the commission reduces what was received.
    if (c == Code::Bought || c == Code::Sold)
        book = e.price * shares + e.commission;

    state.NumTable(field::Fund, index) = Currency::fromInt(fund);
    state.NumTable(field::Price, index) = e.price;
    state.NumTable(field::Shares, index) = shares;
    state.NumTable(field::Commission, index) = e.commission;
    state.NumTable(field::CashDividend, index) = e.cashDividend;
    state.NumTable(field::BookValue, index) = book;
    // An entry without a code is stored with an empty cell, which RecordCode reads back as no
    // code.
    state.RecVars(recvar::Code, index) = Cell(c ? CodeLetter(*c) : QString());
    state.RecVars(recvar::Date, index) = Cell(date);
}

namespace {
bool IsOf(const PortfolioState &state, int fund, int record)
{
    // The fund's column is compared with the number in the record, so this holds only while each
    // fund's number equals its column. AddFund numbers funds that way.
    return state.NumTable(field::Fund, record) == Currency::fromInt(fund);
}
} // namespace

std::optional<int> NextRecordOf(const PortfolioState &state, int fund, int from)
{
    // The record at from counts as well, so moving on from a record means passing the one after
    // it. Values below 1 start at the first record.
    for (int i = std::max(from, 1); i <= state.RecCount; ++i)
        if (IsOf(state, fund, i))
            return i;
    return std::nullopt;
}

std::optional<int> PrevRecordOf(const PortfolioState &state, int fund, int from)
{
    // Walks backwards and includes from itself. A value past the end starts at the last record,
    // and 0 finds nothing.
    for (int i = std::min<int>(from, state.RecCount); i >= 1; --i)
        if (IsOf(state, fund, i))
            return i;
    return std::nullopt;
}

std::optional<int> PositionOf(const PortfolioState &state, int fund, int record)
{
    // Counts from 1 within the fund. If records 2, 5 and 7 are its own, record 5 has position 2; a
    // record of another fund has none.
    int count = 0;
    for (int i = 1; i <= state.RecCount; ++i) {
        if (!IsOf(state, fund, i))
            continue;
        ++count;
        if (i == record)
            return count;
    }
    return std::nullopt;
}

int RecordsOf(const PortfolioState &state, int fund)
{
    int n = 0;
    for (int i = 1; i <= state.RecCount; ++i)
        n += IsOf(state, fund, i) ? 1 : 0;
    return n;
}

int AddFund(PortfolioState &state, const QString &name)
{
    // The limit of 30 and the name are not checked here, so callers must do that first. The new
    // fund has no records, and CheckEmptyFunds reports it until one is stored.
    const int k = ++state.FundCount;
    state.FundNames(0, k) = name;
    state.FundNames(1, k) = NumberText(k);
    return k;
}

std::optional<Message> DeleteRecord(PortfolioState &state, int index)
{
    // The index must lie between 1 and RecCount, since it is used without a check.
    const int n = state.RecCount;
    // The record goes to the first column past the records, as every
    // deletion leaves it: so the fund menu still knows that records were
    // entered when the last one is gone.
    Currency figures[portfoliofile::NumRows];
    // The record is copied before the shift, which overwrites its column at the first step.
    for (int row = 0; row < portfoliofile::NumRows; ++row)
        figures[row] = state.NumTable(row, index);
    const Cell code = state.RecVars(recvar::Code, index);
    const Cell date = state.RecVars(recvar::Date, index);
    // Each later record moves one column down. Deleting record 2 of 4 brings 3 to 2 and 4 to 3,
    // and the deleted one ends up in column 4, past the new count of 3.
    for (int i = index; i < n; ++i) {
        for (int row = 0; row < portfoliofile::NumRows; ++row)
            state.NumTable(row, i) = state.NumTable(row, i + 1);
        state.RecVars(recvar::Code, i) = state.RecVars(recvar::Code, i + 1);
        state.RecVars(recvar::Date, i) = state.RecVars(recvar::Date, i + 1);
    }
    for (int row = 0; row < portfoliofile::NumRows; ++row)
        state.NumTable(row, n) = figures[row];
    state.RecVars(recvar::Code, n) = code;
    state.RecVars(recvar::Date, n) = date;
    // Lowered before the sort, so the sort works with a count that no longer includes the deleted
    // record.
    state.RecCount = qint16(n - 1);
    state.FileChanged = 1;
    // A message from the sort does not undo the deletion: by then the record is gone and the file
    // is marked as changed.
    return SortRecords(state);
}

Message DeleteQuestion(const PortfolioState &state, int fund)
{
    // The question must fit what will be deleted: the fund itself when it has no records left,
    // otherwise the record shown.
    if (RecordsOf(state, fund) == 0)
        return {QStringLiteral("Are you sure you wish to delete the fund ") + state.FundNames(0, fund)
                    + QStringLiteral("? It holds no records."),
                QStringLiteral("Help")};
    return {QStringLiteral("Are you sure you wish to delete the current record."), QStringLiteral("Help")};
}

void DeleteFund(PortfolioState &state, int fund)
{
    const int n = state.FundCount;
    auto numberOf = [&](int column) { return Currency::fromText(state.FundNames(1, column)); };
    // The fund must hold no records, or they would be mixed with those of the next fund. Going
    // upwards matters: with fund 2 of 4 deleted, records of 3 become 2 and then those of 4 become
    // 3. Downwards, the records of 4 would become 3 and then 2 as well.
    for (int c = fund + 1; c <= n; ++c) {
        const Currency from = numberOf(c);
        const Currency to = numberOf(c - 1);
        for (int i = 1; i <= state.RecCount; ++i)
            if (state.NumTable(field::Fund, i) == from)
                state.NumTable(field::Fund, i) = to;
        // Only the names move down; the numbers in row 1 stay with their columns, matching the new
        // numbers in the records.
        state.FundNames(0, c - 1) = state.FundNames(0, c);
    }
    // The last column is now spare, so its name and number are both emptied. When the last fund is
    // deleted the loop does not run and this is all that changes in the names.
    state.FundNames(0, n) = QString();
    state.FundNames(1, n) = QString();
    state.FundCount = qint16(n - 1);
    state.FileChanged = 1;
    // Comes last, once numbers, names and count agree with each other.
    SortFunds(state);
}

std::optional<Message> FundNameRefusal(const QString &name)
{
    // A name of exactly the greatest length is accepted. The length is tested first, so a name
    // that is too long and also holds a quotation mark gets this message.
    if (name.size() > portfoliofile::MaxTextLength)
        return Message{QStringLiteral("A fund name can have at most %1 characters: the portfolio file could not "
                                      "keep a longer one.")
                           .arg(portfoliofile::MaxTextLength),
                       QStringLiteral("Input")};
    // An empty name also passes, so a caller that needs a name has to check for one.
    if (!name.contains(QLatin1Char('"')))
        return std::nullopt;
    return Message{QStringLiteral("A fund name cannot hold a double quotation mark (\"): the portfolio file could "
                                  "not keep it. Please type the name without it."),
                   QStringLiteral("Input")};
}

QString EntryHelpText(const QString &dateSample)
{
    QStringList lines;
    // Adds a blank line after each text. Lines that belong together are put into the list directly
    // instead.
    auto paragraph = [&lines](const QString &text) {
        lines << text << QString();
    };
    paragraph(QStringLiteral("On startup the edit/display form on left will be blank, if you have loaded a file then "
                             "click on DnArrow beside Name of Fund to see list of funds in the file, select a company "
                             "by clicking it and its records will be shown."));
    paragraph(QStringLiteral("You must use the Add New Fund, Add Record or Correct Record buttons to activate the "
                             "record form for data entry  - all toolbar buttons will disappear and be replaced with "
                             "Save Record button."));
    paragraph(QStringLiteral("Your Computer Date Format is ") + dateSample);
    paragraph(QStringLiteral("Use PgDn key in this help box to lineup sample entries with input boxes. These cover "
                             "all types of trades and other information."));
    paragraph(QStringLiteral("              To Create a New File."));
    paragraph(QStringLiteral("With no file loaded. Click Add New Fund, type the company name, OK, then the "
                             "Transaction Type Code and your data in the input boxes shown, click Save Record."));
    paragraph(QStringLiteral("Add more funds to the file at anytime by clicking Add New Fund."));
    paragraph(QStringLiteral("To add additional records to a company, select it from the fund list so that it shows "
                             "in the Name of Fund box. Click Add Record and enter your data then click Save Record."));
    paragraph(QStringLiteral("Save your file with Save Current File to Disk or retrieve one with Load a File from "
                             "Disk from the Fund Management Menu."));

    // A null pointer marks a box that the code does not use; its line in the sample stays blank.
    struct Sample {
        QStringList heading;
        const char *code, *price, *shares, *commission, *dividend;
    };
    const Sample samples[] = {
        {{QStringLiteral(" Shows data entry for shares Bought.")}, " B", " 10.00", " 100", " 50.00 or 0", nullptr},
        {{QStringLiteral(" Shows data entry for shares Sold.")}, " S", " 10", " 100", " 50.00 or 0", nullptr},
        {{QStringLiteral(" Shows data entry for total Cash Dividends.")}, " C", nullptr, nullptr, nullptr, " 100.00"},
        {{QStringLiteral(" Shows data entry for shares received as"),
          QStringLiteral(" Dividends. (Mainly used by Mutual Funds).")},
         " D", " 10.00", " 10", nullptr, nullptr},
        {{QStringLiteral(" Shows data entry for a cash Fee charged"), QStringLiteral(" that was not part of a trade.")},
         " F", nullptr, nullptr, " 100 ", nullptr},
        {{QStringLiteral(" Shows data entry for Units/Shares sold to"),
          QStringLiteral(" pay Management Fee. (Mutual Funds).")},
         " U", " 10.00", " 5", nullptr, nullptr},
    };
    for (const Sample &s : samples) {
        // Each sample takes exactly 18 lines with its values at fixed places, because the help
        // tells the user to page down until a sample lines up with the input boxes. Another length
        // or place would spoil that for the samples that follow.
        QStringList block(18);
        for (int i = 0; i < s.heading.size(); ++i)
            block[i] = s.heading[i];
        block[3] = QLatin1String(s.code);
        block[5] = QStringLiteral(" ");
        if (s.price)
            block[7] = QLatin1String(s.price);
        if (s.shares)
            block[10] = QLatin1String(s.shares);
        if (s.commission)
            block[12] = QLatin1String(s.commission);
        if (s.dividend)
            block[14] = QLatin1String(s.dividend);
        lines << block;
    }

    paragraph(QStringLiteral("Record: Clicking Previous or Next will scroll through the selected Fund and show its "
                             "records and number."));
    lines << QStringLiteral("Correct Record: With the record displayed.")
          << QStringLiteral("click Correct Record button. Only cells used by that transaction type code will be "
                            "active. ");
    paragraph(QStringLiteral("Make your changes then click Save Record."));
    paragraph(QStringLiteral("Name or Type Code cannot be changed."));
    paragraph(QStringLiteral("Click Delete Record to delete record shown."));
    paragraph(QStringLiteral("To Delete a Fund Name all records in Fund must be deleted first. With no records left "
                             "in Fund, Delete Record will delete the Fund Name from File."));
    paragraph(QStringLiteral("Book Value: A positive figure represents cash paid out by you, a negative figure cash "
                             "received."));
    paragraph(QStringLiteral("It is important to choose the right code for a transaction as this code is used by the "
                             "program to calculate results."));
    paragraph(QStringLiteral("The 6 codes cover all possible transactions - most people will use only 3 of them."));
    paragraph(QStringLiteral("Load the file DtaSampl.PQS and try out all the features."));
    paragraph(QStringLiteral("For greater detail read 'How to use the Program'."));
    lines << QString(30, QLatin1Char(' ')) + QStringLiteral("End");
    // The line breaks come from the join alone, so a text added above should not end with one of
    // its own.
    return lines.join(QLatin1Char('\n'));
}

} // namespace portfolio
