#pragma once
// Delegate<R(Args...)>: a target and a method, held through a Ref, so a call
// whose target has been destroyed is skipped instead of reaching freed memory.
// Two delegates are equal when they name the same target and method, which
// is what removing a listener needs.
//
//   auto d = Delegate<void(int)>::Bind(state, &MenuState::OnScore);
//   d(3);                // false, and nothing happens, once `state` is gone
//   auto f = Delegate<void(int)>::Function(&OnScore);  // free function: no target
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/core/ref.h"

namespace platform {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <class T>
    static Delegate Bind(T* target, R (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>, "a delegate target must derive from platform::Object");
        static_assert(sizeof(method) <= sizeof(Method), "member pointer too large");
        Delegate d;
        d._target = target;
        std::memcpy(d._method, &method, sizeof(method));
        d._call = [](Object* o, const Method& m, Args... args) -> R {
            R (T::*fn)(Args...);
            std::memcpy(&fn, m, sizeof(fn));
            return (static_cast<T*>(o)->*fn)(std::forward<Args>(args)...);
        };
        return d;
    }
    static Delegate Function(R (*function)(Args...)) {
        Delegate d;
        d._function = function;
        return d;
    }

    bool IsTargetDestroyed() const { return _target.IsDestroyed(); }
    // Whether a call would reach anything (false for an empty delegate).
    bool CanInvoke() const { return _function || _target; }
    const Ref<Object>& Target() const { return _target; }

    // Calls the method; false, without calling, when the target is gone.
    template <class... A>
    bool operator()(A&&... args) const
        requires std::is_void_v<R>
    {
        if (_function) return _function(std::forward<A>(args)...), true;
        Object* o = _target.GetOrNull();
        if (!o) return false;
        _call(o, _method, std::forward<A>(args)...);
        return true;
    }
    // Calls and stores the result in `*out`; false when nothing was called.
    template <class... A>
    bool Invoke(R* out, A&&... args) const
        requires(!std::is_void_v<R>)
    {
        if (_function) return *out = _function(std::forward<A>(args)...), true;
        Object* o = _target.GetOrNull();
        if (!o) return false;
        *out = _call(o, _method, std::forward<A>(args)...);
        return true;
    }

    bool operator==(const Delegate& other) const {
        return _function == other._function && _call == other._call && SameTarget(other) &&
               std::memcmp(_method, other._method, sizeof(Method)) == 0;
    }

private:
    using Method = unsigned char[2 * sizeof(void*)];
    bool SameTarget(const Delegate& other) const { return _target.IsSameObject(other._target); }
    R (*_function)(Args...) = nullptr;
    Ref<Object> _target;
    Method _method{};
    R (*_call)(Object*, const Method&, Args...) = nullptr;
};

}  // namespace platform
