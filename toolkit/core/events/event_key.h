#pragma once
// EventKey<T>: an event-bus key that carries its payload type, so triggers
// and listeners are checked when they compile. It names the same key as the
// string, and both paths meet on the bus.
//
//   inline constexpr EventKey<int> kScore{"score"};
//   Connection c = EventHandler::Connect(kScore, EventKey<int>::Listener::From(this, [](const int& s) { ... }));
//   EventHandler::TriggerEvent(kScore, 12);          // TriggerEvent(kScore, "12") does not compile
//
// A payload converts to T only without narrowing (an int key refuses a double).
#include <string_view>
#include <type_traits>
#include <utility>

#include "toolkit/core/safe_delegate.h"

namespace Orvane::Core {

template <class T>
class EventKey {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "EventKey<T>: T is the plain payload type");

public:
    using Payload = T;
    using Listener = SafeDelegate<const T&>;

    constexpr explicit EventKey(std::string_view name) noexcept : _name(name) {}
    constexpr std::string_view Name() const noexcept { return _name; }

private:
    std::string_view _name;
};

// True when a U may be sent as a T: an implicit conversion that does not narrow.
template <class T, class U>
inline constexpr bool IsPayloadFor = std::is_convertible_v<U&&, T> && requires { T{std::declval<U&&>()}; };

}  // namespace Orvane::Core
