#pragma once
// A counter that moves whenever something an interface frame is built from
// may have changed: the hierarchy, activation, enabling, components added or
// removed, local scale, layers, and (from platform/ui) any element field that
// is laid out or drawn. The interface lays out and builds quads again only
// when it moved; an idle screen costs nothing but handing the kept quads over.
// Physics reads it too: while it and a few counters of its own stand still,
// no body or collider needs a look.
#include <cstdint>

namespace platform {

class Changes {
public:
    static void Mark() { ++_version; }
    static uint64_t Version() { return _version; }
    // Sets `field` to `value`, marking a change only when it differs.
    template <class T, class V>
    static void Set(T& field, V&& value) {
        if (field == value) return;
        field = static_cast<V&&>(value);
        Mark();
    }

private:
    static inline uint64_t _version = 1;
};

}  // namespace platform
