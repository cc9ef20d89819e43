#pragma once
// PoolableObject<T>: gives a plain class T its own pool (size 5, grow size 5),
// created on first use and kept for the process.
//
//   class Spark : public PoolableObject<Spark> { void OnSentToPool() override { ... } };
//   std::shared_ptr<Spark> s = Spark::GetFromPool(spawner);
//   Spark::SendToPool(s);
#include <memory>

#include "toolkit/core/pool/object_pool.h"

namespace Orvane::Core {

template <class T>
class PoolableObject : public IPoolableObject {
public:
    void OnSentToPool() override {}
    void OnRemovedFromPool() override {}

    [[nodiscard]] static std::shared_ptr<T> GetFromPool(IPoolSpawner<T>& spawner) { return Pool().Allocate(spawner); }
    static void SendToPool(std::shared_ptr<T> instance) { Pool().Release(std::move(instance)); }
    // T's pool (created on first use).
    static ObjectPool<T>& Pool() {
        if (!_pool) InitPool();
        return *_pool;
    }

private:
    static void InitPool() { _pool = std::make_unique<ObjectPool<T>>(5, 5); }
    static inline std::unique_ptr<ObjectPool<T>> _pool;
};

}  // namespace Orvane::Core
