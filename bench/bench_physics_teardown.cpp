// Unloading a settled pile: N boxes, each an object with a Rigidbody and a
// BoxCollider, in columns of five on a floor, stepped until every box sleeps
// on the one below (steps_to_rest), then destroyed in one frame. Columns
// stand 2 cm apart: touching columns jitter against each other and never
// sleep. Reported: the teardown time and the time per box, which stays flat
// when removal is linear.
// Goal: 5,000 boxes under 60 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/goal.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"

using namespace platform;

namespace {

constexpr double kGoalMs = 60.0;  // for 5,000 boxes
constexpr float kPitch = 1.02f;    // columns 2 cm apart

void Fresh() {
    Log::SetEchoToStderr(false);
    SceneManager::Reset();
    RoutineScheduler::Reset();
    PhysicsSystem::Reset();
    // The game's settings: its sleep thresholds decide when the pile rests.
    Assets::SetRoot(QUELLIX_SOURCE_DIR);
    PhysicsSystem::LoadSettings();
    SceneManager::PersistentScene();
}

// Columns of five boxes, each box touching the one below.
std::vector<GameObject*> BuildPile(int n) {
    std::vector<GameObject*> objects;
    GameObject* floor = GameObject::Create("floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    objects.push_back(floor);
    const int columns = (n + 4) / 5;
    int side = 1;
    while (side * side < columns) ++side;
    for (int i = 0; i < n; ++i) {
        const int column = i / 5, level = i % 5;
        GameObject* box = GameObject::Create("box");
        box->GetTransform().SetPosition({(column % side) * kPitch, 0.5f + level * 1.0f, (column / side) * kPitch});
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        objects.push_back(box);
    }
    return objects;
}

// Steps until every box sleeps (the pile rests on itself, manifolds
// everywhere); the count of steps taken, or -1 at the cap.
int StepUntilAtRest(const std::vector<GameObject*>& objects) {
    constexpr int kMaxSteps = 3000;  // 60 s at the fixed step
    for (int step = 1; step <= kMaxSteps; ++step) {
        PhysicsSystem::Step();
        bool resting = true;
        for (GameObject* go : objects)
            if (auto* body = go->GetComponent<Rigidbody>(); body && !body->IsSleeping()) {
                resting = false;
                break;
            }
        if (resting) return step;
    }
    return -1;
}

void BM_PhysicsTeardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    int restSteps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        std::vector<GameObject*> objects = BuildPile(n);
        restSteps = StepUntilAtRest(objects);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (GameObject* go : objects) Destroy(go);
        World::FlushDestroys();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
    }
    state.counters["per_box"] = benchmark::Counter(static_cast<double>(n),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const double ms = seconds / double(state.iterations()) * 1e3;
    state.counters["teardown_ms"] = ms;
    state.counters["steps_to_rest"] = restSteps;  // -1: still moving at the cap
    if (n == 5000) bench::Goals(state).AtMost("teardown_ms", ms, kGoalMs);
}
BENCHMARK(BM_PhysicsTeardown)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
