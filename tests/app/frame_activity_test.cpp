// Frames with nothing new are skipped, and never one in which something moves:
// scenes where only a particle, only a tween or only a setting moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/frame_activity.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_registry.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

class FrameActivityTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderComponents();
        InstallUiFrameHooks();  // the tween stage
        FrameActivity::Reset();
        FrameActivity::SetSkipping(true);
    }
    void TearDown() override {
        TweenSystem::Clear();
        FrameActivity::SetSkipping(false);
        FrameActivity::Reset();
        EngineTest::TearDown();
    }
    // Runs frames until the picture holds still; false if it never does.
    static bool Settle(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (!FrameActivity::Drawn()) return true;
        }
        return false;
    }
    // Frames drawn in a row from now, and what kept the last of them drawn.
    static int DrawnRun(std::string& reason, int limit = 600) {
        int n = 0;
        for (; n < limit; ++n) {
            Frames(1);
            if (!FrameActivity::Drawn()) break;
            if (*FrameActivity::Reason()) reason = FrameActivity::Reason();
        }
        return n;
    }
};

TEST_F(FrameActivityTest, AParticleAloneKeepsEveryFrameDrawnUntilItDies) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("spark", R"({"objects": [{"id": 1, "name": "Spark",
        "components": [{"type": "ParticleSystem", "_playOnAwake": false, "_looping": false, "_duration": 0.1,
                        "_rate": 0, "_bursts": [{"time": 0, "count": 1}], "_startLifetime": [1, 1],
                        "_startSpeed": [0.5, 0.5]}]}]})")));
    ASSERT_TRUE(Settle());
    ParticleSystem::All().at(0)->Play();
    std::string reason;
    const int drawn = DrawnRun(reason);
    EXPECT_EQ(reason, "particles");
    // One second of particle life at 60 frames a second, then the two trailing frames.
    EXPECT_GE(drawn, 60);
    EXPECT_LE(drawn, 60 + 4 + int(FrameActivity::kTrailingFrames));
    EXPECT_GT(FrameActivity::SkippedFrames(), 0u);
}

TEST_F(FrameActivityTest, ATweenAloneKeepsEveryFrameDrawnUntilItEnds) {
    EmptyScene();
    ASSERT_TRUE(Settle());
    float value = 0;  // nothing the engine's counters see
    TweenSystem::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    std::string reason;
    const int drawn = DrawnRun(reason);
    EXPECT_EQ(reason, "tweens");
    EXPECT_EQ(value, 1.0f);
    EXPECT_GE(drawn, 30);
    EXPECT_LE(drawn, 30 + 2 + int(FrameActivity::kTrailingFrames));
}

TEST_F(FrameActivityTest, AnEventOrAnyEditDrawsThatFrame) {
    EmptyScene();
    GameObject& object = *GameObject::Create("Cam");
    Camera& camera = *object.AddComponent<Camera>();
    struct Case {
        const char* reason;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"event", [] { FrameActivity::NoteEvent(); }},
        {"transforms", [&] { object.GetTransform().SetLocalPosition({0, 1, 0}); }},
        {"changes", [&] { object.SetActive(false); }},
        {"changes", [&] { object.SetActive(true); }},
        {"motion", [&] { camera.SetFieldOfView(40.0f); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Settle()) << c.reason;
        c.act();
        Frames(1);
        EXPECT_TRUE(FrameActivity::Drawn()) << c.reason;
        EXPECT_STREQ(FrameActivity::Reason(), c.reason);
    }
    ASSERT_TRUE(Settle());
    camera.SetFieldOfView(40.0f);  // the same again changes nothing
    Frames(1);
    EXPECT_FALSE(FrameActivity::Drawn());
}

TEST_F(FrameActivityTest, ABackEndThatDoesNotKeepItsPictureDrawsEveryFrame) {
    EmptyScene();
    ASSERT_TRUE(Settle());
    FrameActivity::SetSkipping(false);
    Frames(5);
    EXPECT_TRUE(FrameActivity::Drawn());
    EXPECT_FALSE(FrameActivity::PictureMayChange());
}

}  // namespace
