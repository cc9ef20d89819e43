#pragma once
// The device's date and time for the services (analytics stamps,
// notification fire times). Tests and scripted runs replace it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();                             // the set clock, else the system's
    static void Set(std::function<TimePoint()> clock);  // empty function = system clock
    static void SetFixed(TimePoint t);                  // Now() returns t until changed
    static void Reset();

    // "2025-03-01T14:05:09+01:00" in the device's time zone.
    static std::string LocalIso8601(TimePoint t);
    // Seconds since 1970-01-01 UTC.
    static std::int64_t UnixSeconds(TimePoint t);
    static TimePoint FromUnixSeconds(std::int64_t seconds);
};

}  // namespace platform
