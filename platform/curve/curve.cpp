/*
 * Stores a curve as keys sorted by time and blends between neighbouring keys. Evaluate finds its
 * segment by binary search, so it relies on that order: the constructor sorts what it is given and
 * AddKey inserts at the right place. FromJson checks the keys one by one and passes the collected
 * list to the constructor, so their order in the file is free. ToJson writes the object form,
 * which FromJson reads back.
 */
#include "platform/curve/curve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // The sort is stable, so keys with equal times keep the order they were given in. That order
    // decides which value comes before a jump and which after it.
    std::stable_sort(_keys.begin(), _keys.end(), ByTime);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 1) to (2, 5) the slope is 2, and with this slope at both ends the cubic becomes a
    // straight line. Equal times have no slope, so 0 avoids a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

void Curve::AddKey(const Keyframe& key) {
    // A key goes after those already at the same time, as the stable sort would place it.
    _keys.insert(std::upper_bound(_keys.begin(), _keys.end(), key, ByTime), key);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    // A numeric time that passes both exits lies strictly between the first and last key, so `hi`
    // below has a key before it and is not end().
    if (time >= _keys.back().time) return _keys.back().value;
    // First key strictly after `time`; the segment is [hi - 1, hi].
    auto hi = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(hi - 1);
    const Keyframe& k1 = *hi;
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per time unit while s runs from 0 to 1, hence the factor dt. With flat keys (0,
    // 0) and (2, 4), time 0.5 gives s = 0.25, h01 = 0.15625 and the result 0.625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

bool Curve::FromJson(const nlohmann::json& j, Curve& out, const std::string& where) {
    if (!j.is_array()) {
        Log::Error(where + ": a curve is a list of keys, got " + std::string(j.type_name()));
        return false;
    }
    std::vector<Keyframe> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& k = j[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        // Tangents left out stay 0, so [1, 5] is a flat key at time 1.
        float f[4] = {0, 0, 0, 0};
        if (k.is_array()) {
            if (k.size() < 2 || k.size() > 4) {
                Log::Error(at + ": a key array is [time, value, inTangent, outTangent] (2 to 4 numbers)");
                return false;
            }
            for (size_t c = 0; c < k.size(); ++c) {
                if (!k[c].is_number()) {
                    Log::Error(at + ": key entry " + std::to_string(c) + " is not a number");
                    return false;
                }
                f[c] = k[c].get<float>();
            }
        } else if (k.is_object()) {
            static const char* names[4] = {"time", "value", "inTangent", "outTangent"};
            for (int c = 0; c < 4; ++c) {
                auto it = k.find(names[c]);
                if (it == k.end()) {
                    if (c < 2) {
                        Log::Error(at + ": key has no \"" + names[c] + "\"");
                        return false;
                    }
                    continue;
                }
                if (!it->is_number()) {
                    Log::Error(at + ": \"" + names[c] + "\" is not a number");
                    return false;
                }
                f[c] = it->get<float>();
            }
            for (auto it = k.begin(); it != k.end(); ++it) {
                if (std::find_if(std::begin(names), std::end(names),
                                 [&](const char* n) { return it.key() == n; }) == std::end(names)) {
                    Log::Warning(at + ": unknown key field \"" + it.key() + "\" ignored");
                }
            }
        } else {
            Log::Error(at + ": a key is an object or an array of numbers");
            return false;
        }
        // Checked after the conversion, because a number such as 1e39 is finite as a double but
        // too large for a float.
        for (float v : f) {
            if (!std::isfinite(v)) {
                Log::Error(at + ": key values must be finite");
                return false;
            }
        }
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    out = Curve(std::move(keys));
    return true;
}

nlohmann::json Curve::ToJson() const {
    nlohmann::json j = nlohmann::json::array();
    for (const auto& k : _keys) {
        j.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent},
                     {"outTangent", k.outTangent}});
    }
    return j;
}

}  // namespace platform
