/*
 * Builds one JSON object per event and sends it to standard output, to an in-memory list, or to
 * both, depending on two switches. The switches, the list and the clock callbacks are shared by
 * the whole process, and with both switches off Emit returns before building anything.
 */
#include "platform/core/event_stream.h"

#include <cstdio>

namespace platform {
namespace {
bool g_stdout = false;
bool g_capture = false;
std::vector<nlohmann::json> g_captured;
std::function<double()> g_seconds;
std::function<long long()> g_frame;
}  // namespace

void EventStream::Emit(std::string_view kind, nlohmann::json fields) {
    if (!g_stdout && !g_capture) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = g_seconds ? g_seconds() : 0.0;
    line["frame"] = g_frame ? g_frame() : 0;
    line["kind"] = std::string(kind);
    // Copied last, so a field named "t", "frame" or "kind" replaces the stamped value.
    for (auto& [key, value] : fields.items()) line[key] = value;
    if (g_stdout) {
        std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        // Flushed per event, so a reader on a pipe sees each line at once.
        std::fflush(stdout);
    }
    if (g_capture) g_captured.push_back(std::move(line));
}

void EventStream::EnableStdout(bool enabled) { g_stdout = enabled; }
bool EventStream::Enabled() { return g_stdout || g_capture; }
void EventStream::SetCapture(bool capture) { g_capture = capture; }
const std::vector<nlohmann::json>& EventStream::Captured() { return g_captured; }
void EventStream::ClearCaptured() { g_captured.clear(); }
void EventStream::SetClock(std::function<double()> seconds, std::function<long long()> frame) {
    g_seconds = std::move(seconds);
    g_frame = std::move(frame);
}

}  // namespace platform
