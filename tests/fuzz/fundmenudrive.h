#pragma once

// Loads arbitrary bytes as a portfolio file and then runs the fund menu's
// actions over what loaded, as a user would one after another: the fund and
// record sorts, every fund's records table (and all records), the fund valued
// at a few prices, the table's printout, the current value of all funds with
// typed prices and its printout. The promises: the sorts never throw; a
// figure out of range ends an action with CurrencyOverflow (which the form
// shows as its failure message) and nothing else; and a loaded portfolio
// still saves and loads back after all of it unless a date cannot be read.
// Shared by the fuzz target and the test that replays what fuzzing kept.

#include "state/appstate.h"
#include "core/currency.h"
#include "core/dates.h"
#include "core/printout.h"
#include "core/textgrid.h"
#include "format/portfoliofile.h"
#include "portfolio/currentvalue.h"
#include "portfolio/filing.h"
#include "portfolio/recordstable.h"
#include "portfolio/sorting.h"
#include "portfolio/tables.h"

#include <QBuffer>
#include <QByteArray>

#include <stdexcept>
#include <string>

namespace fundmenudrive {

class Finding : public std::logic_error {
public:
    explicit Finding(const std::string &what) : std::logic_error(what) {}
};

// One action; a figure beyond the Currency range is its documented way to
// fail. Returns false when it failed so.
template <typename Action>
bool act(Action action)
{
    try {
        action();
        return true;
    } catch (const CurrencyOverflow &) {
        return false;
    }
}

inline void printTable(AppState &state)
{
    TextPrintDevice device;
    qint16 linesPerPage = 59;
    Printout printout(device, 0, linesPerPage);
    portfolio::TableReport(state.Portfolio, state, QStringLiteral("Header"), printout);
    printout.endJob();
}

inline void drive(const QByteArray &file)
{
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    std::optional<portfoliofile::Tables> t = portfoliofile::Read(buffer);
    if (!t)
        return;

    AppState state;
    portfolio::CreateTables(state.Portfolio);
    state.Portfolio.RecCount = t->RecCount;
    state.Portfolio.FundCount = t->ItemCount;
    state.Portfolio.NumTable = std::move(t->NumTable);
    state.Portfolio.RecVars = std::move(t->RecVars);
    state.Portfolio.FundNames = std::move(t->FundNames);
    portfolio::ClearFundTotals(state.Portfolio);
    portfolio::CheckLoadedDates(state.Portfolio);

    // Sort Records: the funds by name, then the records by date.
    portfolio::ClearFundTotals(state.Portfolio);
    const bool fundsSorted = !portfolio::SortFunds(state.Portfolio).has_value();
    if (fundsSorted)
        portfolio::SortRecords(state.Portfolio);

    // Display Data for every fund and for all records, each valued at a price
    // and printed.
    for (int fund = 1; fund <= portfoliofile::AllRecordsColumn; ++fund) {
        if (fund > state.Portfolio.FundCount && fund != portfoliofile::AllRecordsColumn)
            continue;
        state.Portfolio.SelFund = qint16(fund);
        state.AppMode = portfolio::DisplayMode;
        state.Portfolio.TableKind = portfolio::RecordsKind;
        state.Portfolio.ReportText.redim(0, 3);
        state.Portfolio.RowIdx = 2;
        MemoryGrid grid;
        if (!act([&] {
                const portfolio::TableContent content = portfolio::FillRecordsTable(state.Portfolio);
                portfolio::ShowTable(grid, content);
            }))
            continue;
        for (const char *price : {"12.5", "0.01", "99999999999"}) {
            if (!act([&] { portfolio::ValueFund(state.Portfolio, grid, QString::fromLatin1(price)); }))
                break;
        }
        act([&] { printTable(state); });
    }

    // Compute Current Value: a price typed for every fund, then Calculate and
    // To Printer.
    state.Portfolio.SelFund = 0;
    state.AppMode = 0;
    state.Portfolio.ReportText.redim(0, 3);
    portfolio::CheckEmptyFunds(state.Portfolio, state);
    if (state.AppMode != portfolio::EmptyFundMode) {
        portfolio::OpenPrices(state.Portfolio);
        portfolio::PriceEntry entry;
        for (int row = 1; row <= state.Portfolio.FundCount; ++row) {
            portfolio::PriceCellSelected(entry, row, 1);
            for (const QChar ch : QStringLiteral("17.25\r"))
                act([&] { portfolio::PriceCharTyped(state.Portfolio, entry, ch); });
        }
        act([&] {
            if (portfolio::SumFunds(state.Portfolio))
                return;
            state.Portfolio.TableKind = portfolio::ValueKind;
            MemoryGrid grid;
            portfolio::ShowTable(grid, portfolio::FillValueTable(state.Portfolio));
            printTable(state);
        });
    }

    // What loaded still saves, and loads back.
    bool datesRead = true;
    for (int i = 1; i <= state.Portfolio.RecCount; ++i)
        datesRead = datesRead && dates::CellDate(state.Portfolio.RecVars(1, i)).has_value();
    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    const bool written = portfoliofile::Write(out, portfolio::FileTables(state.Portfolio));
    if (written != datesRead)
        throw Finding(written ? "a portfolio with an unreadable date was saved"
                              : "a loaded portfolio cannot be saved");
    if (!written)
        return;
    out.close();
    out.open(QIODevice::ReadOnly);
    if (!portfoliofile::Read(out))
        throw Finding("a saved portfolio does not load back");
}

} // namespace fundmenudrive
