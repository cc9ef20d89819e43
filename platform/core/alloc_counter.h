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
    // Those of the calling thread only: a frame's own, without a loader
    // thread's or the GL driver's that happen to run meanwhile.
    static uint64_t ThisThread();
    // False when this build does not count (sanitizers).
    static bool Enabled();
};

}  // namespace platform
