// libFuzzer target for the net worth file's loader: `make fuzz`.
// A broken promise or any exception escapes and ends the run as a crash,
// with the input saved by libFuzzer.

#include "networthdrive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    networthdrive::drive(file);
    return 0;
}
