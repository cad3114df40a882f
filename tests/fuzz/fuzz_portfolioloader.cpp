// libFuzzer target for the portfolio file's loader: `make fuzz`.
// Any exception escapes and ends the run as a crash, with the input saved by
// libFuzzer.

#include "portfoliodrive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    portfoliodrive::drive(file);
    return 0;
}
