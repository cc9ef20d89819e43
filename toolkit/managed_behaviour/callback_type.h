#pragma once
// CallbackType: the orchestrator callbacks a managed behaviour asks for, as
// flags; a set of them is their bitwise OR.
#include <cstdint>

namespace Orvane::ManagedBehaviour {

enum class CallbackType : uint32_t {
    None = 0,
    Init = 1,         // OnManagedInit, array 0
    Update = 2,       // OnManagedUpdate, array 1
    LateUpdate = 4,   // OnManagedLateUpdate, array 2
    FixedUpdate = 8,  // OnManagedFixedUpdate, array 3
};

constexpr CallbackType operator|(CallbackType a, CallbackType b) {
    return static_cast<CallbackType>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CallbackType operator&(CallbackType a, CallbackType b) {
    return static_cast<CallbackType>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr CallbackType operator~(CallbackType a) { return static_cast<CallbackType>(~static_cast<uint32_t>(a)); }
constexpr CallbackType& operator|=(CallbackType& a, CallbackType b) { return a = a | b; }
constexpr CallbackType& operator&=(CallbackType& a, CallbackType b) { return a = a & b; }
// True when `set` holds any flag of `flags`.
constexpr bool HasAny(CallbackType set, CallbackType flags) { return (set & flags) != CallbackType::None; }

}  // namespace Orvane::ManagedBehaviour
