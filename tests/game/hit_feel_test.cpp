// What the ball's hit feels like. How much the view moves: the real game
// scene's shake curves and camera noise, played through the controller frame
// by frame, measured as the drift of the level's centre on a 540x960 screen.
// And what it shows: sparks where it hits, with its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/camera/screen_shake_controller.h"
#include "game/core/game_registry.h"
#include "game/settings/screen_shake_settings.h"
#include "platform/core/assets.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/services/services_system.h"
#include "tests/game/game_session.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

class HitFeelTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = Assets::Root();
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
        RegisterGame();
        ServicesOptions options;
        options.inMemory = true;
        ServicesSystem::Start(options);
        Device::SetScreenSize(540, 960);
    }
    void TearDown() override {
        ServicesSystem::Stop();
        Assets::SetRoot(_oldRoot);
        EngineTest::TearDown();
    }
    std::string _oldRoot;
};

struct Drift {
    float peak = 0;        // the largest drift, in pixels
    float meanFirstHalf = 0;  // the mean drift over the first 0.5 s
    float afterSecond = 0;  // the largest drift after 1.5 s
};

// Impacts as the ball's first contact makes them (three at once), then the view frame by frame for 2 s.
Drift MeasureHit(int impacts, void (*step)()) {
    Camera* camera = Camera::Main();
    ScreenShakeController* shake = ScreenShakeController::Instance();
    Drift drift;
    if (!camera || !shake) return drift;
    const glm::vec3 centre(0, 1, 0);  // the level's middle, where the camera orbits
    for (int i = 0; i < impacts; ++i) shake->Impact();
    for (int frame = 0; frame < 120; ++frame) {
        step();
        const glm::vec3 still = camera->View().WorldToScreenPoint(centre);
        const glm::vec3 shaken = camera->RenderedView().WorldToScreenPoint(centre);
        const float d = glm::length(glm::vec2(shaken - still));
        drift.peak = std::max(drift.peak, d);
        if (frame < 30) drift.meanFirstHalf += d / 30;
        if (frame >= 90) drift.afterSecond = std::max(drift.afterSecond, d);
    }
    return drift;
}

}  // namespace

TEST_F(HitFeelTest, TheBallsHitMovesTheViewEnoughToFeelAndSettles) {
    ScreenShakeSettings::ENABLED = true;
    ASSERT_NE(SceneManager::LoadSceneNow("assets/scenes/game.json", 1), nullptr);
    Frames(2);
    ASSERT_NE(Camera::Main(), nullptr);
    const Drift hit = MeasureHit(3, [] { Frames(1); });
    std::printf("[ shake ] ball hit: peak drift %.1f px (%.1f %% of the width), mean over 0.5 s %.1f px (%.1f %%), "
                "after 1.5 s %.1f px\n", hit.peak, 100 * hit.peak / 540, hit.meanFirstHalf, 100 * hit.meanFirstHalf / 540,
                hit.afterSecond);
    EXPECT_GE(hit.peak, 0.04f * 540) << "at least 4 % of the width";
    EXPECT_LE(hit.peak, 0.10f * 540) << "not so much the level leaves the view";
    EXPECT_LE(hit.afterSecond, 2.0f) << "still again within 1.5 s";
}

TEST(HitFeelGameTest, TheBallsFirstHitSparksOnceWhereItHitsWithItsSound) {
    if (!test::GameSession::Available()) GTEST_SKIP() << "built without the game program";
    test::GameSession session;
    const test::GameEvents events = session.PlayScript(R"([{"at": 3.7, "tap": [0.45, 0.71875]}])", 8.0);
    const auto hits = events.OfKind("effect", [](const nlohmann::json& e) { return e.value("effect", "") == "hit"; });
    ASSERT_EQ(hits.size(), 1u) << "the first contact only";
    ASSERT_EQ(events.Sounds("first_hit").size(), 1u);
    EXPECT_EQ(hits[0].value("frame", 0), events.Sounds("first_hit")[0].value("frame", -1));
    EXPECT_GT(hits[0].value("y", 0.0), 0.5) << "on the tower, not at the ball's start";
}
