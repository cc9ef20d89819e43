#pragma once
// ManagedSingleton<T>: a scene-placed managed behaviour with one instance,
// reached through T::Instance(). Becoming the instance initialises it at
// once, so a T that sets itself as the instance in Awake is registered for
// its callbacks before its activation step runs. It is never created and
// does not persist across scene loads.
#include "platform/core/ref.h"
#include "platform/scene/scene_manager.h"
#include "toolkit/managed_behaviour/managed_behaviour.h"

namespace Orvane::ManagedBehaviour {

template <class T>
class ManagedSingleton : public ManagedBehaviour {
public:
    // The cached instance, searched for when missing (the first active T); may be null.
    static T* Instance() {
        if (!_instance) SetInstance(platform::FindFirstObjectOfType<T>());
        return _instance.GetOrNull();
    }
    static void SetInstance(T* value) {
        _instance = value;
        _instanceNull = !_instance;
        // Our runtime is always "playing".
        if (value && !_instanceNull && !value->BehaviourInitialized()) value->ForceInit();
    }
    static bool InstanceNull() { return _instanceNull; }

private:
    static inline platform::Ref<T> _instance;
    static inline bool _instanceNull = true;
};

}  // namespace Orvane::ManagedBehaviour
