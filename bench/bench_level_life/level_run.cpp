/*
 * Plays one scripted session of the game in a child process and gathers its per-frame figures into
 * a LevelRun, either by forking this program or by executing a given binary. Both paths make a
 * fresh folder, let the child write a statistics file there, wait for it to exit, parse the file
 * and delete the folder. The forked path also sends a heap report back through a pipe. The
 * LevelRun methods then summarise the CPU times that were read.
 */
#include "level_run.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/game_registry.h"
#include "platform/app/app.h"
#include "platform/app/frame_hooks.h"
#include "platform/time/time.h"
#include "platform/ui/font.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Crosses the pipe as raw bytes, so it must stay trivially copyable and hold no pointers. A frame
// of -1 means no heap sample was taken.
struct HeapReport {
    size_t peak = 0;
    int64_t frame = -1;
    size_t glyphBytes = 0;
};

// Counts the whole process, so in a forked child the blocks inherited from the parent are
// included.
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;  // small chunks in the arenas plus mmapped blocks
}

// Shared by both kinds of run so that they replay the same input. The program name is left out;
// each caller inserts its own at the front.
std::vector<std::string> SessionArgs(const std::string& dataDir, const std::string& stats, bool offscreen) {
    return {"play", offscreen ? "--offscreen" : "--headless", "--ads", "finished", "--seconds", "50",
            "--input", std::string(QUELLIX_SOURCE_DIR) + "/tests/fixtures/levels/whole_session.json",
            "--data-dir", dataDir, "--stats", stats};
}

// The process id and the counter keep names apart, both between concurrent benchmarks and between
// runs of one.
std::string FreshDir(const char* tag) {
    static int n = 0;
    fs::path dir = fs::temp_directory_path() / ("quellix-bench-life-" + std::to_string(getpid()) + "-" + tag + "-" +
                                                std::to_string(n++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// A row needs two columns to count as a frame; the allocation figure is the fifth, so allocations
// can end up shorter than cpuUs.
void ReadStats(const std::string& path, LevelRun& run) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string frame, cpu, wall, draws, allocs;
        if (!std::getline(row, frame, ',') || !std::getline(row, cpu, ',')) continue;
        run.cpuUs.push_back(std::atof(cpu.c_str()));
        if (std::getline(row, wall, ',') && std::getline(row, draws, ',') && std::getline(row, allocs, ','))
            run.allocations.push_back(std::atof(allocs.c_str()));
    }
    if (run.cpuUs.empty()) run.error = "no frame statistics in " + path;
    run.ok = !run.cpuUs.empty();
}

// A child killed by a signal gives 128, which callers treat as a failure like any other nonzero
// status.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A build plays its own assets: the folder above its build folder when it has them.
std::string SourceRootOf(const std::string& binary) {
    // For /src/build/quellix this tries /src. If the path cannot be resolved, the source folder
    // compiled into this program is used.
    std::error_code ec;
    const fs::path root = fs::canonical(binary, ec).parent_path().parent_path();
    return !ec && fs::exists(root / "assets" / "build.json", ec) ? root.string() : QUELLIX_SOURCE_DIR;
}

// Call only in a child: it changes the working directory and silences the output of the whole
// process.
void ChildEnvironment(const std::string& root) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(root.c_str()) != 0) _exit(3);
    if (!std::freopen("/dev/null", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(3);
}

}  // namespace

// Ties go to the earliest frame. With no frames it returns 0 and sets the frame to -1.
double LevelRun::WorstCpu(int64_t* frame) const {
    auto it = std::max_element(cpuUs.begin(), cpuUs.end());
    if (frame) *frame = it == cpuUs.end() ? -1 : it - cpuUs.begin();
    return it == cpuUs.end() ? 0.0 : *it;
}

double LevelRun::Quantile(double q) const {
    if (cpuUs.empty()) return 0.0;
    std::vector<double> sorted = cpuUs;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: for q 0.5 over 5 frames, ceil(2.5) is 3, so index 2, the middle value.
    size_t i = size_t(std::ceil(q * double(sorted.size()))) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

int LevelRun::FramesOver(double us) const {
    return int(std::count_if(cpuUs.begin(), cpuUs.end(), [&](double c) { return c > us; }));
}

LevelRun RunInProcess(bool offscreen, bool sampleHeap) {
    LevelRun run;
    const std::string dir = FreshDir("engine");
    const std::string stats = dir + "/stats.csv";
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        ChildEnvironment(QUELLIX_SOURCE_DIR);
        // Static so that the captureless hook below can reach it.
        static HeapReport report;
        if (sampleHeap) {
            platform::FrameHooks::Add(platform::FrameStage::EndOfFrame, {&report, "bench.heap"}, [] {
                const size_t now = HeapInUse();
                // The strict comparison keeps the first frame that reached the peak.
                if (now > report.peak) report.peak = now, report.frame = platform::Time::FrameCount();
            });
        }
        std::vector<std::string> args = SessionArgs(dir + "/data", stats, offscreen);
        args.insert(args.begin(), "quellix");
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        const int status = platform::App::Main(int(argv.size()), argv.data(), RegisterGame);
        report.glyphBytes = platform::Fonts::AtlasBytes();
        if (write(pipeFds[1], &report, sizeof report) != ssize_t(sizeof report)) _exit(4);
        _exit(status);
    }
    // Without this close, the read below would never see end of file if the child died before
    // writing.
    close(pipeFds[1]);
    HeapReport report;
    const bool got = read(pipeFds[0], &report, sizeof report) == ssize_t(sizeof report);
    close(pipeFds[0]);
    const int status = Wait(pid);
    if (status != 0 || !got) {
        run.error = "the game run failed (status " + std::to_string(status) + ")";
    } else {
        ReadStats(stats, run);
        run.peakHeapBytes = report.peak;
        run.peakHeapFrame = report.frame;
        run.glyphBytes = report.glyphBytes;
    }
    fs::remove_all(dir);
    return run;
}

LevelRun RunBinary(const std::string& binary, bool offscreen) {
    LevelRun run;
    const std::string dir = FreshDir("baseline");
    const std::string stats = dir + "/stats.csv";
    std::vector<std::string> args = SessionArgs(dir + "/data", stats, offscreen);
    args.insert(args.begin(), binary);
    const pid_t pid = fork();
    if (pid == 0) {
        ChildEnvironment(SourceRootOf(binary));
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails, since success replaces the process.
        _exit(127);
    }
    const int status = Wait(pid);
    if (status != 0) run.error = binary + " failed (status " + std::to_string(status) + ")";
    else ReadStats(stats, run);
    fs::remove_all(dir);
    return run;
}

}  // namespace bench
