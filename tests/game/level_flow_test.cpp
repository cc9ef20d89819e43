#include <gtest/gtest.h>

#include "game/ball/ball_controller.h"
#include "game/level_flow/level_controller.h"
#include "game/level_objects/entity.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/game_flow_fixture.h"

using namespace platform;

namespace {

class LevelFlowTest : public test::GameFlowTest {
protected:
    static LevelController& Controller() { return *LevelController::Instance; }
    static KeyValueStore& Store() { return ServicesSystem::Store(); }
    static std::string Label(const char* path) { return Find(path)->GetComponent<Text>()->GetText(); }
};

TEST_F(LevelFlowTest, FirstStartWithAnEmptyStoreLoadsLevelZero) {
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Controller()._currentLevel, 0);
    EXPECT_EQ(Label("Canvas/Current Level"), "1");
    EXPECT_EQ(Label("Canvas/Next Level"), "2");
    EXPECT_EQ(Store().GetInt("LEVEL", -1), 0);
    EXPECT_EQ(Store().GetInt("MAX_LEVEL", -1), 0);
    EXPECT_NE(SceneManager::GetSceneByPath(ScenePath("level_0")), nullptr);
}

}  // namespace
