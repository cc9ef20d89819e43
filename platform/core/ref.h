#pragma once
// Ref<T>: a non-owning reference that compares equal to null once its object
// is destroyed. Every "is it still there?" test in game code goes through it.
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
    Ref(const Ref<U>& other) {
        Reset(other.GetOrNull());
    }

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

    bool operator==(std::nullptr_t) const { return GetOrNull() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(GetOrNull()) == static_cast<const void*>(other.GetOrNull());
    }
    bool operator==(const T* other) const { return GetOrNull() == other; }

private:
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
