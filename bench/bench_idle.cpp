// A window at rest, against a bare SDL/GLES loop capped at 60 fps, side by
// side in one run (needs an X display: run it under Xvfb, e.g.
// `Xvfb :81 & DISPLAY=:81 taskset -c 3 build/bench/bench_idle`):
//   BM_IdleStartPanel  the game in a 540x960 window on its start panel;
//   BM_IdleLevel       the same on its first level, waiting for the tap;
//   each iteration runs the game and the bare loop, order alternated, each
//   in a child process, and takes the CPU the child used over 6 s once it
//   has settled (8 s after launch).
// Counters: game_cpu_pct, bare_cpu_pct (of one core), game_vs_bare and
// goal_vs_bare (0.5); the label says whether the goal was met.
//   BM_WindowPeakRss   the peak resident memory of the same two children, a
//                      level in view (game_rss_mb, bare_rss_mb, rss_vs_bare;
//                      goal 1.3).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/core/game_registry.h"
#include "platform/app/app.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSettleSeconds = 8.0;
constexpr double kMeasureSeconds = 6.0;
constexpr double kGoal = 0.5;
constexpr double kRssGoal = 1.3;

// The bare loop: a window, a clear and a swap per frame, held to 60 fps by sleeping.
[[noreturn]] void BareLoop() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) _exit(3);
    SDL_GL_SetSwapInterval(1);
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        next += std::chrono::microseconds(16667);
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
}

[[noreturn]] void Game(bool skipStart, const std::string& dataDir) {
    if (chdir(QUELLIX_SOURCE_DIR) != 0) _exit(3);
    if (!std::freopen("/dev/null", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(3);
    std::vector<const char*> argv = {"quellix", "play", "--window", "540x960", "--data-dir", dataDir.c_str()};
    if (skipStart) argv.push_back("--skip-start");
    _exit(platform::App::Main(int(argv.size()), argv.data(), RegisterGame));
}

double CpuSeconds(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    std::FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char buffer[1024];
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    // Fields after the command name, which is in parentheses: utime and stime are 14 and 15.
    const char* p = std::strrchr(buffer, ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Peak resident memory of a process, MB (VmHWM); -1 when it cannot be read.
double PeakRssMb(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    std::FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
    std::fclose(f);
    return kb < 0 ? -1 : kb / 1024.0;
}

struct ChildFigures {
    double cpuPct = -1;
    double peakRssMb = -1;
};

// CPU share of one core that a child uses once settled, and its peak memory; -1 when it died.
ChildFigures MeasureChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        body();
        _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const double before = CpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    const double after = CpuSeconds(pid);
    ChildFigures figures;
    figures.peakRssMb = PeakRssMb(pid);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (before < 0 || after < 0) return {};
    figures.cpuPct = (after - before) / kMeasureSeconds * 100.0;
    return figures;
}

void Idle(benchmark::State& state, bool skipStart, bool memory) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("needs an X display (run under Xvfb, DISPLAY=:N)");
    int iteration = 0;
    double game = 0, bare = 0, gameRss = 0, bareRss = 0;
    for (auto _ : state) {
        const fs::path data = fs::temp_directory_path() / ("quellix-bench-idle-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        const bool bareFirst = iteration++ % 2 == 1;
        ChildFigures g, b;
        if (bareFirst) b = MeasureChild([] { BareLoop(); });
        g = MeasureChild([&] { Game(skipStart, data.string()); });
        if (!bareFirst) b = MeasureChild([] { BareLoop(); });
        fs::remove_all(data);
        if (g.cpuPct < 0 || b.cpuPct <= 0) return state.SkipWithError("a child process ended early (no window?)");
        game += g.cpuPct, bare += b.cpuPct;
        gameRss = std::max(gameRss, g.peakRssMb), bareRss = std::max(bareRss, b.peakRssMb);
    }
    if (memory) {
        state.counters["game_rss_mb"] = gameRss;
        state.counters["bare_rss_mb"] = bareRss;
        state.counters["rss_vs_bare"] = gameRss / bareRss;
        state.counters["goal_vs_bare"] = kRssGoal;
        state.SetLabel(gameRss / bareRss <= kRssGoal ? "goal met" : "GOAL MISSED");
        return;
    }
    const double n = double(state.iterations());
    state.counters["game_cpu_pct"] = game / n;
    state.counters["bare_cpu_pct"] = bare / n;
    state.counters["game_vs_bare"] = game / bare;
    state.counters["goal_vs_bare"] = kGoal;
    state.SetLabel(game / bare <= kGoal ? "goal met" : "GOAL MISSED");
}

void BM_IdleStartPanel(benchmark::State& state) { Idle(state, false, false); }
void BM_IdleLevel(benchmark::State& state) { Idle(state, true, false); }
void BM_WindowPeakRss(benchmark::State& state) { Idle(state, true, true); }
BENCHMARK(BM_IdleStartPanel)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_IdleLevel)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_WindowPeakRss)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
