/*
 * Builds a fixed portfolio once in the constructor, then offers two operations to time against
 * each other: action, which computes the report and lays out its cells, and anchor, which adds up
 * one column. Both work on the same state; action leaves its result in cells and anchor in
 * anchorSum. The constructor runs each once and throws if the report disagrees with the plain sum,
 * so a wrong calculation is not timed.
 */
#pragma once

// The performance report of 1000 records in 30 funds (every fund's figures,
// its yearly rate and the cells of its row), against a plain loop that sums
// the same records' book values.

#include "portfolio/portfoliostate.h"
#include "portfolio/performance.h"
#include "portfolio/tables.h"

#include <QDate>
#include <QRandomGenerator>

#include <stdexcept>

struct PerformanceBench {
    PortfolioState state;
    portfolio::Prices prices;
    QDate valuation{2026, 12, 18};
    Currency anchorSum;
    qsizetype cells = 0;

    PerformanceBench()
    {
        portfolio::CreateTables(state);
        state.FundCount = 30;
        for (int f = 1; f <= 30; ++f) {
            state.FundNames(0, f) = QStringLiteral("Fund %1").arg(f);
            state.FundNames(1, f) = portfolio::NumberText(f);
            prices[f] = Currency::fromRaw(150000 + 1000 * f);
        }
        // Per fund: purchases, sales of part of the holding, dividends in
        // cash and in shares, fees, over ten years.
        QRandomGenerator random(1000);
        // Nine entries, so a code's repeats set its odds: B comes up three times in nine, C twice,
        // the others once.
        const char *codes[] = {"B", "B", "B", "S", "C", "C", "D", "F", "U"};
        for (int i = 1; i <= 1000; ++i) {
            // Deals the records out to the funds in turn: record 30 goes to fund 30, record 31 to
            // fund 1 again.
            const int f = 1 + (i - 1) % 30;
            // The first 30 records are purchases, one for each fund, so no fund starts with a
            // sale.
            const QString code = QString::fromLatin1(i <= 30 ? "B" : codes[random.bounded(9)]);
            const Currency price = Currency::fromRaw(100000 + random.bounded(100000));
            const Currency shares = Currency::fromRaw(10000 * (1 + random.bounded(5)));
            state.NumTable(portfolio::field::Fund, i) = Currency::fromInt(f);
            state.RecVars(portfolio::recvar::Code, i) = code;
            // Dates rise with the record number, from 7 January 2016 for record 1 to 22 March 2024
            // for record 1000, before the valuation date.
            state.RecVars(portfolio::recvar::Date, i) = QDate(2016, 1, 4).addDays(i * 3);
            if (code == u"B" || code == u"D") {
                state.NumTable(portfolio::field::Price, i) = price;
                // A purchase is ten times the size of a sale drawn with the same number, so that
                // sales tend to take only part of a holding.
                state.NumTable(portfolio::field::Shares, i) = shares * Currency::fromInt(code == u"B" ? 10 : 1);
                if (code == u"B")
                    state.NumTable(portfolio::field::BookValue, i) = price * state.NumTable(2, i);
            } else if (code == u"S" || code == u"U") {
                state.NumTable(portfolio::field::Price, i) = price;
                state.NumTable(portfolio::field::Shares, i) = -shares;
                if (code == u"S")
                    state.NumTable(portfolio::field::BookValue, i) = price * -shares;
            } else {
                state.NumTable(code == u"C" ? portfolio::field::CashDividend : portfolio::field::Commission, i) = shares;
                // Book value counts money put in as positive and money taken out as negative, so a
                // cash dividend lowers the sum and a fee raises it.
                state.NumTable(portfolio::field::BookValue, i) = code == u"C" ? -shares : shares;
            }
        }
        // Must be set before the calls below, because anchor loops up to RecCount.
        state.RecCount = 1000;
        action();
        anchor();
        const portfolio::PerformanceReport report = portfolio::ComputePerformance(state, prices, valuation);
        // Value less net money put in must equal the total return: with 100 bought, 5 paid out and
        // a value of 110, the sum is 95 and the return 15.
        if (report.funds.size() != 30 || !report.total.rate.rate
            || *report.total.totalReturn != *report.total.value - anchorSum)
            throw std::runtime_error("the performance report of 1000 records");
    }

    // The report and the texts of all its rows, as the table shows them.
    void action()
    {
        const portfolio::PerformanceReport report = portfolio::ComputePerformance(state, prices, valuation);
        // Starts from zero so that repeated runs give the count of one report, not a running
        // total.
        cells = 0;
        for (const portfolio::PerformanceRow &row : report.funds)
            cells += portfolio::PerformanceCells(row, report).size();
        cells += portfolio::PerformanceCells(report.total, report).size();
    }

    void anchor()
    {
        Currency sum;
        for (int i = 1; i <= state.RecCount; ++i)
            sum += state.NumTable(portfolio::field::BookValue, i);
        anchorSum = sum;
    }
};
