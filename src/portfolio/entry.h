#pragma once

#include "core/currency.h"
#include "core/message.h"

#include <QDate>
#include <QString>

#include <optional>

struct PortfolioState;

// The record entry form's rules: which boxes a code uses, what an entry
// must hold, how a record is stored, deleted or found, and the texts.
namespace portfolio {

// The six transaction codes of a record. A record's code cell holds the
// code's letter as text, as the portfolio file keeps it; the rules compare
// codes, never letters.
enum class Code { Bought, Sold, DividendShares, CashDividend, Fee, UnitFee };

// The letter a code is stored as: "B", "S", "D", "C", "F" or "U".
QString CodeLetter(Code code);
// The code a stored text stands for: exactly one of the six capital letters.
// Nothing for any other text (a lower-case letter that a file brought, an
// empty cell, a longer text), which no rule matches.
std::optional<Code> CodeFromLetter(const QString &text);
// The code of a key typed into the code box, in either case; nothing for any
// other key.
std::optional<Code> TypedCode(QChar c);
// The code of record `record`, read from its code cell by CodeFromLetter.
std::optional<Code> RecordCode(const PortfolioState &state, int record);
// The word for a code in a CSV file of records: "Bought", "Sold",
// "Div. Shares", "Cash Div.", "Fee Cash" or "Unit Fee".
QString CodeWord(Code code);

// The four figure boxes, by their InputVals element, in the form's order.
enum Box : int { PriceBox = 1, SharesBox = 2, CommissionBox = 3, CashDividendBox = 4 };

// Whether the code uses a figure box: B and S the price, shares and
// commission; C the cash dividend; D and U the price and shares; F the
// commission. Without a code every box is in use.
bool CodeUsesBox(std::optional<Code> code, int box);
// The first box after `after` (0: from the first box on), in the form's
// order, that the code uses; nothing when the code uses none after it. So
// Enter in a figure box goes on to this box, or to Save Record.
std::optional<int> NextBoxUsed(std::optional<Code> code, int after);

// What an entry holds: the code, the date and the four typed figures (the
// shares as a positive figure).
struct Entry {
    std::optional<Code> code;   // nothing when the code box holds no code
    Currency price;
    Currency shares;
    Currency commission;
    Currency cashDividend;
};

// The code's rule for the figures (price, shares and cash dividend for B and
// S; no commission for D and U; only a cash dividend for C; only a
// commission for F).
bool EntryValid(const Entry &entry);
// The first box, in the form's order, at fault for the code's rule: 0 the
// code box, 1 to 4 a figure box (Box); nothing when the entry is valid.
std::optional<int> FirstFaultyBox(const Entry &entry);

// A sale (S) or unit fee (U) of more shares than the fund can give on the
// entry's date, leaving out record `except` (the one corrected; 0 for a new
// record): the refusal, which says how many it holds; nothing otherwise.
std::optional<Message> OversoldRefusal(const PortfolioState &state, int fund, int except, const Entry &entry,
                                       const QDate &date, bool correction);

// "Record not Corrected." or "Record not Saved." and the lines after it.
Message EntryErrorMessage(bool correction);

// The limits of the tables.
Message FundsLimitMessage();
Message RecordsLimitMessage();
Message CodeMessage();
// "Correct date format is " and DateSample.
Message InvalidDateMessage();

// Stores the entry as record `index` of fund `fund` with the code's rules in
// their order: a sale's shares negative, a cash dividend's book value minus
// the dividend, a dividend in shares' book value 0, a fee's book value its
// commission, a unit fee's shares negative and book value 0, and for a
// purchase or sale price x shares (with the shares' sign) plus commission.
// The code cell gets the code's letter (an empty text for an entry without a
// code, which EntryValid refuses). Throws CurrencyOverflow when a figure
// leaves the range, before anything is stored.
void StoreRecord(PortfolioState &state, int index, int fund, const Entry &entry, const QDate &date);

// The first record of the fund from index `from` upwards, or the last one
// from `from` downwards; nothing when there is none.
std::optional<int> NextRecordOf(const PortfolioState &state, int fund, int from);
std::optional<int> PrevRecordOf(const PortfolioState &state, int fund, int from);
// The place of the record among the records of its fund (1 for its first),
// or nothing when the record is not the fund's.
std::optional<int> PositionOf(const PortfolioState &state, int fund, int record);
int RecordsOf(const PortfolioState &state, int fund);

// Appends a fund with its number text (" 4"); returns its number.
int AddFund(PortfolioState &state, const QString &name);

// Removes exactly record `index`, puts the remaining records in date order
// and marks the portfolio changed; the sort's message when a date cannot be
// read (the record is gone all the same and the others keep their order).
std::optional<Message> DeleteRecord(PortfolioState &state, int index);
// Removes exactly fund `fund` (which has no record), puts the remaining funds
// in name order with their records following them, and marks the portfolio
// changed.
void DeleteFund(PortfolioState &state, int fund);

// The question before Delete Record: about the current record, or, for a
// fund without records, about the fund by its name.
Message DeleteQuestion(const PortfolioState &state, int fund);

// A fund name that the portfolio file cannot hold (a double quotation mark,
// more than MaxTextLength characters): the message, or nothing.
std::optional<Message> FundNameRefusal(const QString &name);

// The entry help that the form shows, with today's date in the computer's
// format.
QString EntryHelpText(const QString &dateSample);

} // namespace portfolio
