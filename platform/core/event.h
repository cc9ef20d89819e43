#pragma once
// Delegate: a callable that compares equal when it names the same target and
// method, so an event can unsubscribe exactly what it subscribed.
// Event: a multicast event invoked in subscription order.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
inline std::intptr_t NextFreeKey() {
    static std::intptr_t counter = 0;
    return ++counter;
}
}  // namespace detail

template <class... Args>
class Delegate {
public:
    Delegate() = default;

    // A member function bound to its target: Delegate<bool>::Bind<&Ball::OnLevelEnd>(ball).
    template <auto Method, class T>
    static Delegate Bind(T* target) {
        Delegate d;
        d._target = target;
        d._key = reinterpret_cast<const void*>(&Thunk<Method, T>);
        d._call = [target](Args... args) { (target->*Method)(std::forward<Args>(args)...); };
        return d;
    }
    // A free callable; equal only to copies of itself.
    template <class F>
    static Delegate From(F&& f) {
        Delegate d;
        d._target = nullptr;
        d._key = reinterpret_cast<const void*>(detail::NextFreeKey());
        d._call = std::function<void(Args...)>(std::forward<F>(f));
        return d;
    }

    void operator()(Args... args) const {
        if (_call) _call(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(_call); }
    bool operator==(const Delegate& o) const { return _target == o._target && _key == o._key; }

private:
    template <auto Method, class T>
    static void Thunk() {}

    const void* _target = nullptr;
    const void* _key = nullptr;
    std::function<void(Args...)> _call;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    void Subscribe(Handler handler) { _handlers.push_back(std::move(handler)); }
    // Removes the last subscription equal to `handler`.
    void Unsubscribe(const Handler& handler) {
        auto it = std::find(_handlers.rbegin(), _handlers.rend(), handler);
        if (it != _handlers.rend()) _handlers.erase(std::next(it).base());
    }
    // Calls every handler in subscription order; handlers added meanwhile wait for the next call.
    void Invoke(Args... args) const {
        auto copy = _handlers;
        for (auto& h : copy) h(args...);
    }
    bool Empty() const { return _handlers.empty(); }
    size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<Handler> _handlers;
};

}  // namespace platform
