#pragma once
// FramePacer: holds a window's frames to a target rate (--fps, default 60)
// when the display does not. With vsync honoured the swap waits for the
// display and the pacer adds nothing; when vsync is missing (the driver
// refused it) or not honoured (presented frames come faster than the
// display's refresh, as under Xvfb or a software driver), or when the target
// is below the refresh rate, it sleeps out the rest of each frame. A frame
// that drew nothing has no swap to wait on, so it is always paced; the back
// end waits for the system's next event at most that long, so input comes
// back at once.
// Pure arithmetic on a clock in seconds; the back end does the waiting.
//   const double wait = pacer.AfterFrame(now, drawn);  // then sleep `wait`
#include <array>
#include <cstdint>

namespace platform {

class FramePacer {
public:
    static constexpr double kDefaultFps = 60.0;
    static constexpr int kSamples = 30;               // presented frames judged at a time
    static constexpr double kHonouredShare = 0.75;    // of the refresh period, or vsync is not honoured

    explicit FramePacer(double fps = kDefaultFps, double refreshHz = 60.0);
    void SetVsyncMissing() { _vsyncMissing = true; }
    // After a frame at time `now`: `drawn` when it was presented. Returns the
    // seconds to wait before the next frame starts (0: go on at once).
    double AfterFrame(double now, bool drawn);
    // Whether the pacer holds drawn frames to the target (vsync missing, not
    // honoured, or slower than wanted).
    bool Limiting() const { return _vsyncMissing || _notHonoured || _fps < _refresh - 0.5; }
    bool VsyncNotHonoured() const { return _notHonoured; }
    double Fps() const { return _fps; }

private:
    double Schedule(double now, double period);
    void Judge(double interval);

    double _fps, _refresh;
    bool _vsyncMissing = false, _notHonoured = false;
    double _deadline = -1.0;       // when the next frame is due
    double _period = 0.0;          // of the last deadline
    double _lastPresent = -1.0;
    bool _lastWasPresent = false;
    std::array<double, kSamples> _intervals{};
    int _sampled = 0;
};

}  // namespace platform
