/*
 * Checks how the notification manager renews its reminders at each launch: it cancels the old
 * ones, waits a second of game time and schedules new ones 24 and 72 hours ahead. Launch stands
 * for a new process by resetting the world and starting the services on the same data folder, so
 * reminders carry over from one launch to the next. Tests then run frames to carry the manager's
 * routine to a chosen step and read the stored list or the captured events.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "game/notifications/notification_manager.h"
#include "platform/core/assets.h"
#include "platform/services/localization.h"
#include "platform/services/notifications.h"
#include "platform/services/services_system.h"
#include "platform/services/wall_clock.h"
#include "platform/storage/database.h"
#include "tests/storage/temp_dir.h"
#include "tests/support/engine_fixture.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

const WallClock::TimePoint kFirstLaunch = WallClock::FromUnixSeconds(1767607200);  // 2026-01-05 10:00 UTC

class NotificationManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = Assets::Root();
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
    }
    void TearDown() override {
        // The services are stopped here because the temporary folder goes only when the fixture is
        // destroyed, after TearDown, and their data lies in it.
        ServicesSystem::Stop();
        // The clock is shared by the whole process; left in place, it would hold later tests at
        // this one's fixed time.
        Time::SetWallClock(nullptr);
        Assets::SetRoot(_oldRoot);
        EngineTest::TearDown();
    }
    // A fresh process: services opened on the same data folder, a new world.
    NotificationManager* Launch(WallClock::TimePoint now, const std::string& language = "en") {
        // Resetting the world ends the previous manager, so a pointer from an earlier Launch must
        // not be used after this.
        ResetEngine();
        // The clock stands still at the given time while frames advance only game time, which is
        // why fire times can be compared exactly even after 90 frames.
        Time::SetWallClock([now] { return now; });
        ServicesOptions options;
        options.dataDir = _dir.Path();
        options.language = language;
        ServicesSystem::Start(options);
        EmptyScene("notifications");
        return GameObject::Create("Notifications")->AddComponent<NotificationManager>();
    }
    // The list comes ordered by fire time and not by the order of scheduling: the 24 hour reminder
    // is first although it is scheduled last.
    static std::vector<ScheduledNotification> Scheduled() { return ServicesSystem::Notifications().ListScheduled(); }

    platform::testing::TempDir _dir;
    std::string _oldRoot;
};

}  // namespace

TEST_F(NotificationManagerTest, TwoLaunchesAnHourApartLeaveTheTwoRemindersOfTheSecond) {
    Launch(kFirstLaunch);
    Frames(90);  // 1.5 s: both scheduled
    ASSERT_EQ(Scheduled().size(), 2u);

    const auto second = kFirstLaunch + 1h;
    Launch(second);
    Frames(90);
    const auto list = Scheduled();
    // Without the cancel there would be four: two from 10:00 and two from 11:00.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].notification.fireTime, second + 24h);
    EXPECT_EQ(list[1].notification.fireTime, second + 72h);
    const std::string title = ServicesSystem::Localization().GetTranslation("NOTIF_Title");
    for (const auto& s : list) {
        EXPECT_EQ(s.channel, "notification_channel");
        EXPECT_EQ(s.notification.title, title);
        EXPECT_EQ(s.notification.text, ServicesSystem::Localization().GetTranslation("NOTIF_Content"));
        EXPECT_EQ(s.notification.largeIcon, "notification_icon");
    }
    const auto channels = ServicesSystem::Notifications().Channels();
    // Both launches set up the channel, and the second must not add another.
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Quellix notifications");
    EXPECT_EQ(channels[0].importance, Importance::High);
}

TEST_F(NotificationManagerTest, TheLaterReminderIsScheduledFirstOneSecondAfterTheCancel) {
    Launch(kFirstLaunch);
    EventStream::SetCapture(true);
    Frames(1);  // Start: waits a frame
    Frames(1);  // channel and cancel
    auto kinds = [] {
        std::vector<std::string> out;
        for (const auto& e : EventStream::Captured())
            if (e["kind"].get<std::string>().rfind("notification", 0) == 0) out.push_back(e["kind"]);
        return out;
    };
    EXPECT_EQ(kinds(), std::vector<std::string>{"notifications_cancelled"});
    // One frame short of a second at 60 frames a second; the three frames that follow pass the
    // mark with a little to spare.
    Frames(59);
    EXPECT_EQ(kinds().size(), 1u) << "nothing before 1 s of game time";
    Frames(3);
    ASSERT_EQ(kinds().size(), 3u);
    const auto& captured = EventStream::Captured();
    // This indexes the whole stream, not the filtered kinds, so it relies on no other event being
    // captured in these frames.
    EXPECT_EQ(captured[1]["fire_time"], WallClock::LocalIso8601(kFirstLaunch + 72h));
    EXPECT_EQ(captured[2]["fire_time"], WallClock::LocalIso8601(kFirstLaunch + 24h));
}

// The manager is destroyed between the cancel and the scheduling, and 120 frames run well past the
// one second wait. The first launch is needed so that the cancel has two reminders to remove.
TEST_F(NotificationManagerTest, DestroyedAfterTheCancelLeavesNothingScheduled) {
    Launch(kFirstLaunch);
    Frames(90);
    NotificationManager* manager = Launch(kFirstLaunch + 2h);
    Frames(3);  // the cancel has run
    Destroy(&manager->GetGameObject());
    Frames(120);
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(NotificationManagerTest, ARenewalThatCannotBeWrittenKeepsTheOldReminders) {
    Launch(kFirstLaunch);
    Frames(90);
    Launch(kFirstLaunch + 2h);
    Frames(3);  // the cancel has run
    // Set up only after the cancel has run, so it hits just the inserts of the renewal. As a TEMP
    // trigger it belongs to this connection and is not kept in the database file.
    ASSERT_TRUE(ServicesSystem::Database().Exec(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON notifications BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Frames(90);
    const auto list = Scheduled();
    ASSERT_EQ(list.size(), 2u);
    // Counted from the first launch, not from the second two hours later: when the new reminders
    // cannot be written, the cancelled ones must be in force again.
    EXPECT_EQ(list[0].notification.fireTime, kFirstLaunch + 24h);
    EXPECT_EQ(list[1].notification.fireTime, kFirstLaunch + 72h);
}

TEST_F(NotificationManagerTest, FastNotificationAddsOneTenSecondsAhead) {
    NotificationManager* manager = Launch(kFirstLaunch);
    Frames(90);
    manager->ScheduleFastNotification();
    const auto list = Scheduled();
    // The quick reminder joins the two regular ones without cancelling them, and does so within
    // the call, as no frame runs in between.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].notification.fireTime, kFirstLaunch + 10s);
}

TEST_F(NotificationManagerTest, ArabicTextsAreFixedForDisplay) {
    Launch(kFirstLaunch, "ar");
    Frames(90);
    const auto list = Scheduled();
    ASSERT_EQ(list.size(), 2u);
    const auto& localization = ServicesSystem::Localization();
    EXPECT_EQ(list[0].notification.text, localization.GetTranslation("NOTIF_Content", true));
    // Shows that the fixing really changes this text; otherwise the check above would pass with
    // unfixed text as well.
    EXPECT_NE(list[0].notification.text, localization.GetTranslation("NOTIF_Content", false));
}
