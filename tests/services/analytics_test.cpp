/*
 * Sends custom events through the analytics service and checks both places they reach: a row in
 * the analytics_events table and an entry in the captured event stream. The database is in memory
 * and the wall clock is fixed, so the stored time can be compared exactly. Stream capture and the
 * clock are global, so the first test sets them at the start and puts them back at the end.
 */
#include "platform/core/event_stream.h"
#include "platform/services/analytics.h"
#include "platform/services/wall_clock.h"
#include "platform/storage/database.h"
#include "platform/time/time.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AnalyticsTest, EventsAreQueuedWithTimeAndSessionAndStreamed) {
    EventStream::SetCapture(true);
    EventStream::ClearCaptured();
    Time::SetWallClock([] { return WallClock::FromUnixSeconds(1767607200); });
    auto db = Database::OpenInMemory();
    Analytics analytics(*db);
    analytics.SetSessionId("session-1");

    EXPECT_TRUE(analytics.CustomEvent("LevelWin", {{"Level", 3}}));
    // Covers each parameter type once. 0.5 has an exact binary form, so the float sent equals the
    // double expected after the trip through JSON.
    EXPECT_TRUE(analytics.CustomEvent("Mixed", {{"i", 7}, {"f", 0.5f}, {"s", "hard"}, {"b", true}}));
    // An empty name is refused and leaves no trace, which is why two rows and two stream entries
    // are expected after three calls.
    EXPECT_FALSE(analytics.CustomEvent(""));

    Statement rows = db->Prepare("SELECT time, session, name, params FROM analytics_events ORDER BY id");
    // Parameters are parsed back into JSON before comparing, so key order and spacing in the
    // stored text do not matter.
    struct Row { std::int64_t time; std::string session, name; nlohmann::json params; };
    std::vector<Row> got;
    while (rows.Step())
        got.push_back({rows.Int(0), rows.Text(1), rows.Text(2), nlohmann::json::parse(rows.Text(3))});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].time, 1767607200);
    EXPECT_EQ(got[0].session, "session-1");
    EXPECT_EQ(got[0].name, "LevelWin");
    EXPECT_EQ(got[0].params, (nlohmann::json{{"Level", 3}}));
    // A string literal must stay text, not turn into a bool.
    EXPECT_EQ(got[1].params, (nlohmann::json{{"i", 7}, {"f", 0.5}, {"s", "hard"}, {"b", true}}));

    const auto& events = EventStream::Captured();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["kind"], "analytics");
    EXPECT_EQ(events[0]["name"], "LevelWin");
    EXPECT_EQ(events[0]["params"], (nlohmann::json{{"Level", 3}}));
    Time::SetWallClock(nullptr);
    EventStream::SetCapture(false);
}

TEST(AnalyticsTest, SessionIdsDifferPerLaunch) {
    auto db = Database::OpenInMemory();
    Analytics a(*db), b(*db);
    EXPECT_EQ(a.SessionId().size(), 32u);
    EXPECT_NE(a.SessionId(), b.SessionId());
}

}  // namespace
}  // namespace platform
