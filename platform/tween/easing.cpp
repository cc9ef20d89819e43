/*
 * Turns tween progress into eased progress and converts curves to and from their names. ApplyEase
 * clamps its input and evaluates one formula per curve, while ParseEase and EaseName search the
 * same kEases table in opposite directions, so a new curve needs both a case and a row.
 */
#include "platform/tween/easing.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {
struct EaseEntry {
    Ease ease;
    std::string_view name;
};
constexpr EaseEntry kEases[] = {
    {Ease::Linear, "Linear"},       {Ease::InQuad, "InQuad"},   {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::OutBack, "OutBack"},
};
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // Both halves meet at 0.5; for t = 0.75 the second gives 1 - 2 * 0.0625 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::OutBack: {
            // u runs from -1 to 0; near t = 0.58 the curve peaks at about 1.1 before falling back
            // to 1.
            float u = t - 1.0f;
            return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
        }
    }
    return t;
}

bool ParseEase(std::string_view name, Ease& out) {
    auto it = std::find_if(std::begin(kEases), std::end(kEases),
                           [&](const EaseEntry& e) { return e.name == name; });
    // On an unknown name, out keeps its old value.
    if (it == std::end(kEases)) return false;
    out = it->ease;
    return true;
}

std::string_view EaseName(Ease ease) {
    for (const auto& e : kEases) {
        if (e.ease == ease) return e.name;
    }
    return "Linear";
}

}  // namespace platform
