#pragma once
// ManagedBehaviourOrchestrator: calls the initialisation and per-frame work
// of registered behaviours from four flat arrays, one per callback type,
// instead of one engine call per component. Its Update runs the Init pass
// (at most MAX_INIT_PER_FRAME calls a frame) and then the Update pass; its
// LateUpdate and FixedUpdate run the other two arrays.
//
//   auto* o = ManagedBehaviourOrchestrator::Instance();   // created on first use
//   o->RegisterBehaviourForCallbacks(&b, CallbackType::Update | CallbackType::LateUpdate);
#include <array>
#include <cstdint>
#include <memory>

#include "toolkit/core/standalone_singleton.h"
#include "toolkit/managed_behaviour/i_managed_behaviour.h"

namespace Orvane::ManagedBehaviour {

class ManagedBehaviourOrchestrator : public Core::StandaloneSingleton<ManagedBehaviourOrchestrator> {
public:
    static constexpr int32_t DEFAULT_CALLBACK_ARRAY_SIZE = 500;
    static constexpr int32_t RESIZE_CALLBACK_ARRAY_STEP = 200;
    static constexpr int32_t MAX_INIT_PER_FRAME = 25;
    static constexpr int32_t CALLBACK_AMOUNT = 4;

    class CallbackBehaviourArray;
    class InitCallbackBehaviourArray;
    class UpdateCallbackBehaviourArray;
    class LateUpdateCallbackBehaviourArray;
    class FixedUpdateCallbackBehaviourArray;

    ManagedBehaviourOrchestrator();
    ~ManagedBehaviourOrchestrator() override;

    // Adds the behaviour to the array of each type in the set it is not yet in.
    CallbackType RegisterBehaviourForCallbacks(IManagedBehaviour* behaviour, CallbackType callbacksToRegister);
    // Takes it out of the arrays of the set it is in; returns the set given.
    CallbackType UnRegisterBehaviourForCallbacks(IManagedBehaviour* behaviour, CallbackType callbacksToUnRegister);
    // Takes it out of every array; returns the set it was registered for.
    CallbackType UnRegisterBehaviourForCallbacks(IManagedBehaviour* behaviour);

    // No behaviour waits for its initialisation.
    bool IsDoneInitializingEveryone() const;
    // 0..1; the caller keeps `maxBehaviourToInit` between calls (from 0), so
    // the estimate only rises while the pending count falls.
    float GetInitPercentageEstimation(int32_t& maxBehaviourToInit) const;

    // The array of one type (a single flag), for tools and tests; null before
    // the arrays exist.
    const CallbackBehaviourArray* CallbackArray(CallbackType callback) const;
    // 1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3; anything else is a not-implemented error.
    static int32_t GetCallbackIndexFromCallbackType(CallbackType callback);

    // The orchestrator if one exists, without creating one: unregistering
    // (deactivation, teardown) never needs a fresh orchestrator.
    static ManagedBehaviourOrchestrator* InstanceIfAny();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void InitCallbacks();
    CallbackBehaviourArray& GetCallbackFromCallbackType(CallbackType callback);

    bool _init = false;
    std::array<std::unique_ptr<CallbackBehaviourArray>, CALLBACK_AMOUNT> _callbacks;

    static inline int _liveCount = 0;
};

}  // namespace Orvane::ManagedBehaviour

#include "toolkit/managed_behaviour/callback_behaviour_array.h"
