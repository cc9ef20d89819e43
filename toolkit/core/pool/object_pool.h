#pragma once
// ObjectPool<T>: a stack of reusable objects. Slots [0, Allocated) are handed
// out, slots [Allocated, Length) available (a pooled object or empty); the
// object released last is handed out first. Empty slots are filled by the
// spawner the caller passes; when every slot is out the pool grows by its
// grow size (or, with a grow size below 1, hands out uncounted spawned objects).
//
//   ObjectPool<Spark> pool(5, 5);
//   auto spark = pool.Allocate(spawner);   // a pooled Spark, or spawner.Spawn()
//   pool.Release(spark);                   // OnSentToPool(); next Allocate returns it
//
// Releasing an object that is already pooled, or one that is gone, stores
// nothing, so no object is ever handed out twice. Resize takes the pool's own
// lock; everything else belongs to one thread.
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/core/pool/ipool_spawner.h"
#include "toolkit/core/pool/ipoolable_object.h"
#include "toolkit/core/pool/pool_handle.h"

namespace Orvane::Core {

template <class T>
class ObjectPool {
    using Traits = PoolHandleTraits<T>;

public:
    using Handle = PoolHandle<T>;

    explicit ObjectPool(int32_t rSize) { Resize(rSize, false); }
    ObjectPool(int32_t rSize, int32_t rGrowSize) : _growSize(rGrowSize) { Resize(rSize, false); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    int32_t Length() const noexcept { return static_cast<int32_t>(_pool.size()); }
    int32_t Allocated() const noexcept { return _nextIndex; }
    int32_t Available() const noexcept { return Length() - _nextIndex; }
    int32_t GrowSize() const noexcept { return _growSize; }

    // A pooled object (after its OnRemovedFromPool) or, for an empty slot, a spawned one.
    [[nodiscard]] Handle Allocate(IPoolSpawner<T>& spawner) {
        static_assert(std::is_base_of_v<IPoolableObject, T>, "pooled types implement IPoolableObject");
        if (_nextIndex >= Length()) {
            if (_growSize < 1) return spawner.Spawn();
            Resize(Length() + _growSize, true);
        }
        // A handed-out slot keeps no reference: the object belongs to its user now.
        Handle h = std::exchange(_pool[_nextIndex], Handle{});
        ++_nextIndex;
        if (T* object = Traits::Get(h)) {
            object->OnRemovedFromPool();
            return h;
        }
        return spawner.Spawn();
    }

    // Stores the object on top of the available slots and calls its OnSentToPool.
    // Nothing happens when no slot is handed out, when the object is gone or
    // null, or when it is pooled already.
    void Release(Handle rInstance) {
        T* object = Traits::Get(rInstance);
        if (!object || _nextIndex <= 0 || IndexOf(object) >= 0) return;
        --_nextIndex;
        _pool[_nextIndex] = std::move(rInstance);
        object->OnSentToPool();
    }

    // The pool never hands `instance` out again. Later pooled objects keep
    // their order; the freed slot becomes an empty one at the bottom.
    void RemoveFromPool(const T* instance) {
        int32_t i = instance ? IndexOf(instance) : -1;
        if (i < 0) return;
        std::move(_pool.begin() + i + 1, _pool.end(), _pool.begin() + i);
        _pool.back() = Handle{};
    }

    // Same length, every slot empty, nothing handed out.
    void Reset() {
        Resize(Length(), false);
        _nextIndex = 0;
    }

    // A new array of `rSize` slots (none below 0), keeping the first ones when
    // `rCopyExisting`. Shrinking below Allocated counts every slot as handed out.
    void Resize(int32_t rSize, bool rCopyExisting) {
        std::lock_guard<std::mutex> guard(_lock);
        std::vector<Handle> slots(static_cast<size_t>(std::max<int32_t>(rSize, 0)));
        if (rCopyExisting) {
            size_t n = std::min(slots.size(), _pool.size());
            std::move(_pool.begin(), _pool.begin() + static_cast<std::ptrdiff_t>(n), slots.begin());
        }
        _pool.swap(slots);
        _nextIndex = std::min(_nextIndex, static_cast<int32_t>(_pool.size()));
    }

    // What slot `i` holds now (null when empty or gone); tests and inspection.
    T* SlotAt(int32_t i) const { return i >= 0 && i < Length() ? Traits::Get(_pool[i]) : nullptr; }

private:
    // Index of `object` among the available slots, or -1.
    int32_t IndexOf(const T* object) const {
        for (int32_t i = _nextIndex; i < Length(); ++i)
            if (Traits::Get(_pool[i]) == object) return i;
        return -1;
    }

    int32_t _growSize = 20;
    std::vector<Handle> _pool;
    int32_t _nextIndex = 0;
    std::mutex _lock;
};

}  // namespace Orvane::Core
