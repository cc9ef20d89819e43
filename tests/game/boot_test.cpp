/*
 * Checks the cover shown during transitions, the splash, the start panel and the restart button.
 * Some tests build a small scene from JSON, others load the game's own scene files. They share one
 * pattern: load a scene, start an action, step whole frames, then compare UI state or elapsed game
 * time with the expected values. Objects are found by their path in the loaded scene, so the names
 * in the JSON and in the lookups must agree.
 */
#include <gtest/gtest.h>

#include "game/boot/main_menu_controller.h"
#include "game/boot/restart_game.h"
#include "game/boot/transition_controller.h"
#include "game/level_flow/level_controller.h"
#include "platform/input/input.h"
#include "platform/routine/scheduler.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/game_flow_fixture.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The numbers in the TransitionController fields are object ids: 2 is Cover, 3 and 4 are its two
// pictures. The debug flag is spliced in as a bare true or false, because quotes would turn it
// into a string.
std::string CoverScene(bool debug) {
    return std::string(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
         {"id": 2, "name": "Cover", "components": [{"type": "RectTransform", "_anchorMin": [1, 1], "_anchorMax": [1, 1]}],
          "children": [{"id": 3, "name": "Win", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                       {"id": 4, "name": "Lose", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
      {"id": 5, "name": "Transition", "components": [{"type": "TransitionController", "_backgroundTransform": 2,
        "_winBackgroundImage": 3, "_loseBackgroundImage": 4, "_debug": )") +
           (debug ? "true" : "false") + "}]}]}";
}

class BootTest : public test::GameFlowTest {
protected:
    // Looks the cover up at each call, so a test that resets and reloads the scene doesn't hold a
    // reference into the old one.
    static RectTransform& Cover() { return *Find("Canvas/Cover")->GetComponent<RectTransform>(); }
    static bool Shown(const char* image) { return Find(std::string("Canvas/Cover/") + image)->GetComponent<Image>()->Enabled(); }
    // Puts all the keys down in the same frame and releases them in the next, so a later call with
    // the same key counts as a new press. Each lambda owns a copy of the names.
    static void PressKeys(std::vector<std::string> keys) {
        Feed([keys] {
            for (auto& k : keys) Input::FeedKey(k, true);
        });
        Frames(1);
        Feed([keys] {
            for (auto& k : keys) Input::FeedKey(k, false);
        });
        Frames(1);
    }
};

TEST_F(BootTest, ATransitionTakesItsDurationPlusPointFourEitherWay) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("boot_cover", CoverScene(false))));
    TransitionController& transition = *TransitionController::Instance;
    struct Case {
        bool visible, win;
        glm::vec2 pivot;
    } cases[] = {{true, true, {0, 0.5f}}, {true, false, {0, 0.5f}}, {false, true, {1, 0.5f}}, {false, false, {1, 0.5f}}};
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "visible " << c.visible << " win " << c.win);
        const double start = Time::GameTime();
        RoutineHandle h = transition.StartRoutine(transition.SetTransitionVisible(c.visible, c.win));
        // No frame has run since StartRoutine, so pivot, anchors and picture must be set before
        // the routine first waits. From the second case on, the previous run has left the anchors
        // at (0, 0), so (1, 1) also proves that each run sets them again.
        EXPECT_EQ(Cover().Pivot(), c.pivot);
        EXPECT_EQ(Cover().AnchorMin(), glm::vec2(1, 1));
        EXPECT_EQ(Shown("Win"), c.win);
        EXPECT_EQ(Shown("Lose"), !c.win);
        ASSERT_TRUE(RunUntil([&] { return !RoutineScheduler::IsRunning(h); }, 120));
        // A duration of 0.5 s plus 0.4 s gives 0.9 s. The end is noticed only at a whole frame,
        // hence the tolerance of one frame.
        EXPECT_NEAR(Time::GameTime() - start, 0.9, kFrame + 1e-9);
        EXPECT_EQ(Cover().AnchorMin(), glm::vec2(0, 0));
        EXPECT_EQ(Cover().AnchorMax(), glm::vec2(0, 0));
    }
}

TEST_F(BootTest, TheDebugKeysWorkOnlyWithTheDebugSwitchAndShowWinsOverHide) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        SceneManager::Reset();
        ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("boot_debug_keys", CoverScene(debug))));
        // Neither direction uses a centred pivot, so a change shows that a transition started. S
        // and H together must give (0, 0.5), the pivot of showing, and H alone (1, 0.5).
        Cover().SetPivot({0.5f, 0.5f});
        PressKeys({"S", "H"});
        EXPECT_EQ(Cover().Pivot(), debug ? glm::vec2(0, 0.5f) : glm::vec2(0.5f, 0.5f));
        if (debug) {
            PressKeys({"H"});
            EXPECT_EQ(Cover().Pivot(), glm::vec2(1, 0.5f));
        }
    }
}

TEST_F(BootTest, TheSplashLoadsTheGameAt1p5SecondsAndUnloadsItself1p7SecondsAfterThat) {
    SceneManager::SetBuildList({ScenePath("boot"), TempScene("boot_tiny_game", R"({"objects": []})")});
    ASSERT_TRUE(SceneManager::LoadSceneNow(ScenePath("boot"), 0));
    auto* logo = Find("Splash Canvas/Logo");
    // An unload finishes in the frame that asks for it; a load integrates a frame later.
    double loadAsked = -1, gameLoaded = -1, bootGone = -1;
    float alphaAtFull = 0, scaleAtFull = 0;
    // Each time records the first frame that showed its event, with -1 for not yet. After 300
    // frames, or 5 s, the loop gives up; bootGone is then still -1 and the check on the difference
    // fails.
    for (int i = 0; i < 60 * 5 && bootGone < 0; ++i) {
        Frames(1);
        const double now = Time::GameTime();
        if (loadAsked < 0 && SceneManager::Busy()) loadAsked = now;
        if (gameLoaded < 0 && SceneManager::GetSceneByBuildIndex(1)) gameLoaded = now;
        if (gameLoaded >= 0 && !SceneManager::GetSceneByBuildIndex(0)) bootGone = now;
        // Overwritten each frame until the game scene appears, so the last values before that
        // remain. The logo belongs to the boot scene, so its pointer must not be used after the
        // unload.
        if (gameLoaded < 0 && loadAsked >= 0) {
            alphaAtFull = logo->GetComponent<CanvasGroup>()->Alpha();
            scaleAtFull = logo->GetTransform().LocalScale().x;
        }
    }
    EXPECT_NEAR(loadAsked, 1.5, 2 * kFrame);
    EXPECT_NEAR(bootGone - gameLoaded, kFrame + 1.7, 2 * kFrame);
    EXPECT_FLOAT_EQ(alphaAtFull, 1.0f) << "faded in over 1 s before the load";
    EXPECT_GT(scaleAtFull, 1.0f);
    EXPECT_LT(scaleAtFull, 1.3f) << "growing over 5 s";
    EXPECT_NE(SceneManager::GetSceneByBuildIndex(1), nullptr) << "the game scene stays";
}

TEST_F(BootTest, TheStartPanelFadesOutAndThenDeactivates) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("boot_menu", R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [{"id": 2, "name": "Start", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
                     {"type": "MainMenuController", "_group": 2}]}]}]})")));
    GameObject* start = Find("Canvas/Start");
    start->GetComponent<MainMenuController>()->OnButtonClicked();
    // After 15 frames, 0.25 s, the fade must still be under way. After 31 frames, about 0.52 s, it
    // must be over.
    Frames(15);
    EXPECT_TRUE(start->ActiveSelf());
    EXPECT_GT(start->GetComponent<CanvasGroup>()->Alpha(), 0.0f);
    Frames(16);
    EXPECT_FALSE(start->ActiveSelf());
    EXPECT_FLOAT_EQ(start->GetComponent<CanvasGroup>()->Alpha(), 0.0f);
}

TEST_F(BootTest, RestartAtTheFirstLevelReloadsItBehindTheWinPicture) {
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());
    // Drops the events of the first load, so the single scene_loaded expected below can only come
    // from the restart.
    EventStream::ClearCaptured();
    Find("Settings")->GetComponent<RestartGame>()->RestartGameClicked();
    EXPECT_TRUE(Shown("Win Picture"));
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_EQ(Events("scene_loaded").size(), 1u);
    EXPECT_EQ(Events("scene_loaded")[0]["path"], ScenePath("level_0"));
    EXPECT_EQ(Events("scene_unloaded")[0]["path"], ScenePath("level_0"));
    // The default of -1 tells a missing key from a stored level 0.
    EXPECT_EQ(ServicesSystem::Store().GetInt("LEVEL", -1), 0);
}

}  // namespace
