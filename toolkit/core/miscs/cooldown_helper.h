#pragma once
// CooldownHelper: a ready/consumed gate. It starts ready and closes when
// consumed; subclasses decide when it opens again.
#include "toolkit/core/miscs/miscs.h"

namespace Orvane::Miscs {

class CooldownHelper {
public:
    virtual ~CooldownHelper() = default;

    float _cooldownTime = 0;  // seconds of game time one consumption lasts (TimeCooldown)

    virtual bool IsReady() { return _isReady; }
    virtual void Consume() { _isReady = false; }

protected:
    CooldownHelper() = default;
    bool _isReady = true;
};

}  // namespace Orvane::Miscs
