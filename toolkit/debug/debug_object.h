#pragma once
// DebugObject: "an object of any type" as the debug menu passes it around:
// the owner of an entry (handed back to its callbacks) and the values of a
// parameter list. It holds nothing, an engine object through a Ref (so it can
// tell that the object was destroyed), or a plain value or shared object.
//
//   DebugObject::Of(this)               // a component or any platform::Object
//   DebugObject::Value(2.0f)            // a value, compared with ==
//   DebugObject::Shared(element)        // a plain object kept alive by the menu
//   if (auto* s = o.As<Spawner>()) ...  // null when absent, gone or of another type
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Orvane::DebugMenu {

class DebugObject {
public:
    DebugObject() = default;
    DebugObject(std::nullptr_t) {}

    template <class T>
    static DebugObject Of(T* object) {
        static_assert(std::is_base_of_v<platform::Object, T>, "Of() takes engine objects; use Value or Shared");
        DebugObject o;
        if (object) o._holder = std::make_shared<EngineHolder>(object);
        return o;
    }
    template <class T>
    static DebugObject Value(T value) {
        DebugObject o;
        o._holder = std::make_shared<ValueHolder<std::decay_t<T>>>(std::move(value));
        return o;
    }
    template <class T>
    static DebugObject Shared(std::shared_ptr<T> object) {
        DebugObject o;
        if (object) o._holder = std::make_shared<SharedHolder<T>>(std::move(object));
        return o;
    }

    // A reference is held (the plain absent test; a destroyed engine object is still present).
    bool IsPresent() const { return _holder != nullptr; }
    // The liveness test: engine objects must still exist; any other present value is live.
    bool IsAlive() const { return _holder && _holder->Alive(); }

    // The object as a T: engine objects by dynamic type, values and shared objects by their exact type.
    template <class T>
    T* As() const {
        if (!_holder) return nullptr;
        if constexpr (std::is_base_of_v<platform::Object, T>) {
            if (auto* e = dynamic_cast<EngineHolder*>(_holder.get())) return dynamic_cast<T*>(e->ref.GetOrNull());
        }
        if (auto* v = dynamic_cast<ValueHolder<T>*>(_holder.get())) return &v->value;
        if (auto* s = dynamic_cast<SharedHolder<T>*>(_holder.get())) return s->object.get();
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> AsShared() const {
        auto* s = _holder ? dynamic_cast<SharedHolder<T>*>(_holder.get()) : nullptr;
        return s ? s->object : nullptr;
    }

    // Values by their own ==, engine and shared objects by identity; absent equals absent.
    bool operator==(const DebugObject& other) const {
        if (!_holder || !other._holder) return !_holder && !other._holder;
        return _holder->Equals(*other._holder);
    }

private:
    struct Holder {
        virtual ~Holder() = default;
        virtual bool Alive() const { return true; }
        virtual bool Equals(const Holder& other) const = 0;
    };
    struct EngineHolder final : Holder {
        explicit EngineHolder(platform::Object* o) : ref(o), slot(o->Slot()), generation(o->Generation()) {}
        bool Alive() const override { return ref.GetOrNull() != nullptr; }
        bool Equals(const Holder& other) const override {
            auto* e = dynamic_cast<const EngineHolder*>(&other);
            return e && e->slot == slot && e->generation == generation;
        }
        platform::Ref<platform::Object> ref;
        uint32_t slot, generation;
    };
    template <class T>
    struct ValueHolder final : Holder {
        explicit ValueHolder(T v) : value(std::move(v)) {}
        bool Equals(const Holder& other) const override {
            auto* v = dynamic_cast<const ValueHolder*>(&other);
            if (!v) return false;
            if constexpr (requires(const T& a, const T& b) { bool(a == b); }) return v->value == value;
            else return v == this;
        }
        T value;
    };
    template <class T>
    struct SharedHolder final : Holder {
        explicit SharedHolder(std::shared_ptr<T> o) : object(std::move(o)) {}
        bool Equals(const Holder& other) const override {
            auto* s = dynamic_cast<const SharedHolder*>(&other);
            return s && s->object == object;
        }
        std::shared_ptr<T> object;
    };

    std::shared_ptr<Holder> _holder;
};

}  // namespace Orvane::DebugMenu
