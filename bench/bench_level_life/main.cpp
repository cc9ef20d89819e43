// A whole level life of the game (boot, a level won, the next lost, an ad for
// one more shot, a retry, a win; 50 s at 1/60 s), run in a child process:
//  BM_HeadlessFrames  worst main-thread CPU of any frame, the first included
//                     (goal: 2,000 us), and the most allocations in one frame
//                     (goal: 1,000); with QUELLIX_BASELINE=/path/to/another/quellix
//                     the same session through that build in the same
//                     iteration, order alternated.
//  BM_OffscreenFrames the same with the offscreen renderer (goal: 8,000 us).
//  BM_HeadlessHeap    the heap in use at its peak, headless (goal: 40 MB).
//  BM_OffscreenHeap   the same with the offscreen renderer; the software GL
//                     driver's own heap is in this figure (about a minute per run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "level_run.h"

namespace {

constexpr double kHeadlessGoalUs = 2000.0;
constexpr double kOffscreenGoalUs = 8000.0;
constexpr double kAllocGoal = 1000.0;
constexpr double kHeapGoalMb = 40.0;

// Worst figures are the worst over the iterations; the others are the last run's.
void Frames(benchmark::State& state, const bench::LevelRun& run, const char* prefix, double goalUs) {
    int64_t frame = -1;
    const double worst = run.WorstCpu(&frame);
    const std::string key = std::string(prefix) + "worst_us";
    if (!state.counters.count(key) || worst > state.counters[key].value) {
        state.counters[key] = worst;
        state.counters[std::string(prefix) + "worst_frame"] = double(frame);
    }
    state.counters[std::string(prefix) + "p99_us"] = run.Quantile(0.99);
    state.counters[std::string(prefix) + "median_us"] = run.Quantile(0.5);
    state.counters[std::string(prefix) + "frames_over_goal"] = run.FramesOver(goalUs);
    double mostAllocs = 0;
    for (double a : run.allocations) mostAllocs = std::max(mostAllocs, a);
    const std::string allocKey = std::string(prefix) + "most_allocs";
    if (!state.counters.count(allocKey) || mostAllocs > state.counters[allocKey].value)
        state.counters[allocKey] = mostAllocs;
}

void Verdict(benchmark::State& state, double goalUs) {
    if (!state.counters.count("worst_us")) return;
    const bool time = state.counters["worst_us"].value <= goalUs;
    const bool allocs = state.counters["most_allocs"].value <= kAllocGoal;
    state.SetLabel(time && allocs ? "goals met"
                   : time         ? "GOAL MISSED: allocations in a frame"
                   : allocs       ? "GOAL MISSED: worst frame time"
                                  : "GOALS MISSED: worst frame time and allocations in a frame");
}

void RunFrames(benchmark::State& state, bool offscreen, double goalUs) {
    const char* baseline = std::getenv("QUELLIX_BASELINE");
    int iteration = 0;
    for (auto _ : state) {
        bench::LevelRun engine, base;
        const bool baseFirst = baseline && (iteration++ % 2 == 1);
        if (baseFirst) base = bench::RunBinary(baseline, offscreen);
        engine = bench::RunInProcess(offscreen, false);
        if (baseline && !baseFirst) base = bench::RunBinary(baseline, offscreen);
        if (!engine.ok) return state.SkipWithError(engine.error.c_str());
        Frames(state, engine, "", goalUs);
        if (baseline) {
            if (!base.ok) return state.SkipWithError(base.error.c_str());
            Frames(state, base, "baseline_", goalUs);
        }
    }
    if (baseline && state.counters.count("baseline_worst_us"))
        state.counters["worst_vs_baseline"] = state.counters["worst_us"].value / state.counters["baseline_worst_us"].value;
    state.counters["goal_us"] = goalUs;
    state.counters["goal_allocs"] = kAllocGoal;
    Verdict(state, goalUs);
}
void BM_HeadlessFrames(benchmark::State& state) { RunFrames(state, false, kHeadlessGoalUs); }
void BM_OffscreenFrames(benchmark::State& state) { RunFrames(state, true, kOffscreenGoalUs); }
BENCHMARK(BM_HeadlessFrames)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_OffscreenFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

void Heap(benchmark::State& state, bool offscreen) {
    for (auto _ : state) {
        const bench::LevelRun run = bench::RunInProcess(offscreen, true);
        if (!run.ok) return state.SkipWithError(run.error.c_str());
        state.counters["peak_heap_mb"] = double(run.peakHeapBytes) / (1024.0 * 1024.0);
        state.counters["peak_frame"] = double(run.peakHeapFrame);
        state.counters["glyph_pages_mb"] = double(run.glyphBytes) / (1024.0 * 1024.0);
    }
    state.counters["goal_mb"] = kHeapGoalMb;
    if (state.counters.count("peak_heap_mb"))
        state.SetLabel(state.counters["peak_heap_mb"].value <= kHeapGoalMb ? "goal met" : "GOAL MISSED: peak heap");
}
void BM_HeadlessHeap(benchmark::State& state) { Heap(state, false); }
void BM_OffscreenHeap(benchmark::State& state) { Heap(state, true); }
BENCHMARK(BM_HeadlessHeap)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OffscreenHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
