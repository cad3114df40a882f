#include "core/boxspec.h"

#include "core/format.h"
#include "core/numread.h"

QString FormatBoxText(Currency value, const QString &pattern, int width, const QString &suffix)
{
    return RightAlign(FormatPicture(value, pattern), width) + suffix;
}

int FilterBoxKey(const BoxSpec &boxSpec, int keyAscii)
{
    return boxSpec.filter == KeyFilter::Digit ? FilterDigitKey(keyAscii) : FilterDecimalKey(keyAscii);
}
