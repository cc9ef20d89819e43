/*
 * Checks when the game asks for videos and banners. Each launch builds a small scene, level ends
 * are raised by hand on the level controller, and the ads controller answers through the ads
 * manager. What reached the network is read back from the captured event stream, while the
 * controller's counter shows how a video's result was taken. Level ends, the network's updates and
 * the next level end must follow in that order, because a result changes what the next end does.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/ads/ads_controller.h"
#include "game/ads/ads_manager.h"
#include "game/level_flow/level_controller.h"
#include "platform/core/assets.h"
#include "platform/services/services_system.h"
#include "platform/services/video_ads.h"
#include "platform/storage/key_value_store.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// A game scene reduced to what the cadence needs: a level controller without
// levels (so no load runs), the ads manager and the ads controller.
class AdsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = Assets::Root();
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
        ServicesOptions options;
        options.inMemory = true;
        ServicesSystem::Start(options);
        EventStream::SetCapture(true);
    }
    void TearDown() override {
        ServicesSystem::Stop();
        Assets::SetRoot(_oldRoot);
        EngineTest::TearDown();
    }
    // Builds the scene with "LEVEL" = savedLevel in the store and runs its first frames.
    void Launch(int savedLevel, bool skipAds = false, bool test = true) {
        // Stored before the level controller exists, since it takes its starting level from the
        // store; the assertion at the end checks that it did.
        ServicesSystem::Store().SetInt("LEVEL", savedLevel);
        EmptyScene("ads");
        GameObject* game = GameObject::Create("Game");
        _level = game->AddComponent<LevelController>();
        _manager = game->AddComponent<AdsManager>();
        // Both switches are set before the first frames run, so the components' Start already sees
        // them.
        _manager->SetSkipAds(skipAds);
        _manager->SetTest(test);
        // On an object of its own, so a test can destroy the controller and keep the level
        // controller and the manager.
        _controller = GameObject::Create("Ads")->AddComponent<AdsController>();
        Frames(2);  // Start, then the controller's second frame
        ASSERT_EQ(_level->_currentLevel, savedLevel);
    }
    // Runs the network until the shown ad (if any) has ended and reported.
    static void FinishAd() {
        // Three long updates rather than one, so an ad that needs more than one update to end and
        // report still gets there.
        for (int i = 0; i < 3; ++i) ServicesSystem::Update(100.0);
    }
    // Without a key, counts all captured events of the kind; with one, just those whose value
    // under that key matches.
    static int CountEvents(const std::string& kind, const std::string& key = {}, const std::string& value = {}) {
        int n = 0;
        for (const auto& e : EventStream::Captured())
            if (e["kind"] == kind && (key.empty() || e[key] == value)) ++n;
        return n;
    }

    LevelController* _level = nullptr;
    AdsManager* _manager = nullptr;
    AdsController* _controller = nullptr;
    std::string _oldRoot;
};

// The values are the letters used in CadenceCase::ends, so its characters can be switched on
// directly.
enum End : char { Win = 'W', Loss = 'L', Reload = 'R' };

struct CadenceCase {
    const char* name;
    int savedLevel;
    std::string ends;            // one letter per level end; a win moves to the next level
    ShowResult result;           // what every shown video reports
    bool skipAds;
    int forceAdsAfter;           // ForceAds after this many ends (-1: never)
    std::vector<int> requestAt;  // ends (0-based) that ask for a video
    // Level ends counted since the last video that was watched or skipped, read after the last
    // end.
    int finalCounter;
};

// From index 20 a video is due at each fifth end: 4, then 9. A fresh launch has its five ends by
// end 4 but waits until the level just ended has index 7, then asks again five ends later, at 12.
// A failed video leaves the counter standing at 5, 6 and 7, so each following end asks again. With
// ads skipped, end 4 resets the counter without a request; ads forced before end 5 are then due at
// 9.
const CadenceCase kCadence[] = {
    {"FreshLaunchEveryLevelWon", 0, "WWWWWWWWWWWWW", ShowResult::Finished, false, -1, {7, 12}, 0},
    {"LaunchAtSavedIndex20", 20, "WWWWWWWWWW", ShowResult::Finished, false, -1, {4, 9}, 0},
    {"FailedAsksAgainAtTheNextEnd", 20, "LLLLLLL", ShowResult::Failed, false, -1, {4, 5, 6}, 7},
    {"SkippedCountsAsWatched", 20, "LLLLLLLLLL", ShowResult::Skipped, false, -1, {4, 9}, 0},
    {"SkipAdsNeverReachesTheNetwork", 20, "WWWWWWWWWW", ShowResult::Finished, true, -1, {}, 0},
    {"ForceAdsAfterSkipAds", 20, "WWWWWWWWWW", ShowResult::Finished, true, 5, {9}, 0},
    {"ReloadsCountAsLevelEnds", 20, "RRRRR", ShowResult::Finished, false, -1, {4}, 0},
    {"MixedEndsAllCount", 20, "WLRWL", ShowResult::Finished, false, -1, {4}, 0},
};

}  // namespace

TEST_F(AdsTest, CadenceOverLevelEndSequences) {
    for (const auto& c : kCadence) {
        SCOPED_TRACE(c.name);
        // Some cases expect no ad request at all, so events captured for the previous case must
        // not remain.
        ResetEngine();
        EventStream::SetCapture(true);
        ServicesSystem::VideoAds().SetForcedResult(c.result);
        Launch(c.savedLevel, c.skipAds);
        std::vector<int> requested;
        for (size_t i = 0; i < c.ends.size(); ++i) {
            // Takes effect before this end is handled, so the end already counts with ads on.
            if (static_cast<int>(i) == c.forceAdsAfter) _manager->ForceAds();
            const int before = CountEvents("ad_request", "placement", "video");
            switch (c.ends[i]) {
                case Win:
                    _level->_onLevelEnd.Invoke(true);
                    // The win shows first: a video due now waits for the player to leave it.
                    EXPECT_EQ(CountEvents("ad_request", "placement", "video"), before) << "end " << i;
                    // Called while _currentLevel is still the level just won, so the controller
                    // judges that index and not the next one.
                    _controller->OnWinScreenLeft();  // Next, as its load would
                    break;
                case Loss: _level->_onLevelEnd.Invoke(false); break;
                // Goes through ReloadLevel instead of raising the event, to check that a reload
                // counts as a level end by itself.
                case Reload: _level->ReloadLevel(); break;
            }
            // The result has to arrive before the next end: it decides whether the counter starts
            // again from zero.
            FinishAd();
            // There are no levels to load, so a win moves the index on by hand.
            if (c.ends[i] == Win) ++_level->_currentLevel;
            if (CountEvents("ad_request", "placement", "video") > before) requested.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(requested, c.requestAt);
        EXPECT_EQ(_controller->_levelDoneSinceLastAds, c.finalCounter);
        if (c.skipAds && c.forceAdsAfter < 0) {
            EXPECT_EQ(CountEvents("ad_request"), 0);
        }
    }
}

TEST_F(AdsTest, BannerComesOnWithinFourSecondsOfLevelIndexSix) {
    struct Case {
        const char* name;
        bool test;
        bool skipAds;
        bool forceAdsLater;
        const char* unit;  // expected banner unit, or nullptr for none
    };
    const AdsSettings& settings = ServicesSystem::VideoAds().Settings();
    // Copied out because the loop starts the services anew; the cases hold pointers into these two
    // strings, which must outlive the loop.
    const std::string testUnit = settings.bannerUnitIdTest, productionUnit = settings.bannerUnitIdProduction;
    const Case cases[] = {
        {"TestUnit", true, false, false, testUnit.c_str()},
        {"ProductionUnit", false, false, false, productionUnit.c_str()},
        {"SkipAds", true, true, false, nullptr},
        {"ForceAdsAfterTheCheckSkippedIt", true, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        ServicesOptions options;
        options.inMemory = true;
        ServicesSystem::Start(options);
        EventStream::SetCapture(true);
        // Index 5 is one below the limit, so eight seconds of frames must bring no banner.
        Launch(5, c.skipAds, c.test);
        Frames(60 * 8);
        EXPECT_EQ(CountEvents("banner"), 0) << "below index 6";
        _level->_currentLevel = 6;
        // Four seconds at 60 frames a second, and one frame more for a check that falls due right
        // at the end.
        Frames(60 * 4 + 1);
        if (c.forceAdsLater) {
            // The check at index 6 has already passed with ads skipped, and it is not made again:
            // even eight more seconds bring no banner.
            _manager->ForceAds();
            Frames(60 * 8);
        }
        if (c.unit) {
            EXPECT_EQ(CountEvents("banner", "unit", c.unit), 1);
            EXPECT_NE(_manager->CurrentBanner(), 0u);
        } else {
            EXPECT_EQ(CountEvents("banner"), 0);
        }
        Frames(60 * 8);
        EXPECT_LE(CountEvents("banner"), 1) << "at most one banner per launch";
    }
}

TEST_F(AdsTest, LaunchAtIndexSixShowsTheBannerOnTheSecondFrame) {
    // Launch runs two frames, so the banner must come from the check at start-up and not from a
    // later one.
    Launch(6);
    EXPECT_EQ(CountEvents("banner"), 1);
}

TEST_F(AdsTest, RewardedVideoWithSkipAdsCompletesAtOnceAsFinished) {
    Launch(20, true);
    std::optional<ShowResult> got;
    _manager->ShowRewardedVideo([&](ShowResult r) { got = r; });
    // No update was run, so the callback must have been called inside ShowRewardedVideo.
    EXPECT_EQ(got, ShowResult::Finished);
    EXPECT_EQ(CountEvents("ad_request"), 0);
}

TEST_F(AdsTest, AControllerThatIsGoneNeitherTakesResultsNorLevelEnds) {
    Launch(20);
    ServicesSystem::VideoAds().SetForcedResult(ShowResult::Finished);
    // One short of five, so the single loss below makes a video due.
    _controller->_levelDoneSinceLastAds = 4;
    _level->_onLevelEnd.Invoke(false);
    ASSERT_EQ(CountEvents("ad_request", "placement", "video"), 1);
    // Destroyed at once, while the video's result is still outstanding; the network reports it
    // afterwards, and the callback must cope with the controller being gone.
    DestroyImmediate(&_controller->GetGameObject());
    FinishAd();
    EXPECT_EQ(CountEvents("ad_result", "result", "finished"), 1);
    _level->_onLevelEnd.Invoke(true);  // nobody left listening
    EXPECT_EQ(_level->_onLevelEnd.Count(), 0u);
}
