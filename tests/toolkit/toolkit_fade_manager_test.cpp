/*
 * Drives a full-screen fade through simulated frames and checks both what is seen (the image's
 * alpha) and what is felt (whether a tap reaches the button underneath). The fixture loads a scene
 * whose FadeManager points at the fade image and its canvas group, then counts the clicks that
 * arrive at the button. Time moves only when frames are run, so cases advance to chosen moments
 * around the 0.5 s fade and look at the state there. The callback form and the Routine form are
 * run through the same timeline because they release input at different moments.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "tests/ui/ui_fixture.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/events/evt.h"
#include "toolkit/core/fade/fade_manager.h"

using namespace platform;
using namespace Orvane::Core;

namespace {

// A button in the middle of the screen under a full-screen fade of 0.5 s.
constexpr const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Under", "components": [{"type": "RectTransform", "_sizeDelta": [400, 200]},
                                     {"type": "Image"}, {"type": "Button"}]},
    {"id": 3, "name": "Fade", "components": [
      {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
      {"type": "Image", "_color": [0, 0, 0, 0]}, {"type": "CanvasGroup", "_blocksRaycasts": false}]}]},
  {"name": "Fader", "components": [{"type": "FadeManager", "_fade": 3, "_group": 3, "_genericFadeDuration": 0.5}]}
]})";

// Holds the manager found in the loaded scene and the click count. It reads the manager's image
// and group directly, so alpha and blocking are checked apart from the taps that depend on them.
class ToolkitFadeManager : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ComponentRegistry::Register<FadeManager>("FadeManager");
        // The instance is static and outlives a test. Clearing it makes the Instance call below
        // look for the manager of the freshly loaded scene.
        FadeManager::SetInstance(nullptr);
        ASSERT_NE(Load("fade", kScene), nullptr);
        _fade = FadeManager::Instance();
        ASSERT_NE(_fade, nullptr);
        Get<Button>("Under")->AddListener([this] { ++_clicks; });
    }

    float Alpha() const { return _fade->_fade->GetColor().a; }
    bool Blocking() const { return _fade->_group->BlocksRaycasts(); }
    // A tap on the button (two frames); whether it got through.
    bool TapGetsThrough() {
        const int before = _clicks;
        // (540, 960) is the centre of the 1080x1920 screen, where the button sits. Comparing with
        // the count taken before keeps earlier taps out of the answer.
        Tap({540, 960});
        return _clicks > before;
    }
    // Frames until `seconds` of game time have passed since the test's start.
    void RunUntil(double seconds) {
        while (Time::GameTime() + 1e-9 < seconds) Frames(1);
    }

    FadeManager* _fade = nullptr;
    int _clicks = 0;
};

TEST_F(ToolkitFadeManager, SetFadeSetsTheOpacityAtOnceAndBlocksAboveZero) {
    struct Case {
        float value;
        bool blocked;
    } cases[] = {{0.5f, true}, {0.0f, false}, {1.0f, true}, {0.01f, true}, {-0.2f, false}};
    // A distinct tint shows that SetFade replaces alpha alone and leaves the other three channels
    // as they are.
    _fade->_fade->SetColor({0.1f, 0.2f, 0.3f, 0.0f});
    // The order alternates between blocked and free, so the block has to be lifted as well as set.
    // 0.01 already blocks although it is barely visible, and -0.2 counts as not above zero.
    for (const Case& c : cases) {
        _fade->SetFade(c.value);
        EXPECT_EQ(_fade->_fade->GetColor(), Color(0.1f, 0.2f, 0.3f, c.value)) << c.value;
        EXPECT_EQ(Blocking(), c.blocked) << c.value;
        EXPECT_EQ(TapGetsThrough(), !c.blocked) << c.value;
    }
}

// Fade in at 0, fade out at 1, with the callback form (false) or the Routine form (true).
class ToolkitFadeBlock : public ToolkitFadeManager, public ::testing::WithParamInterface<bool> {};

TEST_P(ToolkitFadeBlock, TheTwoFormsLiftTheBlockAtDifferentTimes) {
    const bool routine = GetParam();
    struct Probe {
        double at;
        bool callbackForm, routineForm;  // does a tap get through
    } probes[] = {
        {0.2, false, false},  // fading in: blocked from the start in both
        {0.7, false, false},  // covered
        {1.2, true, false},   // fading out: FadeOut lifted the block, FadeOutCoroutine keeps it
        {1.7, true, true},    // clear
    };
    // The Routines run on a separate object, so the fade is driven from outside the manager as a
    // caller would do it.
    auto* driver = GameObject::Create("Driver")->AddComponent<test::UiProbe>();
    if (routine) {
        // The lambda captures nothing and takes the manager as a parameter. Parameters are copied
        // into the coroutine's frame, whereas captures would live in the temporary lambda object
        // and be gone by the first resume.
        driver->StartRoutine([](FadeManager* f) -> Routine {
            co_await f->FadeInCoroutine();
            co_await WaitSeconds(0.5);
            co_await f->FadeOutCoroutine();
        }(_fade));
    } else {
        // FadeIn returns at once, so the matching FadeOut is timed from the start at 1.0 s. In the
        // Routine form the same moment is reached by 0.5 s of fading plus 0.5 s of waiting.
        _fade->FadeIn();
        driver->StartRoutine([](FadeManager* f) -> Routine {
            co_await WaitSeconds(1.0);
            f->FadeOut();
        }(_fade));
    }
    for (const Probe& p : probes) {
        // Phases change near 0.5, 1.0 and 1.5 s. The probes fall about 0.2 s after a change, which
        // leaves room for the two frames a tap takes and for frame rounding.
        RunUntil(p.at);
        EXPECT_EQ(TapGetsThrough(), routine ? p.routineForm : p.callbackForm) << "t = " << p.at;
    }
    EXPECT_EQ(Alpha(), 0.0f);
}

// The returned text becomes part of the test's name, so a failure tells which form it came from.
INSTANTIATE_TEST_SUITE_P(Forms, ToolkitFadeBlock, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Routine" : "Callback"; });

TEST_F(ToolkitFadeManager, CompletionCallbacksRunWhenTheFadeEnds) {
    int fadedIn = 0;
    auto* owner = GameObject::Create("Owner");
    _fade->FadeIn(Callback::From(owner, [&] { ++fadedIn; }));
    // 0.45 and 0.55 lie on either side of the 0.5 s duration, which pins the callback to the end
    // of the fade and not to its start.
    RunUntil(0.45);
    EXPECT_EQ(fadedIn, 0);
    EXPECT_GT(Alpha(), 0.5f);
    RunUntil(0.55);
    EXPECT_EQ(fadedIn, 1);
    EXPECT_EQ(Alpha(), 1.0f);

    _fade->FadeOut();  // no callback: completes without calling anything
    // This fade starts at about 0.55 and ends at about 1.05, so it is over by 1.2. The count
    // staying at 1 shows that the callback from the fade in is not kept for the next fade.
    RunUntil(1.2);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(fadedIn, 1);
}

TEST_F(ToolkitFadeManager, TheBusClearsTheFadeAndForgetsADestroyedManager) {
    _fade->FadeIn();
    RunUntil(0.2);
    // The event resets alpha and the block but does not stop the fade in progress, which writes
    // alpha again on later frames. True means that someone was listening.
    EXPECT_TRUE(EventHandler::TriggerEvent(EVT::OnBeforeSceneLoad));
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Blocking());
    RunUntil(0.6);
    EXPECT_EQ(Alpha(), 1.0f) << "the running fade goes on to its end";

    Destroy(&_fade->GetGameObject());
    // Destruction takes effect when the frame ends, so one frame has to pass before the manager
    // can have left the bus.
    Frames(1);
    EXPECT_FALSE(EventHandler::TriggerEvent(EVT::OnBeforeSceneLoad)) << "nobody listens any more";
}

TEST_F(ToolkitFadeManager, ARoutineFormOutlivesItsManager) {
    auto* driver = GameObject::Create("Driver")->AddComponent<test::UiProbe>();
    bool finished = false;
    // The flag is passed by pointer and lives in the test body, which outlasts the frames in which
    // the Routine writes to it.
    driver->StartRoutine([](FadeManager* f, bool* done) -> Routine {
        co_await f->FadeOutCoroutine();
        *done = true;
    }(_fade, &finished));
    // The manager goes while its 0.5 s fade is still being awaited. The Routine belongs to the
    // driver and has to resume without touching the manager's image or group.
    Destroy(&_fade->GetGameObject());
    RunUntil(1.0);
    EXPECT_TRUE(finished) << "the caller's Routine goes on";
    EXPECT_FALSE(Log::Contains("destroyed")) << "no missing reference after the wait";
}

}  // namespace
