/*
 * Sorts behaviours into four arrays by callback type and runs those arrays from the engine's frame
 * steps. Register and unregister calls work on a copy of the behaviour's handle, compare the
 * requested types with those it records, let each array concerned add or remove the behaviour,
 * then write the handle back. The arrays are made on Awake or on the first such call, whichever
 * comes first; until then the frame steps do nothing.
 */
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"

#include "platform/core/errors.h"

namespace Orvane::ManagedBehaviour {

ManagedBehaviourOrchestrator::ManagedBehaviourOrchestrator() { ++_liveCount; }
ManagedBehaviourOrchestrator::~ManagedBehaviourOrchestrator() { --_liveCount; }

ManagedBehaviourOrchestrator* ManagedBehaviourOrchestrator::InstanceIfAny() {
    // Instance() creates an orchestrator when there is none, so the count is checked first.
    return _liveCount > 0 ? Instance() : nullptr;
}

// Takes exactly one flag: Update | LateUpdate is 6, matches no case and throws.
int32_t ManagedBehaviourOrchestrator::GetCallbackIndexFromCallbackType(CallbackType callback) {
    switch (callback) {
        case CallbackType::Init: return 0;
        case CallbackType::Update: return 1;
        case CallbackType::LateUpdate: return 2;
        case CallbackType::FixedUpdate: return 3;
        default:
            throw platform::NotImplementedError(
                "ManagedBehaviourOrchestrator : Please make sure all the CallbackType are implemented correctly.");
    }
}

// Leaves _init to the caller, which sets it right after; a second run would replace the arrays and
// drop their registrations.
void ManagedBehaviourOrchestrator::InitCallbacks() {
    if (_init) return;
    _callbacks[0] = std::make_unique<InitCallbackBehaviourArray>();
    _callbacks[1] = std::make_unique<UpdateCallbackBehaviourArray>();
    _callbacks[2] = std::make_unique<LateUpdateCallbackBehaviourArray>();
    _callbacks[3] = std::make_unique<FixedUpdateCallbackBehaviourArray>();
}

ManagedBehaviourOrchestrator::CallbackBehaviourArray& ManagedBehaviourOrchestrator::GetCallbackFromCallbackType(
    CallbackType callback) {
    return *_callbacks[GetCallbackIndexFromCallbackType(callback)];
}

const ManagedBehaviourOrchestrator::CallbackBehaviourArray* ManagedBehaviourOrchestrator::CallbackArray(
    CallbackType callback) const {
    return _init ? _callbacks[GetCallbackIndexFromCallbackType(callback)].get() : nullptr;
}

CallbackType ManagedBehaviourOrchestrator::RegisterBehaviourForCallbacks(IManagedBehaviour* behaviour,
                                                                         CallbackType callbacksToRegister) {
    if (!_init) InitCallbacks(), _init = true;
    if (!behaviour) return callbacksToRegister;
    ManagedBehaviourHandle h = behaviour->Handle();
    h.Init();  // the behaviours of this toolkit prepare theirs; others may not
    // Types already held are masked out, so a behaviour does not get two slots in one array:
    // holding Update (2) and asked for 6, it joins only LateUpdate (4).
    const CallbackType wanted = callbacksToRegister & ~h._registeredCallbacks;
    for (int32_t i = 0; i < CALLBACK_AMOUNT; ++i)
        if (HasAny(wanted, static_cast<CallbackType>(1u << i))) _callbacks[i]->Register(behaviour, h);
    // The set of types lives in the copy, so without this the next call would not know of the
    // change.
    behaviour->SetHandle(h);
    return callbacksToRegister;
}

CallbackType ManagedBehaviourOrchestrator::UnRegisterBehaviourForCallbacks(IManagedBehaviour* behaviour,
                                                                           CallbackType callbacksToUnRegister) {
    if (!_init) InitCallbacks(), _init = true;
    if (!behaviour) return callbacksToUnRegister;
    ManagedBehaviourHandle h = behaviour->Handle();
    h.Init();
    const CallbackType acting = callbacksToUnRegister & h._registeredCallbacks;
    for (int32_t i = 0; i < CALLBACK_AMOUNT; ++i)
        if (HasAny(acting, static_cast<CallbackType>(1u << i))) _callbacks[i]->UnRegister(behaviour, h);
    behaviour->SetHandle(h);
    return callbacksToUnRegister;
}

CallbackType ManagedBehaviourOrchestrator::UnRegisterBehaviourForCallbacks(IManagedBehaviour* behaviour) {
    if (!behaviour) return CallbackType::None;
    // Read before the call below, which takes these types out of the handle.
    const CallbackType registered = behaviour->Handle()._registeredCallbacks;
    UnRegisterBehaviourForCallbacks(behaviour, registered);
    return registered;
}

bool ManagedBehaviourOrchestrator::IsDoneInitializingEveryone() const {
    return !_init || _callbacks[0]->CurrentRegisteredBehaviours() < 1;
}

float ManagedBehaviourOrchestrator::GetInitPercentageEstimation(int32_t& maxBehaviourToInit) const {
    const int32_t pending = _init ? _callbacks[0]->CurrentRegisteredBehaviours() : 0;
    if (pending > maxBehaviourToInit) maxBehaviourToInit = pending;
    // The caller has seen nothing pending so far: report done and avoid dividing by zero.
    // Otherwise, 40 pending at first gives 0, and 10 left gives 1 - 10/40 = 0.75.
    if (maxBehaviourToInit == 0) return 1.0f;
    return 1.0f - static_cast<float>(pending) / static_cast<float>(maxBehaviourToInit);
}

void ManagedBehaviourOrchestrator::Awake() {
    if (!_init) InitCallbacks(), _init = true;
}

void ManagedBehaviourOrchestrator::Update() {
    if (!_init) return;
    // Init goes first, so a behaviour initialised here that registers for Update can get its first
    // update in the same frame.
    _callbacks[0]->InvokeCallbacks();
    _callbacks[1]->InvokeCallbacks();
}

void ManagedBehaviourOrchestrator::LateUpdate() {
    if (_init) _callbacks[2]->InvokeCallbacks();
}

void ManagedBehaviourOrchestrator::FixedUpdate() {
    if (_init) _callbacks[3]->InvokeCallbacks();
}

void ManagedBehaviourOrchestrator::OnDestroy() {
    // Behaviours outlive their orchestrator only at teardown: clear their
    // records, so a later orchestrator takes them as never registered.
    if (!_init) return;
    for (int32_t t = 0; t < CALLBACK_AMOUNT; ++t) {
        CallbackBehaviourArray& array = *_callbacks[t];
        while (array.CurrentRegisteredBehaviours() > 0) {
            // Taking the last slot means no other behaviour has to move; the loop ends because
            // each removal lowers the count.
            IManagedBehaviour* b = array.At(array.CurrentRegisteredBehaviours() - 1);
            ManagedBehaviourHandle h = b->Handle();
            array.UnRegister(b, h);
            b->SetHandle(h);
        }
    }
}

}  // namespace Orvane::ManagedBehaviour
