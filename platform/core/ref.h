#pragma once
// Ref<T>: a non-owning reference that compares equal to null once its object
// is destroyed. Every "is it still there?" test in game code goes through it.
// T is anything derived from Object: game objects and components, and the
// plain objects the toolkit keeps (data assets, states, menu targets), whose
// destruction is their destructor.
#include <cstddef>
#include <type_traits>

#include "platform/core/object.h"

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _object(other.GetOrNull()), _slot(other._slot), _generation(other._generation) {}

    // The object, or nullptr when it is gone.
    T* GetOrNull() const {
        return _object && Object::IsAlive(_slot, _generation) ? _object : nullptr;
    }
    // The object; throws MissingReferenceError when it is gone.
    T* Get() const {
        T* object = GetOrNull();
        if (!object) throw MissingReferenceError("The object of type referenced here has been destroyed or was never set");
        return object;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetOrNull() != nullptr; }
    // Set to an object at some point, alive or not: tells "never set" from "destroyed".
    bool IsAssigned() const { return _slot != 0; }
    bool IsDestroyed() const { return IsAssigned() && !GetOrNull(); }
    // The same object, alive or destroyed (null equals null).
    template <class U>
    bool IsSameObject(const Ref<U>& other) const {
        return _slot == other._slot && _generation == other._generation;
    }

    bool operator==(std::nullptr_t) const { return GetOrNull() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(GetOrNull()) == static_cast<const void*>(other.GetOrNull());
    }
    bool operator==(const T* other) const { return GetOrNull() == other; }

private:
    template <class U>
    friend class Ref;
    void Reset(T* object) {
        _object = object;
        if (object) {
            const Object* base = object;
            _slot = base->Slot();
            _generation = base->Generation();
        }
    }
    T* _object = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace platform
