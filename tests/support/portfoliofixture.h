#pragma once

#include "core/appstate.h"
#include "core/currency.h"
#include "core/textgrid.h"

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

// The tables as the fund menu creates them.
inline void makeTables(AppState &s)
{
    s.NumTable.redim(0, 5, 0, 1002);
    s.RecVars.redim(0, 1, 0, 1002);
    s.FundTotals.redim(0, 6, 0, 31);
    s.FundNames.redim(0, 1, 0, 31);
    s.ReportText.redim(0, 3);
    s.FundNames(0, 31) = QStringLiteral("All Records");
    s.FundNames(1, 31) = QStringLiteral("31");
    s.RecCount = 0;
    s.ItemCount = 0;
}

// Adds a fund with the number text the record entry form writes (" 3").
inline int addFund(AppState &s, const QString &name)
{
    const int k = ++s.ItemCount;
    s.FundNames(0, k) = name;
    s.FundNames(1, k) = QLatin1Char(' ') + QString::number(k);
    return k;
}

inline void addRecord(AppState &s, const Record &r)
{
    const int i = ++s.RecCount;
    s.NumTable(0, i) = Currency::fromInt(r.fund);
    s.NumTable(1, i) = Currency::fromDouble(r.price);
    s.NumTable(2, i) = Currency::fromDouble(r.shares);
    s.NumTable(3, i) = Currency::fromDouble(r.commission);
    s.NumTable(4, i) = Currency::fromDouble(r.dividend);
    s.NumTable(5, i) = Currency::fromDouble(r.book);
    s.RecVars(0, i) = Cell(r.code);
    s.RecVars(1, i) = Cell(r.date);
}

// The sample entries of the record entry form's help, for fund f.
inline Record bought(int f, QDate d = {1996, 1, 15}) { return {f, "B", d, 10, 100, 50, 0, 1050}; }
inline Record sold(int f, QDate d = {1996, 6, 3}) { return {f, "S", d, 10, -100, 50, 0, -950}; }
inline Record cashDividend(int f, QDate d = {1996, 3, 1}) { return {f, "C", d, 0, 0, 0, 100, -100}; }
inline Record dividendShares(int f, QDate d = {1996, 4, 1}) { return {f, "D", d, 10, 10, 0, 0, 0}; }
inline Record fee(int f, QDate d = {1996, 5, 1}) { return {f, "F", d, 0, 0, 100, 0, 100}; }
inline Record unitFee(int f, QDate d = {1996, 7, 1}) { return {f, "U", d, 10, -5, 0, 0, 0}; }

// The texts of a grid row, every column.
inline QStringList rowTexts(const TextGrid &grid, int r)
{
    QStringList texts;
    for (int c = 0; c < grid.cols(); ++c)
        texts << grid.text(r, c);
    return texts;
}

} // namespace fixture
