#pragma once
// CurveField: a keyframe curve as a scene field, written as a list of keys
// ([{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...] or short
// [time, value, inTangent, outTangent] arrays). A malformed list is refused
// with a message naming what is wrong.
#include "platform/curve/curve.h"
#include "platform/scene/field_visitor.h"

struct CurveField {
    platform::Curve curve;
    float Evaluate(float time) const { return curve.Evaluate(time); }
};

template <>
struct platform::FieldCodec<CurveField> {
    static void Read(const nlohmann::json& j, CurveField& v, ReadContext& ctx);
    static nlohmann::json Write(const CurveField& v) { return v.curve.ToJson(); }
};
