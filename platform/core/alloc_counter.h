#pragma once
// Counts heap allocations made through operator new, so a benchmark or
// --stats can show that a steady frame allocates nothing. Off (always 0)
// under the sanitizers, which own operator new there.
#include <cstdint>

namespace platform {

class AllocCounter {
public:
    // Allocations since the process started.
    static uint64_t Count();
    // False when this build does not count (sanitizers).
    static bool Enabled();
};

}  // namespace platform
