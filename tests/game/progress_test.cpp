// Stars, the level map, the finale and the restart question, through the
// real game (`quellix play --headless`): events, saves and the world dump.
// Level 0 is won by a tap at (0.5, 0.478) and lost by one at (0.5, 0.27).
#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/game_session.h"

using nlohmann::json;

namespace {

// The unnamed namespace keeps these helpers apart from those of the same name in
// playthrough_test.cpp, so both files can be linked into one test program. The entries must be
// whole JSON objects.
std::string Script(std::initializer_list<std::string> entries) {
    std::string out = "[";
    for (const std::string& e : entries) out += (out.size() > 1 ? ", " : "") + e;
    return out + "]";
}
// At(4.0, kWin) gives {"at": 4.000000, "tap": [0.5, 0.478]}.
std::string At(double t, const std::string& action) { return "{\"at\": " + std::to_string(t) + ", " + action + "}"; }
std::string Press(double t, const std::string& name) { return At(t, "\"press\": \"" + name + "\""); }

// These two are actions without a time, so they go through At() before Script() can take them.
const std::string kWin = R"("tap": [0.5, 0.478])";
const std::string kLose = R"("tap": [0.5, 0.27])";
// Ends in a space and wants the number the player sees, which is one more than the level index:
// "1" is level 0, whose stars are saved as STARS_0.
const std::string kMapNode = "Canvas/Column/Level Map/Map Scroll/Map Content/Map Level ";

// The value of `key` in the last store save that holds it, or -1.
int LastSaved(const test::GameEvents& events, const std::string& key) {
    // A later save without the key leaves the earlier value standing. -1 stays apart from a saved
    // 0, which is a real level.
    int value = -1;
    for (const json& e : events.OfKind("store_save"))
        if (e.contains("values") && e["values"].contains(key)) value = e["values"][key].get<int>();
    return value;
}
// Level indexes in the order they started, counted from 0; an event without one shows as -1.
std::vector<int> LevelStarts(const test::GameEvents& events) {
    std::vector<int> out;
    for (const json& e : events.OfKind("level_start")) out.push_back(e.value("level", -1));
    return out;
}
// An object absent from the dump reads as inactive.
bool Active(const json& dump, const std::string& path) {
    const json* o = test::DumpObject(dump, path);
    return o && o->value("active", false);
}
// Null when the component or its fields are absent; reading a colour out of that null throws and
// so fails the test.
json Fields(const json& dump, const std::string& path, const std::string& type) {
    const json* c = test::DumpComponent(dump, path, type);
    return c && c->contains("fields") ? (*c)["fields"] : json();
}
using test::LevelCount;

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameSession::Available()) GTEST_SKIP() << "built without the game program";
    }
};

TEST_F(ProgressTest, StarsCountTheBallsThrownAndTheBestIsSaved) {
    struct Case {
        const char* name;
        int stored;  // -1: no key, as in a save from before stars
        // The press on Map is left out, as its time depends on the length of the run; it is added
        // below.
        std::vector<std::string> script;
        int earned, saved;
    };
    const std::vector<Case> cases = {
        {"the first ball", -1, {At(4.0, kWin)}, 3, 3},
        {"a loss, try again, a win", -1, {At(4.0, kLose), Press(10.5, "Try Again Button"), At(15.0, kWin)}, 2, 2},
        {"a worse win keeps the better stars", 3, {At(4.0, kLose), Press(10.5, "Try Again Button"), At(15.0, kWin)}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameSession session;
        // The row with -1 writes nothing, so the game meets a store without the key, which is not
        // the same as a saved 0.
        if (c.stored >= 0) {
            ASSERT_TRUE(session.Save("STARS_0", c.stored));
        }
        // The map opened on the win screen shows the saved stars.
        const double end = c.script.size() > 1 ? 20.0 : 9.0;
        // The comma after each entry is right because the Map press follows as the last one. It
        // comes half a second before the end: at 8.5 s in the 9 s run and at 19.5 s in the 20 s
        // runs.
        std::string script = "[";
        for (const std::string& e : c.script) script += e + ", ";
        script += Press(end - 0.5, "Map Button") + "]";
        const test::GameEvents events = session.PlayFrames(script, static_cast<int>(60 * end));
        const auto stars = events.OfKind("stars");
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_EQ(stars[0]["earned"], c.earned);
        // "best" is the larger of the stored and the earned stars: in the last row 2 are earned
        // over a stored 3, and 3 stays.
        EXPECT_EQ(stars[0]["best"], c.saved);
        EXPECT_EQ(LastSaved(events, "STARS_0"), c.saved);
        // The win screen and the map show them.
        const json dump = session.Dump();
        for (int k = 0; k < 3; ++k) {
            const json win = Fields(dump, "Canvas/Column/Win Group/Win Panel/Win Stars/Star " + std::to_string(k), "Image");
            const json map = Fields(dump, kMapNode + "1/Stars/Star " + std::to_string(k), "Image");
            // A lit star is fully opaque, and 1.0 is exact in a float, so == works. The win screen
            // goes by this win and the map by the best: in the last row star 2 is dim here and lit
            // on the map.
            EXPECT_EQ(win["_color"][3].get<float>() == 1.0f, k < c.earned) << "win screen star " << k;
            EXPECT_EQ(map["_color"][3].get<float>() == 1.0f, k < c.saved) << "map star " << k;
        }
        // After a relaunch the map still shows them.
        session.PlayFrames(Script({Press(4.0, "Map Button")}), 60 * 5);
        // The second run uses the same session and so the store the first one left; this dump
        // shows what was saved, not what was still in memory.
        const json again = session.Dump();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Fields(again, kMapNode + "1/Stars/Star " + std::to_string(k), "Image")["_color"][3].get<float>() == 1.0f,
                      k < c.saved) << "map star " << k << " after a relaunch";
    }
}

// An old save (LEVEL and MAX_LEVEL, no stars) opens the map at its level:
// everything up to it playable, the rest locked; a bad stars value is read
// within 0 to 3.
TEST_F(ProgressTest, TheMapOpensAnOldSaveAtItsHighestLevelAndLocksTheRest) {
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(5));
    // STARS_1 belongs to level index 1, which is node 2 on the map.
    ASSERT_TRUE(session.Save("STARS_1", 9));
    const test::GameEvents events = session.PlayFrames(Script({Press(4.0, "Map Button")}), 60 * 5);
    const auto opened = events.OfKind("level_map");
    ASSERT_EQ(opened.size(), 1u);
    // "reached" counts the playable levels, 0 to 5, while "next" is an index, so 6 and 5 name the
    // same place.
    EXPECT_EQ(opened[0]["reached"], 6);
    EXPECT_EQ(opened[0]["next"], 5);
    const json dump = session.Dump();
    // Two nodes well inside, the last playable one, the first locked one and one far up the map.
    // Node 60 needs a list of at least 60 levels.
    for (int shown : {1, 2, 6, 7, 60}) {
        SCOPED_TRACE("node " + std::to_string(shown));
        const std::string node = kMapNode + std::to_string(shown);
        const bool reached = shown <= 6;
        // The fallback is the opposite of the expected value, so a button without the field fails
        // for reached and locked nodes alike.
        EXPECT_EQ(Fields(dump, node, "Button").value("_interactable", !reached), reached);
        EXPECT_EQ(Active(dump, node + "/Lock"), !reached);
        EXPECT_EQ(Active(dump, node + "/Marker"), shown == 6);
    }
    EXPECT_EQ(Fields(dump, kMapNode + "1/Stars/Star 0", "Image")["_color"][3].get<float>() < 1.0f, true)
        << "no stars saved for level 1";
    EXPECT_EQ(Fields(dump, kMapNode + "2/Stars/Star 2", "Image")["_color"][3].get<float>(), 1.0f) << "9 read as 3";
}

// A reached level plays from the map; a locked one does not.
TEST_F(ProgressTest, TheMapReplaysReachedLevelsOnly) {
    // Level 7 is index 6, one past the reached 5, so its press at 4.5 s must leave the map open
    // for the press on level 3, index 2, half a second later.
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(5));
    const test::GameEvents events = session.PlayFrames(
        Script({Press(4.0, "Map Button"), Press(4.5, "Map Level 7"), Press(5.0, "Map Level 3")}),
        60 * 9);
    EXPECT_EQ(LevelStarts(events), (std::vector<int>{5, 2}));
    const auto map = events.OfKind("level_map");
    ASSERT_FALSE(map.empty());
    // The last map event is the one that starts a level; -1 would mean it started none.
    EXPECT_EQ(map.back().value("play", -1), 2);
    // The current level goes back to the replayed one, while the highest is kept under its own
    // key.
    EXPECT_EQ(LastSaved(events, "LEVEL"), 2);
    EXPECT_EQ(LastSaved(events, "MAX_LEVEL"), 5) << "the highest level reached stays";
}

TEST_F(ProgressTest, TheMapScrollsWithADragAndTheDragPlaysNothing) {
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(0));
    const test::GameEvents events = session.PlayFrames(
        Script({Press(4.0, "Map Button"), At(4.5, R"("drag": [[0.5, 0.6], [0.5, 0.9]], "duration": 0.3)")}), 60 * 6);
    // The drag begins on the map and ends as a release there, which must not count as a press on a
    // level.
    EXPECT_EQ(LevelStarts(events), (std::vector<int>{0}));
    const json dump = session.Dump();
    const json* scroll = test::DumpComponent(dump, "Canvas/Column/Level Map/Map Scroll", "ScrollRect");
    ASSERT_NE(scroll, nullptr);
    // y grows upwards, so a drag from 0.6 to 0.9 pushes the content up. The bound is loose: it
    // asks for a clear scroll, not an exact distance.
    EXPECT_GT((*scroll)["state"].value("offset", 0.0f), 200.0f) << "dragged up: the later levels come into view";
}

TEST_F(ProgressTest, AfterTheLastLevelTheFinaleComesThenTheSecondRound) {
    const int count = LevelCount();
    const json solutions = test::SourceJson("tests/fixtures/levels/solutions.json");
    ASSERT_TRUE(solutions.is_object());
    const double tapAt = solutions.value("tapAt", 6.5);
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(count - 1));
    // Gives the total something besides the last level's stars, so a finale that counted just the
    // latest win would show 3 and not 5.
    ASSERT_TRUE(session.Save("STARS_0", 2));
    const test::GameEvents events = session.PlayFrames(
        Script({At(tapAt, "\"tap\": " + solutions["levels"].back()["win"].dump()), Press(tapAt + 8.0, "Next Button"),
                Press(tapAt + 13.5, "Finale Continue Button")}),
        static_cast<int>(60 * (tapAt + 14.0)));
    const auto finale = events.OfKind("finale");
    ASSERT_EQ(finale.size(), 1u);
    // The round about to begin, not the one just finished.
    EXPECT_EQ(finale[0]["round"], 2);
    EXPECT_EQ(finale[0]["stars"], 2 + 3) << "level 1's two and the last level's three";
    EXPECT_EQ(finale[0]["maxStars"], 3 * count);
    // Closing the finale loads nothing more: index count started once, under it.
    EXPECT_EQ(LevelStarts(events), (std::vector<int>{count - 1, count}));
    const json dump = session.Dump();
    EXPECT_FALSE(Active(dump, "Canvas/Column/Finale")) << "closed by its button";
    // The finale is closed by now, but the dump lists inactive objects too, so its text can still
    // be read.
    EXPECT_EQ(Fields(dump, "Canvas/Column/Finale/Finale Stars/Finale Stars Text", "Text").value("_text", ""),
              "5 / " + std::to_string(3 * count));
}

TEST_F(ProgressTest, TheFinaleWaitsForNextAndLeavingByTheMapSkipsIt) {
    const int count = LevelCount();
    test::GameSession session;
    // The last level is won as in the test above, but Map is pressed where Next was, and level 1
    // is picked half a second later.
    ASSERT_TRUE(session.StartAtLevel(count - 1));
    const json solutions = test::SourceJson("tests/fixtures/levels/solutions.json");
    const double tapAt = solutions.value("tapAt", 6.5);
    const test::GameEvents events = session.PlayFrames(
        Script({At(tapAt, "\"tap\": " + solutions["levels"].back()["win"].dump()), Press(tapAt + 8.0, "Map Button"),
                Press(tapAt + 8.5, "Map Level 1")}),
        static_cast<int>(60 * (tapAt + 14.0)));
    // The replay starts index 0, not count: choosing level 1 on the map does not begin the second
    // round.
    EXPECT_EQ(LevelStarts(events), (std::vector<int>{count - 1, 0}));
    EXPECT_TRUE(events.OfKind("finale").empty());
}

// "Back to level 1" asks first; below the highest level reached it also
// offers that level. Neither answer lowers the highest level.
TEST_F(ProgressTest, RestartAsksFirstAndOffersTheHighestLevel) {
    struct Case {
        const char* name;
        // Saved as LEVEL and MAX_LEVEL. When they are equal there is nothing higher to offer, and
        // continueTo is -1.
        int level, highest;
        const char* answer;
        std::vector<int> starts;
        int continueTo;
        const char* offer;  // the continue button's text
    };
    // The second-round row is built from the level count: index count + 5 is place 5 of round two,
    // shown as level 6, just as index 24 is shown as level 25.
    const int count = LevelCount();
    const std::vector<Case> cases = {
        {"yes", 7, 7, "Restart Yes Button", {7, 0}, -1, ""},
        {"no", 7, 7, "Restart No Button", {7}, -1, ""},
        {"continue from the highest", 2, 24, "Restart Continue Button", {2, 24}, 24, "Continue at level 25"},
        {"continue in the second round", 2, count + 5, "Restart Continue Button", {2, count + 5}, count + 5,
         "Continue at level 6, round 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameSession session;
        ASSERT_TRUE(session.Save("LEVEL", c.level));
        ASSERT_TRUE(session.Save("MAX_LEVEL", c.highest));
        const test::GameEvents events = session.PlayFrames(
            Script({Press(4.0, "Settings Button"), Press(4.6, "Restart Button"), Press(5.2, c.answer)}), 60 * 9);
        const auto asked = events.OfKind("restart_question");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0]["continueTo"], c.continueTo);
        EXPECT_EQ(LevelStarts(events), c.starts);
        // Holds for Yes as well, where the current level goes back to 0.
        EXPECT_EQ(LastSaved(events, "MAX_LEVEL"), c.highest);
        const json dump = session.Dump();
        EXPECT_FALSE(Active(dump, "Canvas/Column/Restart Confirm"));
        // Rows without an offer have no button text to compare. The dialog is already closed, and
        // the text is read from the inactive object.
        if (*c.offer) {
            EXPECT_EQ(Fields(dump, "Canvas/Column/Restart Confirm/Restart Dialog/Restart Continue Button/Restart Continue Label",
                             "Text").value("_text", ""), c.offer);
        }
    }
}

// Full scene paths in the order of the key presses, so a wrong closing order fails as surely as a
// wrong panel.
std::vector<std::string> BackKeyClosed(const test::GameEvents& events) {
    std::vector<std::string> out;
    for (const json& e : events.OfKind("back_key")) out.push_back(e.value("object", ""));
    return out;
}
// Each change of the goal line: showing, at which whole second.
std::vector<std::pair<bool, int>> GoalChanges(const test::GameEvents& events) {
    // The cast cuts the time to its whole second, 6.3 to 6, so the expected lists bear small
    // shifts in timing as long as no change crosses a second.
    std::vector<std::pair<bool, int>> out;
    for (const json& e : events.OfKind("goal")) out.emplace_back(e.value("showing", false), int(e.value("t", 0.0)));
    return out;
}

// Escape closes the restart question, then the settings under it, then the
// map; the goal line hides under each and is back before the throw.
TEST_F(ProgressTest, EscapeClosesTheRestartQuestionAndTheMapAndTheGoalComesBack) {
    // Two closings follow each other here, the question at 5.2 s and the settings at 5.8 s, before
    // the map is opened at 7.0 s and closed at 8.0 s.
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(0));
    const test::GameEvents events = session.PlayFrames(
        Script({Press(4.0, "Settings Button"), Press(4.6, "Restart Button"), At(5.2, R"("key": "Escape")"),
                At(5.8, R"("key": "AC Back")"), Press(7.0, "Map Button"), At(8.0, R"("key": "Escape")")}),
        60 * 9);
    EXPECT_EQ(BackKeyClosed(events), (std::vector<std::string>{"Canvas/Column/Restart Confirm",
                                                               "Canvas/Column/Settings Panel", "Canvas/Column/Level Map"}));
    EXPECT_EQ(LevelStarts(events), (std::vector<int>{0})) << "No, not Yes";
    // Shown at the level's start, hidden when the settings open at 4.0 s, and back at about 6.3 s,
    // once they have taken 0.5 s to close. The question opening and closing in between adds no
    // change, since the settings still cover the line.
    const std::vector<std::pair<bool, int>> expected = {{true, 3}, {false, 4}, {true, 6}, {false, 7}, {true, 8}};
    EXPECT_EQ(GoalChanges(events), expected);
    const json dump = session.Dump();
    for (const char* panel : {"Canvas/Column/Restart Confirm", "Canvas/Column/Settings Panel", "Canvas/Column/Level Map"})
        EXPECT_FALSE(Active(dump, panel)) << panel;
}

// Escape closes the finale as its button does, and the goal line waits for it.
TEST_F(ProgressTest, EscapeClosesTheFinaleAndTheGoalNeverShowsUnderIt) {
    const int count = LevelCount();
    const json solutions = test::SourceJson("tests/fixtures/levels/solutions.json");
    ASSERT_TRUE(solutions.is_object());
    const double tapAt = solutions.value("tapAt", 6.5);
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(count - 1));
    // With tapAt at 6.5, Next comes at 14.5 s, Escape at 20.0 s and the end at 20.5 s, which gives
    // the goal line half a second to return.
    const test::GameEvents events = session.PlayFrames(
        Script({At(tapAt, "\"tap\": " + solutions["levels"].back()["win"].dump()), Press(tapAt + 8.0, "Next Button"),
                At(tapAt + 13.5, R"("key": "Escape")")}),
        static_cast<int>(60 * (tapAt + 14.0)));
    const auto finale = events.OfKind("finale");
    ASSERT_EQ(finale.size(), 1u);
    EXPECT_EQ(BackKeyClosed(events), (std::vector<std::string>{"Canvas/Column/Finale"}));
    EXPECT_FALSE(Active(session.Dump(), "Canvas/Column/Finale"));
    const auto goals = events.OfKind("goal");
    ASSERT_FALSE(goals.empty());
    EXPECT_TRUE(goals.back().value("showing", false)) << "back once the finale is closed";
    // Showings before the winning tap belong to the last level and are let through. From the tap
    // on, each one must come after the Escape.
    for (const json& g : goals) {
        if (g.value("showing", false) && g.value("t", 0.0) > tapAt) {
            EXPECT_GT(g.value("t", 0.0), tapAt + 13.5) << "the goal line showed under the finale";
        }
    }
}

// A level played from the map starts as any level does: a tap while it
// slides in throws nothing, and its goal line (level 1's hint too) shows.
TEST_F(ProgressTest, ALevelPlayedFromTheMapStartsWithItsGoalAndTakesTapsOnceItIsPlayable) {
    // Level 1 is chosen at 4.5 s and tapped at the winning spot at 5.0 s, too soon for it to have
    // started.
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(3));
    const test::GameEvents events = session.PlayFrames(
        Script({Press(4.0, "Map Button"), Press(4.5, "Map Level 1"), At(5.0, kWin)}), 60 * 9);
    EXPECT_EQ(LevelStarts(events), (std::vector<int>{3, 0}));
    // Looks at the whole run, so the early tap must not be kept and thrown later either.
    EXPECT_TRUE(events.Sounds("launch").empty()) << "the tap came while the level slid in";
    const auto goals = events.OfKind("level_goal");
    ASSERT_EQ(goals.size(), 2u) << "level 4's, then level 1's";
    // Shows that level 1 really started after the tap, without which the missing launch would
    // prove little.
    EXPECT_GT(goals[1].value("t", 0.0), 5.0);
    EXPECT_TRUE(goals[1].value("hint", false));
    // Nothing was thrown, so the last change has to be a showing one.
    EXPECT_TRUE(GoalChanges(events).back().first) << "showing until the first throw";
}

}  // namespace
