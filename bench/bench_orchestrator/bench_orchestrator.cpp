// One orchestrator pass over 10,000 managed behaviours against a plain loop
// of virtual calls over the same objects, a plain loop over plain objects,
// and the engine's own per-component Update dispatch over 10,000 components;
// every worker does the same small step and lives in workers.cpp. Then
// registration and removal, per operation, at 1,000 and 100,000 behaviours.
//
// Repetitions run randomly interleaved by default; BM_Interleaved also
// alternates the four within each iteration and reports the ratios to the
// plain objects' loop (read the medians of its repetitions).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"
#include "bench/goal.h"
#include "workers.h"

using namespace Orvane::ManagedBehaviour;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kCount = 10000;

struct Setup {
    ManagedBehaviourOrchestrator* orchestrator = nullptr;
    std::vector<IManagedBehaviour*> managed;
    std::vector<platform::Component*> engine;
    std::vector<bench::PlainWorker*> plain;

    Setup() {
        platform::Log::SetEchoToStderr(false);
        platform::SceneManager::PersistentScene();
        orchestrator = ManagedBehaviourOrchestrator::Instance();
        // Passes are called by hand here; the engine's Update list holds only the engine workers.
        orchestrator->SetEnabled(false);
        managed = bench::MakeManagedWorkers(kCount);
        engine = bench::MakeEngineWorkers(kCount);
        plain = bench::MakePlainWorkers(kCount);
        platform::World::RunStart();
        while (!orchestrator->IsDoneInitializingEveryone()) orchestrator->Update();
        // The Init pass's swaps leave the Update array in another order than
        // creation; the plain loop walks the array's order, so both touch
        // memory alike and only the dispatch differs.
        const auto* updates = orchestrator->CallbackArray(CallbackType::Update);
        for (int32_t i = 0; i < updates->CurrentRegisteredBehaviours(); ++i) managed[i] = updates->At(i);
    }
};

Setup& World() {
    static Setup s;
    return s;
}

void PerCall(benchmark::State& state) {
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OrchestratorPass(benchmark::State& state) {
    auto& w = World();
    for (auto _ : state) w.orchestrator->Update();
    PerCall(state);
}

void BM_PlainLoopSameObjects(benchmark::State& state) {
    auto& w = World();
    for (auto _ : state)
        for (IManagedBehaviour* b : w.managed) b->OnManagedUpdate();
    PerCall(state);
}

void BM_PlainLoopPlainObjects(benchmark::State& state) {
    auto& w = World();
    for (auto _ : state)
        for (bench::PlainWorker* p : w.plain) p->Work();
    PerCall(state);
}

void BM_EngineUpdateDispatch(benchmark::State& state) {
    World();
    for (auto _ : state) platform::World::RunUpdate();
    PerCall(state);
}

// The four passes alternated within each iteration, timed one by one. The
// ratios are against the plain loop over plain objects: goals orchestrator
// <= 1.10 and engine <= 1.05 of it.
constexpr double kOrchestratorGoal = 1.10, kEngineGoal = 1.05;

void BM_Interleaved(benchmark::State& state) {
    auto& w = World();
    double ns[4] = {0, 0, 0, 0};  // orchestrator, same objects, plain objects, engine
    int64_t i = 0;
    for (auto _ : state) {
        auto run = [&](int which) {
            auto t0 = Clock::now();
            if (which == 0) w.orchestrator->Update();
            else if (which == 1)
                for (IManagedBehaviour* b : w.managed) b->OnManagedUpdate();
            else if (which == 2)
                for (bench::PlainWorker* p : w.plain) p->Work();
            else platform::World::RunUpdate();
            const double took = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            ns[which] += took;
            return took;
        };
        double total = 0;
        const int first = static_cast<int>(i++ % 4);
        for (int k = 0; k < 4; ++k) total += run((first + k) % 4);
        state.SetIterationTime(total * 1e-9);
    }
    const double calls = static_cast<double>(i) * kCount;
    state.counters["orchestrator_ns"] = ns[0] / calls;
    state.counters["same_objs_ns"] = ns[1] / calls;
    state.counters["plain_ns"] = ns[2] / calls;
    state.counters["engine_ns"] = ns[3] / calls;
    const double orchestrator = ns[0] / ns[2], engine = ns[3] / ns[2];
    state.counters["orchestrator_vs_plain"] = orchestrator;
    state.counters["engine_vs_plain"] = engine;
    bench::Goals(state).AtMost("orchestrator_vs_plain", orchestrator, kOrchestratorGoal).AtMost("engine_vs_plain", engine, kEngineGoal);
}

// Registration for Update and removal in shuffled order, per operation.
void BM_RegisterUnregister(benchmark::State& state) {
    auto& w = World();
    const int n = static_cast<int>(state.range(0));
    auto behaviours = bench::MakeBareBehaviours(n);
    auto order = behaviours;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    double reg = 0, unreg = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (IManagedBehaviour* b : behaviours) w.orchestrator->RegisterBehaviourForCallbacks(b, CallbackType::Update);
        auto t1 = Clock::now();
        for (IManagedBehaviour* b : order) w.orchestrator->UnRegisterBehaviourForCallbacks(b, CallbackType::Update);
        auto t2 = Clock::now();
        reg += std::chrono::duration<double, std::nano>(t1 - t0).count();
        unreg += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        ++rounds;
    }
    state.counters["register_ns"] = reg / (static_cast<double>(rounds) * n);
    state.counters["unregister_ns"] = unreg / (static_cast<double>(rounds) * n);
    bench::FreeBareBehaviours(behaviours);
}

}  // namespace

BENCHMARK(BM_OrchestratorPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopSameObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopPlainObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineUpdateDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Interleaved)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegisterUnregister)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Repetitions interleaved at random unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i) given |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!given) args.insert(args.begin() + 1, {reps.data(), interleave.data()});
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchmark::DoNotOptimize(bench::Checksum());
    platform::SceneManager::Reset();
    return 0;
}
