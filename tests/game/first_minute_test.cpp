// The first minute of the real game: the start panel over level 1, the goal
// line of each level and the cards of new pieces, the bar, why a loss was
// lost, the win before the video, and the sound setting. Level 0 is won by a tap at
// (0.5, 0.478) once the cover has gone (3.52 s).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "tests/game/game_session.h"

using nlohmann::json;

namespace {

// A path the dump lacks counts as inactive, as does a missing dump, so an expected false also
// holds for an object that does not exist.
bool Active(const json& dump, const std::string& path) {
    const json* o = test::DumpObject(dump, path);
    return o && o->value("activeInHierarchy", o->value("active", false));
}

class FirstMinuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameSession::Available()) GTEST_SKIP() << "built without the game program";
    }
};

}  // namespace

TEST_F(FirstMinuteTest, TheStartPanelTakesTheFirstTapWithoutLaunchingAndTheGoalFollowsIt) {
    test::GameSession session;
    session.skipStart = false;
    // Both taps hit the same point: the one at 4.0 s is meant for the panel, the one at 5.0 s for
    // the game beneath. The time of the single launch below tells which of them fired the ball.
    const std::string script = R"([{"at": 4.0, "tap": [0.5, 0.478]}, {"at": 5.0, "tap": [0.5, 0.478]}])";
    const test::GameEvents events = session.PlayFrames(script, 60 * 6);
    std::vector<std::string> clicked;
    // The last part of the hierarchy path is the object's name: "A/B/Start Button" gives "Start
    // Button".
    for (auto& e : events.OfKind("ui_click")) clicked.push_back(std::filesystem::path(e.value("object", "")).filename());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Start Button"}));
    const auto launches = events.Sounds("launch");
    ASSERT_EQ(launches.size(), 1u) << "the tap on the start panel launched nothing";
    EXPECT_GE(launches[0].value("t", 0.0), 5.0);
    const auto goals = events.OfKind("level_goal");
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_GT(goals[0].value("t", 0.0), 4.0) << "no goal under the start panel";
    EXPECT_FALSE(Active(session.Dump(), "Canvas/Column/Start Panel"));
}

// The goal line through the settings, a throw, a one-more-shot and a retry
// of level 1 (a tap at (0.5, 0.27) loses it with the striped blocks up).
TEST_F(FirstMinuteTest, TheGoalStaysUntilTheThrowAndComesBackAfterSettingsAOneMoreShotAndARetry) {
    test::GameSession session;
    const std::string script = R"([{"at": 4.0, "press": "Settings Button"}, {"at": 4.6, "press": "Settings Button"},
        {"at": 6.0, "tap": [0.5, 0.27]}, {"at": 12.0, "press": "Retry Button"}, {"at": 19.5, "tap": [0.5, 0.27]},
        {"at": 26.0, "press": "Try Again Button"}])";
    const test::GameEvents events = session.PlayScript(script, 29.0, "--ads finished");
    std::vector<std::pair<bool, int>> changes;  // showing, at which whole second
    for (const auto& e : events.OfKind("goal")) changes.emplace_back(e.value("showing", false), int(e.value("t", 0.0)));
    const std::vector<std::pair<bool, int>> expected = {
        {true, 3},    // the level is playable
        {false, 4},   // settings open
        {true, 5},    // settings closed (0.5 s of closing)
        {false, 6},   // the throw
        {true, 18},   // the one more shot uncovers the level
        {false, 19},  // the second throw
        {true, 28},   // the retry's level
    };
    EXPECT_EQ(changes, expected);
    const auto goals = events.OfKind("level_goal");
    ASSERT_EQ(goals.size(), 3u) << "one line for each attempt";
    for (const auto& goal : goals) {
        EXPECT_EQ(goal.value("term", ""), "GOAL_FALL");
        EXPECT_TRUE(goal.value("hint", false)) << "level 1 says how to throw";
        EXPECT_EQ(goal["cards"], json::array()) << "striped blocks get no card";
    }
}

namespace {

// The kind of piece a prefab makes, by its file name.
std::string KindOfPrefab(const std::string& prefab) {
    const std::string name = std::filesystem::path(prefab).stem().string();
    for (auto [prefix, kind] : {std::pair{"block_fall", "must_fall"}, {"block_stay", "must_stay"},
                                {"block_either", "either_way"}, {"bomb", "bomb"}, {"glass", "glass"},
                                {"vortex", "vortex"}})
        if (name.rfind(prefix, 0) == 0) return kind;
    return "";
}

// Every kind of piece of each level of the build, in level order.
std::vector<std::set<std::string>> KindsOfEveryLevel() {
    std::vector<std::set<std::string>> levels;
    std::ifstream file(QUELLIX_SOURCE_DIR "/assets/build.json");
    const json build = json::parse(file);
    for (const json& path : build["scenes"]) {
        if (path.get<std::string>().find("/levels/") == std::string::npos) continue;
        std::ifstream level(std::string(QUELLIX_SOURCE_DIR "/") + path.get<std::string>());
        const std::string text((std::istreambuf_iterator<char>(level)), std::istreambuf_iterator<char>());
        std::set<std::string> kinds;
        for (size_t at = text.find("assets/prefabs/"); at != std::string::npos; at = text.find("assets/prefabs/", at + 1))
            if (std::string kind = KindOfPrefab(text.substr(at, text.find('"', at) - at)); !kind.empty())
                kinds.insert(kind);
        levels.push_back(kinds);
    }
    return levels;
}

int Bits(const std::set<std::string>& kinds) {
    const std::vector<std::string> order = {"must_fall", "must_stay", "either_way", "bomb", "glass", "vortex"};
    int bits = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (kinds.count(order[i])) bits |= 1 << i;
    return bits;
}

}  // namespace

// Whichever level first brings a kind of piece (the levels say which by
// their prefabs), a player who has won every level before it gets its card there.
TEST_F(FirstMinuteTest, TheFirstLevelOfEachNewPieceShowsItsCard) {
    const std::vector<std::set<std::string>> levels = KindsOfEveryLevel();
    ASSERT_GT(levels.size(), 10u);
    std::set<std::string> met;
    std::vector<std::string> introduced;
    for (size_t index = 0; index < levels.size(); ++index) {
        std::set<std::string> fresh;
        for (const std::string& kind : levels[index])
            if (!met.count(kind) && kind != "must_fall") fresh.insert(kind);
        if (!fresh.empty()) {
            SCOPED_TRACE("level index " + std::to_string(index));
            test::GameSession session;
            ASSERT_TRUE(session.StartAtLevel(static_cast<int>(index)));
            ASSERT_TRUE(session.Save("PIECES_MET", Bits(met)));
            const auto goals = session.PlayScript("[]", 4.0).OfKind("level_goal");
            ASSERT_EQ(goals.size(), 1u);
            std::set<std::string> cards;
            for (const json& card : goals[0]["cards"]) cards.insert(card.get<std::string>());
            EXPECT_EQ(cards, fresh);
            introduced.insert(introduced.end(), fresh.begin(), fresh.end());
        }
        met.insert(levels[index].begin(), levels[index].end());
    }
    std::sort(introduced.begin(), introduced.end());
    EXPECT_EQ(introduced, (std::vector<std::string>{"bomb", "either_way", "glass", "must_stay", "vortex"}));
}

// Level 2 brings the dotted block; winning it makes it known, so level 3, dotted too, has no card.
TEST_F(FirstMinuteTest, AWinMakesItsPiecesKnownAndTheCardGoes) {
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(1));
    const std::string script = R"([{"at": 6.5, "tap": [0.35, 0.78125]}, {"at": 11.0, "press": "Next Button"}])";
    const test::GameEvents events = session.PlayFrames(script, 60 * 15);
    ASSERT_EQ(events.AnalyticsLevels("LevelWin"), (std::vector<int>{1}));
    const auto goals = events.OfKind("level_goal");
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_EQ(goals[0]["cards"], json::array({"must_stay"}));
    EXPECT_FALSE(goals[0].value("hint", true)) << "the throwing line is level 1's";
    EXPECT_EQ(goals[1]["cards"], json::array());
    const json dump = session.Dump();
    const json* store = test::DumpComponent(dump, "Level Goal", "LevelGoal");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ((*store)["state"].value("newPieces", -1), 0);
}

// A save from before the cards knows no pieces; past a piece's first level it is no news all the same.
TEST_F(FirstMinuteTest, ALaterLevelOfASaveWithoutKnownPiecesShowsNoCard) {
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(52));
    const auto goals = session.PlayScript("[]", 4.0).OfKind("level_goal");
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0]["cards"], json::array());
}

// The bar counts fallen striped blocks only: empty before the throw, even with dotted ones standing.
TEST_F(FirstMinuteTest, TheBarStartsEmptyAndALossSaysWhy) {
    struct Case {
        const char* name;
        int level;
        const char* lose;  // a losing tap
        const char* reason;
        const char* shown;
    };
    const Case cases[] = {
        {"striped still up", 0, "[0.5, 0.27]", "LOSE_FALL_LEFT", "Striped blocks are still up"},
        {"a dotted block fell", 1, "[0.25, 0.46875]", "LOSE_STAY_FELL", "A dotted block fell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameSession before;
        ASSERT_TRUE(before.StartAtLevel(c.level));
        before.PlayFrames("[]", 60 * 6);
        const json still = before.Dump();
        const json* fill = test::DumpComponent(still, "Canvas/Column/Top Bar/Progress Back/Progress Fill", "Image");
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ((*fill)["fields"].value("_fillAmount", -1.0), 0.0) << "nothing has fallen yet";

        test::GameSession session;
        ASSERT_TRUE(session.StartAtLevel(c.level));
        session.PlayFrames(std::string(R"([{"at": 6.5, "tap": )") + c.lose + "}]", 60 * 14);
        const json dump = session.Dump();
        const json* lose = test::DumpComponent(dump, "Canvas/Column/Lose Group/Lose Screen", "LevelFailController");
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ((*lose)["state"].value("reason", ""), c.reason);
        const json* text = test::DumpComponent(dump, "Canvas/Column/Lose Group/Lose Panel/Lose Reason", "Text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ((*text)["fields"].value("_text", ""), c.shown);
        EXPECT_TRUE(Active(dump, "Canvas/Column/Lose Group/Lose Panel/Lose Reason"));
        // Blocks fall on while a loss is waited for; the lose screen's bar shows where they ended.
        const json* bar = test::DumpComponent(dump, "Canvas/Column/Top Bar/Progress Back/Progress Fill", "Image");
        const json* level = test::DumpComponent(dump, "Level Controller", "LevelController");
        ASSERT_TRUE(bar && level);
        EXPECT_FLOAT_EQ((*bar)["fields"].value("_fillAmount", -1.0f), (*level)["state"].value("progress", -2.0f));
    }
}

// A video due at a win (the fifth level end of the launch, at level index 7)
// waits for Next: the win, its sound and confetti come first.
TEST_F(FirstMinuteTest, TheWinScreenShowsBeforeTheVideoWhichComesWithNext) {
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(7));
    const std::string script = R"([{"at": 6.5, "tap": [0.65, 0.53125]}, {"at": 14.0, "press": "Try Again Button"},
        {"at": 20.0, "tap": [0.65, 0.53125]}, {"at": 27.5, "press": "Try Again Button"},
        {"at": 33.5, "tap": [0.55, 0.65625]}, {"at": 39.5, "press": "Next Button"}])";
    const test::GameEvents events = session.PlayScript(script, 42.0, "--ads finished");
    ASSERT_EQ(events.OfKind("level_end").size(), 5u);
    const json win = events.OfKind("level_end").back();
    ASSERT_TRUE(win.value("win", false));
    const auto videos = events.OfKind("ad_request", [](const json& e) { return e.value("placement", "") == "video"; });
    ASSERT_EQ(videos.size(), 1u) << "the fifth level end brings one";
    const auto next = events.OfKind("ui_click", [](const json& e) {
        return e.value("object", "").find("Next Button") != std::string::npos;
    });
    ASSERT_EQ(next.size(), 1u);
    EXPECT_GT(videos[0].value("frame", 0), next[0].value("frame", 0)) << "after Next";
    EXPECT_LE(videos[0].value("frame", 0), next[0].value("frame", 0) + 2) << "at once";
    ASSERT_FALSE(events.Sounds("win").empty());
    EXPECT_EQ(events.Sounds("win")[0].value("frame", 0), win.value("frame", -1));
}

TEST_F(FirstMinuteTest, SoundOffMutesEverySoundAndIsStoredAsSound) {
    const std::string script = R"([{"at": 3.6, "tap": [0.5, 0.478]}])";
    test::GameSession on;
    EXPECT_FALSE(on.PlayScript(script, 8.0).OfKind("sound").empty());
    test::GameSession off;
    ASSERT_TRUE(off.Save("SOUND", 0));
    const test::GameEvents events = off.PlayScript(script, 8.0);
    EXPECT_TRUE(events.OfKind("sound").empty());
    EXPECT_FALSE(events.OfKind("level_end").empty()) << "the level played on in silence";
}
