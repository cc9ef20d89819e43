// Adding and releasing many objects: root objects destroyed in one frame,
// the same with thousands of live Routines beside them, a scene of a million
// empty roots, and a hundred thousand colliders on one object. Each figure is
// per object, so a linear engine shows the same number at every size.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"

using namespace platform;

namespace {

struct Waiter : Component {};

Routine Forever() {
    co_await WaitUntil([] { return false; });
}

void Fresh() {
    Log::SetEchoToStderr(false);
    SceneManager::Reset();
    RoutineScheduler::Reset();
    SceneManager::PersistentScene();
}

void PerObject(benchmark::State& state, int64_t n) {
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Destroys N root objects in one frame; arg 1 is how many live Routines run beside them.
void BM_DestroyRootObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    Fresh();
    GameObject* host = GameObject::Create("host");
    for (int i = 0; i < routines; ++i) host->AddComponent<Waiter>()->StartRoutine(Forever());
    std::vector<GameObject*> objects(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            objects[i] = GameObject::Create("debris");
            if (routines) objects[i]->AddComponent<Waiter>()->StartRoutine(Forever());
        }
        state.ResumeTiming();
        for (GameObject* go : objects) Destroy(go);
        World::FlushDestroys();
    }
    PerObject(state, n);
    Fresh();
}
BENCHMARK(BM_DestroyRootObjects)->Args({5000, 0})->Args({10000, 0})->Args({20000, 0})->Args({10000, 5000})
    ->Unit(benchmark::kMillisecond);

// Builds and releases a scene of N empty root objects.
void BM_EmptyRootsAddAndRelease(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Fresh();
        for (int i = 0; i < n; ++i) GameObject::Create("empty");
        SceneManager::Reset();
    }
    PerObject(state, n);
}
BENCHMARK(BM_EmptyRootsAddAndRelease)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// N box colliders on one object: added, one physics sync, then released.
void BM_CollidersOnOneObject(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Fresh();
        PhysicsSystem::Reset();
        GameObject* go = GameObject::Create("pile");
        for (int i = 0; i < n; ++i) go->AddComponent<BoxCollider>();
        PhysicsSystem::SyncTransforms();
        DestroyImmediate(go);
        PhysicsSystem::Reset();
    }
    PerObject(state, n);
}
BENCHMARK(BM_CollidersOnOneObject)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
