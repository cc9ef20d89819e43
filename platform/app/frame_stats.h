#pragma once
// --stats FILE: one CSV row per frame (frame,cpu_us,wall_us,draw_calls,allocations)
// and a one-line summary at the end, so a stall shows without a profiler.
// cpu_us is the main thread's CPU time in the frame, wall_us its wall time,
// allocations its operator new calls (a loader thread's are not the frame's).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class FrameStats {
public:
    // Opens `path` for the rows; false with `error` when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    void BeginFrame();
    void EndFrame(int64_t frame);
    // "stats: 600 frames; CPU per frame median 41 us, p99 320 us, max 2210 us (frame 0); max draw calls 14"
    std::string Summary() const;
    // False with `error` naming the path when a row could not be written.
    bool Close(std::string* error = nullptr);
    ~FrameStats();

    // The render unit reports the last frame's draw calls through this.
    static void SetDrawCallSource(std::function<int()> source);

private:
    std::FILE* _file = nullptr;
    std::string _path;
    int _writeError = 0;  // errno of the first failed write
    double _cpuStart = 0, _wallStart = 0;
    uint64_t _allocStart = 0;
    std::vector<double> _cpu;
    int64_t _maxFrame = 0;
    double _maxCpu = -1;
    int _maxDrawCalls = 0;
};

}  // namespace platform
