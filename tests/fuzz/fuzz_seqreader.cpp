// libFuzzer target for the data files' reader: `make fuzz`.
// A broken promise or any exception other than SeqFormatError escapes and
// ends the run as a crash, with the input saved by libFuzzer.

#include "fuzzdrive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzdrive::drive(file);
    return 0;
}
