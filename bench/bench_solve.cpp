// Level attempts as `quellix solve` runs them.
//   BM_AttemptsOneCore: one level set up once, then attempt after attempt in
//     this process on one core (a 5 x 8 grid of taps, over and over).
//   BM_SolveAllLevels/jobs:N: every level of the build list on a 6 x 10 grid
//     with N worker processes, set-up included.
// Reported: attempts per second (items_per_second) and simulated seconds per
// wall second (sim_per_wall; 500 is 500x real time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "game/core/game_registry.h"
#include "game/solver/level_attempts.h"
#include "game/solver/solve_report.h"
#include "game/solver/solve_run.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/services/services_system.h"
#include "platform/ui/ui_system.h"

namespace {

void StartEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    platform::Assets::SetRoot(QUELLIX_SOURCE_DIR);
    platform::Log::SetEchoToStderr(false);
    RegisterGame();
    platform::ServicesOptions services;
    services.inMemory = true;
    platform::ServicesSystem::Start(services);
    platform::Device::SetScreenSize(540, 960);
    platform::SceneManager::LoadBuildList();
}

void BM_AttemptsOneCore(benchmark::State& state) {
    StartEngine();
    static std::unique_ptr<LevelAttempts> attempts;
    if (!attempts) {
        platform::UiSystem::SetDrawing(platform::UiSystem::Drawing::Never);
        attempts = std::make_unique<LevelAttempts>();
        std::string error;
        if (!attempts->Setup("assets/scenes/levels/level_05.json", 3.0, 1.0 / 60.0, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const std::vector<TapRecord> taps = GridTaps(5, 8);
    size_t next = 0;
    const double before = attempts->SimulatedSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(attempts->Run(taps[next].tap));
        next = (next + 1) % taps.size();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(state.iterations());
    state.counters["sim_per_wall"] = wall > 0 ? (attempts->SimulatedSeconds() - before) / wall : 0;
    state.counters["sim_s_per_attempt"] = (attempts->SimulatedSeconds() - before) / double(state.iterations());
}
BENCHMARK(BM_AttemptsOneCore)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SolveAllLevels(benchmark::State& state) {
    StartEngine();
    SolveRequest req;
    const auto& build = platform::SceneManager::BuildList();
    for (size_t i = 2; i < build.size(); ++i) req.files.push_back(build[i]);
    req.columns = 6, req.rows = 10;
    req.laterDelta = 0;
    req.jobs = static_cast<int>(state.range(0));
    req.progress = false;
    SolveTotals totals;
    for (auto _ : state) {
        std::vector<LevelReport> reports;
        totals = SolveLevels(req, reports);
    }
    state.SetItemsProcessed(state.iterations() * totals.attempts);
    state.counters["sim_per_wall"] = totals.wallSeconds > 0 ? totals.simulatedSeconds / totals.wallSeconds : 0;
}
BENCHMARK(BM_SolveAllLevels)->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
