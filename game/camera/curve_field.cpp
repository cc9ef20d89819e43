/*
 * Builds a curve from a JSON list, one ReadKey call per element, with Number checking each value.
 * A wrong shape or type throws FieldError, and the field is assigned only after the last key has
 * been read, so a refused list leaves the old curve in place.
 */
#include "game/camera/curve_field.h"

#include <string>
#include <vector>

using platform::FieldError;
using platform::Keyframe;

namespace {

float Number(const nlohmann::json& j, const std::string& what) {
    if (!j.is_number()) throw FieldError("expected a number for " + what + ", got " + j.dump());
    return j.get<float>();
}

Keyframe ReadKey(const nlohmann::json& k, size_t i) {
    const std::string at = "key " + std::to_string(i);
    Keyframe key;
    if (k.is_array()) {
        if (k.size() < 2 || k.size() > 4)
            throw FieldError("expected " + at + " as [time, value, inTangent, outTangent] (2 to 4 numbers), got " + k.dump());
        // Position decides the meaning: [0.5, 1] sets time 0.5 and value 1, and both tangents keep
        // the defaults of Keyframe.
        float* parts[4] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        for (size_t c = 0; c < k.size(); ++c) *parts[c] = Number(k[c], at);
        return key;
    }
    if (!k.is_object()) throw FieldError("expected " + at + " as an object or an array, got " + k.dump());
    // Only these two are required; absent tangents keep their defaults, and members with other
    // names are ignored.
    if (!k.contains("time") || !k.contains("value")) throw FieldError("expected " + at + " to have \"time\" and \"value\"");
    key.time = Number(k["time"], at + " time");
    key.value = Number(k["value"], at + " value");
    if (k.contains("inTangent")) key.inTangent = Number(k["inTangent"], at + " inTangent");
    if (k.contains("outTangent")) key.outTangent = Number(k["outTangent"], at + " outTangent");
    return key;
}

}  // namespace

void platform::FieldCodec<CurveField>::Read(const nlohmann::json& j, CurveField& v, ReadContext&) {
    if (!j.is_array()) throw FieldError("expected a list of curve keys, got " + j.dump());
    std::vector<Keyframe> keys;
    // The index goes into the error texts and counts from zero, so "key 0" is the first.
    for (size_t i = 0; i < j.size(); ++i) keys.push_back(ReadKey(j[i], i));
    v.curve = platform::Curve(std::move(keys));
}
