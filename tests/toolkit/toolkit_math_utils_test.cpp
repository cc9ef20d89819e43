/*
 * Checks the pure maths helpers and the running statistic against tables of worked values, with no
 * scene or frames involved. Most of the weight is on edges: angles on the wrap boundary, opposite
 * vectors, points on a rectangle's border and an empty source range. Tolerances are used where
 * trigonometry or wrapping rounds, and exact comparison where the result is a copied or clamped
 * number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/transform.h"
#include "toolkit/core/utils/math_utils.h"
#include "toolkit/core/utils/statistic.h"
#include "toolkit/core/utils/vector_extensions.h"

using namespace Orvane::Core;

namespace {

TEST(ToolkitMathUtils, AnglesWrapAcrossTheirBoundaries) {
    // The closest float below -180. A full turn added to it lands a hair under 180, where rounding
    // decides on which side of the boundary the result falls.
    const float justBelowMinus180 = std::nextafter(-180.0f, -1000.0f);
    struct Case {
        float angle, wrap360, wrap180;
    } cases[] = {
        {0, 0, 0},          {-90, 270, -90},   {180, 180, -180},  {-180, 180, -180}, {360, 0, 0},
        {540, 180, -180},   {-360, 0, 0},      {179.5f, 179.5f, 179.5f},           {-179.5f, 180.5f, -179.5f},
        {725, 5, 5},        {-725, 355, -5},
        // The sum rounds onto 360 in float; the wrap must still stay below 180.
        {justBelowMinus180, 180, -180},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MathUtils::WrapAngle360(c.angle), c.wrap360, 1e-3f) << c.angle;
        const float w = MathUtils::WrapAngle180(c.angle);
        EXPECT_NEAR(w, c.wrap180, 1e-3f) << c.angle;
        // The tolerance above would accept -180.0005, so the half-open range is checked exactly:
        // -180 belongs to it and 180 does not.
        EXPECT_TRUE(w >= -180.0f && w < 180.0f) << c.angle << " -> " << w;
    }
    // A float near 360 cannot hold a difference of 0.000001, so the wrapped value becomes 360
    // itself. Callers of this form must expect both ends, 0 and 360.
    EXPECT_EQ(MathUtils::WrapAngle360(-1e-6f), 360.0f) << "clamped, not past 360";
}

// Results run from above -180 up to and including 180: a half turn gives +180 in either direction.
// Lengths do not matter, as (1, 0) to (2, 0) gives 0. Across the seam the short way is taken: both
// vectors lie atan(0.01) = 0.573 degrees from the negative x axis, together 1.146.
TEST(ToolkitMathUtils, OrientedAngleIsSignedCounterClockwise) {
    struct Case {
        glm::vec2 from, to;
        float angle;
    } cases[] = {
        {{1, 0}, {0, 1}, 90},     {{0, 1}, {1, 0}, -90},  {{1, 0}, {-1, 0}, 180}, {{-1, 0}, {1, 0}, 180},
        {{1, 0}, {2, 0}, 0},      {{-1, 0.01f}, {-1, -0.01f}, 1.146f},  // across the ±180 seam
        {{-1, -0.01f}, {-1, 0.01f}, -1.146f},
        {{0, -1}, {1, 1}, 135},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MathUtils::OrientedAngle(c.from, c.to), c.angle, 1e-2f)
            << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x << "," << c.to.y << ")";
}

TEST(ToolkitMathUtils, NearestPointOnRectangleClampsEachAxis) {
    // The rectangle is given by its lower and upper corners, with different bounds on x and y so
    // that mixed-up axes would show. For instance (9, 1) keeps y and has x cut to 3.
    const glm::vec2 lo{-1, 0}, hi{3, 2};
    struct Case {
        glm::vec2 from, nearest;
    } cases[] = {
        {{1, 1}, {1, 1}},    {{-1, 2}, {-1, 2}},  {{3, 0.5f}, {3, 0.5f}},  // inside and on edges: unchanged
        {{-5, 1}, {-1, 1}},  {{9, 1}, {3, 1}},    {{1, -4}, {1, 0}},        {{1, 7}, {1, 2}},
        {{-5, -5}, {-1, 0}}, {{9, 9}, {3, 2}},    // outside a corner
    };
    for (const Case& c : cases) EXPECT_EQ(MathUtils::NearestPointOnRectangle(lo, hi, c.from), c.nearest);
}

TEST(ToolkitMathUtils, RemapIsUnclampedAndAnEmptySourceRangeDividesByZero) {
    // The value's share of the source range is applied to the target range: 5 / 10 = 0.5, then 100
    // + 0.5 * 100 = 150. For 20 the share is 2, which gives 300.
    EXPECT_FLOAT_EQ(MathUtils::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(MathUtils::Remap(20, 0, 10, 100, 200), 300) << "no clamping";
    EXPECT_FLOAT_EQ(MathUtils::Remap(5, 10, 0, 0, 1), 0.5f) << "a reversed range";
    // The source range has no width, so the share is (3 - 2) / 0, infinity. With the value on the
    // range itself it is 0 / 0, not a number. Callers have to rule out equal source bounds.
    EXPECT_TRUE(std::isinf(MathUtils::Remap(3, 2, 2, 0, 1)));
    EXPECT_TRUE(std::isnan(MathUtils::Remap(2, 2, 2, 0, 1)));
}

TEST(ToolkitMathUtils, EulerSettersReplaceOneAngle) {
    glm::quat rot = platform::Transform::EulerToQuat({10, 20, 30});
    auto euler = [](const glm::quat& q) { return platform::Transform::QuatToEuler(q); };
    // Going through a quaternion and back rounds the angles, so they are compared per component
    // within 0.001.
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-3f))); };
    EXPECT_TRUE(near(euler(MathUtils::SetEulerXAngle(rot, 45)), {45, 20, 30}));
    EXPECT_TRUE(near(euler(MathUtils::SetEulerYAngle(rot, 45)), {10, 45, 30}));
    EXPECT_TRUE(near(euler(rot), {10, 20, 30})) << "X and Y leave the argument alone";
    // This call has to come last: it changes rot through the reference, and the X and Y checks
    // above need the original angles.
    const glm::quat z = MathUtils::SetEulerZAngle(rot, 45);
    EXPECT_TRUE(near(euler(z), {10, 20, 45}));
    EXPECT_EQ(rot, z) << "Z also writes its result back";
}

TEST(ToolkitMathUtils, VectorSwizzles) {
    const glm::vec3 v{1, 2, 3};
    EXPECT_EQ(VectorExtensions::XY(v), glm::vec2(1, 2));
    EXPECT_EQ(VectorExtensions::XZ(v), glm::vec2(1, 3));
    EXPECT_EQ(VectorExtensions::XY(glm::vec2(4, 5), 6.0f), glm::vec3(4, 5, 6));
    // The extra number fills the axis that the name leaves out. Here that is y, so it lands in the
    // middle, whereas for XY it lands at the end.
    EXPECT_EQ(VectorExtensions::XZ(glm::vec2(4, 5), 6.0f), glm::vec3(4, 6, 5));
    EXPECT_EQ(VectorExtensions::SetY(v, 9), glm::vec3(1, 9, 3));
}

TEST(ToolkitStatistic, KeepsMinMaxMeanCountAndSum) {
    Statistic s;
    EXPECT_EQ(s._totalInput, 0);
    // The smallest value comes second, so the minimum has to move after the first input while the
    // maximum stays. The mean is 6 / 3 = 2.
    for (float v : {3.0f, 1.0f, 2.0f}) s.AddValue(v);
    EXPECT_EQ(s._min, 1);
    EXPECT_EQ(s._max, 3);
    EXPECT_EQ(s._avg, 2);
    EXPECT_EQ(s._totalInput, 3);
    EXPECT_EQ(s._total, 6);

    Statistic negative;
    // Had the maximum started from 0, it would wrongly stay there after a lone -4.
    negative.AddValue(-4);
    EXPECT_EQ(negative._min, -4) << "the first value sets both ends, even below zero";
    EXPECT_EQ(negative._max, -4);
}

}  // namespace
