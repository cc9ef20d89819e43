/*
 * Plays the lose and win screens of a reduced game scene against a fixed clock and checks when
 * their panels and buttons fade in, become usable and go away. The fixture starts in-memory
 * services, loads the scene and finds both screens through the level controller. A test opens a
 * screen by activating its group, steps time in eighths of a second and reads the canvas groups
 * and the countdown image. The rewarded video runs through the same frames by way of a services
 * hook, and its outcome is read from captured events.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/ads/ads_controller.h"
#include "game/ads/ads_registry.h"
#include "game/ads/ads_manager.h"
#include "game/ball/ball_controller.h"
#include "game/end_screens/level_fail_controller.h"
#include "game/end_screens/level_win_controller.h"
#include "game/level_flow/level_controller.h"
#include "platform/core/assets.h"
#include "platform/physics/physics_registry.h"
#include "platform/app/frame_hooks.h"
#include "platform/services/services_system.h"
#include "platform/services/video_ads.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_registry.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

constexpr double kDt = 0.125;  // exact in binary: times add up exactly

// The game scene's end screens, reduced: a level controller without levels,
// the ads manager, the ball, the transition cover, and the two groups it switches.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "Game", "components": [
     {"type": "LevelController", "_winGroup": 10, "_looseGroup": 20},
     {"type": "AdsManager"}]},
  {"id": 10, "name": "WinGroup", "active": false,
   "components": [{"type": "LevelWinController", "_myCanvasGroup": 11, "_buttonCanvasGroup": 12}],
   "children": [{"id": 11, "name": "WinPanel", "active": false, "components": [{"type": "CanvasGroup"}],
                 "children": [{"id": 12, "name": "WinButtons", "components": [{"type": "CanvasGroup"}]}]}]},
  {"id": 20, "name": "LoseGroup", "active": false,
   "components": [{"type": "LevelFailController", "_myCanvasGroup": 21, "_retryGroup": 22,
                   "_continueGroup": 23, "_timerRetry": 24}],
   "children": [{"id": 21, "name": "LosePanel", "active": false, "components": [{"type": "CanvasGroup"}],
                 "children": [
                   {"id": 22, "name": "Retry", "active": false, "components": [{"type": "CanvasGroup"}],
                    "children": [{"id": 24, "name": "Countdown", "components": [{"type": "Image"}]}]},
                   {"id": 23, "name": "Continue", "active": false, "components": [{"type": "CanvasGroup"}]}]}]},
  {"id": 40, "name": "Ball", "tag": "Ball",
   "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "BallController", "_body": 40}]},
  {"id": 30, "name": "Transition", "components": [{"type": "TransitionController", "_backgroundTransform": 31,
      "_winBackgroundImage": 32, "_loseBackgroundImage": 33}],
   "children": [{"id": 31, "name": "Cover", "components": [{"type": "RectTransform"}],
                 "children": [{"id": 32, "name": "WinPicture", "components": [{"type": "Image"}]},
                              {"id": 33, "name": "LosePicture", "components": [{"type": "Image"}]}]}]}
]})";

class EndScreensTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = Assets::Root();
        // Assets are looked up from the source tree during the test; the old root is kept so that
        // TearDown can restore it.
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
        RegisterUiComponents();
        FrameHooks::Clear();
        InstallUiFrameHooks();  // tweens
        // Services advance by unscaled time, so a running video does not depend on the game's time
        // scale, unlike the countdown and the continue delay.
        FrameHooks::Add(FrameStage::Services, [] { ServicesSystem::Update(Time::UnscaledDelta()); });
        RegisterPhysicsComponents();
        RegisterAds();
        TweenSystem::Clear();
        ServicesOptions options;
        options.inMemory = true;
        ServicesSystem::Start(options);
        // The settings are read, changed and written back so that just the ad length differs. One
        // second lets an ad finish within the 20 frames the video test waits.
        AdsSettings settings = ServicesSystem::VideoAds().Settings();
        settings.adLengthSeconds = 1.0;
        ServicesSystem::VideoAds().SetSettings(settings);
        EventStream::SetCapture(true);
        Scene* scene = SceneManager::LoadSceneNow(TempScene("end_screens", kScene));
        ASSERT_NE(scene, nullptr) << (Log::Entries().empty() ? "" : Log::Entries().back().message);
        Frames(2, kDt);
        _level = LevelController::Instance.GetOrNull();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use _level
        // without checking it.
        ASSERT_NE(_level, nullptr);
        // Both groups are still inactive at this point, so the screens are reached through the
        // controller's references.
        _lose = _level->_looseGroup->GetComponent<LevelFailController>();
        _win = _level->_winGroup->GetComponent<LevelWinController>();
    }
    void TearDown() override {
        // The hooks go first, so that no later frame updates the services once they have been
        // stopped.
        FrameHooks::Clear();
        // Needed when a test ends while the scale is still zero; game time would otherwise stand
        // still for the next one.
        Time::SetScale(1.0);
        ServicesSystem::Stop();
        TweenSystem::Clear();
        Assets::SetRoot(_oldRoot);
        EngineTest::TearDown();
    }
    // What the level flow does on a loss.
    void Lose(bool blocked) {
        // The flag is set before the group goes active because the screen shows a different
        // timeline for a blocked level, with Continue at once and no retry.
        _level->_levelBlocked = blocked;
        _level->_onLevelEnd.Invoke(false);
        _level->_looseGroup->SetActive(true);
    }
    // Runs until `seconds` of game time have passed since `from`.
    void RunTo(double seconds, double from) {
        while (Time::GameTime() - from < seconds - 1e-9) Frames(1, kDt);
    }
    // The kind is compared first, so the name is looked up only on analytics events.
    static int Analytics(const std::string& name) {
        int n = 0;
        for (const auto& e : EventStream::Captured())
            if (e["kind"] == "analytics" && e["name"] == name) ++n;
        return n;
    }

    LevelController* _level = nullptr;
    LevelFailController* _lose = nullptr;
    LevelWinController* _win = nullptr;
    std::string _oldRoot;
};

// One moment of the lose screen: how visible each button group is, how much of the countdown is
// left (1 is full, 0 is over) and which groups accept input.
struct LoseProbe {
    double at;  // game seconds after the lose screen came up
    float retryAlpha, continueAlpha, fill;
    bool retryUsable, continueUsable;
};

// Alphas and fill come from running animations and get a small tolerance; the usable flags must
// match exactly.
void ExpectProbe(const LevelFailController& lose, const LoseProbe& p) {
    SCOPED_TRACE(::testing::Message() << "at " << p.at << " s");
    EXPECT_NEAR(lose._retryGroup->Alpha(), p.retryAlpha, 1e-4f);
    EXPECT_NEAR(lose._continueGroup->Alpha(), p.continueAlpha, 1e-4f);
    EXPECT_NEAR(lose._timerRetry->FillAmount(), p.fill, 1e-4f);
    EXPECT_EQ(lose._retryGroup->Interactable(), p.retryUsable);
    EXPECT_EQ(lose._continueGroup->Interactable(), p.continueUsable);
}

}  // namespace

TEST_F(EndScreensTest, LoseScreenTimeline) {
    struct Case {
        const char* name;
        bool blocked;
        std::vector<LoseProbe> probes;
    };
    // The countdown takes 10 s, so the fill is 1 - t / 10: at 2.875 s it is 0.7125. Continue is
    // still hidden then and fully shown by 3.75 s. Retry is usable from the start, even while
    // transparent, and is gone half a second after the countdown ends. A blocked level leaves the
    // fill at 1 throughout. The times are multiples of the 0.125 s step, so each probe falls
    // exactly on a frame.
    const Case cases[] = {
        {"NotBlocked",
         false,
         {{0.0, 0, 0, 1, true, false},
          {0.5, 1, 0, 0.95f, true, false},
          {2.875, 1, 0, 0.7125f, true, false},
          {3.75, 1, 1, 0.625f, true, true},
          {5.0, 1, 1, 0.5f, true, true},
          {10.0, 1, 1, 0.0f, true, true},
          {10.5, 0, 1, 0.0f, false, true}}},
        {"Blocked",
         true,
         {{0.0, 0, 0, 1, false, true}, {0.5, 0, 1, 1, false, true}, {11.0, 0, 1, 1, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the fill at 0 and a blocked loss does not refill it, so without
        // this line the second case would fail its first probe.
        _lose->_timerRetry->SetFillAmount(1.0f);
        // Taken before the screen opens, so the probe at 0.0 runs no frame and checks what
        // activation alone has set.
        const double shown = Time::GameTime();
        Lose(c.blocked);
        EXPECT_TRUE(_lose->_myCanvasGroup->GetGameObject().ActiveInHierarchy());
        for (const auto& p : c.probes) {
            RunTo(p.at, shown);
            ExpectProbe(*_lose, p);
        }
        EXPECT_NEAR(_lose->_myCanvasGroup->Alpha(), 1.0f, 1e-4f);
        _level->_looseGroup->SetActive(false);
        // ActiveSelf is asked, not ActiveInHierarchy: the children must be switched off
        // themselves, or they would reappear as soon as the group is next activated.
        EXPECT_FALSE(_lose->_myCanvasGroup->GetGameObject().ActiveSelf());
        EXPECT_FALSE(_lose->_retryGroup->GetGameObject().ActiveSelf());
        EXPECT_FALSE(_lose->_continueGroup->GetGameObject().ActiveSelf());
    }
}

TEST_F(EndScreensTest, CountdownHoldsAtTimeScaleZero) {
    Lose(false);
    Frames(16, kDt);  // 2 s
    const float fill = _lose->_timerRetry->FillAmount();
    EXPECT_NEAR(fill, 0.8f, 1e-4f);
    Time::SetScale(0.0);
    // That is 25 s of unscaled time, longer than the whole countdown, so anything running on real
    // time would show up here.
    Frames(200, kDt);
    EXPECT_EQ(_lose->_timerRetry->FillAmount(), fill);
    EXPECT_EQ(_lose->_continueGroup->Alpha(), 0.0f) << "the continue delay is game time too";
    Time::SetScale(1.0);
    Frames(8, kDt);
    // 2 s before the pause and 1 s after it make 3 s of game time, hence 0.7.
    EXPECT_NEAR(_lose->_timerRetry->FillAmount(), 0.7f, 1e-4f);
}

TEST_F(EndScreensTest, LeavingTheLoseScreenEndsItsRoutinesAndAReturnStartsThemAfresh) {
    Lose(false);
    Frames(16, kDt);  // 2 s: the continue delay is still running
    _level->_looseGroup->SetActive(false);
    Frames(16, kDt);
    // A value that neither a fresh start nor the old countdown would give, so the check for 1.0
    // proves that opening the screen refills it.
    _lose->_timerRetry->SetFillAmount(0.3f);
    const double back = Time::GameTime();
    Lose(false);
    EXPECT_EQ(_lose->_timerRetry->FillAmount(), 1.0f);
    // Had the first delay merely paused, it would stand at 4.5 s by now and Continue would be
    // showing.
    RunTo(2.5, back);
    EXPECT_EQ(_lose->_continueGroup->Alpha(), 0.0f) << "the first delay must not carry over";
    RunTo(3.75, back);
    EXPECT_NEAR(_lose->_continueGroup->Alpha(), 1.0f, 1e-4f);
}

TEST_F(EndScreensTest, RewardedVideoGivesOneMoreShotOnlyWhenFinished) {
    struct Case {
        ShowResult result;
        bool oneMoreShot;
    };
    const Case cases[] = {{ShowResult::Finished, true}, {ShowResult::Skipped, false}, {ShowResult::Failed, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ShowResultName(c.result));
        // Events pile up across the cases; clearing them lets the analytics count below speak for
        // this case alone.
        EventStream::ClearCaptured();
        ServicesSystem::VideoAds().SetForcedResult(c.result);
        Lose(false);
        Frames(8, kDt);
        // The finished case leaves the ball in play, so for the cases after it this also shows
        // that a new loss takes the ball out again.
        EXPECT_FALSE(BallController::Instance->IsPlayingLevel());
        _lose->OnRetryClicked();
        Frames(20, kDt);  // the 1 s ad and its result
        ASSERT_EQ(EventStream::Captured().empty(), false);
        bool reported = false;
        for (const auto& e : EventStream::Captured())
            if (e["kind"] == "ad_result" && e["placement"] == "rewardedVideo")
                reported = e["result"] == ShowResultName(c.result);
        EXPECT_TRUE(reported);
        EXPECT_EQ(Analytics("WatchAdd"), c.oneMoreShot ? 1 : 0);
        if (c.oneMoreShot) {
            // The cover comes over the screen, then the lose screen goes.
            Frames(16, kDt);
            EXPECT_FALSE(_level->_looseGroup->ActiveSelf());
            EXPECT_TRUE(BallController::Instance->IsPlayingLevel()) << "the ball is back for one more launch";
            for (const auto& entry : Log::Entries()) EXPECT_NE(entry.level, LogLevel::Exception) << entry.message;
        } else {
            EXPECT_TRUE(_level->_looseGroup->ActiveSelf());
            // 8 frames before the click and 20 after it make 3.5 s, so the fill is 0.65: the
            // countdown did not stop for the video.
            EXPECT_NEAR(_lose->_timerRetry->FillAmount(), 1.0f - 3.5f / 10.0f, 1e-4f) << "countdown goes on";
            EXPECT_TRUE(_lose->_retryGroup->Interactable());
        }
        _level->_looseGroup->SetActive(false);
        // Two seconds with the screen closed keep one case's fades and cover out of the next.
        Frames(16, kDt);
    }
}

TEST_F(EndScreensTest, WinButtonsAreUsableFromOneAndAHalfSeconds) {
    const double shown = Time::GameTime();
    _level->_winGroup->SetActive(true);
    EXPECT_TRUE(_win->_myCanvasGroup->GetGameObject().ActiveSelf());
    EXPECT_FALSE(_win->_buttonCanvasGroup->Interactable());
    RunTo(0.5, shown);
    EXPECT_NEAR(_win->_myCanvasGroup->Alpha(), 1.0f, 1e-4f);
    // The probes sit one step on either side of 1.5 s, so the check does not depend on which frame
    // handles the exact moment.
    RunTo(1.375, shown);
    EXPECT_FALSE(_win->_buttonCanvasGroup->Interactable());
    EXPECT_EQ(_win->_buttonCanvasGroup->Alpha(), 0.0f);
    RunTo(1.625, shown);
    EXPECT_TRUE(_win->_buttonCanvasGroup->Interactable());
    RunTo(2.125, shown);
    EXPECT_NEAR(_win->_buttonCanvasGroup->Alpha(), 1.0f, 1e-4f);

    _level->_winGroup->SetActive(false);
    EXPECT_FALSE(_win->_myCanvasGroup->GetGameObject().ActiveSelf());
}

TEST_F(EndScreensTest, AWinScreenLeftEarlyDoesNotWakeItsButtonsLater) {
    _level->_winGroup->SetActive(true);
    Frames(4, kDt);
    _level->_winGroup->SetActive(false);
    // With the 0.5 s before leaving, this comes to 3.5 s, well past the 1.5 s at which a surviving
    // delay would have enabled the buttons.
    Frames(24, kDt);
    EXPECT_FALSE(_win->_buttonCanvasGroup->Interactable());
}
