#pragma once
// Camera math, free of any GPU. World axes: x right, y up, z forward; a camera
// looks along its rotation's +Z. Screen space: pixels, x right, y up, (0, 0) at
// the bottom-left corner of the viewport.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class ClearMode { Color, DepthOnly, Nothing };

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec2 viewportSize{540.0f, 960.0f};  // pixels
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearMode clearMode = ClearMode::Color;

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    float Aspect() const;
    glm::mat4 CameraToWorldMatrix() const;  // the camera's pose
    glm::mat4 WorldToCameraMatrix() const;  // GL view matrix: the camera looks down -Z
    glm::mat4 ProjectionMatrix() const;     // GL clip space, depth -1..1
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // The ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // x, y in pixels; z = distance in front of the camera along Forward (negative behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
};

// The GL view matrix of any pose under the engine's axis convention.
glm::mat4 WorldToViewMatrix(const glm::vec3& position, const glm::quat& rotation);

}  // namespace platform
