// A whole level life of the game (boot, a level won, the next lost, an ad for
// one more shot, a retry, a win; 50 s at 1/60 s), run in a child process:
//  BM_HeadlessFrames  worst main-thread CPU of any frame (goal: 4,000 us); with
//                     QUELLIX_BASELINE=/path/to/another/quellix the same session
//                     through that build in the same iteration, order alternated.
//  BM_HeadlessHeap    the heap in use at its peak, headless (goal: 40 MB).
//  BM_OffscreenHeap   the same with the offscreen renderer; the software GL
//                     driver's own heap is in this figure (about a minute per run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "level_run.h"

namespace {

constexpr double kFrameGoalUs = 4000.0;
constexpr double kHeapGoalMb = 40.0;

// Worst figures are the worst over the iterations; the others are the last run's.
void Frames(benchmark::State& state, const bench::LevelRun& run, const char* prefix) {
    int64_t frame = -1;
    const double worst = run.WorstCpu(&frame);
    const std::string key = std::string(prefix) + "worst_us";
    if (!state.counters.count(key) || worst > state.counters[key].value) {
        state.counters[key] = worst;
        state.counters[std::string(prefix) + "worst_frame"] = double(frame);
    }
    state.counters[std::string(prefix) + "p99_us"] = run.Quantile(0.99);
    state.counters[std::string(prefix) + "median_us"] = run.Quantile(0.5);
    state.counters[std::string(prefix) + "frames_over_goal"] = run.FramesOver(kFrameGoalUs);
}

void BM_HeadlessFrames(benchmark::State& state) {
    const char* baseline = std::getenv("QUELLIX_BASELINE");
    int iteration = 0;
    for (auto _ : state) {
        bench::LevelRun engine, base;
        const bool baseFirst = baseline && (iteration++ % 2 == 1);
        if (baseFirst) base = bench::RunBinary(baseline, false);
        engine = bench::RunInProcess(false, false);
        if (baseline && !baseFirst) base = bench::RunBinary(baseline, false);
        if (!engine.ok) return state.SkipWithError(engine.error.c_str());
        Frames(state, engine, "");
        if (baseline) {
            if (!base.ok) return state.SkipWithError(base.error.c_str());
            Frames(state, base, "baseline_");
        }
    }
    if (baseline && state.counters.count("baseline_worst_us"))
        state.counters["worst_vs_baseline"] = state.counters["worst_us"].value / state.counters["baseline_worst_us"].value;
    state.counters["goal_us"] = kFrameGoalUs;
}
BENCHMARK(BM_HeadlessFrames)->Unit(benchmark::kMillisecond)->Iterations(4);

void Heap(benchmark::State& state, bool offscreen) {
    for (auto _ : state) {
        const bench::LevelRun run = bench::RunInProcess(offscreen, true);
        if (!run.ok) return state.SkipWithError(run.error.c_str());
        state.counters["peak_heap_mb"] = double(run.peakHeapBytes) / (1024.0 * 1024.0);
        state.counters["peak_frame"] = double(run.peakHeapFrame);
        state.counters["glyph_pages_mb"] = double(run.glyphBytes) / (1024.0 * 1024.0);
    }
    state.counters["goal_mb"] = kHeapGoalMb;
}
void BM_HeadlessHeap(benchmark::State& state) { Heap(state, false); }
void BM_OffscreenHeap(benchmark::State& state) { Heap(state, true); }
BENCHMARK(BM_HeadlessHeap)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OffscreenHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
