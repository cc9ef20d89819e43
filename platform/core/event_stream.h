#pragma once
// The events stream: with --events, one JSON object per line on standard
// output, each with "t" (seconds of real time), "frame" and "kind".
// Tests can also capture it in memory.
#include <nlohmann/json.hpp>
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

class EventStream {
public:
    // Adds "t", "frame" and "kind" to `fields` and writes the line when enabled.
    static void Emit(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

    static void EnableStdout(bool enabled);
    static bool Enabled();
    // Keep every emitted event in memory (tests).
    static void SetCapture(bool capture);
    static const std::vector<nlohmann::json>& Captured();
    static void ClearCaptured();
    // Supplies "t" and "frame"; the app shell sets it to its clock.
    static void SetClock(std::function<double()> seconds, std::function<long long()> frame);
};

}  // namespace platform
