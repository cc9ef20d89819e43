#pragma once
// PoolableSceneObject<T>: gives a component class T its own pool (size 5,
// grow size 5). Taking one out activates its scene object, sending one back
// deactivates it. The engine owns the components; a pooled one that is
// destroyed meanwhile is never handed out.
//
//   class Coin : public PoolableSceneObject<Coin> { ... };
//   Coin* coin = Coin::GetFromPool(spawner);   // active
//   Coin::SendToPool(coin);                    // inactive, ready for reuse
//
// Base is the component base; PoolableManagedObject<T> is this class over the
// managed behaviour base, plus RemoveFromPool from its destruction step.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "toolkit/core/pool/object_pool.h"

namespace Orvane::Core {

template <class T, class Base = platform::Component>
class PoolableSceneObject : public Base, public IPoolableObject {
public:
    void OnSentToPool() override {}
    void OnRemovedFromPool() override {}

    [[nodiscard]] static T* GetFromPool(IPoolSpawner<T>& spawner) {
        T* object = Pool().Allocate(spawner).GetOrNull();
        if (object) object->GetGameObject().SetActive(true);
        return object;
    }
    static void SendToPool(T* instance) {
        platform::Ref<T> ref(instance);
        Pool().Release(ref);
        if (T* live = ref.GetOrNull()) live->GetGameObject().SetActive(false);
    }
    static ObjectPool<T>& Pool() {
        if (!_pool) InitPool();
        return *_pool;
    }

protected:
    // For a poolable that is being destroyed: it leaves the pool for good.
    static void RemoveFromPool(const T* instance) { Pool().RemoveFromPool(instance); }

private:
    static void InitPool() { _pool = std::make_unique<ObjectPool<T>>(5, 5); }
    static inline std::unique_ptr<ObjectPool<T>> _pool;
};

}  // namespace Orvane::Core
