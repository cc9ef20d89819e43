#pragma once
// SafeDelegate<Args...>: a callable that compares equal to another when both
// name the same target and method, and that knows when its target has gone.
// A target that is an engine object (component, scene object) is watched by
// slot and generation, one held by shared_ptr through a weak_ptr; once it is
// destroyed IsAlive() is false and calling does nothing, so the toolkit never
// calls into freed memory (event-bus listeners, deferred calls, toggles).
// Beside platform::Delegate (a member of an engine object) it also carries
// lambdas, owned by an engine object or free, and shared-owned targets.
//
//   auto d = SafeDelegate<int>::Bind<&Door::Open>(door);      // a member of a component
//   auto e = SafeDelegate<int>::From(owner, [](int) { ... });  // a lambda that dies with `owner`
//   auto f = SafeDelegate<int>::From([](int) { ... });         // a free callable, always alive
//   auto g = SafeDelegate<int>::Bind<&Hud::Show>(hudWeakPtr);  // dead once the Hud is freed
//
// Bind takes only targets it can watch. A plain object that is neither an
// engine object nor shared-owned is refused at compile time unless the
// caller vouches for it: Bind<&Stats::Add>(&stats, OutlivesBus).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"

namespace Orvane::Core {

namespace detail {
inline std::intptr_t NextDelegateKey() {
    static std::atomic<std::intptr_t> counter{0};  // delegates may be made on any thread
    return ++counter;
}
}  // namespace detail

// Bind(target, OutlivesBus): the caller promises that the target outlives
// every bus, event and deferred call that holds the delegate.
struct OutlivesBusTag {
    explicit constexpr OutlivesBusTag() = default;
};
inline constexpr OutlivesBusTag OutlivesBus{};

template <class... Args>
class SafeDelegate {
    template <class... Other>
    friend class SafeDelegate;

public:
    SafeDelegate() = default;

    // A member function of an engine object (component, scene object), watched for liveness.
    template <auto Method, class T>
    static SafeDelegate Bind(T* target) {
        static_assert(std::is_base_of_v<platform::Object, T>,
                      "SafeDelegate::Bind cannot watch this target: pass an engine object, a shared_ptr or a "
                      "weak_ptr, or Bind<&T::Method>(target, OutlivesBus) when it outlives the bus");
        return BindUnwatched<Method>(target);
    }
    // A member function of a plain object the caller vouches for (never watched).
    template <auto Method, class T>
    static SafeDelegate Bind(T* target, OutlivesBusTag) {
        return BindUnwatched<Method>(target);
    }
    // A member function of an object held by shared_ptr; dead once the last owner lets go.
    template <auto Method, class T>
    static SafeDelegate Bind(const std::shared_ptr<T>& target) {
        return Bind<Method>(std::weak_ptr<T>(target));
    }
    template <auto Method, class T>
    static SafeDelegate Bind(const std::weak_ptr<T>& target) {
        SafeDelegate d = BindUnwatched<Method>(target.lock().get());
        d._weak = target;
        d._watchesWeak = true;
        return d;
    }
    // A callable that shares `inner`'s identity and liveness (equal to whatever
    // `inner` equals): an adapter between signatures, such as a typed listener.
    template <class... Other, class F>
    static SafeDelegate Adapt(const SafeDelegate<Other...>& inner, F&& call) {
        SafeDelegate d;
        if (!inner) return d;
        d._target = inner._target;
        d._key = inner._key;
        d._weak = inner._weak;
        d._slot = inner._slot;
        d._generation = inner._generation;
        d._watchesObject = inner._watchesObject;
        d._watchesWeak = inner._watchesWeak;
        d._call = std::function<void(Args...)>(std::forward<F>(call));
        return d;
    }
    // A free callable; equal only to copies of itself.
    template <class F>
    static SafeDelegate From(F&& f) {
        SafeDelegate d;
        d._key = reinterpret_cast<const void*>(detail::NextDelegateKey());
        d._call = std::function<void(Args...)>(std::forward<F>(f));
        return d;
    }
    // A callable that lives as long as `owner` (an engine object); equal only to copies.
    template <class F>
    static SafeDelegate From(const platform::Object* owner, F&& f) {
        SafeDelegate d = From(std::forward<F>(f));
        d._target = owner;
        d.Watch(owner);
        return d;
    }

    // True while the target exists (always for free callables).
    bool IsAlive() const noexcept {
        if (!_call) return false;
        if (_watchesObject && !platform::Object::IsAlive(_slot, _generation)) return false;
        if (_watchesWeak && _weak.expired()) return false;
        return true;
    }
    // Calls the target; nothing when the delegate is empty or its target has gone.
    void operator()(Args... args) const {
        if (!IsAlive()) return;
        if (_watchesWeak) {
            auto keep = _weak.lock();  // the target stays alive for the call
            if (!keep) return;
            _call(std::forward<Args>(args)...);
            return;
        }
        _call(std::forward<Args>(args)...);
    }
    // Holds a callable (it may have died since).
    explicit operator bool() const noexcept { return static_cast<bool>(_call); }
    bool operator==(const SafeDelegate& o) const noexcept { return _target == o._target && _key == o._key; }

private:
    template <auto Method, class T>
    static SafeDelegate BindUnwatched(T* target) {
        SafeDelegate d;
        d._target = target;
        d._key = reinterpret_cast<const void*>(&Thunk<Method, T>);
        d.Watch(target);
        d._call = [target](Args... args) { (target->*Method)(std::forward<Args>(args)...); };
        return d;
    }

    template <auto Method, class T>
    static void Thunk() {}

    template <class T>
    void Watch(const T* target) {
        if constexpr (std::is_base_of_v<platform::Object, T>) {
            if (!target) return;
            const platform::Object* base = target;
            _slot = base->Slot();
            _generation = base->Generation();
            _watchesObject = true;
        }
    }

    const void* _target = nullptr;
    const void* _key = nullptr;
    std::function<void(Args...)> _call;
    std::weak_ptr<const void> _weak;
    uint32_t _slot = 0, _generation = 0;
    bool _watchesObject = false;
    bool _watchesWeak = false;
};

}  // namespace Orvane::Core
