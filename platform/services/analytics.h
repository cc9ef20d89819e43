#pragma once
// Custom analytics events ("LevelWin", {"Level": 3}). Each is queued in the
// game's database (table analytics_events) with its time and the session id,
// and shown on the events stream as "analytics".
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace platform {

class Database;

// One parameter value: integer, floating point, text or bool. The explicit
// constructors keep a string literal from turning into a bool.
class AnalyticsValue {
public:
    AnalyticsValue(int v) : _value(static_cast<std::int64_t>(v)) {}
    AnalyticsValue(std::int64_t v) : _value(v) {}
    AnalyticsValue(float v) : _value(static_cast<double>(v)) {}
    AnalyticsValue(double v) : _value(v) {}
    AnalyticsValue(bool v) : _value(v) {}
    AnalyticsValue(const char* v) : _value(std::string(v)) {}
    AnalyticsValue(std::string v) : _value(std::move(v)) {}
    nlohmann::json ToJson() const;

private:
    std::variant<std::int64_t, double, bool, std::string> _value;
};

using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class Analytics {
public:
    // Events waiting in the queue at most; the oldest are dropped first.
    static constexpr int kMaxQueuedEvents = 1000;

    // `db` must outlive this; a fresh random session id is drawn.
    explicit Analytics(Database& db);

    // Records one event; false when the database refused it (logged).
    bool CustomEvent(std::string_view name, const AnalyticsParams& params = {});
    const std::string& SessionId() const { return _sessionId; }
    void SetSessionId(std::string id) { _sessionId = std::move(id); }

private:
    Database& _db;
    std::string _sessionId;
};

}  // namespace platform
