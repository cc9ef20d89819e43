#pragma once
// TimeCooldown: ready again once `_cooldownTime` seconds of game time have
// passed since the last Consume(). Readiness is tested only when asked.
//
//   TimeCooldown jump(2.0f);
//   if (jump.IsReady()) { jump.Consume(); Jump(); }
#include "toolkit/core/miscs/cooldown_helper.h"

namespace Orvane::Miscs {

class TimeCooldown : public CooldownHelper {
public:
    explicit TimeCooldown(float time);

    bool IsReady() override;
    void Consume() override;

protected:
    float _lastConsumeTime = -1;  // game time of the last consumption
};

}  // namespace Orvane::Miscs
