// The toolkit core on a steady frame: taking and returning a pooled object
// against a fresh make_shared; a bus trigger with a payload (three listeners)
// against calling the three listeners straight.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/goal.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/pool/object_pool.h"

using namespace Orvane::Core;

namespace {
int g_sink = 0;

// Clearing in OnSentToPool means a spark drops its value on the way back, so taking one out needs
// no work of its own.
struct Spark : IPoolableObject {
    int value = 0;
    void OnSentToPool() override { value = 0; }
    void OnRemovedFromPool() override {}
};
struct SparkSpawner : IPoolSpawner<Spark> {
    std::shared_ptr<Spark> Spawn() override { return std::make_shared<Spark>(); }
};

// One spark is taken and given back per pass, so no more than one is out at a time and the 16s
// given to the pool are never strained.
void BM_PoolAllocateRelease(benchmark::State& state) {
    SparkSpawner spawner;
    ObjectPool<Spark> pool(16, 16);
    for (auto _ : state) {
        auto spark = pool.Allocate(spawner);
        spark->value = 1;
        g_sink += spark->value;
        // The move hands over the loop's own reference, so spark must not be touched after this.
        pool.Release(std::move(spark));
    }
    bench::Goals(state).None("compare with BM_BaselineMakeShared");
}
BENCHMARK(BM_PoolAllocateRelease);

void BM_BaselineMakeShared(benchmark::State& state) {
    for (auto _ : state) {
        auto spark = std::make_shared<Spark>();
        spark->value = 1;
        g_sink += spark->value;
        // Keeps the compiler from dropping an allocation whose object dies at the end of the same
        // pass.
        benchmark::DoNotOptimize(spark);
    }
}
BENCHMARK(BM_BaselineMakeShared);

// A null message or one without an int payload adds 0; the payload 1 used below adds 1 per call.
void OnEvent(EventMessage* m) { g_sink += m && m->Data<int>() ? *m->Data<int>() : 0; }

void BM_BusTriggerWithPayload(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    platform::SceneManager::Reset();
    platform::SceneManager::PersistentScene();
    for (int i = 0; i < 3; ++i) EventHandler::AddEventListener("bench", EventHandler::Callback::From(&OnEvent));
    for (auto _ : state) EventHandler::TriggerEvent("bench", 1);
    bench::Goals(state).None("compare with BM_BaselineDirectCalls");
}
BENCHMARK(BM_BusTriggerWithPayload);

void BM_BaselineDirectCalls(benchmark::State& state) {
    EventMessage message;
    auto call = EventHandler::Callback::From(&OnEvent);
    for (auto _ : state) {
        // The payload is set and cleared inside the timed loop, so the direct calls also bear the
        // cost of filling and emptying a message.
        message._data = 1;
        for (int i = 0; i < 3; ++i) call(&message);
        message._data.reset();
    }
}
BENCHMARK(BM_BaselineDirectCalls);

}  // namespace

BENCHMARK_MAIN();
