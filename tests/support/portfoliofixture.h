#pragma once

#include "state/appstate.h"
#include "core/currency.h"
#include "core/textgrid.h"
#include "portfolio/tables.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Small portfolios for the tests, written straight into the tables as the
// record entry form or a file leaves them: each record with its stored
// (signed) shares and book value.
namespace fixture {

struct Record {
    int fund;
    QString code;
    QDate date;
    double price = 0;
    double shares = 0;      // signed, as stored
    double commission = 0;
    double dividend = 0;
    double book = 0;        // signed, as stored
};

inline Currency money(const char *text)
{
    return Currency::fromText(QLatin1String(text));
}

// The tables as the fund menu creates them, with no fund and no record.
inline void makeTables(AppState &s)
{
    portfolio::CreateTables(s.Portfolio);
    s.Portfolio.RecCount = 0;
    s.Portfolio.FundCount = 0;
}

// Adds a fund with the number text the record entry form writes (" 3").
inline int addFund(AppState &s, const QString &name)
{
    const int k = ++s.Portfolio.FundCount;
    s.Portfolio.FundNames(0, k) = name;
    s.Portfolio.FundNames(1, k) = portfolio::NumberText(k);
    return k;
}

inline void addRecord(AppState &s, const Record &r)
{
    const int i = ++s.Portfolio.RecCount;
    s.Portfolio.NumTable(0, i) = Currency::fromInt(r.fund);
    s.Portfolio.NumTable(1, i) = Currency::fromDouble(r.price);
    s.Portfolio.NumTable(2, i) = Currency::fromDouble(r.shares);
    s.Portfolio.NumTable(3, i) = Currency::fromDouble(r.commission);
    s.Portfolio.NumTable(4, i) = Currency::fromDouble(r.dividend);
    s.Portfolio.NumTable(5, i) = Currency::fromDouble(r.book);
    s.Portfolio.RecVars(0, i) = Cell(r.code);
    s.Portfolio.RecVars(1, i) = Cell(r.date);
}

// A record given by its texts, as a file brings it: figures exact to four
// decimals, and a date cell that may hold a date text.
struct Row {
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
inline int addRow(AppState &state, const Row &r)
{
    const int i = ++state.Portfolio.RecCount;
    using namespace portfolio;
    state.Portfolio.NumTable(field::Fund, i) = Currency::fromInt(r.fund);
    state.Portfolio.NumTable(field::Price, i) = money(r.price);
    state.Portfolio.NumTable(field::Shares, i) = money(r.shares);
    state.Portfolio.NumTable(field::Commission, i) = money(r.commission);
    state.Portfolio.NumTable(field::CashDividend, i) = money(r.dividend);
    state.Portfolio.NumTable(field::BookValue, i) = money(r.book);
    state.Portfolio.RecVars(recvar::Code, i) = Cell(QString::fromLatin1(r.code));
    state.Portfolio.RecVars(recvar::Date, i) = r.date;
    return i;
}

// The sample entries of the record entry form's help, for fund f.
inline Record bought(int f, QDate d = {1996, 1, 15}) { return {f, "B", d, 10, 100, 50, 0, 1050}; }
inline Record sold(int f, QDate d = {1996, 6, 3}) { return {f, "S", d, 10, -100, 50, 0, -950}; }
inline Record cashDividend(int f, QDate d = {1996, 3, 1}) { return {f, "C", d, 0, 0, 0, 100, -100}; }
inline Record dividendShares(int f, QDate d = {1996, 4, 1}) { return {f, "D", d, 10, 10, 0, 0, 0}; }
inline Record fee(int f, QDate d = {1996, 5, 1}) { return {f, "F", d, 0, 0, 100, 0, 100}; }
inline Record unitFee(int f, QDate d = {1996, 7, 1}) { return {f, "U", d, 10, -5, 0, 0, 0}; }

// One fund with the purchase and the sale of the help's examples, and the
// portfolio file that holds it, byte for byte.
inline void boughtAndSold(AppState &state, const QString &name = QStringLiteral("Acme Fund"))
{
    makeTables(state);
    addFund(state, name);
    addRecord(state, bought(1));
    addRecord(state, sold(1, QDate(1996, 3, 1)));
}

inline const char *boughtAndSoldFile()
{
    return "2,1,\"All Records\",\"31\"\r\n"
           "\"Acme Fund\",\" 1\"\r\n"
           "1,10,100,50,0,1050,\"B\",#1996-01-15#\r\n"
           "1,10,-100,50,0,-950,\"S\",#1996-03-01#\r\n";
}

// The texts of a grid row, every column.
inline QStringList rowTexts(const TextGrid &grid, int r)
{
    QStringList texts;
    for (int c = 0; c < grid.cols(); ++c)
        texts << grid.text(r, c);
    return texts;
}

} // namespace fixture
