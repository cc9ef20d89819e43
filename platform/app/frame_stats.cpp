/*
 * Measures what a frame costs, as a CSV row when a file is open and as a sample in memory for the
 * closing summary. BeginFrame stores the start readings and EndFrame subtracts them, so the two go
 * in pairs on one thread. A failed write does not stop the measuring; its errno is held until
 * Close reports it.
 */
#include "platform/app/frame_stats.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/app/frame_activity.h"
#include "platform/core/alloc_counter.h"

namespace platform {
namespace {
std::function<int()> g_drawCalls;

// Time asleep or blocked is not counted, so a frame with a high wall_us and a low cpu_us spent the
// difference waiting.
double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}
double WallMicros() {
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void FrameStats::SetDrawCallSource(std::function<int()> source) { g_drawCalls = std::move(source); }

bool FrameStats::Open(const std::string& path, std::string& error) {
    Close();
    _path = path;
    _writeError = 0;
    _cpu.clear();
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        error = "--stats: cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    if (std::fputs("frame,cpu_us,wall_us,draw_calls,allocations\n", _file) < 0) _writeError = errno;
    _cpu.reserve(1 << 14);
    return true;
}

void FrameStats::BeginFrame() {
    _allocStart = AllocCounter::ThisThread();
    _cpuStart = ThreadCpuMicros();
    _wallStart = WallMicros();
}

void FrameStats::EndFrame(int64_t frame) {
    const double cpu = ThreadCpuMicros() - _cpuStart;
    const double wall = WallMicros() - _wallStart;
    const uint64_t allocations = AllocCounter::ThisThread() - _allocStart;
    // A frame that skipped its drawing (nothing new to show) made no calls.
    const int drawCalls = FrameActivity::Drawn() && g_drawCalls ? g_drawCalls() : 0;
    if (_file && std::fprintf(_file, "%lld,%.1f,%.1f,%d,%llu\n", static_cast<long long>(frame), cpu, wall, drawCalls,
                              static_cast<unsigned long long>(allocations)) < 0 && !_writeError)
        _writeError = errno;
    _cpu.push_back(cpu);
    // Strictly greater, so the earliest of equal frames is named; _maxCpu starts at -1 so that a
    // first frame of 0 us still counts.
    if (cpu > _maxCpu) _maxCpu = cpu, _maxFrame = frame;
    _maxDrawCalls = std::max(_maxDrawCalls, drawCalls);
}

std::string FrameStats::Summary() const {
    if (_cpu.empty()) return "stats: no frames";
    std::vector<double> sorted = _cpu;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        // Nearest rank turned into an index: with 10 frames the median is ceil(5) - 1 = 4, the
        // fifth smallest, and p99 is ceil(9.9) - 1 = 9, the largest.
        size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
        return sorted[std::min(i, sorted.size() - 1)];
    };
    char line[256];
    std::snprintf(line, sizeof line,
                  "stats: %zu frames; CPU per frame median %.0f us, p99 %.0f us, max %.0f us (frame %lld); max draw calls %d",
                  sorted.size(), at(0.5), at(0.99), _maxCpu, static_cast<long long>(_maxFrame), _maxDrawCalls);
    return line;
}

bool FrameStats::Close(std::string* error) {
    if (!_file) return true;
    // Rows wait in the stream's buffer, so a full disk may show up only at this point.
    if (std::fflush(_file) != 0 && !_writeError) _writeError = errno;
    if (std::fclose(_file) != 0 && !_writeError) _writeError = errno;
    // Cleared on failure too, so a later Close, such as the destructor's, does not close the
    // stream twice.
    _file = nullptr;
    if (!_writeError) return true;
    if (error) *error = "--stats: cannot write '" + _path + "': " + std::strerror(_writeError);
    return false;
}

FrameStats::~FrameStats() { Close(); }

}  // namespace platform
