#include "core/boxspec.h"

#include "core/format.h"
#include "core/numread.h"

QString FormatBoxText(Currency value, const QString &pattern, int width, const QString &suffix)
{
    // Width 0: the box aligns the figure itself, so no blanks are added.
    const QString shown = FormatPicture(value, pattern);
    return (width > 0 ? RightAlign(shown, width) : shown) + suffix;
}

int FilterBoxKey(const BoxSpec &boxSpec, int keyAscii)
{
    return boxSpec.filter == KeyFilter::Digit ? FilterDigitKey(keyAscii) : FilterDecimalKey(keyAscii);
}
