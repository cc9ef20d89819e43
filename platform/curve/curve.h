#pragma once
// Keyframe curves: a float of a float, cubic Hermite between keys, held flat
// before the first key and after the last. Written in scene files as a list of
// keys: [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]
// (a key may also be the short array [time, value, inTangent, outTangent]).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key (value per time unit)
    float outTangent = 0.0f;  // slope leaving this key
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);     // keys are sorted by time
    static Curve Linear(float t0, float v0, float t1, float v1);  // straight line between two keys
    static Curve Constant(float value);

    float Evaluate(float time) const;               // 0 for a curve without keys
    const std::vector<Keyframe>& Keys() const { return _keys; }
    void AddKey(const Keyframe& key);               // keeps the keys sorted
    bool Empty() const { return _keys.empty(); }

    // Reads a list of keys; on a malformed list logs what is wrong (naming `where`),
    // leaves `out` untouched and returns false.
    static bool FromJson(const nlohmann::json& j, Curve& out, const std::string& where = "curve");
    nlohmann::json ToJson() const;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace platform
