// A calculator's numeric box: where its value lives, its keys, its display and its successor.
#include "core/boxspec.h"

#include "core/picture.h"
#include "core/numread.h"

QString FormatBoxText(Currency value, const QString &pattern, int width, const QString &suffix)
{
    // Width 0: the box aligns the figure itself, so no blanks are added.
    const QString shown = FormatPicture(value, pattern);
    return (width > 0 ? RightAlignFigure(shown, width) : shown) + suffix;
}

int FilterBoxKey(const BoxSpec &boxSpec, int keyAscii)
{
    return boxSpec.filter == KeyFilter::Digit ? FilterDigitKey(keyAscii) : FilterDecimalKey(keyAscii);
}

bool FitsBox(const BoxSpec &boxSpec, Currency value)
{
    return boxSpec.allowMinus || value >= Currency();
}

bool InputsFitBoxes(const BoundedArray<Currency> &inputVals, const QList<BoxSpec> &boxes)
{
    for (const BoxSpec &box : boxes) {
        if (!FitsBox(box, inputVals[box.field]))
            return false;
    }
    return true;
}
