/*
 * Drives a behaviour's registration through its life: activation queues it for Init,
 * initialisation swaps that for its own callback types, and deactivation takes it out again. Two
 * flags steer this, one for initialisation done, the other pairing enable and disable calls.
 */
#include "toolkit/managed_behaviour/managed_behaviour.h"

#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"

namespace Orvane::ManagedBehaviour {

ManagedBehaviour::ManagedBehaviour() { PrepareHandle(); }

ManagedBehaviour::~ManagedBehaviour() {
    // Deactivation has unregistered it, unless it was registered while
    // inactive (a ForceInit from outside): never leave a freed one behind.
    if (_handle._registeredCallbacks == CallbackType::None) return;
    if (auto* o = ManagedBehaviourOrchestrator::InstanceIfAny()) o->UnRegisterBehaviourForCallbacks(this);
}

void ManagedBehaviour::PrepareHandle() {
    if (_handleInitialized) return;
    _handle.Init();
    _handleInitialized = true;
}

void ManagedBehaviour::ForceInit() {
    PrepareHandle();
    if (!_behaviourInitialized) OnManagedInit();
}

void ManagedBehaviour::OnEnable() {
    PrepareHandle();
    auto* o = ManagedBehaviourOrchestrator::Instance();
    if (!_behaviourInitialized) {
        o->RegisterBehaviourForCallbacks(this, CallbackType::Init);
        return;
    }
    o->RegisterBehaviourForCallbacks(this, RegisteredCallback());
    // A ForceInit before activation has already enabled it; the flag stops a second
    // OnManagedEnable here.
    if (!_enableCallbackState) OnManagedEnable();
}

void ManagedBehaviour::OnDisable() {
    PrepareHandle();
    // Unregistering never creates an orchestrator: without one nothing is registered.
    auto* o = ManagedBehaviourOrchestrator::InstanceIfAny();
    // Still waiting for Init: it was never enabled, so it leaves the queue without an
    // OnManagedDisable.
    if (!_behaviourInitialized) {
        if (o) o->UnRegisterBehaviourForCallbacks(this, CallbackType::Init);
        return;
    }
    if (o) o->UnRegisterBehaviourForCallbacks(this);
    if (_enableCallbackState) OnManagedDisable();
}

void ManagedBehaviour::OnManagedInit() {
    _behaviourInitialized = true;
    auto* o = ManagedBehaviourOrchestrator::Instance();
    // Leaves the Init array first, or a later pass would call it again; after a ForceInit without
    // activation this removes nothing.
    o->UnRegisterBehaviourForCallbacks(this, CallbackType::Init);
    o->RegisterBehaviourForCallbacks(this, RegisteredCallback());
    if (!_enableCallbackState) OnManagedEnable();
}

}  // namespace Orvane::ManagedBehaviour
