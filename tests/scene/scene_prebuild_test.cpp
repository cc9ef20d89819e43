/*
 * Checks that building a prefetched scene ahead of its load, a few objects each frame, changes
 * nothing a game could notice. The tests load the same generated scene plainly and with different
 * head starts, then compare frames taken, life-cycle calls, the dumped world and error messages.
 * Witness components record Awake and OnEnable in a shared list, which must stay empty until the
 * load itself. The last test drives SceneBuild directly, without the scene manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_prebuild.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

std::vector<std::string> g_calls;

// Says when each life-cycle point reaches it, with the object's name.
struct Witness : Component {
    Ref<GameObject> peer;
    void Awake() override { g_calls.push_back("Awake " + GetGameObject().Name()); }
    void OnEnable() override { g_calls.push_back("OnEnable " + GetGameObject().Name()); }
    void VisitFields(FieldVisitor& v) override { v("_peer", peer); }
};

// Roots R0..R(n-1), each with two children; every object has a Witness and
// the last child points at the first root.
std::string Objects(int roots) {
    // Each root adds three objects, so Objects(2) gives R0, R0a, R0b, R1, R1a and R1b in that
    // order.
    std::string text = R"({"objects": [)";
    for (int r = 0; r < roots; ++r) {
        const std::string n = "R" + std::to_string(r);
        // Ids are the root's number plus one, so R0 has id 1, the one every "b" child names as its
        // peer. The "a" children have no id because nothing refers to them.
        text += (r ? "," : "") + std::string(R"({"name": ")") + n + R"(", "id": )" + std::to_string(r + 1) +
                R"(, "components": [{"type": "Witness"}], "children": [)" +
                R"({"name": ")" + n + R"(a", "components": [{"type": "Witness"}]},)" +
                R"({"name": ")" + n + R"(b", "components": [{"type": "Witness", "_peer": 1}]}]})";
    }
    return text + "]}";
}

class ScenePrebuildTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Witness>("Witness");
        g_calls.clear();
    }
    void TearDown() override {
        // The build list is static and survives the test, so the one found at the start is put
        // back.
        SceneManager::SetBuildList(oldBuild);
        EngineTest::TearDown();
    }
    // Loads build index 0 after `framesAhead` frames of head start (-1: not prefetched);
    // the frames from the request to done, and the scene as dumped.
    int Load(int framesAhead, nlohmann::json* dump = nullptr) {
        // Resetting first drops the scene and any build left from the previous call, and the list
        // is emptied afterwards so that it holds this load's calls alone.
        SceneManager::Reset();
        g_calls.clear();
        // A head start of 0 still prefetches, but asks for the load before a frame has passed; -1
        // skips the prefetch altogether.
        if (framesAhead >= 0) SceneManager::Prefetch(0);
        Frames(std::max(framesAhead, 0));
        auto op = SceneManager::LoadSceneAsync(0);
        // The wait gives up after 10 frames, so a load that never finishes shows as a wrong count
        // and not as a hang.
        int frames = 0;
        while (op && !op->IsDone() && frames < 10) Frames(1), ++frames;
        if (dump) *dump = DumpWorld();
        return frames;
    }
    // Filled when the fixture is constructed, before a test body can replace the list.
    std::vector<std::string> oldBuild = SceneManager::BuildList();
};

}  // namespace

TEST_F(ScenePrebuildTest, APrefetchedSceneIsBuiltAFewObjectsAFrameAndLoadsAsAPlainOneWould) {
    SceneManager::SetBuildList({TempScene("prebuilt", Objects(20))});  // 60 objects
    nlohmann::json plainDump;
    const int plainFrames = Load(-1, &plainDump);
    const std::vector<std::string> plainCalls = g_calls;
    // 60 objects with one Awake and one OnEnable each make 120 calls. Without this check, two
    // empty lists would compare equal below.
    ASSERT_EQ(plainCalls.size(), 120u);

    // Taken before the build began, perhaps under way, and when it is surely complete.
    const int complete = 1 + int(ScenePrebuild::kWaitSeconds * 60) + 60 / int(ScenePrebuild::kObjectsPerFrame) + 1;
    // `complete` adds up the longest wait at 60 frames a second, the frames that 60 objects need
    // at the budget, and two frames of margin for rounding down. Two less may catch the build
    // still going on; five more is past its end.
    for (int ahead : {0, complete - 2, complete + 5}) {
        SCOPED_TRACE(ahead);
        nlohmann::json dump;
        EXPECT_EQ(Load(ahead, &dump), plainFrames) << "the load keeps its frames";
        EXPECT_EQ(g_calls, plainCalls) << "Awake and OnEnable in hierarchy order, at activation only";
        EXPECT_EQ(dump, plainDump);
        // Once the load has taken the prebuilt scene nothing may stay pending, or a later load
        // could be handed it again.
        EXPECT_FALSE(ScenePrebuild::Pending(SceneManager::BuildList()[0])) << "taken by the load";
    }
}

TEST_F(ScenePrebuildTest, ObjectsAreMadeDetachedAtTheBudgetAndNothingRunsBeforeTheLoad) {
    SceneManager::SetBuildList({TempScene("budget", Objects(200))});  // 600 objects
    const size_t before = Object::LiveCount();
    // Three live objects make up one finished game object, so the difference is divided by 3.
    // `before` is read ahead of the prefetch to leave out whatever existed already.
    auto built = [&] { return (Object::LiveCount() - before) / 3; };  // a game object, its transform, a Witness
    SceneManager::Prefetch(0);
    // The build begins once the worker is done, at the latest after the wait.
    const int frames = int(ScenePrebuild::kWaitSeconds * 60) + 2;
    Frames(frames);
    // Even if the build waited the full time, the two extra frames leave room for one whole
    // budget. The upper bound below covers the other extreme, a build that started in the very
    // first frame.
    EXPECT_GE(built(), ScenePrebuild::kObjectsPerFrame);
    EXPECT_LE(built(), frames * ScenePrebuild::kObjectsPerFrame) << "spread over frames";
    Frames(5);
    // The scene must still be unfinished here, or the request below would not test a load that
    // arrives in the middle of a build.
    EXPECT_LT(built(), 600u);
    EXPECT_TRUE(g_calls.empty()) << "detached: no life-cycle call before the load";
    EXPECT_EQ(SceneManager::SceneCount(), 0);
    EXPECT_TRUE(ScenePrebuild::Pending(SceneManager::BuildList()[0]));

    // Asked for half way: the rest is built in the request's step, and the load keeps its two frames.
    auto op = SceneManager::LoadSceneAsync(0);
    Frames(2);
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed()) << op->Error();
    // All 600 objects exist after the request, so the rest was built without keeping to the
    // budget. Their 1200 calls are one Awake and one OnEnable each.
    EXPECT_EQ(built(), 600u);
    EXPECT_EQ(g_calls.size(), 1200u);
}

TEST_F(ScenePrebuildTest, AFaultFoundWhileBuildingAheadFailsTheLoadWithTheMessageOfAPlainLoad) {
    std::string text = Objects(20);
    // rfind picks the last peer in the text, that of R19b, and 10 is the length of the piece
    // replaced. Ids run from 1 to 20, so 99 is missing, and the fault lies in the last object of
    // the file.
    text.replace(text.rfind(R"("_peer": 1)"), 10, R"("_peer": 99)");
    SceneManager::SetBuildList({TempScene("late_fault", text)});
    std::string messages[2];
    for (int ahead : {-1, 40}) {
        SceneManager::Reset();
        if (ahead >= 0) SceneManager::Prefetch(0);
        Frames(std::max(ahead, 0));
        auto op = SceneManager::LoadSceneAsync(0);
        Frames(2);
        ASSERT_TRUE(op->IsDone());
        EXPECT_TRUE(op->Failed());
        // The objects built before the fault was met must not be left behind as a loaded scene.
        EXPECT_EQ(SceneManager::SceneCount(), 0);
        // The comparison serves as the index: 0 holds the plain load's message and 1 the
        // prefetched one's.
        messages[ahead >= 0] = op->Error();
    }
    EXPECT_NE(messages[0].find("R19/R19b: Witness._peer: reference to missing id 99"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[1], messages[0]);
}

TEST_F(ScenePrebuildTest, AStepBuildsItsBudgetInFileOrderParentsFirstAndFinishBuildsTheRest) {
    for (bool finishEarly : {false, true}) {
        SCOPED_TRACE(finishEarly);
        SceneBuild build(nlohmann::json::parse(Objects(2)), "steps.json", -1);
        // Six objects against a budget of 4 leave two over, so the first step reports that it is
        // not done and a second one completes the build.
        EXPECT_FALSE(build.Step(4));
        EXPECT_FALSE(build.Done());
        if (!finishEarly) {
            EXPECT_TRUE(build.Step(4));
        }
        // In the early case Finish has to build the last two itself, and the result must not
        // differ from the stepped one.
        SceneLoadResult result = build.Finish();
        ASSERT_TRUE(result.scene) << result.error;
        std::vector<std::string> names;
        for (GameObject* go : result.scene->ObjectsInHierarchyOrder()) names.push_back(go->Name());
        EXPECT_EQ(names, (std::vector<std::string>{"R0", "R0a", "R0b", "R1", "R1a", "R1b"}));
    }
}
