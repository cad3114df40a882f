#pragma once

#include "core/bounded.h"
#include "core/currency.h"

#include <QString>
#include <QStringList>

enum class KeyFilter { Digit, Decimal };

// What a form's numeric boxes read into: the figures by field number, and
// whether an entry is open.
struct TypedInputs {
    BoundedArray<Currency> InputVals;   // the current form's numeric inputs by field number
    int EntryChanged = 0;        // 1 from the first key typed into a box until it is read
};

// One numeric input box of a calculator: where its value lives, which keys
// it takes, how its value is shown and where Enter takes the focus.
struct BoxSpec {
    QString name;            // the control's name
    int field = 0;           // index into InputVals
    KeyFilter filter = KeyFilter::Decimal;
    bool allowMinus = false; // a minus sign starts a new entry
    QString loadPattern;     // pattern of the preset shown at load
    QString leavePattern;    // pattern used when the box is left
    int width = 18;          // characters in which the figure is right-aligned (0: not padded)
    int loadWidth = 0;       // the width of the preset shown at load; 0: the same as width
    QString suffix;          // "%" for rate boxes
    Currency preset;
    QStringList listItems;   // a combo box's list, in order (empty: a plain text box)
    QString successor;       // the control that Enter moves to
};

// The text a box shows for a value: the pattern, right-aligned in the
// width, then the suffix.
QString FormatBoxText(Currency value, const QString &pattern, int width, const QString &suffix);

// The character code after the box's filter: 0 drops the key (with a beep).
int FilterBoxKey(const BoxSpec &boxSpec, int keyAscii);

// Whether a value is one the box's keys can make: not negative unless the
// box takes a minus sign.
bool FitsBox(const BoxSpec &boxSpec, Currency value);
// Whether every box's value in InputVals fits its box. A calculation checks
// its own inputs with it, so a value that reached InputVals by any other way
// ends as a wrong entry instead of a table of impossible figures.
bool InputsFitBoxes(const BoundedArray<Currency> &inputVals, const QList<BoxSpec> &boxes);
