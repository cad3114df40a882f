#pragma once

// Drives the two price readers over arbitrary bytes and checks what they
// promise on any input: a list of prices or a refusal with its reason, never
// a negative price; remembered prices that were read write out and read
// back the same. Shared by the fuzz target and the corpus regression test.

#include "format/pricelist.h"

#include <QBuffer>
#include <QByteArray>

#include <stdexcept>
#include <string>

namespace pricelistdrive {

class Finding : public std::logic_error {
public:
    explicit Finding(const std::string &what) : std::logic_error(what) {}
};

inline void drive(const QByteArray &file)
{
    QByteArray copy = file;
    {
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const pricelist::PriceListResult list = pricelist::ReadPriceList(buffer);
        if (!list.prices && list.error.isEmpty())
            throw Finding("a refused list of prices says no reason");
        if (list.prices)
            for (const pricelist::PriceLine &p : *list.prices)
                if (p.price < Currency())
                    throw Finding("a negative price was read");
    }
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<pricelist::RememberedPrices> kept = pricelist::ReadRemembered(buffer);
    if (!kept)
        return;
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    if (!pricelist::WriteRemembered(out, *kept))
        throw Finding("remembered prices that were read cannot be written");
    QBuffer back(&written);
    back.open(QIODevice::ReadOnly);
    const std::optional<pricelist::RememberedPrices> again = pricelist::ReadRemembered(back);
    if (!again || *again != *kept)
        throw Finding("remembered prices do not read back as they were written");
}

} // namespace pricelistdrive
