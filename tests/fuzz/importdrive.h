#pragma once

// Drives the broker CSV reader and the import's mapping and plan over
// arbitrary bytes and checks what they promise on any input: a file is read
// or refused; a guessed mapping writes as text and reads back the same;
// every data row of the plan is a record, a duplicate or a skipped row, the
// limits hold, and applying the plan to the portfolio it was made on
// succeeds with exactly its records. Shared by the fuzz target and the test
// that replays the inputs kept from fuzzing.

#include "state/appstate.h"
#include "format/csvfile.h"
#include "portfolio/entry.h"
#include "portfolio/importcsv.h"
#include "portfolio/tables.h"

#include <QByteArray>
#include <QDate>

#include <stdexcept>
#include <string>

namespace importdrive {

class Finding : public std::logic_error {
public:
    explicit Finding(const std::string &what) : std::logic_error(what) {}
};

inline void check(bool promise, const char *what)
{
    if (!promise)
        throw Finding(what);
}

// A portfolio with a fund named as the fuzzer may well spell it, holding
// shares bought on a round date.
inline AppState Portfolio()
{
    AppState s;
    portfolio::CreateTables(s.Portfolio);
    portfolio::AddFund(s.Portfolio, QStringLiteral("A"));
    portfolio::StoreRecord(s.Portfolio, 1, 1,
                           portfolio::Entry{portfolio::Code::Bought, Currency::fromInt(1), Currency::fromInt(10), {}, {}},
                           QDate(2000, 1, 1));
    s.Portfolio.RecCount = 1;
    return s;
}

inline void drive(const QByteArray &bytes)
{
    namespace ic = portfolio::importcsv;
    const csvfile::ReadResult read = csvfile::Read(bytes);
    check(read.table.has_value() == (read.refusal == csvfile::Refusal::None), "a table with a refusal");
    if (!read.table)
        return;
    const csvfile::Table &table = *read.table;
    check(table.rowCount() > 0, "a table without rows was accepted");

    const ic::Guess guess = ic::GuessMapping(table);
    const std::optional<ic::Mapping> back = ic::MappingFromText(guess.mapping.toText(), ic::Mapping());
    check(back && back->toText() == guess.mapping.toText(), "a mapping does not read back from its text");

    for (AppState state : {AppState(), Portfolio()}) {
        if (state.Portfolio.NumTable.isEmpty())
            portfolio::CreateTables(state.Portfolio);
        const ic::Plan plan = ic::MakePlan(state.Portfolio, table, guess.mapping);
        check(plan.rows == table.rowCount() - (guess.mapping.hasHeader ? 1 : 0), "rows miscounted");
        check(int(plan.records.size()) + int(plan.skipped.size()) == plan.rows, "a row neither ready nor skipped");
        check(state.Portfolio.RecCount + int(plan.records.size()) <= portfolio::MaxRecords, "past the record limit");
        check(state.Portfolio.FundCount + plan.newFunds.size() <= portfolio::MaxFunds, "past the fund limit");
        ic::ReportLines(table, plan);
        const qint16 before = state.Portfolio.RecCount;
        check(ic::ApplyPlan(state.Portfolio, plan), "a fresh plan was not applied");
        check(state.Portfolio.RecCount == before + int(plan.records.size()), "applied records miscounted");
    }
}

} // namespace importdrive
