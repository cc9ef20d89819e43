#pragma once
// How a pool holds its objects. Plain objects are shared (the pool keeps the
// ones it stores alive, the user the ones it was handed); components are
// owned by the engine, so the pool keeps a Ref and a pooled component
// destroyed meanwhile simply reads as an empty slot.
#include <memory>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Orvane::Core {

template <class T, class = void>
struct PoolHandleTraits {
    using Handle = std::shared_ptr<T>;
    static T* Get(const Handle& h) { return h.get(); }
};

template <class T>
struct PoolHandleTraits<T, std::enable_if_t<std::is_base_of_v<platform::Component, T>>> {
    using Handle = platform::Ref<T>;
    static T* Get(const Handle& h) { return h.GetOrNull(); }
};

template <class T>
using PoolHandle = typename PoolHandleTraits<T>::Handle;

}  // namespace Orvane::Core
