/*
 * Checks that scheduled reminders survive in the database file, reach it whole or not at all, and
 * read back in order of fire time. The fixture gives each test its own folder and turns on event
 * capture; the path in _file, rather than an open connection, links one simulated launch to the
 * next. Tests write through one Notifications object and often read through a second connection,
 * so what they see has come from disk. Two further tests cover the refusal of writes beside an
 * open read and the local time format.
 */
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/services/notifications.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"
#include "tests/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

namespace platform {
namespace {
using namespace std::chrono_literals;
using testing::TempDir;

const NotificationChannel kChannel{"notification_channel", "Quellix notifications",
                                   Importance::High, "Quellix notifications"};
const WallClock::TimePoint kMonday = WallClock::FromUnixSeconds(1767607200);  // 2026-01-05 10:00 UTC

// Runs the test with a time zone set from a POSIX rule (no tz database needed).
class ScopedTimeZone {
public:
    // Copies the old value before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            _old = old;
            _had = true;
        }
        setenv("TZ", tz, 1);
        // setenv changes just the environment; tzset makes the C library take up the new rule for
        // local time.
        tzset();
    }
    ~ScopedTimeZone() {
        // An unset TZ is put back as unset, since an empty value is a different setting; _had
        // keeps the two apart.
        if (_had) setenv("TZ", _old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string _old;
    bool _had = false;
};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventStream::SetCapture(true);
        EventStream::ClearCaptured();
        _file = DatabaseFile(_dir.Path());
    }
    void TearDown() override { EventStream::SetCapture(false); }

    // What the game does at each launch: renew the two reminders.
    void Launch(WallClock::TimePoint now) {
        // Both objects end with the call, which closes the connection, so the next launch can
        // learn the schedule from the file alone.
        auto db = Database::Open(_file);
        Notifications n(*db);
        n.RegisterNotificationChannel(kChannel);
        n.CancelAllNotifications();
        // The later reminder goes in first, so a list that comes back with 24h before 72h shows
        // sorting by time, not by insertion.
        n.SendNotification({"Title", "Text", "notification_icon", now + 72h}, kChannel.id);
        n.SendNotification({"Title", "Text", "notification_icon", now + 24h}, kChannel.id);
    }
    TempDir _dir;
    std::string _file;
};

TEST_F(NotificationsTest, ScheduleSurvivesAReopenAndCancelClearsIt) {
    // The fire_time checked below is written in local time, so the zone is fixed to UTC.
    ScopedTimeZone utc("UTC0");
    {
        auto db = Database::Open(_file);
        Notifications n(*db);
        n.RegisterNotificationChannel(kChannel);
        // A positive id means scheduled; a refusal returns 0.
        EXPECT_GT(n.SendNotification({"Hi", "Come back", "notification_icon", kMonday + 24h}, kChannel.id), 0);
    }
    auto db = Database::Open(_file);
    Notifications n(*db);
    auto list = n.ListScheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].channel, "notification_channel");
    EXPECT_EQ(list[0].notification.title, "Hi");
    EXPECT_EQ(list[0].notification.text, "Come back");
    EXPECT_EQ(list[0].notification.largeIcon, "notification_icon");
    EXPECT_EQ(list[0].notification.fireTime, kMonday + 24h);
    ASSERT_EQ(n.Channels().size(), 1u);
    EXPECT_EQ(n.Channels()[0].importance, Importance::High);

    const auto& events = EventStream::Captured();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["kind"], "notification_scheduled");
    EXPECT_EQ(events[0]["channel"], "notification_channel");
    EXPECT_EQ(events[0]["title"], "Hi");
    EXPECT_EQ(events[0]["text"], "Come back");
    EXPECT_EQ(events[0]["fire_time"], "2026-01-06T10:00:00+00:00");

    n.CancelAllNotifications();
    EXPECT_EQ(EventStream::Captured().back()["kind"], "notifications_cancelled");
    db.reset();
    auto reopened = Database::Open(_file);
    EXPECT_TRUE(Notifications(*reopened).ListScheduled().empty());
}

TEST_F(NotificationsTest, TwoLaunchesAnHourApartLeaveOnlyTheSecondLaunchsPair) {
    Launch(kMonday);
    Launch(kMonday + 1h);
    auto db = Database::Open(_file);
    auto list = Notifications(*db).ListScheduled();
    // The second launch runs at 11:00 UTC, so what stays is 6 January 11:00 and 8 January 11:00;
    // without the cancel in Launch there would be four.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].notification.fireTime, kMonday + 1h + 24h);
    EXPECT_EQ(list[1].notification.fireTime, kMonday + 1h + 72h);
}

TEST_F(NotificationsTest, UnknownChannelIsRefused) {
    Log::Clear();
    auto db = Database::Open(_file);
    Notifications n(*db);
    EXPECT_EQ(n.SendNotification({"T", "X", "icon", kMonday}, "nope"), 0);
    EXPECT_TRUE(Log::Contains("channel \"nope\" is not registered"));
    EXPECT_TRUE(n.ListScheduled().empty());
}

TEST_F(NotificationsTest, CommandPrintsOneLinePerNotification) {
    // POSIX rules count hours west of Greenwich, so CET-1 lies one hour east: 10:00 UTC prints as
    // 11:00+01:00.
    ScopedTimeZone paris("CET-1");
    Launch(kMonday);
    std::ostringstream out;
    EXPECT_EQ(RunNotificationsCommand(out, _dir.Path()), 0);
    EXPECT_EQ(out.str(),
              "notification_channel\tTitle\tText\tnotification_icon\t2026-01-06T11:00:00+01:00\n"
              "notification_channel\tTitle\tText\tnotification_icon\t2026-01-08T11:00:00+01:00\n");
}

// The save writer commits on its own connection while the reminders are
// written on the main one: no write may meet its commit half-way.
TEST_F(NotificationsTest, WritesWaitForTheSaveWritersCommits) {
    Log::Clear();
    auto db = Database::Open(_file);
    KeyValueStore store(*db);
    Notifications n(*db);
    n.RegisterNotificationChannel(kChannel);
    for (int i = 0; i < 200; ++i) {
        store.SetInt("LEVEL", i);
        store.Save();
        n.CancelAllNotifications();
        EXPECT_GT(n.SendNotification({"T", "X", "icon", kMonday + 72h}, kChannel.id), 0) << i;
        EXPECT_GT(n.SendNotification({"T", "X", "icon", kMonday + 24h}, kChannel.id), 0) << i;
    }
    // Flush waits for the saves still under way, so an error from the last of them is in the log
    // before it is searched.
    EXPECT_TRUE(store.Flush());
    for (const auto& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
    // Each round cancels before it sends two, so 2 remain and not 400.
    EXPECT_EQ(n.ListScheduled().size(), 2u);
}

// Held changes show at once and reach the disk together; when that write
// fails, the schedule on disk is the old one, whole.
TEST_F(NotificationsTest, HeldChangesReachTheDiskTogetherOrNotAtAll) {
    Launch(kMonday);
    // Reads through a separate connection, which sees committed rows and none of the changes that
    // n holds.
    auto onDisk = [&] {
        auto other = Database::Open(_file);
        return Notifications(*other).ListScheduled();
    };
    // Both cases must start from the pair made by Launch; the landing case replaces it and so
    // launches again at its end.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the write is refused" : "the write lands");
        auto db = Database::Open(_file);
        Notifications n(*db);
        n.HoldChanges();
        n.RegisterNotificationChannel(kChannel);
        n.CancelAllNotifications();
        const auto id = n.SendNotification({"New", "Text", "icon", kMonday + 1h + 72h}, kChannel.id);
        EXPECT_GT(id, 0);
        ASSERT_EQ(n.ListScheduled().size(), 1u);
        EXPECT_EQ(n.ListScheduled()[0].id, id);
        EXPECT_EQ(onDisk().size(), 2u) << "the old pair until the commit";
        if (refused) {
            // The trigger is temporary, so it belongs to this connection and goes when db closes.
            // It is made after the changes are held, so the insert it meets is the one inside
            // CommitChanges. RAISE(ABORT) undoes just the failing statement, so keeping the old
            // pair also needs the cancellation before it to be rolled back.
            ASSERT_TRUE(db->Exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON notifications "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        Log::Clear();
        EXPECT_EQ(n.CommitChanges(), !refused);
        const auto after = onDisk();
        if (refused) {
            EXPECT_TRUE(Log::Contains("the notifications scheduled before are kept"));
            ASSERT_EQ(after.size(), 2u);
            EXPECT_EQ(after[0].notification.title, "Title");
        } else {
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(after[0].id, id);
            EXPECT_EQ(after[0].notification.title, "New");
            Launch(kMonday);  // the pair back for the next case
        }
    }
}

TEST(DatabaseTest, AWriteBesideAnOpenReadIsRefusedNamingTheRead) {
    TempDir dir;
    Log::Clear();
    auto db = Database::Open(DatabaseFile(dir.Path()));
    ASSERT_TRUE(db->Exec("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2)"));
    {
        Statement read = db->Prepare("SELECT x FROM t");
        ASSERT_TRUE(read.Step());  // a row is left: the read stays open
        EXPECT_FALSE(db->Prepare("INSERT INTO t VALUES (3)").Run());
        EXPECT_FALSE(db->Begin());
        EXPECT_TRUE(Log::Contains("refused while \"SELECT x FROM t\" is still reading"));
    }
    // The block has ended and the read with it, so the same insert now goes through, inside a
    // transaction too.
    EXPECT_TRUE(db->Transaction([&] { return db->Prepare("INSERT INTO t VALUES (3)").Run(); }));
}

TEST(WallClockTest, LocalIso8601CarriesTheZoneOffset) {
    struct Case { const char* tz; const char* expected; };
    // The sign in a POSIX rule is the opposite of the printed offset: EST5 gives 10:00 - 5h =
    // 05:00-05:00, and IST-5:30 gives 10:00 + 5h30 = 15:30+05:30.
    const Case cases[] = {
        {"UTC0", "2026-01-05T10:00:00+00:00"},
        {"CET-1", "2026-01-05T11:00:00+01:00"},
        {"EST5", "2026-01-05T05:00:00-05:00"},
        {"IST-5:30", "2026-01-05T15:30:00+05:30"},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.tz);
        EXPECT_EQ(WallClock::LocalIso8601(kMonday), c.expected) << c.tz;
    }
}

}  // namespace
}  // namespace platform
