#pragma once

#include "core/appstate.h"
#include "portfolio/tables.h"

#include <QDate>
#include <QString>

// Builds a portfolio in the tables as the record entry form or a file leaves
// it: funds with their number texts, records with their stored figures.
namespace fixture {

inline Currency money(const char *text)
{
    return Currency::fromText(QLatin1String(text));
}

// Fresh portfolio tables with no fund and no record.
inline void emptyPortfolio(AppState &state)
{
    portfolio::CreateTables(state);
    state.RecCount = 0;
    state.ItemCount = 0;
}

// Appends a fund; returns its number.
inline int addFund(AppState &state, const QString &name)
{
    const int k = ++state.ItemCount;
    state.FundNames(0, k) = name;
    state.FundNames(1, k) = portfolio::NumberText(k);
    return k;
}

struct Rec {
    int fund;
    const char *code;
    const char *price;
    const char *shares;       // as stored: negative for S and U
    const char *commission;
    const char *dividend;
    const char *book;         // as stored
    Cell date;
};

// Appends a record as stored; returns its index.
inline int addRecord(AppState &state, const Rec &r)
{
    const int i = ++state.RecCount;
    using namespace portfolio;
    state.NumTable(field::Fund, i) = Currency::fromInt(r.fund);
    state.NumTable(field::Price, i) = money(r.price);
    state.NumTable(field::Shares, i) = money(r.shares);
    state.NumTable(field::Commission, i) = money(r.commission);
    state.NumTable(field::CashDividend, i) = money(r.dividend);
    state.NumTable(field::BookValue, i) = money(r.book);
    state.RecVars(recvar::Code, i) = Cell(QString::fromLatin1(r.code));
    state.RecVars(recvar::Date, i) = r.date;
    return i;
}

// One fund with the purchase and the sale of the help's examples.
inline void boughtAndSold(AppState &state, const QString &name = QStringLiteral("Acme Fund"))
{
    emptyPortfolio(state);
    addFund(state, name);
    addRecord(state, {1, "B", "10", "100", "50", "0", "1050", Cell(QDate(1996, 1, 15))});
    addRecord(state, {1, "S", "10", "-100", "50", "0", "-950", Cell(QDate(1996, 3, 1))});
}

inline const char *boughtAndSoldFile()
{
    return "2,1,\"All Records\",\"31\"\r\n"
           "\"Acme Fund\",\" 1\"\r\n"
           "1,10,100,50,0,1050,\"B\",#1996-01-15#\r\n"
           "1,10,-100,50,0,-950,\"S\",#1996-03-01#\r\n";
}

} // namespace fixture
