/*
 * Runs the services as a game session does: Start sets them up from options, Update or the frame
 * loop moves them on, and Stop or another Start ends the session. The session, the clock and the
 * asset root are shared by the whole process, so the fixture stops, resets or restores them after
 * each test. The last test works from outside instead: it runs the built program as a child
 * process and compares its standard output.
 */
#include "platform/app/frame.h"
#include "platform/app/frame_hooks.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/localization.h"
#include "platform/services/notifications.h"
#include "platform/services/safe_area_preview.h"
#include "platform/services/services_registry.h"
#include "platform/services/services_system.h"
#include "platform/services/settings_file.h"
#include "platform/services/video_ads.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/time.h"
#include "tests/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace platform {
namespace {
using namespace std::chrono_literals;

class ServicesSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        _oldRoot = Assets::Root();
        // Asset paths then lead into the source tree, wherever the test binary is run from.
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
        Time::Reset();
    }
    void TearDown() override {
        ServicesSystem::Stop();
        Assets::SetRoot(_oldRoot);
        Time::Reset();
    }
    std::string _oldRoot;
};

TEST_F(ServicesSystemTest, StartKeepsTheStoreInTheDataDirectoryAndAppliesOverrides) {
    testing::TempDir dir;
    ServicesOptions options;
    options.dataDir = dir.Path();
    options.language = "de";
    options.adsResult = ShowResult::Skipped;

    ServicesSystem::Start(options);
    EXPECT_EQ(ServicesSystem::DataDirectory(), dir.Path());
    EXPECT_EQ(ServicesSystem::Localization().GetTranslation("SETTINGS"), "Einstellungen");
    EXPECT_FALSE(ServicesSystem::Settings().privacyPolicyUrl.empty());
    ServicesSystem::Store().SetInt("LEVEL", 5);
    ServicesSystem::Store().Save();

    auto& ads = ServicesSystem::VideoAds();
    ads.Initialize(ads.Settings().videoGameId, true);
    std::optional<ShowResult> result;
    ads.Show("video", {[&](ShowResult r) { result = r; }});
    // Allows up to 100 simulated seconds; the optional stays empty until the callback runs, which
    // ends the loop early.
    for (int i = 0; i < 1000 && !result; ++i) ServicesSystem::Update(0.1);
    EXPECT_EQ(result, ShowResult::Skipped);

    // Starts again with no Stop in between, so a running session must give way to one that finds
    // LEVEL in the same folder.
    ServicesSystem::Start(options);  // the next launch
    EXPECT_EQ(ServicesSystem::Store().GetInt("LEVEL"), 5);
}

// The frame loop drives the ads with real time: a paused game (time scale
// 0) still sees its ad end after the ad's length.
TEST_F(ServicesSystemTest, FrameLoopRunsTheAdCountdownOnRealTime) {
    // Puts the services hook into the frame, so RunFrame moves the ad on; this test makes no
    // Update call of its own.
    RegisterServices();
    ServicesOptions options;
    options.inMemory = true;
    options.adsResult = ShowResult::Finished;
    ServicesSystem::Start(options);
    auto& ads = ServicesSystem::VideoAds();
    ads.Initialize("game", false);
    // Scale 0 holds game time at 0 while real time goes on, so an ad counting game time would
    // never end and the loop would give up after 200 * 0.05 = 10 s.
    Time::SetScale(0);

    std::optional<ShowResult> result;
    double shownAt = 0, endedAt = 0;
    ads.Show("rewardedVideo", {[&](ShowResult r) { result = r, endedAt = Time::RealTime(); }});
    shownAt = Time::RealTime();
    for (int i = 0; i < 200 && !result; ++i) RunFrame(0.05);
    ASSERT_EQ(result, ShowResult::Finished);
    // The tolerance is two frames of 0.05 s, since the end of the ad is noticed on a frame and not
    // between frames.
    EXPECT_NEAR(endedAt - shownAt, ads.Settings().adLengthSeconds, 0.1);
    EXPECT_EQ(Time::GameTime(), 0.0);
}

// Registering a unit again puts back frame hooks that were cleared meanwhile
// (as each test's teardown does), so the second session's frames run them too.
TEST_F(ServicesSystemTest, RegisteringAgainRestoresClearedFrameHooks) {
    struct Case {
        void (*registerUnit)();
        FrameStage stage;
        const char* hook;
    } cases[] = {
        {RegisterServices, FrameStage::Services, "services"},
        {RegisterAdOverlay, FrameStage::Input, "ad_overlay.input"},
        {SafeAreaPreview::Register, FrameStage::RenderOverlay, "safe_area_preview"},
    };
    for (const Case& c : cases) {
        c.registerUnit();
        // With the hooks cleared, a unit that remembered its first registration and skipped the
        // second would fail the check below.
        FrameHooks::Clear();
        c.registerUnit();
        EXPECT_TRUE(FrameHooks::Contains(c.stage, {nullptr, c.hook})) << c.hook;
    }
    FrameHooks::Clear();
}

TEST_F(ServicesSystemTest, UseBeforeStartRunsInMemory) {
    // Makes sure that no session is running, so the Store call below has to manage without Start.
    ServicesSystem::Stop();
    Log::Clear();
    ServicesSystem::Store().SetInt("LEVEL", 1);
    EXPECT_TRUE(ServicesSystem::Store().Save());
    EXPECT_TRUE(Log::Contains("before ServicesSystem::Start"));
    EXPECT_EQ(ServicesSystem::DataDirectory(), "");
}

TEST_F(ServicesSystemTest, NotificationsCommandListsTheSchedule) {
    testing::TempDir dir;
    {
        // The connection closes with the block, before the child process opens the same file.
        auto db = Database::Open(DatabaseFile(dir.Path()));
        Notifications n(*db);
        n.RegisterNotificationChannel({"notification_channel", "Quellix notifications", Importance::High, ""});
        n.SendNotification({"Title", "Text", "notification_icon", WallClock::FromUnixSeconds(1767607200)},
                           "notification_channel");
    }
    // TZ is set for the child alone, so the printed offset is +00:00 whatever zone this process
    // runs in.
    std::string command = std::string("TZ=UTC0 ") + QUELLIX_BINARY + " notifications --data-dir " + dir.Path();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // Reading to the end of the pipe first lets the child finish writing; pclose then gives its
    // wait status, which is 0 for a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(out, "notification_channel\tTitle\tText\tnotification_icon\t2026-01-05T10:00:00+00:00\n");
}

}  // namespace
}  // namespace platform
