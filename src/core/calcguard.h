#pragma once

#include "core/bounded.h"
#include "core/currency.h"
#include "core/message.h"

#include <optional>

// Runs a calculation. A value beyond the Currency range or an index outside
// a table ends it as "Wrong entry, try again"; what it had done by then
// stays done, and afterFailure (when given) runs first.
template <class Body, class AfterFailure = void (*)()>
std::optional<Message> RunCalculation(Body &&body, AfterFailure &&afterFailure = [] {})
{
    try {
        return body();
    } catch (const CurrencyOverflow &) {
    } catch (const IndexOutOfRange &) {
    }
    afterFailure();
    return Messages::wrongEntryMessage();
}
