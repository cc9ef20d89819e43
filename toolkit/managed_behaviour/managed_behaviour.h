#pragma once
// ManagedBehaviour: a component whose initialisation and per-frame work come
// from the orchestrator, not from the engine. Activation puts it in the Init
// array; a later orchestrator frame (within the budget of 25) calls
// OnManagedInit, which registers it for RegisteredCallback() and calls
// OnManagedEnable; from then on deactivation unregisters it (OnManagedDisable)
// and reactivation registers it again (OnManagedEnable), with no second init.
//
//   class Spinner : public ManagedBehaviour {
//   public:
//       CallbackType RegisteredCallback() const override { return CallbackType::Update; }
//       void OnManagedUpdate() override { ... }
//   };
// Overrides of OnEnable, OnDisable, OnManagedInit, OnManagedEnable and
// OnManagedDisable call the base.
#include "platform/core/component.h"
#include "toolkit/core/build/orvane_scripting_symbol_option.h"
#include "toolkit/managed_behaviour/i_managed_behaviour.h"

namespace Orvane::ManagedBehaviour {

class ManagedBehaviour : public platform::Component, public IManagedBehaviour {
public:
    // Its compile-time switch (see try_catch_option.h).
    static constexpr Core::OrvaneScriptingSymbolOption kScriptingSymbolOption{
        "Managed Behaviours TryCatch", "MANAGED_BEHAVIOURS_USE_TRY_CATCH", Core::Build::BuildTypePreset::Master};

    ManagedBehaviour();
    ~ManagedBehaviour() override;

    CallbackType RegisteredCallback() const override { return CallbackType::None; }
    bool BehaviourInitialized() const { return _behaviourInitialized; }
    ManagedBehaviourHandle Handle() const override { return HandleRef(); }
    void SetHandle(const ManagedBehaviourHandle& handle) override { HandleRef() = handle; }

    // Initialises now instead of waiting for the Init pass (once only).
    void ForceInit();

    void OnEnable() override;   // activation step
    void OnDisable() override;  // deactivation step
    void OnManagedInit() override;
    void OnManagedEnable() override { _enableCallbackState = true; }
    void OnManagedDisable() override { _enableCallbackState = false; }
    void OnManagedUpdate() override {}
    void OnManagedLateUpdate() override {}
    void OnManagedFixedUpdate() override {}

protected:
    // Bits right after the interface's vtable pointer, so a derived class's
    // fields follow closely: a pass reads that pointer and those fields only.
    bool _behaviourInitialized : 1 = false;
    bool _enableCallbackState : 1 = false;  // OnManagedEnable ran last, not OnManagedDisable

private:
    void PrepareHandle();
    // The handle is only read on registration and removal: it lives in a
    // table by object slot, not in the object a pass walks.
    ManagedBehaviourHandle& HandleRef() const;

    bool _handleInitialized : 1 = false;
};

}  // namespace Orvane::ManagedBehaviour
