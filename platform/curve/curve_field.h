#pragma once
// Curves as component fields: a list of keys in scene files (see curve.h).
#include "platform/curve/curve.h"
#include "platform/scene/field_visitor.h"

namespace platform {

template <>
struct FieldCodec<Curve> {
    static void Read(const nlohmann::json& j, Curve& v, ReadContext&);
    static nlohmann::json Write(const Curve& v) { return v.ToJson(); }
};

}  // namespace platform
