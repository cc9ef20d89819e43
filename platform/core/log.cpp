/*
 * Records log entries in a process-wide list and echoes them to standard error. The public calls
 * build their text and hand it to Write, which prints first and stores second, because storing
 * moves the strings away. The echo and quiet switches affect printing alone, so a silenced entry
 * can still be found in the list.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace platform {
namespace {
// Never destroyed: what ends in static destructors (the store's last save)
// may still have something to say.
std::vector<LogEntry>& Buffer() {
    static auto* entries = new std::vector<LogEntry>;
    return *entries;
}
bool g_echo = true;
bool g_quiet = false;
constexpr size_t kMaxEntries = 10000;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "";
}

void Write(LogLevel level, std::string message, ErrorKind kind = ErrorKind::None, std::string error = {}) {
    if (g_echo && !(g_quiet && level == LogLevel::Info)) {
        if (kind == ErrorKind::None) std::fprintf(stderr, "[%s] %s\n", Prefix(level), message.c_str());
        else std::fprintf(stderr, "[%s] %s (%s)\n", Prefix(level), message.c_str(), ErrorKindName(kind));
    }
    auto& buffer = Buffer();
    // At 10000 entries the oldest 5000 go in one step, so the cost of shifting the rest is paid
    // once per 5000 writes rather than on each. Positions in the list change when this happens.
    if (buffer.size() >= kMaxEntries) buffer.erase(buffer.begin(), buffer.begin() + kMaxEntries / 2);
    buffer.push_back({level, std::move(message), kind, std::move(error)});
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, std::string(m)); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, std::string(m)); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, std::string(m)); }
void Log::Exception(std::string_view m) { Write(LogLevel::Exception, std::string(m), ErrorKind::Other, std::string(m)); }
void Log::Exception(const std::exception& e, std::string_view where) {
    // With where "Load" and an error saying "bad", the message is "Load: bad", while the entry's
    // own error text stays "bad".
    std::string m = where.empty() ? std::string(e.what()) : std::string(where) + ": " + e.what();
    Write(LogLevel::Exception, std::move(m), ErrorKindOf(e), e.what());
}
const std::vector<LogEntry>& Log::Entries() { return Buffer(); }
void Log::Clear() { Buffer().clear(); }
bool Log::Contains(std::string_view text) {
    for (auto& e : Buffer())
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}
void Log::SetEchoToStderr(bool echo) { g_echo = echo; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace platform
