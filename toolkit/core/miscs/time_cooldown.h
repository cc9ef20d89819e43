#pragma once
// TimeCooldown: ready again once `_cooldownTime` seconds of game time have
// passed since the last Consume(). Readiness is tested only when asked.
//
//   TimeCooldown jump(2.0f);
//   if (jump.IsReady()) { jump.Consume(); Jump(); }
//
// As an "every 0.2 s" timer, ConsumeRepeating keeps the time by which the
// frame overshot, so the count does not drift with the frame rate:
//   while (spawn.IsReady()) { spawn.ConsumeRepeating(); Spawn(); }
#include "toolkit/core/miscs/cooldown_helper.h"

namespace Orvane::Miscs {

class TimeCooldown : public CooldownHelper {
public:
    explicit TimeCooldown(float time);

    bool IsReady() override;
    // Ready again `_cooldownTime` after now.
    void Consume() override;
    // Ready again `_cooldownTime` after it last became ready (after now for
    // the first consumption, or when consumed before it was ready).
    void ConsumeRepeating();

protected:
    double _lastConsumeTime = -1;  // game time the last consumption counts from
};

}  // namespace Orvane::Miscs
