/*
 * Plays whole level lives through the game's level controller: start from the stored level, the
 * win or lose decision, reload, next level, one more shot and loads that fail. Tests usually fill
 * the store, load the game, run frames until a condition holds, and then read the outcome from
 * scene objects, captured events, analytics, log and store. Where a certain outcome is needed,
 * objects are moved between the handover of the level's entities and the uncovering, so the first
 * evaluation already sees them. The last test starts no game: it feeds level packs to a bare
 * controller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/ball/ball_controller.h"
#include "game/boot/transition_controller.h"
#include "game/level_flow/level_controller.h"
#include "game/level_objects/entity.h"
#include "platform/core/log.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/game_flow_fixture.h"

using namespace platform;

namespace {

class LevelFlowTest : public test::GameFlowTest {
protected:
    // Dereferences the instance unchecked, so the game must have created its controller first.
    // Conditions that may run earlier, such as the one in RunUntilHandedOver, test Instance before
    // calling this.
    static LevelController& Controller() { return *LevelController::Instance; }
    static KeyValueStore& Store() { return ServicesSystem::Store(); }
    static std::string Label(const char* path) { return Find(path)->GetComponent<Text>()->GetText(); }
    // A level counts as playing while the controller holds the routine that checks for its end, so
    // this turns false as soon as that check is stopped.
    static bool Playing() { return LevelController::Instance && Controller()._currentLevelCoroutine; }
    // Starts the game at a stored level.
    void StartAt(int level, int maxLevel = 0) {
        // The store is filled before the game loads because the controller takes its starting
        // level from it. Writing it afterwards would leave the game in level 0.
        Store().SetInt("LEVEL", level);
        Store().SetInt("MAX_LEVEL", maxLevel);
        LoadGame();
    }
    // Runs until the new level's objects are handed over (the screen is still covered).
    bool RunUntilHandedOver() {
        // The entity list is an optional, and its having a value marks the handover. This only
        // tells something on a first start, when no earlier level can have filled it.
        return RunUntil([] { return LevelController::Instance && Controller()._levelEntities.has_value(); }, 600);
    }
    // ASSERT_NE needs a void function and leaves only this helper: with a wrong path the failure
    // is recorded, but the calling test goes on with the object unmoved.
    static void MoveTo(const char* path, glm::vec3 p) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetTransform().SetPosition(p);
    }
    // Gives -1 both when no such event was captured and when the event carries no frame, so tests
    // first wait until the event is there.
    static int64_t FrameOfFirst(const std::string& kind) {
        auto events = Events(kind);
        return events.empty() ? -1 : events.front().value("frame", -1);
    }
    // Counts copies instead of answering yes or no, so a scene loaded twice shows as 2 and one
    // left unloaded as 0.
    static int CountLoaded(const std::string& path) {
        int n = 0;
        for (int i = 0; i < SceneManager::SceneCount(); ++i) n += SceneManager::GetSceneAt(i)->Path() == path;
        return n;
    }
};

TEST_F(LevelFlowTest, FirstStartWithAnEmptyStoreLoadsLevelZero) {
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Controller()._currentLevel, 0);
    EXPECT_EQ(Label("Canvas/Current Level"), "1");
    EXPECT_EQ(Label("Canvas/Next Level"), "2");
    // The fallback of -1 tells a level 0 that was really written from a key that is still absent.
    EXPECT_EQ(Store().GetInt("LEVEL", -1), 0);
    EXPECT_EQ(Store().GetInt("MAX_LEVEL", -1), 0);
    EXPECT_EQ(CountLoaded(ScenePath("level_0")), 1);
}

// With three scenes in the list, stored level 5 plays scene 5 % 3 = 2 and shows "3", while 9 plays
// scene 0 and shows "1". The index itself is not wrapped, and it is what goes back into the store.
// Only -1 is replaced, by 0.
TEST_F(LevelFlowTest, AStoredLevelPastTheEndPlaysTheListRoundAgainAndANegativeOneStartsAtZero) {
    struct Case {
        int stored, current;
        const char* scene;
    } cases[] = {{3, 3, "level_0"}, {5, 5, "level_2"}, {9, 9, "level_0"}, {-1, 0, "level_0"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each pass starts the game anew, so the scenes of the case before must be gone or the
        // count of loaded copies below would include them.
        SceneManager::Reset();
        EventStream::ClearCaptured();
        StartAt(c.stored, c.stored);
        ASSERT_TRUE(RunUntilPlaying());
        EXPECT_EQ(CountLoaded(ScenePath(c.scene)), 1);
        EXPECT_EQ(Controller()._currentLevel, c.current) << "the index keeps counting";
        EXPECT_EQ(Label("Canvas/Current Level"), std::to_string(c.current % 3 + 1)) << "the round's own number";
        EXPECT_EQ(Store().GetInt("LEVEL", -1), c.current);
    }
    EXPECT_TRUE(Log::Contains("is not a level index"));
}

TEST_F(LevelFlowTest, ALevelValidAtOnceIsWonSixFramesAfterTheUncovering) {
    StartAt(1);
    ASSERT_TRUE(RunUntilPlaying());
    // Taken right after the uncovering is noticed, as the zero point for the six frames counted
    // below.
    const int64_t uncovered = Time::FrameCount();
    EXPECT_EQ(Controller()._levelEntities->size(), 1u) << "the inactive object is left out";
    ASSERT_TRUE(RunUntil([] { return !Events("level_end").empty(); }, 30));
    EXPECT_EQ(FrameOfFirst("level_end") - uncovered, 6);
    // Comparing the whole object also shows that the event has no further fields. The time and
    // frame are copied from the event itself, as they are not known beforehand. The level is the
    // index 1, although the label on screen would read 2.
    EXPECT_EQ(Events("level_end").front(), (nlohmann::json{{"kind", "level_end"}, {"win", true}, {"level", 1},
                                                           {"t", Events("level_end").front()["t"]},
                                                           {"frame", FrameOfFirst("level_end")}}));
    ASSERT_EQ(Analytics("LevelWin").size(), 1u);
    EXPECT_EQ(Analytics("LevelWin")[0]["params"]["Level"], 1);
    EXPECT_TRUE(Find("Canvas/Win Group")->ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Lose Group")->ActiveSelf());
    EXPECT_FLOAT_EQ(Find("Canvas/Progress")->GetComponent<Image>()->FillAmount(), 1.0f);
    EXPECT_EQ(Events("sound").back()["clip"], "win");
}

TEST_F(LevelFlowTest, EverythingAtRestShortOfTheGoalIsLost1p5SecondsAfterTheDecision) {
    StartAt(2);
    ASSERT_TRUE(RunUntilHandedOver());
    // Moved while the screen is still covered, so the first evaluation after the uncovering
    // already finds the ball out of play and nothing else has to settle.
    MoveTo("Main Camera/Ball", {0, 0, 60});  // 30 units or more from the origin: the ball is done
    ASSERT_TRUE(RunUntilPlaying());
    const int64_t checkStart = Time::FrameCount();
    // Six frames bring the decision but not yet the end: the level is lost, no event is out, and
    // the level does not count as blocked, since no piece that had to stay has fallen.
    Frames(6);
    EXPECT_FALSE(Controller().LevelBlocked());
    EXPECT_TRUE(Events("level_end").empty()) << "decided, waiting 1.5 s";
    EXPECT_FLOAT_EQ(Find("Canvas/Progress")->GetComponent<Image>()->FillAmount(), 0.0f) << "the striped one is up";
    ASSERT_TRUE(RunUntil([] { return !Events("level_end").empty(); }, 120));
    // Six frames to the decision plus 1.5 s at 60 frames a second, 6 + 90 = 96, with one frame of
    // tolerance for the rounding of the wait.
    EXPECT_NEAR(FrameOfFirst("level_end") - checkStart, 6 + 90, 1);
    EXPECT_EQ(Events("level_end").front()["win"], false);
    EXPECT_FALSE(Controller().LevelBlocked());
    EXPECT_TRUE(Find("Canvas/Lose Group")->ActiveSelf());
    ASSERT_EQ(Analytics("LevelLose").size(), 1u);
    EXPECT_EQ(Analytics("LevelLose")[0]["params"]["Level"], 2);
}

// The order of frames is the point here. The evaluation at the uncovering sees the fallen piece,
// two frames later the arrangement is made complete, and after 2 + 4 = 6 frames the decision still
// follows the first evaluation. A decision on fresh flags would give a win instead.
TEST_F(LevelFlowTest, AFallenKeeperBlocksOnTheOldFlagsAndACompletionDuringTheWaitStillLoses) {
    StartAt(2);
    ASSERT_TRUE(RunUntilHandedOver());
    MoveTo("Level 2/Stayer", {-0.4f, -5, 0});  // had to stay, has fallen
    ASSERT_TRUE(RunUntilPlaying());
    Frames(2);
    MoveTo("Level 2/Stayer", {-0.4f, 0.25f, 0});  // back up, and the other one down:
    MoveTo("Level 2/Faller", {0.4f, -5, 0});      // the level is now complete
    Frames(4);
    EXPECT_TRUE(Controller().LevelBlocked()) << "decided on the evaluation six frames earlier";
    EXPECT_TRUE(Events("level_end").empty());
    // The level stays complete during the whole wait, so this also shows that the outcome is not
    // looked at again before the event goes out.
    ASSERT_TRUE(RunUntil([] { return !Events("level_end").empty(); }, 120));
    EXPECT_EQ(Events("level_end").front()["win"], false);
    EXPECT_TRUE(Analytics("LevelWin").empty());
    EXPECT_EQ(Analytics("LevelLose").size(), 1u);
}

TEST_F(LevelFlowTest, ReloadWhilePlayingEndsTheLevelAndRestartsItBehindTheLosePicture) {
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());
    // Drops the events of the first start, so that the single unload and single load counted below
    // belong to the reload.
    EventStream::ClearCaptured();
    Controller().ReloadLevel();
    // No frame has run since the call: the end of the level, its analytics record and the choice
    // of picture all happen inside ReloadLevel, before the cover comes in.
    ASSERT_EQ(Events("level_end").size(), 1u);
    EXPECT_EQ(Events("level_end")[0]["win"], false);
    ASSERT_EQ(Analytics("ReloadLevel").size(), 1u);
    EXPECT_EQ(Analytics("ReloadLevel")[0]["params"]["Level"], 0);
    EXPECT_TRUE(Find("Canvas/Cover/Lose Picture")->GetComponent<Image>()->Enabled());
    EXPECT_FALSE(Find("Canvas/Cover/Win Picture")->GetComponent<Image>()->Enabled());
    EXPECT_FALSE(Playing()) << "the check stopped at once";

    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Events("scene_unloaded").size(), 1u);
    EXPECT_EQ(Events("scene_loaded").size(), 1u);
    EXPECT_EQ(Events("scene_loaded")[0]["path"], ScenePath("level_0"));
    EXPECT_EQ(CountLoaded(ScenePath("level_0")), 1);
}

TEST_F(LevelFlowTest, ALowerLevelLowersTheSavedLevelButNotTheHighest) {
    StartAt(2, 2);
    ASSERT_TRUE(RunUntilPlaying());
    // Going from index 2 to 0 must write LEVEL down to 0 and leave MAX_LEVEL at 2, or replaying an
    // early level would cost the player the later ones.
    Controller().LoadLevel(0, true);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Controller()._currentLevel, 0);
    EXPECT_EQ(Controller()._maxLevel, 2);
    EXPECT_EQ(Store().GetInt("LEVEL", -1), 0);
    EXPECT_EQ(Store().GetInt("MAX_LEVEL", -1), 2);
    EXPECT_EQ(CountLoaded(ScenePath("level_2")), 0);
    EXPECT_EQ(CountLoaded(ScenePath("level_0")), 1);
}

TEST_F(LevelFlowTest, ALoadRequestedDuringALoadIsRefusedSoNoLevelIsLoadedTwice) {
    StartAt(1);
    // Level 1 is complete from the start, so it wins without a shot and brings the test to the
    // state in which NextLevel is offered.
    ASSERT_TRUE(RunUntil([] { return !Events("level_end").empty(); }));
    Controller().NextLevel();
    Frames(3);
    // Three frames on, the first load is still under way. Had this call been taken too, there
    // would be a second copy of level_2 or an index beyond 2.
    Controller().NextLevel();  // a second tap on the win screen's button
    ASSERT_TRUE(RunUntilPlaying());
    // Leaves time for a late second load to show up before the copies are counted.
    Frames(30);
    EXPECT_EQ(CountLoaded(ScenePath("level_2")), 1);
    EXPECT_EQ(Controller()._currentLevel, 2);
    EXPECT_TRUE(Log::Contains("ignored"));
}

TEST_F(LevelFlowTest, ALevelThatDoesNotLoadIsNamedAndThePreviousOnePlaysAgainWithNothingLost) {
    // Valid JSON with a number where the name belongs, so the scene fails on a field and not in
    // the parser. Level 1 comes first in play, which gives the controller a level to return to.
    std::ofstream(_root.Path() + "/" + ScenePath("level_2")) << R"({"objects": [{"name": 3}]})";
    StartAt(1, 1);
    ASSERT_TRUE(RunUntil([] { return !Events("level_end").empty(); }));
    Controller().NextLevel();
    ASSERT_TRUE(RunUntil([] { return Log::Contains("did not load"); }, 300));
    // Messages count from one: index 2 is named level 3, and the way back to index 1 is named
    // level 2.
    EXPECT_TRUE(Log::Contains("LevelController: level 3 did not load")) << "named as the player counts";
    EXPECT_TRUE(Log::Contains("level_2.json: name: expected a string")) << "with the scene's own fault";
    EXPECT_TRUE(Log::Contains("back to level 2"));
    ASSERT_TRUE(RunUntilPlaying()) << "not left behind the cover";
    EXPECT_EQ(Controller()._currentLevel, 1);
    EXPECT_EQ(Controller()._maxLevel, 1);
    EXPECT_EQ(CountLoaded(ScenePath("level_1")), 1);
    // Both keys must still hold 1. Had the failed level been saved, the next start would run into
    // the same broken scene.
    EXPECT_EQ(Store().GetInt("LEVEL", -1), 1);
    EXPECT_EQ(Store().GetInt("MAX_LEVEL", -1), 1);
    EXPECT_FALSE(TransitionController::Instance->IsCovering());
}

TEST_F(LevelFlowTest, ASavedLevelThatDoesNotLoadUncoversTheMenusAndKeepsTheSave) {
    // This text cannot be parsed at all, and as it is the first level of the session there is no
    // previous one to fall back to.
    std::ofstream(_root.Path() + "/" + ScenePath("level_2")) << "{ broken";
    StartAt(2, 2);
    // The log is tested first because the controller may not exist in the early frames; once the
    // message is there, asking it whether it is busy is allowed.
    ASSERT_TRUE(RunUntil([] { return Log::Contains("did not load") && !Controller().IsBusy(); }, 300));
    EXPECT_TRUE(Log::Contains("LevelController: level 3 did not load"));
    EXPECT_TRUE(Log::Contains("no level to play"));
    EXPECT_FALSE(TransitionController::Instance->IsCovering());
    // The save still names level 2 although it could not be played, so progress survives a scene
    // that is broken for now.
    EXPECT_EQ(Store().GetInt("LEVEL", -1), 2);
    EXPECT_EQ(Store().GetInt("MAX_LEVEL", -1), 2);
    Controller().LoadLevel(0, true);
    ASSERT_TRUE(RunUntilPlaying()) << "another level can still be chosen";
    EXPECT_EQ(CountLoaded(ScenePath("level_0")), 1);
}

TEST_F(LevelFlowTest, OneMoreShotReplaysTheLevelAsItLiesAndItsCheckIsStoppedByTheNextLoad) {
    StartAt(2);
    ASSERT_TRUE(RunUntilHandedOver());
    MoveTo("Main Camera/Ball", {0, 0, 60});
    ASSERT_TRUE(RunUntil([] { return !Events("level_end").empty(); }));
    // Serves as a marker: a reload would put the piece back where the scene file has it, so a
    // height of 1.0 after the extra shot shows that the same objects are still in use.
    MoveTo("Level 2/Faller", {0.4f, 1.0f, 0});  // the arrangement as the player left it
    Frames(2);
    // From here on the stream holds only what the extra shot causes, which lets the checks below
    // demand no sound and no scene load.
    EventStream::ClearCaptured();

    Controller().AddOneShot();
    ASSERT_EQ(Analytics("WatchAdd").size(), 1u);
    EXPECT_EQ(Analytics("WatchAdd")[0]["params"]["Level"], 2);
    ASSERT_TRUE(RunUntilPlaying(240));
    EXPECT_FALSE(Find("Canvas/Lose Group")->ActiveSelf());
    // The ball flew off in the lost shot; being a child of the camera again means it is ready to
    // be thrown.
    EXPECT_EQ(BallController::Instance->GetTransform().Parent(), &Find("Main Camera")->GetTransform());
    EXPECT_FLOAT_EQ(Find("Level 2/Faller")->GetTransform().Position().y, 1.0f) << "nothing was reloaded";
    EXPECT_TRUE(Events("sound").empty()) << "no transition sound";
    EXPECT_TRUE(Events("scene_loaded").empty());

    // The handle is copied first because the controller's own field no longer names this routine
    // after the reload. No frame runs before the check, so the stop has to happen within the call.
    RoutineHandle oneShotCheck = Controller()._currentLevelCoroutine;
    Controller().ReloadLevel();
    EXPECT_FALSE(RoutineScheduler::IsRunning(oneShotCheck));
}

TEST_F(LevelFlowTest, OneMoreShotsAndLoadsRefuseEachOtherSoALevelEndsOnce) {
    StartAt(2);
    ASSERT_TRUE(RunUntilHandedOver());
    MoveTo("Main Camera/Ball", {0, 0, 60});
    ASSERT_TRUE(RunUntil([] { return !Events("level_end").empty(); }));
    EventStream::ClearCaptured();

    Controller().AddOneShot();
    Controller().AddOneShot();    // a second video's reward while the first cover comes in
    // Enough frames to be under the cover but not yet playing, the state in which a reload and a
    // load must both be refused without leaving a trace in the events.
    Frames(6);
    Controller().ReloadLevel();   // Try again under the cover
    Controller().LoadLevel(0, true);
    EXPECT_EQ(Analytics("WatchAdd").size(), 1u);
    EXPECT_TRUE(Analytics("ReloadLevel").empty());
    EXPECT_TRUE(Events("level_end").empty());
    ASSERT_TRUE(RunUntilPlaying(240));
    RoutineHandle first = Controller()._currentLevelCoroutine;
    // Unlike the call made under the cover, this one is accepted, because the level is already
    // being checked. It has to stop the first check, or two routines would each report the end.
    Controller().AddOneShot();  // another reward comes while the one more shot is checked
    EXPECT_FALSE(RoutineScheduler::IsRunning(first)) << "one check at a time";
    ASSERT_TRUE(RunUntil([] { return !Controller().IsBusy(); }, 240));
    // The second extra shot has brought the ball back, so it must be sent away again for the level
    // to be lost.
    MoveTo("Main Camera/Ball", {0, 0, 60});  // that shot goes astray
    ASSERT_TRUE(RunUntil([] { return !Events("level_end").empty(); }, 600));
    // Longer than the 90 frames between a decision and its end, so a forgotten second check would
    // have delivered its own level_end by now.
    Frames(120);
    EXPECT_EQ(Events("level_end").size(), 1u);
    EXPECT_EQ(Analytics("LevelLose").size(), 1u);
    EXPECT_EQ(CountLoaded(ScenePath("level_2")), 1);
}

// A negative index asked for in play is refused outright, whereas a negative one in the store
// starts level 0. The refusal must come before anything is stopped, or the level on screen could
// no longer end.
TEST_F(LevelFlowTest, ANegativeLevelIsRefusedAndTheRunningCheckGoesOn) {
    LoadGame();
    ASSERT_TRUE(RunUntilPlaying());
    EventStream::ClearCaptured();
    RoutineHandle check = Controller()._currentLevelCoroutine;
    Controller().LoadLevel(-1, true);
    Frames(120);
    EXPECT_TRUE(RoutineScheduler::IsRunning(check)) << "the level can still end";
    EXPECT_EQ(Controller()._currentLevel, 0);
    EXPECT_TRUE(Events("sound").empty());
    EXPECT_EQ(CountLoaded(ScenePath("level_0")), 1);
    EXPECT_TRUE(Log::Contains("no level -1"));
}

TEST_F(LevelFlowTest, LevelPacksAreReadByPathAndJoinedInOrder) {
    // Creating the folder again for the second file does no harm, since create_directories accepts
    // one that exists.
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(_root.Path()) / "assets" / "levels");
        std::ofstream(_root.Path() + "/" + path) << text;
    };
    // The indices 5 to 7 differ from the positions 0 to 2, so the checks can tell an index read
    // from the file from one counted while joining.
    write("assets/levels/a.json", R"({"type": "LevelPack", "_levelsScenes": [
        {"_sceneField": {"_scenePath": "scenes/a0"}, "_index": 5}, {"_sceneField": {"_scenePath": "scenes/a1"}, "_index": 6}]})");
    write("assets/levels/b.json", R"({"_levelsScenes": [{"_sceneField": {"_scenePath": "scenes/b0"}, "_index": 7}]})");
    EmptyScene("packs");
    auto* controller = GameObject::Create("Controller")->AddComponent<LevelController>();
    ReadContext ctx;
    auto fields = nlohmann::json::parse(R"({"_levelPacks": ["assets/levels/a.json", "assets/levels/b.json"]})");
    auto reader = FieldVisitor::Reader(fields, ctx);
    controller->VisitFields(reader);
    // Joins the packs named in _levelPacks into one list, so it has to follow the reading of the
    // fields: two entries from the first pack and one from the second make three.
    controller->UpdateLevelScenes();
    ASSERT_EQ(controller->_levelsScenes.size(), 3u);
    EXPECT_EQ(controller->_levelsScenes[0]._sceneField.ScenePath(), "scenes/a0");
    EXPECT_EQ(controller->_levelsScenes[1]._index, 6);
    // The pack stores the path without folder and ending; the asset path adds "assets/" in front
    // and ".json" behind.
    EXPECT_EQ(controller->_levelsScenes[2]._sceneField.SceneAssetPath(), "assets/scenes/b0.json");
}

}  // namespace
