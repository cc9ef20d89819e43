/*
 * Records named events with their parameters, sending each to the event stream and then queuing it
 * in a database table that is trimmed to a fixed length. The constructor creates the table if
 * needed and draws a session id that marks every event of this object. The database is held by
 * reference and must outlive it.
 */
#include "platform/services/analytics.h"

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/services/wall_clock.h"
#include "platform/storage/database.h"

#include <random>

namespace platform {
namespace {
std::string NewSessionId() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    // Each digit carries 4 random bits, so the 32 digits make an id of 128 bits.
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[digit(device)];
    return id;
}
}  // namespace

nlohmann::json AnalyticsValue::ToJson() const {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, _value);
}

Analytics::Analytics(Database& db) : _db(db), _sessionId(NewSessionId()) {
    // AUTOINCREMENT never reuses an id, so ids grow in insertion order, which the trim relies on:
    // with a limit of 1000 and a highest id of 1005, ids up to 5 are deleted.
    _db.Exec(
        "CREATE TABLE IF NOT EXISTS analytics_events ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " time INTEGER NOT NULL,"       // Unix seconds
        " time_text TEXT NOT NULL,"     // the same, local ISO 8601
        " session TEXT NOT NULL,"
        " name TEXT NOT NULL,"
        " params TEXT NOT NULL)");      // JSON object
}

bool Analytics::CustomEvent(std::string_view name, const AnalyticsParams& params) {
    if (name.empty()) {
        Log::Warning("Analytics: an event without a name was dropped");
        return false;
    }
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : params) json[key] = value.ToJson();
    // Emitted before the database write, so the stream has the event even when recording it fails.
    EventStream::Emit("analytics", {{"name", std::string(name)}, {"params", json}});

    // One clock reading serves both time columns, so they cannot disagree.
    auto now = WallClock::Now();
    // One transaction: the write lock first, then the event and the trim.
    bool ok = _db.Transaction([&] {
        if (!_db.Prepare("INSERT INTO analytics_events (time, time_text, session, name, params) "
                         "VALUES (?, ?, ?, ?, ?)")
                 .Bind(0, WallClock::UnixSeconds(now))
                 .Bind(1, WallClock::LocalIso8601(now))
                 .Bind(2, _sessionId)
                 .Bind(3, name)
                 .Bind(4, json.dump())
                 .Run())
            return false;
        // The queue waits for an upload that may never come: keep the newest events only.
        return _db.Prepare("DELETE FROM analytics_events WHERE id <= (SELECT MAX(id) FROM analytics_events) - ?")
            .Bind(0, static_cast<std::int64_t>(kMaxQueuedEvents))
            .Run();
    });
    if (!ok) Log::Error("Analytics: event " + std::string(name) + " was not recorded");
    return ok;
}

}  // namespace platform
