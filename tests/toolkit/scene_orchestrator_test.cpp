// Scene groups loaded and unloaded in phases through the real scene manager,
// with managed behaviours in the scenes holding back the last phase.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "tests/storage/temp_dir.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/managed_behaviour/managed_behaviour.h"
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"
#include "toolkit/scene_management/scene_orchestrator.h"

using namespace platform;
using Orvane::Core::SceneManagement::SceneField;
using Orvane::ManagedBehaviour::ManagedBehaviourOrchestrator;
using Orvane::SceneManagement::SceneData;
using Orvane::SceneManagement::SceneOrchestrator;
using Op = SceneOrchestrator::SceneOperation;
using OpPhase = Op::Phase;

namespace sotest {
struct Waiter : Orvane::ManagedBehaviour::ManagedBehaviour {
    // Static because the scene load creates the instances and the tests hold no pointer to them.
    // It carries over between tests, so SetUp puts it back to zero.
    static inline int inits = 0;
    void OnManagedInit() override {
        ++inits;
        ManagedBehaviour::OnManagedInit();
    }
};
}  // namespace sotest

namespace {

class SceneOrchestratorTest : public test::EngineTest {
protected:
    // The asset root has to point at the temporary directory before the scene files are used, and
    // the component type has to be registered before scene a, which names it, is loaded.
    void SetUp() override {
        EngineTest::SetUp();
        // The root is shared by the whole process, so TearDown has to put this value back for
        // later tests.
        _oldRoot = Assets::Root();
        Assets::SetRoot(_dir.Path());
        ComponentRegistry::Register<sotest::Waiter>("SceneOrchestratorTestWaiter");
        sotest::Waiter::inits = 0;
        EventStream::SetCapture(true);
        // Scenes a, b and c; a holds `kWaiters` managed behaviours.
        std::string objects;
        for (int i = 0; i < kWaiters; ++i)
            objects += std::string(i ? "," : "") + R"({"name": "w", "components": [{"type": "SceneOrchestratorTestWaiter"}]})";
        Write("scenes/g/a", "{\"objects\": [" + objects + "]}");
        Write("scenes/g/b", R"({"objects": [{"name": "b"}]})");
        Write("scenes/g/c", R"({"objects": [{"name": "c"}]})");
        // Scenes are known to the scene manager by this full form, "assets/scenes/g/b.json", while
        // a group names the same scene "scenes/g/b".
        SceneManager::SetBuildList({"assets/scenes/g/a.json", "assets/scenes/g/b.json", "assets/scenes/g/c.json"});
        so = SceneOrchestrator::Instance();
    }
    void TearDown() override {
        // The engine goes down first, while the asset root still points at this test's files.
        EngineTest::TearDown();
        Assets::SetRoot(_oldRoot);
    }
    // Turns "scenes/g/a" into "assets/scenes/g/a.json" under the temporary root and creates the
    // directories on the way.
    void Write(const std::string& scenePath, const std::string& text) {
        auto full = std::filesystem::path(_dir.Path()) / ("assets/" + scenePath + ".json");
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    // Takes short names, so "b" becomes "scenes/g/b". Nothing checks that the scene exists, which
    // is how a test can ask for a missing one.
    static std::shared_ptr<SceneData> Group(std::vector<std::string> scenes) {
        auto g = std::make_shared<SceneData>();
        for (auto& s : scenes) g->_scenes.emplace_back("scenes/g/" + s);
        return g;
    }
    // The phases reported on the events stream so far.
    static std::vector<std::string> Phases() {
        std::vector<std::string> out;
        // Covers what was captured since the last ClearCaptured. The " done" suffix tells the
        // closing event of a phase from its opening one, as in "Init" and "Init done".
        for (auto& e : EventStream::Captured())
            if (e["kind"] == "scene_operation")
                out.push_back(e["phase"].get<std::string>() + (e["done"].get<bool>() ? " done" : ""));
        return out;
    }
    // Frames until `done` holds (at most `limit`); the count run.
    template <class F>
    static int FramesUntil(F done, int limit = 200, double dt = 1.0 / 60.0) {
        // The condition is tested before each frame, so 0 means it already held. Reaching the
        // limit is not reported, so callers check the outcome themselves.
        int n = 0;
        while (!done() && n < limit) Frames(1, dt), ++n;
        return n;
    }

    // Large enough for the last phase to span several frames: 200 initialisations at 25 a frame
    // take eight.
    static constexpr int kWaiters = 200;
    platform::testing::TempDir _dir;
    std::string _oldRoot;
    SceneOrchestrator* so = nullptr;
};

TEST_F(SceneOrchestratorTest, AGroupLoadsInPhasesAndIsDoneOnlyOnceEveryBehaviourIsInitialised) {
    auto group = Group({"b", "a"});
    int activated = 0;
    bool initialisedWhenCalled = false;
    // With null as the loaded callback, the orchestrator activates the scenes by itself.
    auto op = so->LoadSceneData(group, nullptr, [&](Op&) {
        ++activated;
        // Sampled inside the callback, since a check after the loop could not tell whether the
        // callback came before or after the last initialisation.
        initialisedWhenCalled = sotest::Waiter::inits == kWaiters;
    });
    EXPECT_EQ(op->CurrentPhase(), OpPhase::Loading);
    EXPECT_FALSE(SceneOrchestrator::IsPotentiallyLoaded(*group));
    // A quarter second a frame: the 0.5 s delay passes in two frames, the
    // 200 initialisations take eight, so the last phase waits for them.
    int delayFrames = FramesUntil([&] { return op->CurrentPhase() == OpPhase::Init; }, 50, 0.25);
    int initFrames = FramesUntil([&] { return op->IsDone(); }, 50, 0.25);
    // Both bounds leave slack: two frames of delay leave four for the loading itself, and eight
    // frames of initialisation are only required to be four.
    EXPECT_LE(delayFrames, 6);
    EXPECT_GE(initFrames, 4);
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(initialisedWhenCalled);
    EXPECT_TRUE(ManagedBehaviourOrchestrator::Instance()->IsDoneInitializingEveryone());
    EXPECT_EQ(Phases(), (std::vector<std::string>{"Loading", "WaitingForActivation", "Activating", "Init", "Init done"}));
    // Runs parallel to the phase list above, so index 1 is WaitingForActivation and index 2 is
    // Activating.
    std::vector<long long> frames;
    for (auto& e : EventStream::Captured())
        if (e["kind"] == "scene_operation") frames.push_back(e["frame"].get<long long>());
    EXPECT_EQ(frames[1], frames[2]) << "no onLoaded: activation starts in the frame the loads are ready";
    EXPECT_TRUE(SceneOrchestrator::IsPotentiallyLoaded(*group));
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    // The group lists b before a while the build list has a first, so this tells the two orders
    // apart.
    EXPECT_EQ(SceneManager::GetActiveScene()->Path(), "assets/scenes/g/b.json") << "the group's first scene";
    EXPECT_TRUE(so->CurrentSceneOperations().empty());
    EXPECT_EQ(so->CurrentLoadedScenes().size(), 1u);
}

TEST_F(SceneOrchestratorTest, ACallersLoadedCallbackHoldsActivationUntilItActivates) {
    auto group = Group({"b", "c"});
    Op* loaded = nullptr;
    auto op = so->LoadSceneData(group, [&](Op& o) { loaded = &o; }, nullptr);
    // Time alone must not move the operation on: once a loaded callback is given, activation is
    // the caller's job.
    Frames(20);
    EXPECT_EQ(loaded, op.get());
    EXPECT_EQ(op->CurrentPhase(), OpPhase::WaitingForActivation);
    EXPECT_EQ(SceneManager::GetSceneByPath("assets/scenes/g/b.json"), nullptr) << "not activated";
    // Both scenes are loaded but held before activation, and that state counts as 0.9.
    EXPECT_FLOAT_EQ(SceneOrchestrator::GetSceneOperationCompletion({op}), 0.9f);
    op->ActivateScenes();
    EXPECT_EQ(FramesUntil([&] { return op->IsDone(); }) > 0, true);
    EXPECT_TRUE(SceneOrchestrator::IsPotentiallyLoaded(*group));
}

TEST_F(SceneOrchestratorTest, TwoGroupsStartedTogetherAdvanceNewestFirst) {
    std::vector<std::string> order;
    // Each callback has to activate its own operation, because supplying one switches off the
    // automatic activation.
    so->LoadSceneData(Group({"b"}), [&](Op& o) { order.push_back("b"), o.ActivateScenes(); }, nullptr);
    so->LoadSceneData(Group({"c"}), [&](Op& o) { order.push_back("c"), o.ActivateScenes(); }, nullptr);
    FramesUntil([&] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b"}));
}

TEST_F(SceneOrchestratorTest, AnUnloadFinishesWhenEveryStartedUnloadIsDoneAndLogsTheOneThatCannotStart) {
    auto group = Group({"b", "c"});
    // Only b is loaded, so the later unload of b and c has one scene it can unload and one it
    // cannot.
    auto load = so->LoadSceneData(Group({"b"}), nullptr, nullptr);
    FramesUntil([&] { return load->IsDone(); });
    // Removes the load's events, so the phase list at the end holds the unload alone.
    EventStream::ClearCaptured();
    int unloaded = 0;
    auto op = so->UnloadSceneData(group, [&](Op&) { ++unloaded; });
    EXPECT_EQ(op->CurrentPhase(), OpPhase::Unloading);
    int errors = 0;
    // Counted before any frame has run, so the error for c must come from the UnloadSceneData call
    // itself.
    for (auto& e : Log::Entries()) errors += e.level == LogLevel::Exception && e.message.find("scenes/g/c") != std::string::npos;
    EXPECT_EQ(errors, 1) << "c was never loaded";
    // The scene whose unload never started must not hold the operation back.
    EXPECT_LE(FramesUntil([&] { return op->IsDone(); }), 2);
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(SceneManager::GetSceneByPath("assets/scenes/g/b.json"), nullptr);
    EXPECT_EQ(Phases(), (std::vector<std::string>{"Unloading", "Unloading done"}));
    EXPECT_FLOAT_EQ(SceneOrchestrator::GetSceneOperationCompletion({op}), 1.0f) << "a finished unload is complete";
}

TEST_F(SceneOrchestratorTest, AnUnloadAskedForDuringTheLoadOfItsGroupWaitsForItAndThenUnloads) {
    auto group = Group({"b", "c"});
    std::vector<std::string> calls;
    auto load = so->LoadSceneData(group, nullptr, [&](Op&) { calls.push_back("activated"); });
    // One frame leaves the load unfinished, so the unload below is asked for while its group is
    // still on the way in.
    Frames(1);
    auto unload = so->UnloadSceneData(group, [&](Op&) { calls.push_back("unloaded"); });
    // The unload makes no progress while it waits for the load.
    EXPECT_FLOAT_EQ(unload->CurrentProgression(), 0.0f);
    FramesUntil([&] { return unload->IsDone(); });
    EXPECT_EQ(calls, (std::vector<std::string>{"activated", "unloaded"}));
    // Asks for b and c separately: for the pair, a single missing scene would already give false.
    EXPECT_FALSE(SceneOrchestrator::IsPotentiallyLoaded(*Group({"b"})));
    EXPECT_FALSE(SceneOrchestrator::IsPotentiallyLoaded(*Group({"c"})));
    EXPECT_TRUE(so->CurrentLoadedScenes().empty());
}

TEST_F(SceneOrchestratorTest, ScenesOutsideTheBuildListCountAsReadyAndDone) {
    auto op = so->LoadSceneData(Group({"missing"}), nullptr, nullptr);
    // The scene keeps its place in the list as a null entry, so code walking these operations has
    // to expect null.
    ASSERT_EQ(op->AsyncOperations().size(), 1u);
    EXPECT_EQ(op->AsyncOperations()[0], nullptr);
    // Sixty frames of 1/60 s are one second, which leaves room for the 0.5 s delay of about thirty
    // frames.
    EXPECT_LT(FramesUntil([&] { return op->IsDone(); }), 60);
}

TEST_F(SceneOrchestratorTest, CompletionRisesWhileAGroupLoads) {
    // An empty list gives 0, not a division by its size.
    EXPECT_FLOAT_EQ(SceneOrchestrator::GetSceneOperationCompletion({}), 0.0f);
    auto op = so->LoadSceneData(Group({"a", "b"}), nullptr, nullptr);
    float last = SceneOrchestrator::GetSceneOperationCompletion({op});
    while (!op->IsDone()) {
        Frames(1);
        float now = SceneOrchestrator::GetSceneOperationCompletion({op});
        // Checked on every frame, so the value may not drop where one phase hands over to the next
        // either.
        EXPECT_GE(now, last) << Op::PhaseName(op->CurrentPhase());
        EXPECT_LE(now, 1.0f);
        last = now;
    }
    // The last sample is taken after the operation is done. A finished load stays at 0.95, unlike
    // a finished unload, which reports 1.
    EXPECT_FLOAT_EQ(last, 0.95f) << "a finished load keeps the share of its last phase";
}

TEST_F(SceneOrchestratorTest, PotentiallyLoadedWantsEveryScene) {
    // Loaded directly through the scene manager, so the answers below depend on which scenes are
    // loaded and not on an operation of the orchestrator.
    SceneManager::LoadSceneNow("assets/scenes/g/b.json");
    // An empty group has no scene that could be missing, so it counts as loaded.
    EXPECT_TRUE(SceneOrchestrator::IsPotentiallyLoaded(*Group({})));
    EXPECT_TRUE(SceneOrchestrator::IsPotentiallyLoaded(*Group({"b"})));
    EXPECT_FALSE(SceneOrchestrator::IsPotentiallyLoaded(*Group({"b", "c"})));
}

}  // namespace
