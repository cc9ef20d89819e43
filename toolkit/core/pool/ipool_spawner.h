#pragma once
// IPoolSpawner<T>: makes a new T when a pool has none to hand out; pools never
// create objects themselves.
#include "toolkit/core/pool/pool_handle.h"

namespace Orvane::Core {

template <class T>
class IPoolSpawner {
public:
    virtual ~IPoolSpawner() = default;
    virtual PoolHandle<T> Spawn() = 0;
};

}  // namespace Orvane::Core
