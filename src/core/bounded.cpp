// Bounded arrays and tables: the failure an index outside the bounds raises.
#include "core/bounded.h"

#include <string>

namespace bounded_detail {
void fail(const char *what, long index, long lower, long upper)
{
    throw IndexOutOfRange(std::string(what) + " index " + std::to_string(index) + " outside "
                          + std::to_string(lower) + ".." + std::to_string(upper));
}
} // namespace bounded_detail
