// `quellix play --level-file FILE` through the real game in this process, on
// the offscreen back end with its virtual clock: the game starts in that
// level, an edit of the file reloads it while it plays, and an edit that
// breaks the file is named in the log while the level on screen plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/core/game_registry.h"
#include "game/level_flow/level_controller.h"
#include "game/level_objects/entity.h"
#include "platform/app/app.h"
#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "tests/game/game_session.h"
#include "tests/storage/temp_dir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string Level(const std::string& blockName) {
    return R"({"objects": [{"id": 1, "name": "Trial", "components": [{"type": "LevelRoot"}], "children": [
        {"id": 2, "prefab": "assets/prefabs/stand.json", "name": "Stand", "transform": {"position": [0, -0.5, 0], "scale": [2.4, 0.5, 2.4]}},
        {"id": 3, "prefab": "assets/prefabs/block_fall.json", "name": ")" + blockName + R"(", "transform": {"position": [0, 0.5, 0]}}]}]})";
}

// Writes the file and moves its time on, so the change shows however fast the frames run.
void Edit(const std::string& path, const std::string& text) {
    const auto before = fs::last_write_time(path);
    std::ofstream(path) << text;
    fs::last_write_time(path, before + std::chrono::seconds(2));
}

std::vector<std::string> LevelObjectNames() {
    std::vector<std::string> names;
    if (LevelController* c = LevelController::Instance.GetOrNull(); c && c->_levelEntities)
        for (const Ref<Entity>& e : *c->_levelEntities)
            if (e) names.push_back(e->GetGameObject().Name());
    return names;
}

size_t EventsOf(const std::string& kind) {
    size_t n = 0;
    for (const nlohmann::json& e : EventStream::Captured()) n += e.value("kind", "") == kind;
    return n;
}

// Frames until `done`, at most `frames` of them.
bool StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        if (!App::Step()) return false;
    }
    return done();
}

TEST(LevelFileWatchTest, AnEditedLevelFileReloadsWhilePlayingAndABrokenEditKeepsTheLevelOnScreen) {
    platform::testing::TempDir dir;
    const std::string level = dir.Path() + "/trial.json";
    std::ofstream(level) << Level("First Block");
    // The program name only locates the asset folder: any file of the source tree does.
    const std::string exe = std::string(QUELLIX_SOURCE_DIR) + "/README.md";
    const char* argv[] = {exe.c_str(), "play", "--offscreen", "180x320", "--level-file", level.c_str(),
                          "--data-dir", dir.Path().c_str()};
    Log::SetEchoToStderr(false);
    EventStream::SetCapture(true);
    EventStream::ClearCaptured();
    ASSERT_LT(App::Start(8, argv, RegisterGame), 0) << "the game did not start";

    ASSERT_TRUE(StepUntil([] { return EventsOf("level_start") == 1; }, 1200)) << "the level never appeared";
    EXPECT_EQ(LevelObjectNames(), std::vector<std::string>{"First Block"});
    const int index = LevelController::Instance->_currentLevel;

    Edit(level, Level("Second Block"));
    ASSERT_TRUE(StepUntil([] { return EventsOf("level_start") == 2; }, 600)) << "the edit was not reloaded";
    EXPECT_EQ(EventsOf("level_reload"), 1u);
    EXPECT_EQ(LevelObjectNames(), std::vector<std::string>{"Second Block"});
    EXPECT_EQ(LevelController::Instance->_currentLevel, index) << "the same level, reloaded";

    // A field of the wrong kind: named with the file, and nothing else happens.
    Log::Clear();
    Edit(level, R"({"objects": [{"id": 1, "name": "Trial", "components": [{"type": "LevelRoot"}, {"type": "Entity", "_mustFall": "yes"}]}]})");
    ASSERT_TRUE(StepUntil([] { return EventsOf("level_reload") == 2; }, 120)) << "the broken edit was not looked at";
    EXPECT_TRUE(Log::Contains(level)) << "the message names the file";
    EXPECT_TRUE(Log::Contains("_mustFall")) << "and the field";
    StepUntil([] { return false; }, 120);
    EXPECT_EQ(EventsOf("level_start"), 2u);
    EXPECT_FALSE(LevelController::Instance->IsBusy());
    EXPECT_EQ(LevelObjectNames(), std::vector<std::string>{"Second Block"}) << "the level on screen plays on";

    // A trial session leaves the player's progress alone.
    for (const nlohmann::json& e : EventStream::Captured()) {
        if (e.value("kind", "") == "store_save") {
            EXPECT_FALSE(e["values"].contains("LEVEL")) << e.dump();
        }
    }
    EXPECT_EQ(App::Finish(), 0);
    EventStream::SetCapture(false);
}

TEST(LevelFileWatchTest, ALevelThatIsNotThereIsACommandLineErrorAndABrokenFileAFailedStart) {
    if (!test::GameSession::Available()) GTEST_SKIP() << "built without the game program";
    platform::testing::TempDir dir;
    const std::string broken = dir.Path() + "/broken.json";
    std::ofstream(broken) << R"({"objects": [{"id": 1, "name": "Trial", "components": [{"type": "Nope"}]}]})";
    const std::string notALevel = dir.Path() + "/plain.json";
    std::ofstream(notALevel) << R"({"objects": [{"id": 1, "name": "Plain"}]})";
    const std::pair<std::string, int> cases[] = {
        {"--level 100000", 2}, {"--level-file '" + dir.Path() + "/missing.json'", 2},
        {"--level-file '" + broken + "'", 1}, {"--level-file '" + notALevel + "'", 1}};
    for (const auto& [args, expected] : cases) {
        int status = -1;
        test::GameSession::RunCommand("play --headless --frames 1 --data-dir '" + dir.Path() + "' " + args, &status);
        EXPECT_EQ(status, expected) << args;
    }
}

}  // namespace
