/*
 * Loads the example scene from the source tree and checks it as a user would meet it: the layout
 * holds on several screen shapes, and a scripted press reaches the call declared in the scene. The
 * fixture points the asset root at the source directory for the test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/assets.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/ui/ui_fixture.h"

using namespace platform;

namespace {

class SampleSceneTest : public test::UiTest {
protected:
    // The old root is saved before it is replaced. It is shared by the whole process, so TearDown
    // must restore it or later tests would resolve assets from the source tree.
    void SetUp() override {
        UiTest::SetUp();
        root = Assets::Root();
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
        ASSERT_TRUE(SceneManager::LoadSceneNow(std::string(QUELLIX_SOURCE_DIR) + "/examples/ui/sample.json"));
    }
    void TearDown() override {
        Assets::SetRoot(root);
        UiTest::TearDown();
    }
    std::string root;
};

TEST_F(SampleSceneTest, EveryElementFitsOnPhoneAndTabletScreens) {
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(768, 1024), glm::ivec2(1080, 2520)}) {
        SetScreen(screen.x, screen.y);
        UiFrame frame = UiSystem::UpdateLayout();
        // Without this the bounds loop would pass on an empty frame.
        ASSERT_GT(frame.elements.size(), 20u);
        for (const UiElement& e : frame.elements) {
            const UiRect& r = e.screenRect;
            EXPECT_GE(r.min.x, -0.01f) << e.object->HierarchyPath() << " at " << screen.x;
            EXPECT_GE(r.min.y, -0.01f) << e.object->HierarchyPath() << " at " << screen.x;
            EXPECT_LE(r.max.x, screen.x + 0.01f) << e.object->HierarchyPath() << " at " << screen.x;
            EXPECT_LE(r.max.y, screen.y + 0.01f) << e.object->HierarchyPath() << " at " << screen.x;
        }
        // The list sits below the timer and above the field, whatever the shape.
        EXPECT_LT(Get<RectTransform>("Settings")->ScreenRect().max.y, Get<RectTransform>("Timer")->ScreenRect().min.y);
        EXPECT_GT(Get<RectTransform>("Settings")->ScreenRect().min.y, Get<RectTransform>("LevelField")->ScreenRect().max.y);
    }
    EXPECT_GT(UiSystem::BuildDrawList().Size(), 100u);
    // A missing asset may only be logged while the layout still passes, so the log is checked too.
    EXPECT_FALSE(Log::Contains("not found"));
}

TEST_F(SampleSceneTest, ScriptedPressOnPlayRunsTheDeclaredCall) {
    SetScreen(540, 960);
    ASSERT_TRUE(InputSystem::Script().Parse(R"([{"at": 0.1, "press": "PlayButton"}])", "press_play"));
    // The frames must run past the scripted time of 0.1 for the press to be delivered and handled.
    Frames(20);
    EXPECT_EQ(Get<Text>("Status")->ShownText(), "Play pressed");
}

}  // namespace
