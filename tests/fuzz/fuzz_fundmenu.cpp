// Fuzz target: a portfolio file loaded, then the fund menu's actions run over
// it (fundmenudrive.h). Any exception escapes and ends the run as a crash.

#include "fundmenudrive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    fundmenudrive::drive(file);
    return 0;
}
