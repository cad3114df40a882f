// libFuzzer target for the broker CSV reader and the import's mapping and
// plan: `make fuzz`. Any exception escapes and ends the run as a crash, with
// the input saved by libFuzzer.

#include "importdrive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    importdrive::drive(file);
    return 0;
}
