#include "platform/app/frame_pacer.h"

#include <algorithm>

namespace platform {

FramePacer::FramePacer(double fps, double refreshHz)
    : _fps(fps > 0 ? fps : kDefaultFps), _refresh(refreshHz > 0 ? refreshHz : 60.0) {}

double FramePacer::Schedule(double now, double period) {
    // Deadlines follow each other by one period, so the rate holds on average;
    // a frame that ran late starts the count again rather than rushing to catch up.
    // A new rate (the display's pace handing over to ours) counts from now.
    if (_deadline < 0 || now > _deadline + period || period != _period) _deadline = now;
    _period = period;
    _deadline += period;
    return std::max(0.0, _deadline - now);
}

void FramePacer::Judge(double interval) {
    _intervals[size_t(_sampled++)] = interval;
    if (_sampled < kSamples) return;
    _sampled = 0;
    std::array<double, kSamples> sorted = _intervals;
    std::nth_element(sorted.begin(), sorted.begin() + kSamples / 2, sorted.end());
    // Presented frames faster than the display can show them: the swap did not wait.
    if (sorted[kSamples / 2] < kHonouredShare / _refresh) _notHonoured = true;
}

double FramePacer::AfterFrame(double now, bool drawn) {
    if (drawn) {
        // Only back-to-back presents tell how long a swap holds a frame.
        if (_lastWasPresent && !Limiting()) Judge(now - _lastPresent);
        _lastPresent = now;
        _lastWasPresent = true;
        if (!Limiting()) {
            _deadline = -1.0;  // the display paces: no deadline of our own
            return 0.0;
        }
        return Schedule(now, 1.0 / _fps);
    }
    _lastWasPresent = false;
    // The pace drawn frames keep: ours when limiting, else the display's.
    return Schedule(now, 1.0 / (Limiting() ? _fps : _refresh));
}

}  // namespace platform
