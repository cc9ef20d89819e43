#pragma once
// PoolableManagedObject<T>: a managed behaviour with a pool of its own type
// (size 5, grow size 5). GetFromPool activates the object taken out (so it
// registers with the orchestrator again), SendToPool deactivates it (so it
// unregisters). Destroying one takes it out of its type's pool for good.
//
//   class Spark : public PoolableManagedObject<Spark> { ... };
//   Spark* s = Spark::GetFromPool(spawner);
//   Spark::SendToPool(s);
// Overrides of OnDestroy call the base.
#include "toolkit/core/pool/poolable_scene_object.h"
#include "toolkit/managed_behaviour/managed_behaviour.h"

namespace Orvane::ManagedBehaviour {

template <class T>
class PoolableManagedObject : public Core::PoolableSceneObject<T, ManagedBehaviour> {
    using Base = Core::PoolableSceneObject<T, ManagedBehaviour>;

public:
    [[nodiscard]] static T* GetFromPool(Core::IPoolSpawner<T>& spawner) {
        _poolCreated = true;
        return Base::GetFromPool(spawner);
    }
    static void SendToPool(T* instance) {
        _poolCreated = true;
        Base::SendToPool(instance);
    }
    static Core::ObjectPool<T>& Pool() {
        _poolCreated = true;
        return Base::Pool();
    }

    // The destruction step: a type whose pool was never made has nothing to do.
    void OnDestroy() override {
        if (_poolCreated) Base::RemoveFromPool(static_cast<const T*>(this));
    }

private:
    static inline bool _poolCreated = false;
};

}  // namespace Orvane::ManagedBehaviour
