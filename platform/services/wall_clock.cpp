/*
 * Converts between clock time points, Unix seconds and local ISO 8601 text, taking the current
 * time from the engine's clock.
 */
#include "platform/services/wall_clock.h"

#include "platform/time/time.h"

#include <ctime>

namespace platform {

WallClock::TimePoint WallClock::Now() { return Time::Now(); }

std::string WallClock::LocalIso8601(TimePoint t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    // The colon goes before the last two digits: the 24 characters ending in +0100 become 25
    // ending in +01:00.
    std::string out(text, n);
    // strftime writes +0100; ISO 8601 extended form wants +01:00.
    if (out.size() >= 5) out.insert(out.size() - 2, ":");
    return out;
}

std::int64_t WallClock::UnixSeconds(TimePoint t) {
    // The cast truncates towards zero, so fractions of a second are lost in a round trip.
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

WallClock::TimePoint WallClock::FromUnixSeconds(std::int64_t seconds) {
    return TimePoint(std::chrono::seconds(seconds));
}

}  // namespace platform
