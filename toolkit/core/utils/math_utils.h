#pragma once
// MathUtils: angle and 2D helpers; angles in degrees.
//
//   MathUtils::WrapAngle180(270.0f);                 // -90
//   MathUtils::OrientedAngle({1, 0}, {0, 1});        // 90, counter-clockwise is positive
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

namespace Orvane::Core::MathUtils {

// 0 to 360 (360 itself only by rounding of a tiny negative angle).
float WrapAngle360(float angle);
// -180 up to, not including, 180.
float WrapAngle180(float angle);
// Signed angle from the direction of `from` to that of `to`: above -180, at most 180.
float OrientedAngle(glm::vec2 from, glm::vec2 to);
// The point of the rectangle nearest to `from`; `from` itself when inside or on the edge.
glm::vec2 NearestPointOnRectangle(glm::vec2 rectMin, glm::vec2 rectMax, glm::vec2 from);
// Maps `value` from [from1, to1] onto [from2, to2], without clamping. An empty
// source range (from1 == to1) divides by zero: infinite, or NaN at value == from1.
float Remap(float value, float from1, float to1, float from2, float to2);

// `rot` rebuilt from its Euler angles with one angle replaced.
glm::quat SetEulerXAngle(glm::quat rot, float x);
glm::quat SetEulerYAngle(glm::quat rot, float y);
// The same for Z; `rot` also receives the result.
glm::quat SetEulerZAngle(glm::quat& rot, float z);

}  // namespace Orvane::Core::MathUtils
