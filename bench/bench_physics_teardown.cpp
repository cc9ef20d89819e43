// Unloading a settled pile: N boxes, each an object with a Rigidbody and a
// BoxCollider, packed in touching columns on a floor and stepped until they
// rest on one another, then destroyed in one frame. Reported: the teardown
// time and the time per box, which stays flat when removal is linear.
// Goal: 5,000 boxes under 60 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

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

void Fresh() {
    Log::SetEchoToStderr(false);
    SceneManager::Reset();
    RoutineScheduler::Reset();
    PhysicsSystem::Reset();
    SceneManager::PersistentScene();
}

// Columns of five boxes side by side, each touching its neighbours and the one below.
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
        box->GetTransform().SetPosition({(column % side) * 1.0f, 0.5f + level * 1.0f, (column / side) * 1.0f});
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        objects.push_back(box);
    }
    return objects;
}

void BM_PhysicsTeardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        std::vector<GameObject*> objects = BuildPile(n);
        for (int i = 0; i < 5; ++i) PhysicsSystem::Step();  // contacts and manifolds everywhere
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
    if (n == 5000) {
        state.counters["goal_ms"] = kGoalMs;
        state.SetLabel(ms < kGoalMs ? "within goal" : "over goal");
    }
}
BENCHMARK(BM_PhysicsTeardown)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
