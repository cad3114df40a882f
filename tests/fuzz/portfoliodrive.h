#pragma once

// Drives the portfolio loader over arbitrary bytes and checks what it
// promises on any input: it returns tables or refuses, never more records or
// funds than the limits, and tables it returned save and load back the same
// (a date text comes back as the date it reads as). Shared by the fuzz target
// and the corpus regression test.

#include "core/dates.h"
#include "format/portfoliofile.h"

#include <QBuffer>
#include <QByteArray>

#include <stdexcept>
#include <string>

namespace portfoliodrive {

class Finding : public std::logic_error {
public:
    explicit Finding(const std::string &what) : std::logic_error(what) {}
};

inline void drive(const QByteArray &file)
{
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    std::optional<portfoliofile::Tables> t = portfoliofile::Read(buffer);
    if (!t)
        return;
    if (t->RecCount < 0 || t->RecCount > portfoliofile::MaxRecords || t->ItemCount < 0
        || t->ItemCount > portfoliofile::MaxFunds)
        throw Finding("counts outside the limits were accepted");

    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    if (!portfoliofile::Write(out, *t))
        return; // a date that cannot be read, or a quotation mark in a text cell
    out.close();
    out.open(QIODevice::ReadOnly);
    std::optional<portfoliofile::Tables> back = portfoliofile::Read(out);
    if (!back)
        throw Finding("a saved portfolio does not load back");
    if (back->RecCount != t->RecCount || back->ItemCount != t->ItemCount)
        throw Finding("the counts change on a round trip");
    for (int k = 1; k <= t->ItemCount; ++k)
        for (int row = 0; row <= 1; ++row)
            if (back->FundNames(row, k) != t->FundNames(row, k))
                throw Finding("a fund name changes on a round trip");
    for (int i = 1; i <= t->RecCount; ++i) {
        for (int row = 0; row < portfoliofile::NumRows; ++row)
            if (back->NumTable(row, i) != t->NumTable(row, i))
                throw Finding("a record figure changes on a round trip");
        if (!(back->RecVars(0, i) == t->RecVars(0, i)))
            throw Finding("a record code changes on a round trip");
        if (back->RecVars(1, i) != Cell(*dates::CellDate(t->RecVars(1, i))))
            throw Finding("a record date changes on a round trip");
    }
}

} // namespace portfoliodrive
