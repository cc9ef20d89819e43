// The first minute of the real game: the start panel over level 1, the goal
// line of each level and the sound setting. Level 0 is won by a tap at
// (0.5, 0.478) once the cover has gone (about 3.1 s).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

TEST_F(FirstMinuteTest, EachLevelStartsWithItsGoalOnceTheCoverHasGone) {
    test::GameSession session;
    // 240 frames are 4.0 s, so the dump is written 0.7 s after the tap at 3.3 s.
    const test::GameEvents events = session.PlayFrames(R"([{"at": 3.3, "tap": [0.5, 0.478]}])", 60 * 4);
    const auto goals = events.OfKind("level_goal");
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_GT(goals[0].value("mustFall", 0), 0);
    // The wording depends on the level: with mustStay 0 the term is GOAL_FALL, with 1 or more it
    // is GOAL_FALL_KEEP.
    EXPECT_EQ(goals[0].value("term", ""), goals[0].value("mustStay", 0) > 0 ? "GOAL_FALL_KEEP" : "GOAL_FALL");
    EXPECT_TRUE(Active(session.Dump(), "Canvas/Column/Goal Message")) << "still up 0.7 s after it came";
    EXPECT_FALSE(Active(session.Dump(), "Canvas/Column/Start Panel")) << "--skip-start";
}

TEST_F(FirstMinuteTest, SoundOffMutesEverySoundAndIsStoredAsSound) {
    const std::string script = R"([{"at": 3.3, "tap": [0.5, 0.478]}])";
    test::GameSession on;
    // The control run: the same script does make sounds with the default store, so the silence
    // below comes from the setting.
    EXPECT_FALSE(on.PlayScript(script, 8.0).OfKind("sound").empty());
    test::GameSession off;
    // Has to be saved before PlayScript, because the child process reads the store for itself.
    ASSERT_TRUE(off.Save("SOUND", 0));
    const test::GameEvents events = off.PlayScript(script, 8.0);
    EXPECT_TRUE(events.OfKind("sound").empty());
    EXPECT_FALSE(events.OfKind("level_end").empty()) << "the level played on in silence";
}
