// libFuzzer target for the lists of prices and the remembered prices:
// `make fuzz FUZZ_TARGETS=pricelist`. A broken promise escapes as a crash,
// with the input saved by libFuzzer.

#include "pricelistdrive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pricelistdrive::drive(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
