// Per-frame dispatch: 10,000 components that define Update, beside 10,000
// that don't, against a plain loop of 10,000 virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

using namespace platform;

namespace {
constexpr int kCount = 10000;
int g_sink = 0;

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};
struct Idle : Component {};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void BM_EngineDispatch(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    SceneManager::Reset();
    SceneManager::PersistentScene();
    for (int i = 0; i < kCount; ++i) {
        GameObject::Create("t")->AddComponent<Ticker>();
        GameObject::Create("i")->AddComponent<Idle>();
    }
    World::RunStart();  // moves the tickers into the update list
    for (auto _ : state) World::RunUpdate();
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    SceneManager::Reset();
}

// The same engine components, called through a bare vector: what the
// dispatch itself adds on top of the virtual call and the memory it touches.
void BM_PlainLoopSameComponents(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    SceneManager::Reset();
    SceneManager::PersistentScene();
    std::vector<Component*> items;
    for (int i = 0; i < kCount; ++i) {
        items.push_back(GameObject::Create("t")->AddComponent<Ticker>());
        GameObject::Create("i")->AddComponent<Idle>();
    }
    for (auto _ : state)
        for (Component* c : items) c->Update();
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    SceneManager::Reset();
}

// Small objects allocated back to back: the best case of a virtual loop.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state)
        for (auto& p : items) p->Update();
    g_sink += static_cast<PlainTicker*>(items[0].get())->ticks;
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(BM_EngineDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopSameComponents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
