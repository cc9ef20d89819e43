/*
 * Angle wrapping, 2D geometry and Euler edits as stateless functions. The signed-angle helpers
 * build on WrapAngle360, and the three Euler setters share WithEulerAngle.
 */
#include "toolkit/core/utils/math_utils.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"

namespace Orvane::Core::MathUtils {

namespace {
constexpr float kRadToDeg = 57.29578f;

// `axis` indexes the Euler vector: 0 is x, 1 is y, 2 is z. The other two angles are whatever
// QuatToEuler extracts from `rot`.
glm::quat WithEulerAngle(const glm::quat& rot, int axis, float degrees) {
    glm::vec3 euler = platform::Transform::QuatToEuler(rot);
    euler[axis] = degrees;
    return platform::Transform::EulerToQuat(euler);
}
}  // namespace

// floor rounds downwards, so negatives wrap too: -90 gives floor(-0.25) = -1, hence 270. The clamp
// keeps rounding from leaving the range.
float WrapAngle360(float angle) { return std::clamp(angle - 360.0f * std::floor(angle / 360.0f), 0.0f, 360.0f); }

float WrapAngle180(float angle) {
    const float wrapped = WrapAngle360(angle + 180.0f) - 180.0f;
    // A tiny negative sum rounds up to 360 above; 180 is the same angle as -180.
    return wrapped >= 180.0f ? -180.0f : wrapped;
}

float OrientedAngle(glm::vec2 from, glm::vec2 to) {
    const float a = std::atan2(from.y, from.x) * kRadToDeg;
    const float b = std::atan2(to.y, to.x) * kRadToDeg;
    // From 170 to -170 degrees the difference is -340, which wraps to 20, the short way round.
    // Results above 180 become negative turns.
    const float d = WrapAngle360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

glm::vec2 NearestPointOnRectangle(glm::vec2 rectMin, glm::vec2 rectMax, glm::vec2 from) {
    glm::vec2 p;
    // Each axis is clamped on its own, which needs rectMin <= rectMax on both.
    for (int i = 0; i < 2; ++i) p[i] = from[i] < rectMin[i] ? rectMin[i] : from[i] > rectMax[i] ? rectMax[i] : from[i];
    return p;
}

float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

glm::quat SetEulerXAngle(glm::quat rot, float x) { return WithEulerAngle(rot, 0, x); }
glm::quat SetEulerYAngle(glm::quat rot, float y) { return WithEulerAngle(rot, 1, y); }
glm::quat SetEulerZAngle(glm::quat& rot, float z) { return rot = WithEulerAngle(rot, 2, z); }

}  // namespace Orvane::Core::MathUtils
