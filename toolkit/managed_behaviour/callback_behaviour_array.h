#pragma once
// The orchestrator's callback arrays: registered behaviours in slots
// [0, count), appended on registration and removed by swapping with the last
// slot, so both take constant time. A pass is a plain indexed loop whose
// cursor is read anew after every call, which keeps it safe when callbacks
// register or remove behaviours.
#include <cstdint>
#include <vector>

#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"
#include "toolkit/managed_behaviour/try_catch_option.h"

namespace Orvane::ManagedBehaviour {

class ManagedBehaviourOrchestrator::CallbackBehaviourArray {
public:
    virtual ~CallbackBehaviourArray() = default;
    virtual CallbackType OurCallbackType() const = 0;
    virtual void InvokeCallbacks() = 0;

    int32_t CurrentRegisteredBehaviours() const { return _currentRegisteredBehaviours; }
    int32_t CurrentArraySize() const { return _currentArraySize; }
    // The behaviour in a slot (null when empty); the cursor, -1 outside a pass.
    IManagedBehaviour* At(int32_t slot) const { return _behaviours[slot]; }
    int32_t Cursor() const { return _lastInvokedBehaviourId; }
    // The behaviour in the cursor's slot, null outside a pass (for a debugger).
    IManagedBehaviour* LastInvokedBehaviour() const {
        return _lastInvokedBehaviourId >= 0 ? _behaviours[_lastInvokedBehaviourId] : nullptr;
    }

    void Register(IManagedBehaviour* behaviour, ManagedBehaviourHandle& handle);
    void UnRegister(IManagedBehaviour* behaviour, ManagedBehaviourHandle& handle);

protected:
    explicit CallbackBehaviourArray(CallbackType type);
    void ExpandArray();
    // One pass calling `Call` on each registered behaviour.
    template <void (IManagedBehaviour::*Call)()>
    void RunPass(const char* name);
    void RunInitPass();

    std::vector<IManagedBehaviour*> _behaviours;
    int32_t _currentArraySize;
    int32_t _currentRegisteredBehaviours = 0;
    CallbackType _ourCallbackType;
    int32_t _ourCallbackTypeId;
    int32_t _lastInvokedBehaviourId = -1;
    uint32_t _growths = 0;  // times ExpandArray moved the slots
};

class ManagedBehaviourOrchestrator::InitCallbackBehaviourArray final : public CallbackBehaviourArray {
public:
    InitCallbackBehaviourArray() : CallbackBehaviourArray(CallbackType::Init) {}
    CallbackType OurCallbackType() const override { return CallbackType::Init; }
    void InvokeCallbacks() override;
};

class ManagedBehaviourOrchestrator::UpdateCallbackBehaviourArray final : public CallbackBehaviourArray {
public:
    UpdateCallbackBehaviourArray() : CallbackBehaviourArray(CallbackType::Update) {}
    CallbackType OurCallbackType() const override { return CallbackType::Update; }
    void InvokeCallbacks() override;
};

class ManagedBehaviourOrchestrator::LateUpdateCallbackBehaviourArray final : public CallbackBehaviourArray {
public:
    LateUpdateCallbackBehaviourArray() : CallbackBehaviourArray(CallbackType::LateUpdate) {}
    CallbackType OurCallbackType() const override { return CallbackType::LateUpdate; }
    void InvokeCallbacks() override;
};

class ManagedBehaviourOrchestrator::FixedUpdateCallbackBehaviourArray final : public CallbackBehaviourArray {
public:
    FixedUpdateCallbackBehaviourArray() : CallbackBehaviourArray(CallbackType::FixedUpdate) {}
    CallbackType OurCallbackType() const override { return CallbackType::FixedUpdate; }
    void InvokeCallbacks() override;
};

}  // namespace Orvane::ManagedBehaviour
