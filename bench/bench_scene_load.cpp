// Loading grows with what is loaded, not with its square.
//
// BM_SceneLoad/N: a scene file of N empty objects (10^3 to 10^6) loaded the
// way `quellix run` loads it (read, parse, build, activate), beside the same
// text parsed by the JSON library alone; `load_us_per_object` and
// `parse_us_per_object` stay flat as N grows when loading is linear.
// Goal: 10^6 objects in 5 s, the process's peak under 1 GB.
// BM_CollidersOnOneObject: 10^5 box colliders on one body, loaded, stepped
// once and unloaded. Goal 1 s for the three.
// BM_TapsAtOnce: an input script of 10^5 taps at the same moment, pressed and
// released. Goal 2 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/game_registry.h"
#include "platform/app/frame.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"

using namespace platform;

namespace {

constexpr double kGoalObjectsSeconds = 5.0, kGoalMegabytes = 1024.0;  // 10^6 objects
constexpr double kGoalCollidersSeconds = 1.0, kGoalTapsSeconds = 2.0;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The process's peak resident memory so far, in MB (VmHWM).
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

std::string WriteScene(const std::string& name, const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() / ("bench_scene_load_" + name + ".json")).string();
    std::ofstream(path) << text;
    return path;
}

void Prepare() {
    static bool once = false;
    if (!once) RegisterGame(), once = true;
    Log::SetEchoToStderr(false);
    SceneManager::Reset();
    RoutineScheduler::Reset();
}

void BM_SceneLoad(benchmark::State& state) {
    Prepare();
    const auto n = static_cast<size_t>(state.range(0));
    std::string text = "{\"objects\": [";
    text.reserve(n * 14 + 16);
    for (size_t i = 0; i < n; ++i) text += i ? ",{\"name\":\"o\"}" : "{\"name\":\"o\"}";
    text += "]}";
    const std::string path = WriteScene(std::to_string(n), text);
    double load = 0, parse = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        Scene* scene = SceneManager::LoadSceneNow(path);
        load += Since(start);
        start = Clock::now();
        auto bare = nlohmann::json::parse(text);  // the baseline: the library's own parse
        parse += Since(start);
        benchmark::DoNotOptimize(bare);
        state.PauseTiming();
        if (!scene) state.SkipWithError("the scene did not load");
        SceneManager::Reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    const double runs = static_cast<double>(state.iterations());
    state.counters["load_s"] = load / runs;
    state.counters["load_us_per_object"] = load / runs / static_cast<double>(n) * 1e6;
    state.counters["parse_us_per_object"] = parse / runs / static_cast<double>(n) * 1e6;
    state.counters["load_vs_parse"] = parse > 0 ? load / parse : 0;
    if (n == 1000000) {
        const double peak = PeakMegabytes();
        state.counters["goal_s"] = kGoalObjectsSeconds;
        state.counters["peak_mb"] = peak;
        state.counters["goal_mb"] = kGoalMegabytes;
        state.SetLabel(load / runs <= kGoalObjectsSeconds && peak <= kGoalMegabytes ? "goal met" : "goal missed");
    }
}
BENCHMARK(BM_SceneLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CollidersOnOneObject(benchmark::State& state) {
    Prepare();
    const int n = 100000;
    // A grid of boxes on one kinematic body: loaded, stepped once, unloaded.
    std::string text = "{\"objects\": [{\"name\": \"many\", \"components\": [{\"type\": \"Rigidbody\", \"_isKinematic\": true}";
    for (int i = 0; i < n; ++i)
        text += ",{\"type\":\"BoxCollider\",\"_center\":[" + std::to_string(i % 100) + "," + std::to_string(i / 100 % 100) + "," +
                std::to_string(i / 10000) + "]}";
    text += "]}]}";
    const std::string path = WriteScene("colliders", text);
    double load = 0, frame = 0, unload = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        Scene* scene = SceneManager::LoadSceneNow(path);
        load += Since(start);
        if (!scene) state.SkipWithError("the scene did not load");
        start = Clock::now();
        RunFrame(0.02);  // one physics step
        frame += Since(start);
        start = Clock::now();
        SceneManager::Reset();
        unload += Since(start);
    }
    std::filesystem::remove(path);
    const double runs = static_cast<double>(state.iterations()), total = (load + frame + unload) / runs;
    state.counters["load_s"] = load / runs;
    state.counters["frame_s"] = frame / runs;
    state.counters["unload_s"] = unload / runs;
    state.counters["goal_s"] = kGoalCollidersSeconds;
    state.SetLabel(total <= kGoalCollidersSeconds ? "goal met" : "goal missed");
}
BENCHMARK(BM_CollidersOnOneObject)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TapsAtOnce(benchmark::State& state) {
    Prepare();
    const int n = 100000;
    std::string text = "[";
    for (int i = 0; i < n; ++i) text += i ? ",{\"at\":0.5,\"tap\":[0.5,0.5]}" : "{\"at\":0.5,\"tap\":[0.5,0.5]}";
    text += "]";
    Device::SetScreenSize(540, 960);
    double seconds = 0;
    for (auto _ : state) {
        Input::Reset();
        InputScript script;
        const auto start = Clock::now();
        if (!script.Parse(text, "taps")) state.SkipWithError("the script was refused");
        for (double t : {0.5, 0.52, 0.54}) {  // every finger down, then up, then gone
            Input::BeginFrame(t);
            script.Update(t);
        }
        seconds += Since(start);
        if (!script.Finished()) state.SkipWithError("the taps did not all end");
    }
    seconds /= static_cast<double>(state.iterations());
    state.counters["taps_s"] = seconds;
    state.counters["goal_s"] = kGoalTapsSeconds;
    state.SetLabel(seconds <= kGoalTapsSeconds ? "goal met" : "goal missed");
}
BENCHMARK(BM_TapsAtOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
