// Level attempts as `quellix solve` runs them. Each benchmark starts the
// program with the command line of `quellix solve` (so the same start-up
// hooks run: physics settings, services in memory, input, screen size) and
// only the command's body is replaced by the timed loop.
//   BM_AttemptsOneCore: one level set up once, then attempt after attempt in
//     this process on one core (a 5 x 8 grid of taps, over and over).
//   BM_SolveAllLevels/jobs:N: every level of the build list on a 6 x 10 grid
//     with N worker processes, set-up included.
// Reported: attempts per second (items_per_second), simulated seconds per
// attempt and per wall second (sim_per_wall; 500 is 500x real time), and the
// share of attempts that reached the undecided cap (capped_share; goal 0: an
// attempt that runs to the cap times the cap, not a level).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/goal.h"
#include "game/core/game_registry.h"
#include "game/solver/level_attempts.h"
#include "game/solver/solve_report.h"
#include "game/solver/solve_run.h"
#include "platform/app/app.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/ui/ui_system.h"

namespace {

// Runs `body` as the body of `quellix solve ARGS...`; the exit status of the start.
int AsSolveCommand(const std::vector<std::string>& args, std::function<int(const platform::AppOptions&)> body) {
    static bool registered = false;
    std::vector<std::string> line = {"quellix", "solve"};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const std::string& a : line) argv.push_back(a.c_str());
    platform::Assets::SetRoot(QUELLIX_SOURCE_DIR);
    platform::Log::SetEchoToStderr(false);
    // The game registers once (twice would add its start-up hooks twice);
    // the timed body then takes the place of the command's own.
    if (!registered) RegisterGame();
    registered = true;
    platform::App::AddCommand("solve", std::move(body));
    return platform::App::Start(static_cast<int>(argv.size()), argv.data(), nullptr);
}

void BM_AttemptsOneCore(benchmark::State& state) {
    // Set up once, as a solve worker does; the framework calls this body again for each run length.
    static std::unique_ptr<LevelAttempts> attempts;
    static std::string error = "quellix solve did not start";
    if (!attempts) {
        AsSolveCommand({"assets/scenes/levels/level_05.json"}, [](const platform::AppOptions& o) {
            platform::Device::SetScreenSize(o.width, o.height);
            platform::UiSystem::SetDrawing(platform::UiSystem::Drawing::Never);
            auto made = std::make_unique<LevelAttempts>();
            if (!made->Setup(o.files[0], SolveRequest{}.tapTime, o.dt, error)) return 1;
            attempts = std::move(made);
            return 0;
        });
        if (!attempts) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const std::vector<TapRecord> taps = GridTaps(5, 8);
    size_t next = 0;
    long long capped = 0;
    const double before = attempts->SimulatedSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const AttemptResult r = attempts->Run(taps[next].tap);
        capped += r.seconds >= LevelAttempts::kMaxAttemptSeconds - 1e-6;
        next = (next + 1) % taps.size();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double n = double(state.iterations());
    const double simulated = attempts->SimulatedSeconds() - before;
    state.SetItemsProcessed(state.iterations());
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_s_per_attempt"] = simulated / n;
    state.counters["capped_share"] = double(capped) / n;
    bench::Goals(state).AtMost("capped_share", double(capped) / n, 0);
}
BENCHMARK(BM_AttemptsOneCore)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SolveAllLevels(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    const int status = AsSolveCommand({"assets/scenes/levels/level_01.json", "--jobs", std::to_string(jobs)}, [&](const platform::AppOptions& o) {
        SolveRequest req;  // every level, not the one file the command line needs
        platform::SceneManager::LoadBuildList();
        const auto& build = platform::SceneManager::BuildList();
        for (size_t i = 2; i < build.size(); ++i) req.files.push_back(build[i]);
        req.columns = 6, req.rows = 10;
        req.laterDelta = 0;
        req.jobs = o.jobs;
        req.dt = o.dt;
        req.width = o.width, req.height = o.height;
        req.progress = false;
        SolveTotals totals;
        for (auto _ : state) {
            std::vector<LevelReport> reports;
            totals = SolveLevels(req, reports);
        }
        state.SetItemsProcessed(state.iterations() * totals.attempts);
        state.counters["sim_per_wall"] = totals.wallSeconds > 0 ? totals.simulatedSeconds / totals.wallSeconds : 0;
        state.counters["sim_s_per_attempt"] = totals.attempts ? totals.simulatedSeconds / double(totals.attempts) : 0;
        return 0;
    });
    if (status != 0) state.SkipWithError("quellix solve did not start");
}
BENCHMARK(BM_SolveAllLevels)->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
