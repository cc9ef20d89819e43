// The starter levels as shipped: every scene of the build list loads cleanly
// and asks for something to fall, and the real game, run headless, is won by
// each level's recorded tap and lost by its careless one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/level_flow/level_root.h"
#include "game/level_objects/entity.h"
#include "platform/core/assets.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_registry.h"
#include "tests/game/game_session.h"
#include "tests/support/engine_fixture.h"

using namespace platform;
using nlohmann::json;

namespace {

// The scenes before the first level are not played as levels, so this index is both the start of
// the load loop and the offset between the two lists: eight levels need a build list of ten
// entries.
constexpr int kFirstLevelBuildIndex = 2;  // 0 boot, 1 game

// Parses with exceptions turned off, so an absent file or broken text gives a discarded value
// instead of a throw. The caller has to check the result, as the play test does with is_object().
json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

using test::SourceJson;

// The level list of the game scene's LevelController.
json LevelList() {
    json game = SourceJson("assets/scenes/game.json");
    json found = json::array();
    // A std::function rather than a plain lambda type, since the walk calls itself by name for the
    // children. It visits an object before its children, and each LevelController found overwrites
    // the result, so the last one in that order counts; with none the list stays an empty array.
    std::function<void(const json&)> walk = [&](const json& o) {
        // The default array lets an object without components pass through the loop like any
        // other.
        for (auto& c : o.value("components", json::array()))
            if (c.value("type", "") == "LevelController") found = c.value("_levelsScenes", json::array());
        for (auto& child : o.value("children", json::array())) walk(child);
    };
    for (auto& o : game.value("objects", json::array())) walk(o);
    return found;
}

// The inner pairs become one object and array() wraps it as the single entry of the script, for
// example [{"at":4.0,"tap":[0.5,0.5]}].
std::string TapScript(const json& tap, double at) {
    return json::array({{{"at", at}, {"tap", tap}}}).dump();
}

// Equal neighbours merged: saves that repeat a value say nothing new about progress.
std::vector<int> Steps(std::vector<int> values) {
    // Only neighbours are merged, so 0, 0, 1, 1, 0 becomes 0, 1, 0 and a fall back to an earlier
    // level still shows.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Loads the project's real scenes inside the test engine. The asset root is shared by the whole
// process, so the old one is kept here and put back once the base fixture and the physics are torn
// down.
class StarterLevelsLoadTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsSystem::Reset();
        PhysicMaterial::ClearCache();
        _oldRoot = Assets::Root();
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
        RegisterPhysicsComponents();
        RegisterRenderComponents();
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsSystem::Reset();
        Assets::SetRoot(_oldRoot);
    }
    std::string _oldRoot;
};

TEST_F(StarterLevelsLoadTest, EveryLevelOfTheBuildListLoadsWithoutErrorsAndHasAnObjectThatMustFall) {
    ASSERT_TRUE(SceneManager::LoadBuildList());
    // Taken by value, because SceneManager is reset inside the loop that walks it.
    const std::vector<std::string> build = SceneManager::BuildList();
    ASSERT_GE(build.size(), static_cast<size_t>(kFirstLevelBuildIndex + 8)) << "at least eight starter levels";
    for (size_t i = kFirstLevelBuildIndex; i < build.size(); ++i) {
        SCOPED_TRACE(build[i]);
        // Cleared for each level, so that a message is charged to the scene that logged it.
        Log::Clear();
        Scene* scene = SceneManager::LoadSceneNow(build[i], static_cast<int>(i));
        ASSERT_NE(scene, nullptr);
        // Warnings are allowed; an entry of any other level than these two fails the scene.
        for (auto& entry : Log::Entries())
            EXPECT_TRUE(entry.level == LogLevel::Info || entry.level == LogLevel::Warning) << entry.message;

        std::vector<GameObject*> roots;
        for (GameObject* go : scene->RootObjects())
            if (go->GetComponent<LevelRoot>()) roots.push_back(go);
        // Has to stop the test on failure, since roots[0] is read next.
        ASSERT_EQ(roots.size(), 1u) << "one LevelRoot at the top of the level";
        const std::vector<Entity*> entities = roots[0]->GetComponentsInChildren<Entity>(true);
        size_t inScene = 0, mustFall = 0;
        // Counts over the whole scene, while the list above covers only what is under the
        // LevelRoot. One entity left beside the root makes it 5 against 6, and the comparison
        // below fails.
        for (GameObject* go : scene->ObjectsInHierarchyOrder()) inScene += go->GetComponent<Entity>() ? 1 : 0;
        // The condition groups as (must fall and not exempt) ? 1 : 0, so an object that has both
        // flags is not counted.
        for (Entity* e : entities) mustFall += e->MustFall() && !e->DontCareAboutFall() ? 1 : 0;
        EXPECT_EQ(entities.size(), inScene) << "every level object sits under the LevelRoot";
        EXPECT_GE(mustFall, 1u) << "a level needs an object that must fall";

        // Each level starts from an empty scene and physics world. The pointers gathered above
        // belong to the scene and are not used past this point.
        SceneManager::Reset();
        PhysicsSystem::Reset();
    }
}

// Compares three files without starting the engine. Solutions are matched to levels by position,
// so both lists have to be in the same order.
TEST(StarterLevelsListTest, EachLevelEntryNamesTheSameSceneByPathAndBuildIndexAndHasARecordedTap) {
    const json build = SourceJson("assets/build.json")["scenes"];
    const json levels = LevelList();
    const json solutions = SourceJson("tests/fixtures/levels/solutions.json")["levels"];
    ASSERT_TRUE(build.is_array());
    ASSERT_EQ(levels.size() + kFirstLevelBuildIndex, build.size()) << "every level scene of the build list is played";
    ASSERT_EQ(solutions.size(), levels.size()) << "every level has its taps in solutions.json";
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string scenePath = levels[i]["_sceneField"].value("_scenePath", "");
        // A missing index becomes -1, which the lower bound below rejects before it can be used to
        // read the build list.
        const int index = levels[i].value("_index", -1);
        SCOPED_TRACE(scenePath);
        ASSERT_GE(index, kFirstLevelBuildIndex);
        ASSERT_LT(index, static_cast<int>(build.size()));
        // The level list leaves out the folder prefix and the extension, so "scenes/a" there has
        // to be "assets/scenes/a.json" here.
        EXPECT_EQ(build[index].get<std::string>(), "assets/" + scenePath + ".json");
        EXPECT_EQ(solutions[i].value("scene", ""), std::filesystem::path(scenePath).filename().string());
    }
}

// A skip in SetUp keeps the test body from running, so the tests below need no check of their own.
class StarterLevelsPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameSession::Available()) GTEST_SKIP() << "built without the game program";
    }
};

TEST_F(StarterLevelsPlayTest, AFreshPlayerWinsTheFirstTwoLevelsWithTheirKnownTaps) {
    test::GameSession session;
    const test::GameEvents events = session.Play(test::LevelFixture("win_first_two.json"), 22.0);
    EXPECT_EQ(events.exitStatus, 0);
    EXPECT_EQ(events.AnalyticsLevels("LevelWin"), (std::vector<int>{0, 1}));
    EXPECT_TRUE(events.AnalyticsLevels("LevelLose").empty());
    const std::vector<int> saved = Steps(events.SavedLevels());
    ASSERT_GE(saved.size(), 2u);
    // Only the first two steps are compared, so a further save after the second win is accepted.
    // The size check above keeps begin() + 2 inside the vector.
    EXPECT_EQ(std::vector<int>(saved.begin(), saved.begin() + 2), (std::vector<int>{0, 1})) << "saved at each level load";
}

// Disabled while the win panel cannot come back: LevelWinController hides its
// own panel object when the win group is hidden at the next load, so after the
// second win there is no panel and no Next Button to press.
TEST_F(StarterLevelsPlayTest, TheNextButtonAfterTheSecondWinLoadsTheThirdLevel) {
    test::GameSession session;
    const test::GameEvents events = session.Play(test::LevelFixture("win_first_two.json"), 22.0);
    EXPECT_EQ(events.AnalyticsLevels("LevelWin"), (std::vector<int>{0, 1}));
    EXPECT_EQ(Steps(events.SavedLevels()), (std::vector<int>{0, 1, 2})) << "saved at each level load";
}

TEST_F(StarterLevelsPlayTest, ACarelessTapLosesLevelZero) {
    test::GameSession session;
    const test::GameEvents events = session.Play(test::LevelFixture("lose_level_0.json"), 10.0);
    EXPECT_EQ(events.exitStatus, 0);
    // Exactly one loss: a second one within the ten seconds would give 0, 0 and fail.
    EXPECT_EQ(events.AnalyticsLevels("LevelLose"), (std::vector<int>{0}));
    EXPECT_TRUE(events.AnalyticsLevels("LevelWin").empty());
}

TEST_F(StarterLevelsPlayTest, EveryLevelIsWonByItsRecordedTapAndLostByItsCarelessOne) {
    const json solutions = ReadJson(test::LevelFixture("solutions.json"));
    ASSERT_TRUE(solutions.is_object()) << "tests/fixtures/levels/solutions.json is not JSON";
    const double at = solutions.value("tapAt", 4.0), seconds = solutions.value("seconds", 14.0);
    const json& levels = solutions["levels"];
    for (int level = 0; level < static_cast<int>(levels.size()); ++level) {
        for (const char* outcome : {"win", "lose"}) {
            SCOPED_TRACE(levels[level].value("scene", "") + " " + outcome + " " + levels[level][outcome].dump());
            // A session of its own for each outcome, started at the level under test, so the
            // losing run does not build on the winning one.
            test::GameSession session;
            ASSERT_TRUE(session.StartAtLevel(level));
            const test::GameEvents events = session.PlayScript(TapScript(levels[level][outcome], at), seconds);
            const bool win = std::string(outcome) == "win";
            // The expected list holds just this level: for level 3 and "lose" that is LevelLose
            // with 3 and LevelWin with nothing.
            EXPECT_EQ(events.AnalyticsLevels(win ? "LevelWin" : "LevelLose"), (std::vector<int>{level}));
            EXPECT_TRUE(events.AnalyticsLevels(win ? "LevelLose" : "LevelWin").empty());
        }
    }
}

}  // namespace
