#include "platform/time/time.h"

#include <algorithm>

namespace platform {
namespace {
std::function<std::chrono::system_clock::time_point()> g_clock;
}

std::chrono::system_clock::time_point Time::Now() {
    return g_clock ? g_clock() : std::chrono::system_clock::now();
}

void Time::SetWallClock(std::function<std::chrono::system_clock::time_point()> clock) { g_clock = std::move(clock); }

void Time::BeginFrame(double realDelta) {
    ++_frame;
    _realTime += realDelta;
    _unscaledDelta = std::min(realDelta, kMaxDelta);
    _delta = _unscaledDelta * _scale;
    _gameTime += _delta;
    _accumulator += _delta;
}

bool Time::ConsumeFixedStep() {
    // A small tolerance keeps 50 Hz steps exact at 1/60 s frames despite rounding.
    // Written so a NaN accumulator ends the loop instead of stepping forever.
    if (!(_accumulator + 1e-9 >= kFixedDelta)) return false;
    _accumulator -= kFixedDelta;
    _fixedTime += kFixedDelta;
    return true;
}

void Time::Reset() {
    _gameTime = _realTime = _delta = _unscaledDelta = _fixedTime = _accumulator = 0;
    _scale = 1;
    _frame = 0;
}

}  // namespace platform
