// The real game as a player meets it: `quellix play --headless` with scripted
// taps, presses, keys and window events, read back from the events stream and
// the world dump. Level 0 is lost by a tap at (0.5, 0.27) at 4 s (the lose
// screen comes at about 6.7 s) and won by one at (0.5, 0.478).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>

#include "tests/game/game_session.h"

using nlohmann::json;

namespace {

// Tests that lose level 0 place their later presses by the loss this tap brings about 2.7 s later,
// so a new time here moves all of theirs. It is a whole script entry, ready for Script() without
// At().
constexpr const char* kLoseTap = R"({"at": 4.0, "tap": [0.5, 0.27]})";

// Takes finished JSON objects and joins them unescaped. The size test finds the first entry: `out`
// is one character long until something follows the "[", so no comma leads the list, and no
// entries at all give "[]".
std::string Script(std::initializer_list<std::string> entries) {
    std::string out = "[";
    for (const std::string& e : entries) out += (out.size() > 1 ? ", " : "") + e;
    return out + "]";
}
// `action` is a bare member such as "tap": [0.5, 0.27], without braces. std::to_string writes six
// decimals, so At(4.5, ...) begins {"at": 4.500000.
std::string At(double t, const std::string& action) { return "{\"at\": " + std::to_string(t) + ", " + action + "}"; }
// The name goes between the quotes as it is, so it must hold no quote or backslash.
std::string Press(double t, const std::string& name) { return At(t, "\"press\": \"" + name + "\""); }

// Keeps load order and cuts each path to its bare file name, so the expected lists need no folder
// or extension. An event without a path stays in as an empty name and makes the comparison fail
// instead of dropping out.
std::vector<std::string> LoadedScenes(const test::GameEvents& events) {
    std::vector<std::string> out;
    for (auto& e : events.OfKind("scene_loaded"))
        out.push_back(std::filesystem::path(e.value("path", "")).stem().string());
    return out;
}
// One entry per end, in order, true for a win. An event without "win" counts as a loss.
std::vector<bool> LevelEnds(const test::GameEvents& events) {
    std::vector<bool> out;
    for (auto& e : events.OfKind("level_end")) out.push_back(e.value("win", false));
    return out;
}
// Neighbouring equal saves merged.
std::vector<int> Steps(std::vector<int> values) {
    // std::unique drops neighbours only: {0, 0, 1, 0} becomes {0, 1, 0}, so a return to an earlier
    // level still shows.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Gives a copy of the fields, or null when the component or its fields are not in the dump.
// Calling value() on that null throws, which gtest reports as a failure, so a wrong path cannot
// pass a text check.
json Fields(const json& dump, const std::string& path, const std::string& type) {
    const json* c = test::DumpComponent(dump, path, type);
    return c && c->contains("fields") ? (*c)["fields"] : json();
}
// An object that is not in the dump counts as inactive, so a check for false needs its path spelt
// exactly as in the scene.
bool Active(const json& dump, const std::string& path) {
    const json* o = test::DumpObject(dump, path);
    return o && o->value("active", false);
}
// A component without an "enabled" entry counts as enabled, while one that is not in the dump
// counts as disabled.
bool Enabled(const json& dump, const std::string& path, const std::string& type) {
    const json* c = test::DumpComponent(dump, path, type);
    return c && c->value("enabled", true);
}

using test::LevelCount;
using test::SourceJson;

class PlaythroughTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so a build without the game reports these
    // tests as skipped, not failed.
    void SetUp() override {
        if (!test::GameSession::Available()) GTEST_SKIP() << "built without the game program";
    }
};

TEST_F(PlaythroughTest, PastTheLastLevelTheListComesRoundAgainAndTheIndexKeepsCounting) {
    const int count = LevelCount();
    // The second part loads index count + 2 and expects level_03 in round two. That needs three
    // levels: with two, index 4 would be the first level of a third round.
    ASSERT_GE(count, 3);
    const json solutions = SourceJson("tests/fixtures/levels/solutions.json");
    ASSERT_TRUE(solutions.is_object());
    const json& last = solutions["levels"].back();
    // One solution per level is what makes back() the last level's; with a shorter list the tap
    // would belong to another level.
    ASSERT_EQ(static_cast<int>(solutions["levels"].size()), count);
    // Every later time is an offset from this one. With 6.5 the tap is followed by Next at 14.5 s,
    // the finale's button at 18.0 s and the second round's tap at 19.0 s.
    const double tapAt = solutions.value("tapAt", 6.5);
    {
        SCOPED_TRACE("Next after the last level");
        test::GameSession session;
        ASSERT_TRUE(session.StartAtLevel(count - 1));
        // A banner shows from level index 6: the view is a little wider, so the tap sits nearer the centre.
        // The finale comes over the first level of the second round; its button closes it.
        const std::string script = Script({At(tapAt, "\"tap\": " + last["win"].dump()), Press(tapAt + 8.0, "Next Button"),
                                           Press(tapAt + 11.5, "Finale Continue Button"),
                                           At(tapAt + 12.5, R"("tap": [0.5, 0.4792])")});
        // Sixty frames make one second: with tapAt at 6.5 the run lasts 25.5 s, or 1530 frames,
        // which leaves 6.5 s after the second tap for its win.
        const test::GameEvents events = session.PlayFrames(script, static_cast<int>(60 * (tapAt + 19.0)));
        // The second entry is the index count, not 0: the scene wraps to level_01 while wins and
        // saves go on counting.
        EXPECT_EQ(events.AnalyticsLevels("LevelWin"), (std::vector<int>{count - 1, count}));
        EXPECT_EQ(LoadedScenes(events), (std::vector<std::string>{"boot", "game", last.value("scene", ""), "level_01"}));
        // The run stops on the second win without another Next, so no count + 1 is expected here.
        EXPECT_EQ(Steps(events.SavedLevels()), (std::vector<int>{count - 1, count}));
        const json dump = session.Dump();
        // The second round shows its own numbers, not "61".
        EXPECT_EQ(Fields(dump, "Canvas/Column/Top Bar/Current Level/Current Level Label", "Text").value("_text", ""), "1");
        EXPECT_EQ(Fields(dump, "Canvas/Column/Top Bar/Next Level/Next Level Label", "Text").value("_text", ""), "2");
        EXPECT_TRUE(Active(dump, "Canvas/Column/Round Row/Round Label"));
        EXPECT_EQ(Fields(dump, "Canvas/Column/Round Row/Round Label/Round Label Text", "Text").value("_text", ""),
                  "Round 2");
    }
    {
        SCOPED_TRACE("a save from a longer level list");
        test::GameSession session;
        // An index beyond the list is neither cut to the last level nor written back wrapped. With
        // 60 levels, 62 loads the third scene, and both the win and the saves still say 62.
        ASSERT_TRUE(session.StartAtLevel(count + 2));
        const test::GameEvents events = session.PlayScript(Script({R"({"at": 4.0, "tap": [0.5, 0.514]})"}), 12.0);
        EXPECT_EQ(LoadedScenes(events), (std::vector<std::string>{"boot", "game", "level_03"}));
        EXPECT_EQ(events.AnalyticsLevels("LevelWin"), (std::vector<int>{count + 2}));
        EXPECT_EQ(Steps(events.SavedLevels()), (std::vector<int>{count + 2}));
    }
}

// Try again pressed just after the video closes, while the one-more-shot
// cover comes in: refused, so the level ends once, at the next loss.
TEST_F(PlaythroughTest, TryAgainUnderTheOneMoreShotCoverIsRefusedAndTheLevelEndsOnce) {
    test::GameSession session;
    // The continue group is up from 3 s after the loss; the video plays 5 s of real time.
    const std::string script = Script({kLoseTap, Press(10.5, "Retry Button"), Press(15.62, "Try Again Button"),
                                       At(20.0, R"("tap": [0.5, 0.27])")});
    // The video opened at 10.5 s ends near 15.5 s, so the press at 15.62 s falls just inside the
    // cover. The second tap loses at about 22.7 s, going by the first one's 2.7 s, and 26 s leaves
    // room for that.
    const test::GameEvents events = session.PlayFrames(script, 60 * 26, "--ads finished");
    // An ASSERT, because the next line reads element 0; an EXPECT would go on and index an empty
    // list.
    ASSERT_EQ(events.OfKind("ad_result").size(), 1u);
    EXPECT_EQ(events.OfKind("ad_result")[0]["result"], "finished");
    EXPECT_EQ(events.AnalyticsLevels("WatchAdd"), (std::vector<int>{0}));
    EXPECT_TRUE(events.AnalyticsLevels("ReloadLevel").empty()) << "Try again came under the one-more-shot cover";
    EXPECT_EQ(LevelEnds(events), (std::vector<bool>{false, false})) << "the first loss, then the one more shot's";
    EXPECT_EQ(events.AnalyticsLevels("LevelLose"), (std::vector<int>{0, 0}));
    EXPECT_EQ(LoadedScenes(events), (std::vector<std::string>{"boot", "game", "level_01"})) << "nothing reloaded";
    EXPECT_EQ(events.Sounds("lose").size(), 2u);
}

// The debug panel's Previous at level 0 asks for level -1: refused before
// anything stops, so the level still ends.
TEST_F(PlaythroughTest, ALoadOutOfRangeLeavesTheLevelPlaying) {
    // The first right click brings up the debug panel, so it has to come before the press on its
    // button. The second comes before the throw at 4.6 s, which must reach the scene.
    test::GameSession session;
    const std::string script = Script({At(3.6, R"("mouse": "right")"), Press(3.8, "Debug Previous"),
                                       At(4.4, R"("mouse": "right")"), At(4.6, R"("tap": [0.5, 0.478])")});
    const test::GameEvents events = session.PlayScript(script, 12.0, "--debug");
    EXPECT_EQ(events.AnalyticsLevels("LevelWin"), (std::vector<int>{0}));
    // A load that had gone ahead would add another scene after level_01.
    EXPECT_EQ(LoadedScenes(events), (std::vector<std::string>{"boot", "game", "level_01"}));
    EXPECT_EQ(events.Sounds("transition").size(), 2u) << "only the first level's cover";
}

// A rewarded video that ends as skipped: five seconds of real time in which
// game time, the retry countdown and the sounds stand still.
TEST_F(PlaythroughTest, AVideoAdFreezesGameTimeAndHoldsTheSounds) {
    // Both parts play the same script and differ in length alone. The video runs from 8 s to about
    // 13 s, so a 10 s run is dumped in the middle of it and a 15 s run after it.
    const std::string script = Script({kLoseTap, Press(8.0, "Retry Button")});
    {
        SCOPED_TRACE("during the video");
        test::GameSession session;
        const test::GameEvents events = session.PlayFrames(script, 60 * 10, "--ads skipped");
        const auto pauses = events.OfKind("game_pause");
        ASSERT_EQ(pauses.size(), 1u);
        EXPECT_EQ(pauses[0]["paused"], true);
        EXPECT_EQ(pauses[0]["reason"], "video_ad");
        EXPECT_EQ(events.OfKind("sounds_paused").size(), 1u);
        const json dump = session.Dump();
        const json* click = test::DumpComponent(dump, "Button Sound", "AudioSource");
        ASSERT_NE(click, nullptr);
        EXPECT_EQ((*click)["state"].value("paused", false), true) << "the button's click waits under the ad";
    }
    {
        SCOPED_TRACE("after the video");
        test::GameSession session;
        // 15 s of real time, 10 s of game time: the loss at 6.7 s leaves 6.7 s of the countdown.
        const test::GameEvents events = session.PlayFrames(script, 60 * 15, "--ads skipped");
        const auto pauses = events.OfKind("game_pause");
        // One event for the stop and one for the release; both are read by index below.
        ASSERT_EQ(pauses.size(), 2u);
        EXPECT_EQ(pauses[1]["paused"], false);
        // The two fallbacks differ on purpose: with equal ones, two events that both lacked
        // "gameTime" would compare as equal and pass.
        EXPECT_DOUBLE_EQ(pauses[1].value("gameTime", -1.0), pauses[0].value("gameTime", -2.0)) << "game time stood";
        EXPECT_NEAR(pauses[1].value("t", 0.0) - pauses[0].value("t", 0.0), 5.0, 0.1);
        EXPECT_EQ(events.OfKind("sounds_paused").back()["paused"], false);
        const json dump = session.Dump();
        // At 10 s of game time the loss is 3.3 s old, so a 10 s countdown has 6.7 s left and the
        // ring is 0.67 full. Had it run on through the video, 8.3 s would be gone and the ring
        // would stand near 0.17.
        EXPECT_NEAR(Fields(dump, "Canvas/Column/Lose Group/Retry Offer/Retry Timer Back/Retry Timer", "Image").value("_fillAmount", -1.0),
                    0.67, 0.03);
        EXPECT_TRUE(Active(dump, "Canvas/Column/Lose Group/Retry Offer"));
    }
}

TEST_F(PlaythroughTest, LosingTheWindowOrGoingToTheBackgroundStopsTheGameForThatLong) {
    test::GameSession plain;
    // The undisturbed run gives the time of the loss to compare with, so the test does not depend
    // on an exact figure for it.
    const test::GameEvents baseline = plain.PlayScript(Script({kLoseTap}), 9.0);
    ASSERT_EQ(baseline.OfKind("level_end").size(), 1u);
    const double lostAt = baseline.OfKind("level_end")[0].value("t", 0.0);
    struct Case {
        // `away` and `back` are the window events sent; `reason` is what the pause event must
        // name.
        const char *away, *back, *reason;
    } cases[] = {{"focus_lost", "focus_gained", "focus_lost"}, {"background", "foreground", "background"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.reason);
        test::GameSession session;
        // The window goes at 4.5 s and returns at 7.5 s, after the tap at 4.0 s and before a loss
        // due at about 6.7 s. The pause thus falls in the middle of the throw and must move the
        // loss to about 9.7 s.
        const std::string script = Script({kLoseTap, At(4.5, std::string("\"app\": \"") + c.away + "\""),
                                           At(7.5, std::string("\"app\": \"") + c.back + "\"")});
        // --seconds counts the run's clock, so the three seconds away are added.
        const test::GameEvents events = session.PlayScript(script, 12.0);
        const auto pauses = events.OfKind("game_pause");
        ASSERT_EQ(pauses.size(), 2u);
        EXPECT_EQ(pauses[0]["reason"], c.reason);
        // One for the stop and one for the return, as with the focus events below.
        EXPECT_EQ(events.OfKind("sounds_paused").size(), 2u);
        EXPECT_EQ(events.OfKind("app_focus").size(), 2u);
        ASSERT_EQ(events.OfKind("level_end").size(), 1u);
        EXPECT_NEAR(events.OfKind("level_end")[0].value("t", 0.0) - lostAt, 3.0, 0.05) << "three seconds away";
    }
}

// Without --ads a video never answers and game time stands for good; a run
// given in seconds must end all the same.
TEST_F(PlaythroughTest, ARunInSecondsEndsWhileAVideoThatNeverAnswersHoldsTheGame) {
    test::GameSession session;
    // Written and started by hand, not through PlayScript, because this test needs the exit status
    // and the raw output.
    const std::string script = session.DataDir() + "/script.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(script) << Script({kLoseTap, Press(8.0, "Retry Button")});
    // Starts as a value that fails the check below unless the command fills it in.
    int status = -1;
    const std::string out = test::GameSession::RunCommand(
        "play --headless --events --skip-start --seconds 12 --data-dir '" + session.DataDir() + "' --input '" + script + "'",
        &status);
    EXPECT_EQ(status, 0);
    // Searched as plain text, so it relies on events printed without a space after the colon.
    EXPECT_NE(out.find("\"reason\":\"video_ad\""), std::string::npos) << "the video holds the game: " << out;
    EXPECT_EQ(out.find("ad_result"), std::string::npos);
}

TEST_F(PlaythroughTest, ResetProgressAsksFirstThenEmptiesTheStoreAndStartsOverWithTheDefaults) {
    test::GameSession session;
    ASSERT_TRUE(session.StartAtLevel(3));
    // Both settings are saved as the opposite of what the panel must show at the end, vibration
    // off and shake on, so the ticks prove that the defaults came back.
    ASSERT_TRUE(session.Save("VIBRATION", 1));
    ASSERT_TRUE(session.Save("CAM_SHAKE", 0));
    const std::string script = Script({Press(4.0, "Settings Button"), Press(5.0, "Reset Button"),
                                       Press(5.5, "Reset No Button"), Press(6.0, "Reset Button"),
                                       Press(6.5, "Reset Yes Button")});
    const test::GameEvents events = session.PlayFrames(script, 60 * 10);
    std::vector<json> saves = events.OfKind("store_save");
    // The count also covers No: a save made at 5.5 s would be a fourth one.
    ASSERT_EQ(saves.size(), 3u) << "level 3 at start, the empty store, level 0";
    EXPECT_EQ(saves[0]["values"]["LEVEL"], 3);
    EXPECT_GE(saves[1].value("t", 0.0), 6.5) << "No changed nothing";
    EXPECT_EQ(saves[1]["values"], json::object());
    // The whole store is compared, so the vibration and shake keys must stay absent; the ticks
    // checked below come from the defaults and not from saved values.
    EXPECT_EQ(saves[2]["values"], (json{{"LEVEL", 0}, {"MAX_LEVEL", 0}}));
    // Scene names count from 1 and saved levels from 0, so a start at level 3 loads level_04.
    EXPECT_EQ(LoadedScenes(events), (std::vector<std::string>{"boot", "game", "level_04", "level_01"}));
    const json dump = session.Dump();
    const std::string rows = "Canvas/Column/Settings Panel/Settings Content/";
    EXPECT_FALSE(Enabled(dump, rows + "Vibration Row/Vibration Box/Vibration Tick", "Image")) << "vibration off";
    EXPECT_TRUE(Enabled(dump, rows + "Screen shake Row/Screen shake Box/Screen shake Tick", "Image")) << "shake on";
    EXPECT_FALSE(Active(dump, "Canvas/Column/Reset Confirm"));

    // The same session keeps its data directory, so this second run starts from the store the
    // reset left. The empty script presses nothing.
    test::GameEvents next = session.PlayScript("[]", 4.0);
    EXPECT_EQ(Steps(next.SavedLevels()), (std::vector<int>{0})) << "the next launch starts over too";
}

TEST_F(PlaythroughTest, AFailedRewardedVideoSaysSoForTwoSecondsInThePlayersLanguage) {
    struct Case {
        // The length picks the moment of the dump. Retry is pressed at 7.5 s, so 9 s is 1.5 s into
        // the message and 10 s is 2.5 s after the press, past its two seconds.
        int frames;
        const char* lang;
        bool shown;
        const char* text;
    } cases[] = {{60 * 9, "en", true, "No video available right now"},
                 {60 * 9, "fr", true, "Aucune vidéo disponible pour le moment"},
                 {60 * 10, "en", false, ""}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " at frame " + std::to_string(c.frames));
        test::GameSession session;
        const test::GameEvents events =
            session.PlayFrames(Script({kLoseTap, Press(7.5, "Retry Button")}), c.frames, std::string("--lang ") + c.lang);
        ASSERT_EQ(events.OfKind("ad_result").size(), 1u);
        EXPECT_EQ(events.OfKind("ad_result")[0]["result"], "failed");
        const json dump = session.Dump();
        EXPECT_EQ(Active(dump, "Canvas/Column/No Video Message"), c.shown);
        // The row that expects the message gone has no text to compare.
        if (c.shown) {
            EXPECT_EQ(Fields(dump, "Canvas/Column/No Video Message/No Video Text", "Text").value("_text", ""), c.text);
        }
        EXPECT_TRUE(Active(dump, "Canvas/Column/Lose Group")) << "the lose screen stays";
    }
}

// The boot scene leaves at 3.27 s and the cover has gone at 3.52 s (the
// level starts). Taps before that, on the boot hand-over or the level sliding
// in, throw nothing; the first one after it does.
TEST_F(PlaythroughTest, TapsWhileTheLevelSlidesInThrowNothingAndTheFirstTapOnceItIsPlayableDoes) {
    test::GameSession session;
    // The three taps fall on three stretches: 3.15 s is still in the boot scene, 3.4 s is under
    // the cover, 3.7 s is after the start. The middle one uses the winning spot, so a throw there
    // would be a real one.
    const test::GameEvents events = session.PlayFrames(
        Script({At(3.15, R"("tap": [0.5, 0.95])"), At(3.4, R"("tap": [0.5, 0.478])"), At(3.7, R"("tap": [0.5, 0.95])")}),
        60 * 4);
    ASSERT_EQ(LoadedScenes(events), (std::vector<std::string>{"boot", "game", "level_01"}));
    const auto starts = events.OfKind("level_start");
    ASSERT_EQ(starts.size(), 1u);
    const double playable = starts[0].value("t", 0.0);
    // Guards the test's own timing: if the level ever started before 3.4 s, the second tap would
    // no longer be an early one and the launch count would prove something else.
    EXPECT_GT(playable, 3.4) << "both early taps fall while the level slides in";
    const auto launches = events.Sounds("launch");
    ASSERT_EQ(launches.size(), 1u);
    // The time tells which of the three taps threw the ball.
    EXPECT_GE(launches[0].value("t", 0.0), 3.7);
    const json dump = session.Dump();
    const json* ball = test::DumpComponent(dump, "Ball", "BallController");  // thrown: off the camera
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->at("state").value("isLaunched", false));
}

TEST_F(PlaythroughTest, TheSettingsPanelIsAboveTheEndScreensAndTakesEveryTouch) {
    // The tap at 4.2 s lands on the panel's blocker and closes it, so the one at 5.0 s can throw
    // and win. The panel is opened again over the win screen at 9.0 s; Next at 9.5 s hits the
    // blocker and closes the panel, and Next at 10.5 s gets through.
    test::GameSession session;
    // The panel sits top right; (0.15, 0.25) is on the scene, away from it.
    const std::string script = Script({Press(3.6, "Settings Button"), At(4.2, R"("tap": [0.15, 0.25])"),
                                       At(5.0, R"("tap": [0.5, 0.478])"), Press(9.0, "Settings Button"),
                                       Press(9.5, "Next Button"), Press(10.5, "Next Button")});
    const test::GameEvents events = session.PlayFrames(script, 60 * 12);
    const auto launches = events.Sounds("launch");
    ASSERT_EQ(launches.size(), 1u) << "the tap behind the open panel launched nothing";
    EXPECT_GE(launches[0].value("t", 0.0), 5.0);
    EXPECT_EQ(events.AnalyticsLevels("LevelWin"), (std::vector<int>{0}));
    const auto loaded = events.OfKind("scene_loaded");
    // Boot, game, level_01 and level_02; a Next that had worked twice would make it longer.
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(std::filesystem::path(loaded[3].value("path", "")).stem(), "level_02");
    EXPECT_GT(loaded[3].value("t", 0.0), 10.5) << "Next under the open panel did nothing";
    std::vector<std::string> clicked;
    // The object is a scene path such as Canvas/.../Next Button; filename() is used here just to
    // take its last part.
    for (auto& e : events.OfKind("ui_click")) clicked.push_back(std::filesystem::path(e.value("object", "")).filename());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Settings Button", "Settings Blocker", "Settings Button",
                                                 "Settings Blocker", "Next Button"}));
    EXPECT_FALSE(Active(session.Dump(), "Canvas/Column/Settings Panel")) << "a touch outside closes it";
}

TEST_F(PlaythroughTest, DebugAidsAreOffUnlessAskedFor) {
    const std::string script = Script({At(4.0, R"("key": "S")"), At(4.5, R"("mouse": "right")")});
    // Both runs get the same key and click, so any difference comes from the flag.
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "--debug" : "a player's run");
        test::GameSession session;
        session.PlayFrames(script, 60 * 6, debug ? "--debug" : "");
        const json dump = session.Dump();
        const json cover = Fields(dump, "Canvas/Transition Cover", "RectTransform");
        // The cover's pivot x is 0.0 with the flag and 1.0 without it, which shows whether the
        // debug input moved the cover.
        EXPECT_EQ(cover["_pivot"], debug ? json::array({0.0, 0.5}) : json::array({1.0, 0.5}));
        EXPECT_EQ(Active(dump, "Canvas/Debug Panel"), debug);
    }
}

// Ten taps on ">" while the levels slide: the panel is above the cover, and
// each tap counts from the level asked for last.
TEST_F(PlaythroughTest, TheDebugPanelKeepsEveryTapMadeDuringATransition) {
    std::vector<std::string> entries = {At(3.7, R"("mouse": "right")")};
    // Ten presses 0.15 s apart, from 4.0 s to 5.35 s, closer together than a level takes to slide
    // in.
    for (int i = 0; i < 10; ++i) entries.push_back(Press(4.0 + 0.15 * i, "Debug Next"));
    std::string script = "[";
    // Joined by hand because Script() takes an initializer list and these entries are built in a
    // loop.
    for (const std::string& e : entries) script += (script.size() > 1 ? ", " : "") + e;
    script += "]";
    test::GameSession session;
    const test::GameEvents events = session.PlayFrames(script, 60 * 12, "--debug");
    std::vector<int> asked, started;
    for (const auto& e : events.OfKind("debug_level")) asked.push_back(e.value("target", -1));
    for (const auto& e : events.OfKind("level_start")) started.push_back(e.value("level", -1));
    // Counting from the loaded level instead would repeat targets while a load was under way. An
    // event without a target would show as -1.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(started, (std::vector<int>{0, 1, 10})) << "the first at once, the rest once it has loaded";
}

// Escape (Android's back) closes the panel on top, one per press, and nothing when none is up.
TEST_F(PlaythroughTest, EscapeClosesThePanelOnTop) {
    // The first Escape comes with no panel up and must leave no back_key event. The next closes
    // How To Play, and the back key at 5.8 s closes the settings under it.
    const std::string script = Script({At(3.8, R"("key": "Escape")"), Press(4.0, "Settings Button"),
                                       Press(4.6, "How To Play Button"), At(5.2, R"("key": "Escape")"),
                                       At(5.8, R"("key": "AC Back")")});
    test::GameSession session;
    const test::GameEvents events = session.PlayFrames(script, 60 * 7);
    std::vector<std::string> closed;
    for (const auto& e : events.OfKind("back_key")) closed.push_back(e.value("object", ""));
    EXPECT_EQ(closed, (std::vector<std::string>{"Canvas/Column/How To Play", "Canvas/Column/Settings Panel"}));
    const json dump = session.Dump();
    EXPECT_FALSE(Active(dump, "Canvas/Column/How To Play"));
    EXPECT_FALSE(Active(dump, "Canvas/Column/Settings Panel")) << "closed after its 0.5 s";
    EXPECT_FALSE(events.Sounds("button").empty());
}

#ifdef QUELLIX_BINARY
// A plain TEST, outside the fixture: the #ifdef takes the place of its skip. The session serves
// for its data directory alone.
TEST(CommandLineTest, TwoDifferentModesAreAWrongCommandLine) {
    struct Case {
        const char* args;
        // 2 is the refusal of two modes. The last row repeats one mode, which is allowed, and runs
        // a single frame so that it ends by itself.
        int status;
    } cases[] = {{"--offscreen --window 540x960", 2}, {"--headless --offscreen", 2}, {"--window --headless", 2},
                 {"--headless --headless --frames 1", 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        test::GameSession session;
        // SDL's offscreen and dummy drivers let the window modes run on a machine without screen
        // or sound. popen reads standard output alone, so 2>&1 brings the error text into the pipe
        // as well.
        const std::string command = std::string("cd '") + QUELLIX_SOURCE_DIR + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                    QUELLIX_BINARY + "' play --data-dir '" + session.DataDir() + "' " + c.args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 1024> chunk;
        // Reads to the end of the output before pclose, so the game cannot stall on a full pipe.
        // Appending exactly n bytes matters because the buffer is not null-terminated.
        for (size_t n; (n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) out.append(chunk.data(), n);
        // pclose gives a wait status, not the exit code, so WIFEXITED has to hold before
        // WEXITSTATUS means anything; a crash by signal stops the test there.
        const int raw = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << out;
        if (c.status == 2) {
            EXPECT_NE(out.find("cannot be combined"), std::string::npos) << out;
        }
    }
}
#endif

}  // namespace
