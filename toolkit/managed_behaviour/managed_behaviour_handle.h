#pragma once
// ManagedBehaviourHandle: a behaviour's registration record, handed out by
// copy. Copies share one array of slot positions, so a position that the
// orchestrator writes through any copy is seen by all of them; the set of
// registered types lives in each copy and counts once written back.
#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/managed_behaviour/callback_type.h"

namespace Orvane::ManagedBehaviour {

struct ManagedBehaviourHandle {
    bool _init = false;
    CallbackType _registeredCallbacks = CallbackType::None;
    // Slot in each callback array: -1 after leaving it, 0 before ever joining it.
    std::shared_ptr<std::array<int32_t, 4>> _callbackIds;

    // Prepares the handle once: four zero positions.
    void Init() {
        if (_init) return;
        _callbackIds = std::make_shared<std::array<int32_t, 4>>();
        _callbackIds->fill(0);
        _init = true;
    }
    bool IsRegisteredFor(CallbackType type) const { return HasAny(_registeredCallbacks, type); }
    int32_t CallbackId(int32_t arrayIndex) const { return _callbackIds ? (*_callbackIds)[arrayIndex] : 0; }
};

}  // namespace Orvane::ManagedBehaviour
