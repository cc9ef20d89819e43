// The level tools against the real game, each in processes of its own:
// `quellix solve` gives for a tap what `quellix play` gives, `quellix verify`
// names a broken rule, and a recorded session replays to the same state hash.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/game/game_session.h"
#include "tests/storage/temp_dir.h"

using nlohmann::json;

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr double kTapTime = 3.0;  // solve's default: seconds after the level appears

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

class LevelToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameSession::Available()) GTEST_SKIP() << "built without the game program";
    }
};

// The frame a level appears in a run that starts at it from the saved progress.
int64_t AppearFrame(int level) {
    test::GameSession session;
    session.StartAtLevel(level);
    const test::GameEvents events = session.PlayScript("[]", 6.0);
    for (const json& e : events.all)
        if (e.value("kind", "") == "level_start") return e.value("frame", int64_t{-1});
    return -1;
}

TEST_F(LevelToolsTest, AnAttemptOfSolveEndsAsPlayEndsForTheSameTapOnEveryLevel) {
    platform::testing::TempDir out;
    int status = -1;
    const json build = ReadJson(std::string(QUELLIX_SOURCE_DIR) + "/assets/build.json");
    std::string files;
    for (size_t i = 2; i < build["scenes"].size(); ++i) files += " " + build["scenes"][i].get<std::string>();
    test::GameSession::RunCommand("solve" + files + " --grid 4x6 --jobs 2 --out '" + out.Path() + "'", &status);
    ASSERT_EQ(status, 0);
    const json report = ReadJson(out.Path() + "/report.json");
    ASSERT_TRUE(report.is_object());
    const int64_t appear = AppearFrame(0);
    ASSERT_GT(appear, 0);

    for (int level = 0; level < static_cast<int>(report["levels"].size()); ++level) {
        const json& taps = report["levels"][level]["tapsTried"];
        // One tap of each result the grid gave on this level: the one with the most
        // neighbours of the same result, since at a region's edge a millimetre decides.
        constexpr int kColumns = 4, kRows = 6;
        auto resultAt = [&](int c, int r) {
            return c < 0 || r < 0 || c >= kColumns || r >= kRows ? std::string() : taps[r * kColumns + c]["result"].get<std::string>();
        };
        std::map<std::string, std::pair<int, json>> samples;
        for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
            const std::string result = taps[i]["result"].get<std::string>();
            const int c = i % kColumns, r = i / kColumns;
            int same = 0;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) same += (dc || dr) && resultAt(c + dc, r + dr) == result;
            auto [it, added] = samples.emplace(result, std::pair{same, taps[i]["tap"]});
            if (!added && same > it->second.first) it->second = {same, taps[i]["tap"]};
        }
        for (const auto& [result, sample] : samples) {
            const json& tap = sample.second;
            SCOPED_TRACE(report["levels"][level].value("level", "") + " " + result + " " + tap.dump());
            // The tap goes down kTapTime after the level appears, as in the solver.
            const int64_t press = appear + std::llround(kTapTime / kDt);
            const double at = double(press - 1) * kDt - 1e-6;
            test::GameSession session;
            session.StartAtLevel(level);
            const test::GameEvents events =
                session.PlayScript(json::array({{{"at", at}, {"tap", tap}}}).dump(), at + 16.0);
            int64_t appeared = -1;
            for (const json& e : events.all)
                if (e.value("kind", "") == "level_start") appeared = e.value("frame", int64_t{-1});
            ASSERT_EQ(appeared, appear) << "every level appears on the same frame";
            const bool won = !events.AnalyticsLevels("LevelWin").empty();
            const bool lost = !events.AnalyticsLevels("LevelLose").empty();
            if (result == "win") EXPECT_TRUE(won && !lost);
            else if (result == "lose") EXPECT_TRUE(lost && !won);
            else if (result == "no launch") EXPECT_FALSE(won || lost) << "a tap a button takes decides nothing";
            else EXPECT_FALSE(won) << "a miss never wins";
        }
    }
    EXPECT_GT(report.value("attempts", 0), 0);
    EXPECT_TRUE(std::ifstream(out.Path() + "/summary.png").good());
    EXPECT_TRUE(std::ifstream(out.Path() + "/level_01.png").good());
    EXPECT_TRUE(std::ifstream(out.Path() + "/level_01_preview.png").good());
    for (const json& t : report["levels"][0]["tapsTried"]) EXPECT_TRUE(t.contains("moved")) << t.dump();
}

TEST_F(LevelToolsTest, VerifyNamesTheLevelAndTheRuleItBreaks) {
    // A level that no tap can win: the block to bring down stands in the middle of a huge stand.
    platform::testing::TempDir dir;
    const std::string level = dir.Path() + "/unwinnable.json";
    std::ofstream(level) << R"({"objects": [{"id": 1, "name": "Level", "components": [{"type": "LevelRoot"}], "children": [
        {"id": 2, "prefab": "assets/prefabs/pedestal.json", "name": "Pedestal", "transform": {"position": [0, -0.5, 0], "scale": [60, 0.5, 60]}},
        {"id": 3, "prefab": "assets/prefabs/block_fall.json", "name": "Faller", "transform": {"position": [0, 0.5, 0]}}]}]})";
    int status = -1;
    const std::string out = test::GameSession::RunCommand("verify '" + level + "' --grid 3x4", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("unwinnable.json: FAILS winnable"), std::string::npos) << out;
}

TEST_F(LevelToolsTest, VerifyRefusesALevelWhoseWinsSkipWhatItTeachesAndNamesAnUnknownMechanic) {
    // The orange stands on the stand beside a glass pane: every win knocks it off, none breaks the glass.
    platform::testing::TempDir dir;
    const char* level = R"({"objects": [{"id": 1, "name": "Level", "components": [{"type": "LevelRoot", "teaches": TEACHES}], "children": [
        {"id": 2, "prefab": "assets/prefabs/stand.json", "name": "Stand", "transform": {"position": [0, -0.5, 0], "scale": [1.4, 0.5, 1.4]}},
        {"id": 3, "prefab": "assets/prefabs/block_fall.json", "name": "Orange", "transform": {"position": [0, 0.5, 0]}},
        {"id": 4, "prefab": "assets/prefabs/glass.json", "name": "Pane", "transform": {"position": [2.2, 0.5, 0], "scale": [0.3, 1, 1]}}]}]})";
    struct Case {
        const char *teaches, *rule;
    } cases[] = {{R"(["glass"])", "FAILS mechanics that matter: 0 of"},
                 {R"(["glas"])", "FAILS teaches: 'glas' is not a mechanic"},
                 {"[]", "FAILS teaches: the level has bombs, glass or vortexes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teaches);
        std::string text = level;
        text.replace(text.find("TEACHES"), 7, c.teaches);
        const std::string file = dir.Path() + "/teaches.json";
        std::ofstream(file) << text;
        int status = -1;
        const std::string out = test::GameSession::RunCommand("verify '" + file + "' --grid 5x8 --jobs 2", &status);
        EXPECT_EQ(status, 1);
        EXPECT_NE(out.find(c.rule), std::string::npos) << out;
    }
}

TEST_F(LevelToolsTest, ARecordedSessionReplaysInANewProcessToTheSameStateHash) {
    // Two levels, a loss, one more shot after a video, another loss, a retry and a win.
    test::GameSession session;
    const std::string recording = session.DataDir() + "/session.json";
    int status = -1;
    const std::string recorded = test::GameSession::RunCommand(
        "play --headless --events --ads finished --data-dir '" + session.DataDir() + "' --seconds 50 --input '" +
            test::LevelFixture("whole_session.json") + "' --record '" + recording + "'",
        &status);
    ASSERT_EQ(status, 0);
    for (const char* step : {"\"LevelWin\"", "\"LevelLose\"", "\"WatchAdd\"", "\"ReloadLevel\""})
        EXPECT_NE(recorded.find(step), std::string::npos) << "the session has no " << step;
    const json file = ReadJson(recording);
    ASSERT_TRUE(file.is_object());
    const std::string hash = file.value("hash", "");
    ASSERT_EQ(hash.size(), 16u);
    EXPECT_TRUE(file["settings"].contains("store"));
    EXPECT_TRUE(file["build"].contains("version"));

    const std::string replayed = test::GameSession::RunCommand("play --replay '" + recording + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(replayed.find("state hash " + hash), std::string::npos) << replayed;
}

TEST_F(LevelToolsTest, AReplayOfAnAlteredRecordingReportsTheDifference) {
    test::GameSession session;
    const std::string recording = session.DataDir() + "/session.json";
    int status = -1;
    test::GameSession::RunCommand("play --headless --ads failed --data-dir '" + session.DataDir() + "' --seconds 8 --input '" +
                               test::LevelFixture("lose_level_0.json") + "' --record '" + recording + "'",
                           &status);
    ASSERT_EQ(status, 0);
    json file = ReadJson(recording);
    file["inputs"] = json::array();  // the tap taken out: the level is never played
    std::ofstream(recording) << file.dump();
    test::GameSession::RunCommand("play --replay '" + recording + "'", &status);
    EXPECT_EQ(status, 1);
}

}  // namespace
