#pragma once
// Date helpers for the services (analytics stamps, notification fire
// times). The clock itself is the engine's: Time::Now(), which tests and
// scripted runs replace with Time::SetWallClock.
#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();  // Time::Now()

    // "2025-03-01T14:05:09+01:00" in the device's time zone.
    static std::string LocalIso8601(TimePoint t);
    // Seconds since 1970-01-01 UTC, and back.
    static std::int64_t UnixSeconds(TimePoint t);
    static TimePoint FromUnixSeconds(std::int64_t seconds);
};

}  // namespace platform
