#pragma once
// Object: the base of game objects and components. Every object owns a slot
// in a global table; a Ref remembers slot and generation, so it can tell when
// its object has gone without ever touching freed memory.
#include <cstdint>
#include <string>

#include "platform/core/errors.h"  // MissingReferenceError: a Ref used when its object is gone

namespace platform {

class Object {
public:
    Object();
    virtual ~Object();
    // A copy is a new object with its own slot; identity is never copied.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

    uint32_t Slot() const { return _slot; }
    // Kept in the slot table, not here: a per-frame pass never reads it.
    uint32_t Generation() const;
    // True from Destroy() on; the object receives no more calls.
    bool IsDestroying() const { return _destroying; }

    // True when the object behind (slot, generation) still exists.
    static bool IsAlive(uint32_t slot, uint32_t generation);
    static Object* Lookup(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

private:
    uint32_t _slot;

protected:
    // After the slot, so a derived class's small fields share its word.
    bool _destroying = false;
};

}  // namespace platform
