#include "toolkit/core/miscs/time_cooldown.h"

#include "platform/time/time.h"

namespace Orvane::Miscs {

TimeCooldown::TimeCooldown(float time) {
    _cooldownTime = time;
    _isReady = true;
    _lastConsumeTime = -1;
}

namespace {
// Rounding of the summed frame deltas must not push a due time a frame late.
constexpr double kDueSlack = 1e-5;
}  // namespace

bool TimeCooldown::IsReady() {
    if (_isReady) return true;
    if (platform::Time::GameTime() + kDueSlack >= _lastConsumeTime + _cooldownTime) _isReady = true;
    return _isReady;
}

void TimeCooldown::Consume() {
    _isReady = false;
    _lastConsumeTime = platform::Time::GameTime();
}

void TimeCooldown::ConsumeRepeating() {
    const double now = platform::Time::GameTime();
    const double due = _lastConsumeTime + _cooldownTime;
    const bool wasReady = IsReady();
    _isReady = false;
    _lastConsumeTime = (_lastConsumeTime < 0 || !wasReady) ? now : due;
}

}  // namespace Orvane::Miscs
