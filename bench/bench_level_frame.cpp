// Steady level frames, as `quellix play --headless --skip-start` runs them:
// the game starts at a level (the first; level 11, the first few with a
// banner; level 56, a late one), waits 8 s of game time until the level has
// settled and its goal has gone, then each iteration is one frame.
//   BM_SteadyLevelFrame/L: headless, where nothing is drawn (goals: at most
//     10 us per frame, no allocation).
//   BM_SteadyLevelFrameWithInterface/L: the same frames with the interface
//     and the ad overlay laid out and turned into quads as a renderer would
//     draw them (no GL: the batch drops them), so their own steady cost shows.
// Reported: us_per_frame, allocs_per_frame (operator new calls), and the goals
// beside them (goal_us, goal_allocs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/core/game_registry.h"
#include "game/level_flow/level_controller.h"
#include "platform/app/app.h"
#include "platform/core/alloc_counter.h"
#include "platform/core/log.h"
#include "platform/services/ad_overlay.h"

#include "platform/time/time.h"
#include "platform/ui/ui_system.h"

namespace {

bool g_started = false;
int g_level = -1;

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / ("quellix-bench-frame-" + std::to_string(getpid()));
}

bool StepFor(double seconds, std::string& error) {
    const double until = platform::Time::GameTime() + seconds;
    while (platform::Time::GameTime() < until)
        if (!platform::App::Step()) {
            error = "the game ended before the level settled";
            return false;
        }
    return true;
}

// The game at level index `level`, past the level's goal and the settling of its objects.
bool StartGame(int level, std::string& error) {
    if (!g_started) {
        std::filesystem::create_directories(DataDir());
        static const std::string data = DataDir().string();
        // The program name only locates the asset folder: any file of the source tree does.
        static const std::string exe = std::string(QUELLIX_SOURCE_DIR) + "/README.md";
        const char* argv[] = {exe.c_str(), "play", "--headless", "--skip-start", "--data-dir", data.c_str()};
        platform::Log::SetEchoToStderr(false);
        if (platform::App::Start(6, argv, RegisterGame) >= 0) {
            error = "the game did not start";
            return false;
        }
        g_started = true;
        g_level = 0;
        if (!StepFor(8.0, error)) return false;
    }
    if (g_level == level) return true;
    if (!LevelController::Instance) {
        error = "no level controller";
        return false;
    }
    LevelController::Instance->LoadLevel(level, false);
    g_level = level;
    return StepFor(10.0, error);
}

void RunFrames(benchmark::State& state, platform::UiSystem::Drawing drawing) {
    std::string error;
    if (!StartGame(int(state.range(0)) - 1, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::UiSystem::SetDrawing(drawing);
    platform::AdOverlay::SetDrawing(drawing == platform::UiSystem::Drawing::Always);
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
    platform::AdOverlay::SetDrawing(false);
    state.counters["us_per_frame"] = frames > 0 ? seconds * 1e6 / frames : 0;
    state.counters["allocs_per_frame"] = frames > 0 ? double(allocs) / frames : 0;
    state.counters["goal_us"] = 10;
    state.counters["goal_allocs"] = 0;
    if (!platform::AllocCounter::Enabled()) state.SetLabel("allocations not counted in this build");
    else if (allocs > 0) state.SetLabel("GOAL MISSED: allocations in steady frames");
    else state.SetLabel(seconds * 1e6 / frames <= 10 ? "goals met" : "allocation goal met; time goal missed");
}

void BM_SteadyLevelFrame(benchmark::State& state) { RunFrames(state, platform::UiSystem::Drawing::WhenRendered); }
// Levels by number (index + 1): the first, the first with a banner shown, a late one.
BENCHMARK(BM_SteadyLevelFrame)->Arg(1)->Arg(11)->Arg(56)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SteadyLevelFrameWithInterface(benchmark::State& state) {
    RunFrames(state, platform::UiSystem::Drawing::Always);
}
BENCHMARK(BM_SteadyLevelFrameWithInterface)->Arg(1)->Arg(11)->Arg(56)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    int status = g_started ? platform::App::Finish() : 0;
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
    return status;
}
