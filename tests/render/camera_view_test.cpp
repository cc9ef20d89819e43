/*
 * Tests the conversions between screen pixels, rays and world points of a CameraView, with no
 * scene or graphics context. MakeView builds a portrait camera; the tests turn pixels into rays or
 * points into pixels and compare the result with geometry worked out by hand. Screen coordinates
 * start at the bottom left, and the z of a screen point is its depth.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/camera_view.h"

using namespace platform;

namespace {

// Half of the 60 degree vertical field of view set in MakeView: the half height of the picture at
// distance 1, about 0.577.
const float kTan30 = std::tan(glm::radians(30.0f));

// The 540 x 960 viewport makes the aspect 0.5625, so a mix-up of width and height shows in the
// results.
CameraView MakeView(glm::vec3 position, glm::vec3 eulerDegrees) {
    CameraView view;
    view.position = position;
    view.rotation = Transform::EulerToQuat(eulerDegrees);
    view.fieldOfView = 60.0f;
    view.viewportSize = {540.0f, 960.0f};
    return view;
}

// Where a ray meets the plane through `point` with normal `normal`.
glm::vec3 HitPlane(const Ray& ray, glm::vec3 point, glm::vec3 normal) {
    // Solves for the distance along the ray. From z = -10 straight at the plane z = 0 it is 10 / 1
    // = 10. The ray must not run parallel to the plane, or the divisor is zero.
    const float t = glm::dot(point - ray.origin, normal) / glm::dot(ray.direction, normal);
    return ray.GetPoint(t);
}

// Compares each axis separately, so a failure shows which one is off; `what` names the case.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace

TEST(CameraView, RayThroughScreenPointHitsTheKnownSpot) {
    // About 5.77 m, which makes the half width below about 3.25 m.
    const float halfHeight = 10.0f * kTan30;         // at 10 m, 60 degrees vertical
    const float halfWidth = halfHeight * 540.0f / 960.0f;
    struct Case {
        const char* name;
        glm::vec3 position, euler;
        glm::vec2 screen;
        glm::vec3 planePoint, planeNormal, expected;
    } cases[] = {
        {"centre, looking +Z", {0, 0, -10}, {0, 0, 0}, {270, 480}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
        {"top edge", {0, 0, -10}, {0, 0, 0}, {270, 960}, {0, 0, 0}, {0, 0, 1}, {0, halfHeight, 0}},
        {"right edge", {0, 0, -10}, {0, 0, 0}, {540, 480}, {0, 0, 0}, {0, 0, 1}, {halfWidth, 0, 0}},
        {"bottom-left corner", {0, 0, -10}, {0, 0, 0}, {0, 0}, {0, 0, 0}, {0, 0, 1}, {-halfWidth, -halfHeight, 0}},
        {"looking down, centre", {0, 10, 0}, {90, 0, 0}, {270, 480}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        {"looking down, top edge is +Z", {0, 10, 0}, {90, 0, 0}, {270, 960}, {0, 0, 0}, {0, 1, 0}, {0, 0, halfHeight}},
        {"turned right, centre", {0, 0, 0}, {0, 90, 0}, {270, 480}, {10, 0, 0}, {1, 0, 0}, {10, 0, 0}},
    };
    // Each case sends a ray through one pixel and intersects it with a plane 10 m in front of the
    // camera, where the expected spot is known. The turned cameras also fix the signs: pitch 90
    // looks down, yaw 90 looks along +X.
    for (const auto& c : cases) {
        const CameraView view = MakeView(c.position, c.euler);
        const Ray ray = view.ScreenPointToRay(c.screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << c.name;
        ExpectNear(HitPlane(ray, c.planePoint, c.planeNormal), c.expected, 1e-3f, c.name);
    }
}

TEST(CameraView, WorldToScreenRoundTrip) {
    // The camera is turned about all three axes, so a wrong rotation order or sign cannot cancel
    // out.
    const CameraView view = MakeView({1, 4, -8}, {20, -15, 5});
    const glm::vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-2, 0.5f, 1}, {4, -1, 10}};
    for (const auto& p : points) {
        const glm::vec3 screen = view.WorldToScreenPoint(p);
        EXPECT_GT(screen.z, 0.0f);
        ExpectNear(view.ScreenToWorldPoint(screen), p, 1e-3f, "screen to world");
        // The ray through that pixel passes through the point.
        const Ray ray = view.ScreenPointToRay(glm::vec2(screen));
        const glm::vec3 offset = p - ray.origin;
        // Taking away the part of the offset that lies along the ray leaves the distance of the
        // point from the ray. This relies on a direction of length 1.
        const float off = glm::length(offset - ray.direction * glm::dot(offset, ray.direction));
        EXPECT_LT(off, 1e-3f);
    }
    // Behind the camera the depth is negative.
    EXPECT_LT(view.WorldToScreenPoint(view.position - view.Forward() * 3.0f).z, 0.0f);
}
