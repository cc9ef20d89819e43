#pragma once
// FieldCodec<Ref<T>>: needs GameObject and Transform complete.
#include "platform/core/game_object.h"

namespace platform {
namespace detail {
std::string RefPath(const Object* o);
}

template <class T>
void FieldCodec<Ref<T>>::Read(const nlohmann::json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_number_integer()) detail::FieldTypeError("an object id or null", j);
    Ref<T>* target = &v;
    ctx.defer(j.get<int64_t>(), [target](Object* o) {
        if (auto* t = dynamic_cast<T*>(o)) {
            *target = t;
            return true;
        }
        // An object id stands for that object's component of the wanted type.
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (auto* c = go->GetComponent<T>()) {
                    *target = c;
                    return true;
                }
            }
        }
        return false;
    }, typeid(T).name());
}

template <class T>
nlohmann::json FieldCodec<Ref<T>>::Write(const Ref<T>& v) {
    const T* o = v.GetOrNull();
    if (!o) return nullptr;
    return detail::RefPath(o);
}

// A reference into the copied tree becomes one to the copy.
template <class T>
struct FieldCopy<Ref<T>> {
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx) {
        T* original = from.GetOrNull();
        if (!original) {
            to = from;  // keeps "destroyed" apart from "never set"
            return;
        }
        Object* copy = ctx.Remap(const_cast<std::remove_const_t<T>*>(original));
        T* typed = dynamic_cast<T*>(copy);
        to = typed ? typed : original;
    }
};

}  // namespace platform
