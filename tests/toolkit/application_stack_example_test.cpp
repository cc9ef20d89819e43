/*
 * Loads the pause example scene and taps P twice: the first tap must freeze game time and swap the
 * canvases, the second must undo both. Results are read from the scene's objects, from Time::Scale
 * and from the app_state events, so the order of the state changes is checked as well as their
 * outcome.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "tests/game/game_flow_fixture.h"
#include "toolkit/application_stack/application_stack.h"

using namespace platform;

namespace {

class ApplicationStackExampleTest : public test::GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
    }
    static void PressP() {
        // Press and release each get a frame of their own, so the scene sees the key go down and
        // then come up.
        Feed([] { Input::FeedKey("P", true); });
        Frames(1);
        Feed([] { Input::FeedKey("P", false); });
        Frames(1);
    }
    static float BoxHeight() { return Find("Box")->GetTransform().Position().y; }
    static bool CanvasOn(const char* name) { return Find(name)->GetComponent<Canvas>()->Enabled(); }
};

TEST_F(ApplicationStackExampleTest, PPausesTheFallingBoxAndShowsThePauseCanvasThenResumes) {
    // The instance is static, so it is cleared first and the scene starts without an earlier
    // stack.
    Orvane::ApplicationStack::ApplicationStack::SetInstance(nullptr);
    ASSERT_TRUE(SceneManager::LoadSceneNow(std::string(QUELLIX_SOURCE_DIR) + "/examples/toolkit/pause_stack.json"))
        << (Log::Entries().empty() ? std::string("no log") : Log::Entries().back().message);
    Frames(10);
    EXPECT_TRUE(CanvasOn("IngameCanvas"));
    EXPECT_FALSE(CanvasOn("PauseCanvas"));
    const float falling = BoxHeight();
    EXPECT_LT(falling, 5.0f) << "the box falls while the gameplay state runs";

    PressP();
    EXPECT_EQ(Time::Scale(), 0.0);
    EXPECT_TRUE(CanvasOn("PauseCanvas"));
    EXPECT_FALSE(CanvasOn("IngameCanvas"));
    const float paused = BoxHeight();
    Frames(30);
    // Exact equality is intended: at scale 0, thirty frames may not move the box at all.
    EXPECT_EQ(BoxHeight(), paused) << "game time is frozen";

    PressP();
    EXPECT_EQ(Time::Scale(), 1.0);
    EXPECT_FALSE(CanvasOn("PauseCanvas"));
    Frames(10);
    EXPECT_LT(BoxHeight(), paused) << "the box falls again";

    std::vector<std::string> changes;
    for (const auto& e : Events("app_state")) changes.push_back(e["state"].get<std::string>() + ":" + e["change"].get<std::string>());
    // Pause is added before Gameplay is paused and starts only after that; on the way back it ends
    // and is removed before Gameplay resumes.
    EXPECT_EQ(changes, (std::vector<std::string>{"Gameplay:added", "Gameplay:started", "Pause:added", "Gameplay:paused",
                                                 "Pause:started", "Pause:ended", "Pause:removed", "Gameplay:resumed"}));
}

}  // namespace
