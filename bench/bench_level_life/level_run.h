#pragma once
// One life of the game in a child process: boot, the first level won, the
// next lost, an ad watched for one more shot, lost again, retried and won
// (tests/fixtures/levels/whole_session.json), with per-frame statistics.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct LevelRun {
    bool ok = false;
    std::string error;
    std::vector<double> cpuUs;  // main-thread CPU per frame, from --stats
    std::vector<double> allocations;  // operator new calls per frame, from --stats
    size_t peakHeapBytes = 0;   // malloc'd bytes in use at the worst frame (in-process runs only)
    int64_t peakHeapFrame = -1;
    size_t glyphBytes = 0;      // glyph pages at the end (in-process runs only)

    double WorstCpu(int64_t* frame = nullptr) const;
    double Quantile(double q) const;
    int FramesOver(double us) const;
};

// Runs this program's own game code (App::Main) in a forked child, sampling the heap
// at the end of every frame when `sampleHeap` (which costs the frames time).
LevelRun RunInProcess(bool offscreen, bool sampleHeap);
// Runs another build's quellix program with the same session (a baseline).
LevelRun RunBinary(const std::string& binary, bool offscreen);

}  // namespace bench
