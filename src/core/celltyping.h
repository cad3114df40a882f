#pragma once

#include "core/message.h"

#include <QChar>
#include <QString>

#include <optional>

// Typing into a grid's cell one character at a time, as the net worth
// worksheet and the current prices grid take it: the grid never edits a cell
// itself; each key goes to the domain, which keeps what was typed into the
// cell in a buffer and answers with a KeyOutcome for the form to carry out.
namespace celltyping {

// What the form does after a key typed into a grid.
struct KeyOutcome {
    bool toEditCell = false;           // the grid's current cell goes back to the edit cell
    bool moveDown = false;             // a Down-arrow stroke goes to the grid
    bool beep = false;                 // the key was refused
    bool changed = false;              // a cell was written
    std::optional<Message> message;    // shown with an OK button
    std::optional<QString> cellText;   // the edit cell's new text, when the form writes it
};

// What the cell being typed into takes.
struct CellRules {
    bool pastRowLimit = false;   // the edit cell is below the last line a grid may hold
    bool typable = true;         // false on the heading row, or a column that takes no typing
    bool text = false;           // a name: every character but the double quotation mark
    int maxLength = -1;          // a name's characters at most; -1 for no limit
    int maxDecimals = -1;        // an amount's characters after its period; -1 for no limit
};

// What one character asks of the cell.
enum class Step {
    RowLimit,    // the edit cell is past the row limit: say so
    Nothing,     // the cell takes no typing: nothing happens
    MoveDown,    // Enter ("\r"): on to the row below
    Backspace,   // "\b": the domain takes back what Backspace takes
    Refused,     // a character the cell does not take: beep
    Full,        // the amount has all its decimals: the key is dropped quietly
    Append,      // `key` goes at the end of the buffer (a decimal separator as ".")
};
struct Typed {
    Step step = Step::Nothing;
    QChar key;
};

// The step a character typed into a cell asks for, given what was typed
// into it so far. An amount takes digits and the locale's decimal separator
// (the shared key filter's); whether the longer figure still fits is the
// domain's to decide.
Typed Classify(const CellRules &rules, const QString &buffer, QChar key);

} // namespace celltyping
