#pragma once
// Finding components by type without dynamic_cast or type-name compares.
// Every component class gets a record when its first component is attached,
// and every type asked for gets a small number. Whether a class is a T, and
// where the T sits inside it, is worked out once per pair (one dynamic_cast
// on the first component met) and kept in the class's row; after that a
// lookup is an index into that row.
//
//   if (Graphic* g = ComponentCast<Graphic>(component)) ...
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"

namespace platform {

struct ComponentClass {
    static constexpr int32_t kUnknown = std::numeric_limits<int32_t>::min();
    static constexpr int32_t kNotA = kUnknown + 1;
    const std::type_info* type = nullptr;
    uint16_t number = 0;  // what its components keep (from 1)
    // Its registered type, once a name was asked for (null for unregistered classes).
    const ComponentType* registered = nullptr;
    // By asked-for type: where that type sits from the Component (bytes), or a mark above.
    std::vector<int32_t> offsets;

    // The record of a component's own (most derived) class.
    static ComponentClass& For(const Component& c);
};

namespace component_class_detail {
using Probe = void* (*)(Component*);
uint32_t NewQuery(Probe probe);
void* Resolve(Component* c, uint32_t query);  // the slow path: fills the row
template <class T>
void* ProbeFor(Component* c) {
    return const_cast<std::remove_cv_t<T>*>(dynamic_cast<T*>(c));
}
// A function's static, not a variable template: safe to ask during static start-up.
template <class T>
uint32_t QueryOf() {
    static const uint32_t query = NewQuery(&ProbeFor<T>);
    return query;
}
}  // namespace component_class_detail

// The T inside `c` (a base, the class itself or another base of it), or null.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const uint32_t q = component_class_detail::QueryOf<std::remove_cv_t<T>>();
        if (const ComponentClass* k = c->Class(); k && q < k->offsets.size()) {
            const int32_t at = k->offsets[q];
            if (at == ComponentClass::kNotA) return nullptr;
            if (at != ComponentClass::kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + at);
        }
        return static_cast<T*>(component_class_detail::Resolve(c, q));
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform
