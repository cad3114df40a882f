// Fuzz target: a net worth file loaded, then typed into, recalculated and
// printed (netsheetdrive.h). Any exception escapes and ends the run as a
// crash.

#include "netsheetdrive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    netsheetdrive::drive(input);
    return 0;
}
