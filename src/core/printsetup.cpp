// The printer settings: the fonts of the printouts and the lines per page.
#include "core/printsetup.h"

#include <cmath>

qint16 LinesPerPageFromTextHeight(std::optional<double> heightTwips)
{
    constexpr qint16 kNoPrinter = 59;
    if (!heightTwips || !(*heightTwips > 0))
        return kNoPrinter;
    const double lines = std::nearbyint(15840.0 / *heightTwips - 7.0);
    if (!(lines >= 1 && lines <= 32767))
        return kNoPrinter;
    return qint16(lines);
}
