#pragma once

#include "core/bounded.h"
#include "core/currency.h"
#include "core/message.h"

#include <optional>
#include <stdexcept>

// Inputs that no box would have let through, found by a routine that has
// no message of its own to return: the calculation ends as a wrong entry.
class WrongEntry : public std::domain_error {
public:
    WrongEntry() : std::domain_error("wrong entry") {}
};

// Runs a calculation. A value beyond the Currency range, an index outside
// a table or inputs no box lets through end it as "Wrong entry, try again"; what it had done by then
// stays done, and afterFailure (when given) runs first.
template <class Body, class AfterFailure = void (*)()>
std::optional<Message> RunCalculation(Body &&body, AfterFailure &&afterFailure = [] {})
{
    try {
        return body();
    } catch (const CurrencyOverflow &) {
    } catch (const IndexOutOfRange &) {
    } catch (const WrongEntry &) {
    }
    afterFailure();
    return Messages::wrongEntryMessage();
}
