/*
 * Plays one scripted run from the boot scene into level 1 in two ways: in process through the
 * fixture, and as a child process of the built program. Story reduces each event stream to short
 * lines, and both streams must match kWinStory, which holds the two ways of running to the same
 * order of events. The child process test then starts the program again on the same data folder to
 * see that the saved level is picked up. That part is compiled only when QUELLIX_BINARY is
 * defined.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/boot/transition_controller.h"
#include "game/level_flow/level_controller.h"
#include "platform/input/input_system.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/game_flow_fixture.h"

using namespace platform;
using nlohmann::json;

namespace {

// The first tap wins level 0 and the press at 9.0 s asks for the next level. A run of 12 s leaves
// 3 s for level 1 to load and end.
constexpr const char* kWinScript = R"([{"at": 5.0, "tap": [0.5, 0.5]}, {"at": 9.0, "press": "Next Button"}])";

// The events that tell the story of a run, one short line each, in order.
std::vector<std::string> Story(const std::vector<json>& events) {
    // Kinds not listed here are dropped, so a new kind of event does not break the comparison. A
    // number that is absent shows as -1.
    std::vector<std::string> out;
    for (auto& e : events) {
        std::string kind = e.value("kind", "");
        if (kind == "scene_loaded" || kind == "scene_unloaded")
            out.push_back(kind + " " + std::filesystem::path(e.value("path", "")).stem().string());
        else if (kind == "store_save")
            out.push_back("store_save LEVEL=" + std::to_string(e["values"].value("LEVEL", -1)));
        else if (kind == "level_end")
            out.push_back(std::string("level_end ") + (e.value("win", false) ? "win " : "lose ") +
                          std::to_string(e.value("level", -1)));
        else if (kind == "analytics")
            out.push_back("analytics " + e.value("name", "") + " " + std::to_string(e["params"].value("Level", -1)));
    }
    return out;
}

// The order matters: boot is unloaded only after level 0 is loaded and saved. Level 1 is won
// without a tap of its own, because it is already complete when it starts.
const std::vector<std::string> kWinStory = {
    "scene_loaded boot",         "scene_loaded game",   "scene_loaded level_0",   "store_save LEVEL=0",
    "scene_unloaded boot",       "level_end win 0",     "analytics LevelWin 0",   "scene_unloaded level_0",
    "scene_loaded level_1",      "store_save LEVEL=1",  "level_end win 1",        "analytics LevelWin 1",
};

class GameFlowRunTest : public test::GameFlowTest {};

// From the boot scene: the splash brings the game up, a scripted tap wins
// level 0, the win screen's button loads level 1 behind the cover.
TEST_F(GameFlowRunTest, AScriptedTapWinsLevelZeroAndTheNextButtonLoadsLevelOneBehindTheCover) {
    ASSERT_TRUE(InputSystem::Script().Parse(kWinScript, "flow script"));
    ASSERT_NE(SceneManager::LoadSceneNow(ScenePath("boot"), 0), nullptr);
    bool coveredAtSwap = false, sawLevelOne = false;
    // Steps one frame at a time for 720 frames, because the state of the cover has to be read in
    // the very frame in which level 1 appears; by the end of the run it has moved on.
    for (int i = 0; i < 60 * 12; ++i) {
        Frames(1);
        if (!sawLevelOne && SceneManager::GetSceneByPath(ScenePath("level_1"))) {
            sawLevelOne = true;
            auto* cover = Find("Canvas/Cover")->GetComponent<RectTransform>();
            // This pivot and these anchors are the pose in which the cover lies over the screen.
            coveredAtSwap = cover->Pivot() == glm::vec2(0.0f, 0.5f) && cover->AnchorMin() == glm::vec2(0.0f) &&
                            cover->AnchorMax() == glm::vec2(0.0f);
        }
    }
    EXPECT_EQ(Story(EventStream::Captured()), kWinStory);
    EXPECT_TRUE(coveredAtSwap) << "level 1 arrived while the cover was over the screen";
    // Still 1 although level 1 was won as well: the level is stored when it is loaded, not when it
    // ends.
    EXPECT_EQ(ServicesSystem::Store().GetInt("LEVEL", -1), 1);
    EXPECT_EQ(ServicesSystem::Store().GetInt("MAX_LEVEL", -1), 1);
    EXPECT_TRUE(Events("vibrate").empty()) << "vibration is off on a fresh install";
}

#ifdef QUELLIX_BINARY
// The same run through the program: `quellix play --headless` in a folder
// whose assets/build.json names the fixture scenes, saving to --data-dir.
class GameFlowCommandTest : public test::GameFlowTest {
protected:
    // When the pipe cannot be opened, status keeps the caller's value, which is why the test
    // starts it at -1.
    std::vector<json> Play(const std::string& args, int* status) {
        // The program finds assets/build.json and the script by relative path, hence the change
        // into _root. Its error output is dropped so that it cannot mix with the test's own.
        std::string command = "cd '" + _root.Path() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                              QUELLIX_BINARY + "' play --headless --events --data-dir '" + _data.Path() + "' " +
                              args + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::vector<json> events;
        if (!pipe) return events;
        std::array<char, 4096> line;
        while (fgets(line.data(), line.size(), pipe)) {
            // With exceptions off, a line that is not JSON gives a discarded value, which is not
            // an object and is skipped.
            json e = json::parse(line.data(), nullptr, false);
            if (e.is_object()) events.push_back(e);
        }
        int raw = pclose(pipe);
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return events;
    }
    // Lives as long as the test, so a second Play finds the store the first one left.
    platform::testing::TempDir _data;
};

TEST_F(GameFlowCommandTest, PlayHeadlessWinsWithAScriptAndTheNextRunStartsFromTheSavedLevel) {
    std::ofstream(_root.Path() + "/win.json") << kWinScript;
    int status = -1;
    auto first = Play("--seconds 12 --input win.json", &status);
    // A shell reports a child ended by SIGABRT, signal 6, as 128 + 6 = 134.
    EXPECT_EQ(status, 0) << "134: the program aborted on its way out";
    EXPECT_EQ(Story(first), kWinStory);
    EXPECT_TRUE(std::filesystem::exists(_data.Path() + "/quellix.db")) << "--data-dir holds the store";

    // No script this time: 400 frames, about 6.7 s, are enough to get from boot to the level.
    auto second = Play("--frames 400", &status);
    EXPECT_EQ(status, 0);
    auto story = Story(second);
    // Guards the index below; the first two lines of the story are the boot and game scenes.
    ASSERT_GE(story.size(), 3u);
    EXPECT_EQ(story[2], "scene_loaded level_1") << "the saved level is where the game starts again";
}
#endif

}  // namespace
