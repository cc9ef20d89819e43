// Steady level frames, as `quellix play --headless --skip-start` runs them:
// the game starts at its first level, waits 8 s of game time until the level
// has settled and its goal has gone, then each iteration is one frame.
//   BM_SteadyLevelFrame: headless, where nothing is drawn (goals: at most
//     10 us per frame, no allocation).
//   BM_SteadyLevelFrameWithInterface: the same frames with the interface laid
//     out and turned into quads as a renderer would draw it (no GL: the batch
//     drops them), so the interface's own steady cost shows.
// Reported: us_per_frame, allocs_per_frame (operator new calls), and the goals
// beside them (goal_us, goal_allocs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/core/game_registry.h"
#include "platform/app/app.h"
#include "platform/core/alloc_counter.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/ui_system.h"

namespace {

bool g_started = false;

bool StartGame(std::string& error) {
    if (g_started) return true;
    static std::string data = (std::filesystem::temp_directory_path() / ("quellix-bench-frame-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(data);
    // The program name only locates the asset folder: any file of the source tree does.
    static const std::string exe = std::string(QUELLIX_SOURCE_DIR) + "/README.md";
    const char* argv[] = {exe.c_str(), "play", "--headless", "--skip-start", "--data-dir", data.c_str()};
    platform::Log::SetEchoToStderr(false);
    if (platform::App::Start(6, argv, RegisterGame) >= 0) {
        error = "the game did not start";
        return false;
    }
    g_started = true;
    // Into the first level, past its goal and the settling of its objects.
    while (platform::Time::GameTime() < 8.0)
        if (!platform::App::Step()) {
            error = "the game ended before its first level settled";
            return false;
        }
    return true;
}

void RunFrames(benchmark::State& state, platform::UiSystem::Drawing drawing) {
    std::string error;
    if (!StartGame(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::UiSystem::SetDrawing(drawing);
    for (int i = 0; i < 120; ++i) platform::App::Step();  // whatever a first drawn frame builds
    const uint64_t allocsBefore = platform::AllocCounter::Count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!platform::App::Step()) {
            state.SkipWithError("the game ended");
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = double(state.iterations());
    const uint64_t allocs = platform::AllocCounter::Count() - allocsBefore;
    platform::UiSystem::SetDrawing(platform::UiSystem::Drawing::WhenRendered);
    state.counters["us_per_frame"] = frames > 0 ? seconds * 1e6 / frames : 0;
    state.counters["allocs_per_frame"] = frames > 0 ? double(allocs) / frames : 0;
    state.counters["goal_us"] = 10;
    state.counters["goal_allocs"] = 0;
    if (!platform::AllocCounter::Enabled()) state.SetLabel("allocations not counted in this build");
}

void BM_SteadyLevelFrame(benchmark::State& state) { RunFrames(state, platform::UiSystem::Drawing::WhenRendered); }
BENCHMARK(BM_SteadyLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SteadyLevelFrameWithInterface(benchmark::State& state) {
    RunFrames(state, platform::UiSystem::Drawing::Always);
}
BENCHMARK(BM_SteadyLevelFrameWithInterface)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    int status = g_started ? platform::App::Finish() : 0;
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("quellix-bench-frame-" + std::to_string(getpid())),
                                ec);
    return status;
}
