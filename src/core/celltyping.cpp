// Typing into a grid's cell one character at a time: what each key asks of the cell.
#include "core/celltyping.h"

#include "core/numread.h"

namespace celltyping {

Typed Classify(const CellRules &rules, const QString &buffer, QChar key)
{
    if (rules.pastRowLimit)
        return {Step::RowLimit, key};
    if (!rules.typable)
        return {Step::Nothing, key};
    if (key == QLatin1Char('\r'))
        return {Step::MoveDown, key};
    if (key == QLatin1Char('\b'))
        return {Step::Backspace, key};
    if (rules.text) {
        // A file cannot hold a double quotation mark in a text, nor a text
        // longer than it takes.
        if (key == QLatin1Char('"') || (rules.maxLength >= 0 && buffer.size() >= rules.maxLength))
            return {Step::Refused, key};
        return {Step::Append, key};
    }
    const int filtered = FilterDecimalKey(key.unicode());
    if (filtered == 0 || filtered == 8 || filtered == 127)
        return {Step::Refused, key};
    if (rules.maxDecimals >= 0) {
        const qsizetype period = buffer.indexOf(QLatin1Char('.'));
        if (period >= 0 && buffer.size() - period - 1 >= rules.maxDecimals)
            return {Step::Full, key};
    }
    return {Step::Append, QChar(filtered)};
}

} // namespace celltyping
