/*
 * Each query of a closed gate compares it with game time: a 2-second cooldown consumed at 10 opens
 * at 12, then stays open until the next Consume.
 */
#include "toolkit/core/miscs/time_cooldown.h"

#include "platform/time/time.h"

namespace Orvane::Miscs {

TimeCooldown::TimeCooldown(float time) {
    _cooldownTime = time;
    _isReady = true;
    _lastConsumeTime = -1;
}

bool TimeCooldown::IsReady() {
    if (_isReady) return true;
    if (static_cast<float>(platform::Time::GameTime()) >= _lastConsumeTime + _cooldownTime) _isReady = true;
    return _isReady;
}

void TimeCooldown::Consume() {
    _isReady = false;
    _lastConsumeTime = static_cast<float>(platform::Time::GameTime());
}

}  // namespace Orvane::Miscs
