// A scene parsed ahead on a worker loads on the same frames, with the same
// result and the same faults, as one read in the frame that builds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_prefetch.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

class ScenePrefetchTest : public test::EngineTest {
protected:
    void TearDown() override {
        SceneManager::SetBuildList(oldBuild);
        EngineTest::TearDown();
    }
    // Loads build index 0 (optionally prefetched) and reports the frame of each progress step.
    std::vector<float> Load(bool prefetch) {
        if (prefetch) SceneManager::Prefetch(0);
        auto op = SceneManager::LoadSceneAsync(0);
        std::vector<float> progress;
        for (int i = 0; i < 4 && op; ++i) {
            Frames(1);
            progress.push_back(op->Progress());
        }
        return progress;
    }
    std::vector<std::string> oldBuild = SceneManager::BuildList();
};

TEST_F(ScenePrefetchTest, APrefetchedSceneLoadsOnTheSameFramesAndTheWorkerIsUsedOnce) {
    SceneManager::SetBuildList({TempScene("prefetched", R"({"objects": [{"name": "A"}, {"name": "B"}]})")});
    const std::vector<float> plain = Load(false);
    SceneManager::Reset();
    const std::vector<float> ahead = Load(true);
    EXPECT_EQ(ahead, plain);
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0)->RootObjects().size(), 2u);
    EXPECT_FALSE(ScenePrefetch::Pending(SceneManager::BuildList()[0])) << "taken by the build";
}

TEST_F(ScenePrefetchTest, ABrokenFileFailsWithTheSameMessageWhenPrefetched) {
    SceneManager::SetBuildList({TempScene("broken_prefetch", R"({"objects": [{"name": )")});
    std::string messages[2];
    for (bool prefetch : {false, true}) {
        SceneManager::Reset();
        if (prefetch) SceneManager::Prefetch(0);
        auto op = SceneManager::LoadSceneAsync(0);
        ASSERT_TRUE(op);
        Frames(2);
        EXPECT_TRUE(op->Failed());
        messages[prefetch] = op->Error();
    }
    EXPECT_FALSE(messages[0].empty());
    EXPECT_EQ(messages[1], messages[0]);
}

}  // namespace
