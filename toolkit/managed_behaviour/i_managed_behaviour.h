#pragma once
// IManagedBehaviour: what the orchestrator needs of a behaviour it calls.
#include "toolkit/managed_behaviour/callback_type.h"
#include "toolkit/managed_behaviour/managed_behaviour_handle.h"

namespace Orvane::ManagedBehaviour {

class IManagedBehaviour {
public:
    virtual ~IManagedBehaviour() = default;
    // The types the behaviour wants once it is initialised.
    virtual CallbackType RegisteredCallback() const = 0;
    virtual ManagedBehaviourHandle Handle() const = 0;
    virtual void SetHandle(const ManagedBehaviourHandle& handle) = 0;
    virtual void OnManagedInit() = 0;
    virtual void OnManagedEnable() = 0;
    virtual void OnManagedDisable() = 0;
    virtual void OnManagedUpdate() = 0;
    virtual void OnManagedLateUpdate() = 0;
    virtual void OnManagedFixedUpdate() = 0;
};

}  // namespace Orvane::ManagedBehaviour
