// Per-frame dispatch: the engine's Update pass over 10,000 components that
// define Update (beside 10,000 that don't) against baselines doing the same
// work, timed side by side in one run: each iteration runs every variant once,
// in an order that rotates, and the counters give ns per call of each.
//   engine_ns      World::RunUpdate over the engine components
//   same_objs_ns   a bare loop of virtual calls over those same components
//   plain_ns       a bare loop over small objects of another translation unit
// Goal: engine_vs_plain at most 1.05 (read the median of several runs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "bench/goal.h"
#include "plain_ticker.h"

using namespace platform;

namespace {
constexpr int kCount = 10000;

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};
struct Idle : Component {};

double Seconds(const std::function<void()>& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DispatchPaired(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    SceneManager::Reset();
    SceneManager::PersistentScene();
    std::vector<Component*> components;
    for (int i = 0; i < kCount; ++i) {
        components.push_back(GameObject::Create("t")->AddComponent<Ticker>());
        GameObject::Create("i")->AddComponent<Idle>();
    }
    World::RunStart();  // moves the tickers into the update list
    std::vector<std::unique_ptr<PlainBase>> plain;
    for (int i = 0; i < kCount; ++i) plain.push_back(MakePlainTicker());

    std::function<void()> variants[] = {
        [] { World::RunUpdate(); },
        [&] {
            for (Component* c : components) c->Update();
        },
        [&] {
            for (auto& p : plain) p->Update();
        },
    };
    double total[3] = {0, 0, 0};
    int64_t rounds = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            int v = static_cast<int>((rounds + k) % 3);
            total[v] += Seconds(variants[v]);
        }
        ++rounds;
    }
    benchmark::DoNotOptimize(plain[0]->Ticks());
    const double calls = static_cast<double>(rounds) * kCount;
    state.counters["engine_ns"] = total[0] / calls * 1e9;
    state.counters["same_objs_ns"] = total[1] / calls * 1e9;
    state.counters["plain_ns"] = total[2] / calls * 1e9;
    state.counters["engine_vs_plain"] = total[0] / total[2];
    bench::Goals(state).AtMost("engine_vs_plain", total[0] / total[2], 1.05);
    SceneManager::Reset();
}
}  // namespace

BENCHMARK(BM_DispatchPaired)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
