/*
 * Checks that a scene can be named by a shortened path, without the leading assets folder or the
 * .json ending, wherever the scene manager takes a path. The fixture writes two small scene files
 * under a per-process temporary root and points the asset root and build list at them, both of
 * which are global and are put back afterwards. The tests first resolve paths to build indices,
 * then load and unload through the same strings, running frames so that the asynchronous
 * operations can finish. Refused requests are judged by a null result plus the reason in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/assets.h"

#include "tests/support/engine_fixture.h"
#include "toolkit/core/scene_field.h"

using namespace platform;
using Orvane::Core::SceneManagement::SceneField;

namespace {

class SceneByPathTest : public test::EngineTest {
protected:
    // Two empty scenes under an asset root of their own.
    void SetUp() override {
        EngineTest::SetUp();
        // The old root and the old build list are each saved before being replaced, since TearDown
        // has nothing else to restore them from.
        oldRoot = Assets::Root();
        root = std::filesystem::temp_directory_path() / ("quellix-scene-paths-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "assets/scenes/levels");
        for (const char* file : {"assets/scenes/boot.json", "assets/scenes/levels/level_01.json"})
            std::ofstream(root / file) << R"({"objects": [{"name": "Only"}]})";
        Assets::SetRoot(root.string());
        oldBuild = SceneManager::BuildList();
        SceneManager::SetBuildList({"assets/scenes/boot.json", "assets/scenes/levels/level_01.json"});
    }
    void TearDown() override {
        EngineTest::TearDown();
        SceneManager::SetBuildList(oldBuild);
        Assets::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
    }
    std::string oldRoot;
    std::vector<std::string> oldBuild;
    std::filesystem::path root;
};

}  // namespace

TEST_F(SceneByPathTest, TheShortFormOfAScenePathLoadsAndUnloadsIt) {
    const SceneField field("scenes/levels/level_01");
    struct Case {
        std::string path;
        int index;
    };
    // Either end may be left off on its own: "assets/scenes/boot" lacks the ending,
    // "scenes/boot.json" lacks the root folder, and both give 0. Folders below it still count, so
    // a bare "boot" gives -1 just like a name that does not exist.
    for (const Case& c : {Case{field, 1}, Case{field.SceneAssetPath(), 1}, Case{"assets/scenes/boot", 0},
                          Case{"scenes/boot.json", 0}, Case{"scenes/nope", -1}, Case{"boot", -1}})
        EXPECT_EQ(SceneManager::ResolveBuildIndex(c.path), c.index) << c.path;

    auto load = SceneManager::LoadSceneAsync(std::string(field));
    ASSERT_TRUE(load) << (Log::Entries().empty() ? "" : Log::Entries().back().message);
    Frames(3);
    ASSERT_TRUE(load->IsDone());
    ASSERT_FALSE(load->Failed()) << load->Error();
    Scene* scene = SceneManager::GetSceneByPath(field.SceneAssetPath());
    ASSERT_NE(scene, nullptr) << "a loaded scene reports its full asset path";

    auto unload = SceneManager::UnloadSceneAsync(std::string(field));
    ASSERT_TRUE(unload);
    Frames(2);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(SceneManager::GetSceneByPath(field.SceneAssetPath()), nullptr);
}

TEST_F(SceneByPathTest, AFailedLoadOrUnloadSaysWhy) {
    struct Case {
        std::function<bool()> start;
        const char* why;
    };
    // The cast in the last row picks the Scene pointer overload, as a bare nullptr could also
    // match a string parameter.
    const Case cases[] = {
        {[] { return SceneManager::LoadSceneAsync("scenes/nope") != nullptr; }, "'scenes/nope': it is not in the build list"},
        {[] { return SceneManager::UnloadSceneAsync("scenes/boot") != nullptr; }, "'scenes/boot': no scene of that path is loaded"},
        {[] { return SceneManager::UnloadSceneAsync(5) != nullptr; }, "build index 5: no such scene is loaded"},
        {[] { return SceneManager::UnloadSceneAsync(static_cast<Scene*>(nullptr)) != nullptr; }, "none was given"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        EXPECT_FALSE(c.start());
        EXPECT_TRUE(Log::Contains(c.why)) << c.why;
    }
    auto load = SceneManager::LoadSceneAsync(0);
    Frames(3);
    ASSERT_TRUE(load->IsDone());
    // No frame runs between this request and the next one, so the first unload is still pending
    // when the second is refused.
    ASSERT_TRUE(SceneManager::UnloadSceneAsync("scenes/boot"));
    Log::Clear();
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("scenes/boot"));
    EXPECT_TRUE(Log::Contains("already being unloaded"));
}
