/*
 * Turns a camera's pose, field of view and viewport into matrices, and converts between pixels and
 * world points. Pixels first become normalized device coordinates in -1..1; rays then go back
 * through the inverse view-projection, while ScreenToWorldPoint scales by the half-angle tangent.
 * Everything is computed afresh from the struct's fields, with no cached state.
 */
#include "platform/render/camera_view.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

// The conjugate of a quaternion is its inverse only at unit length, hence the normalize.
glm::mat4 WorldToViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // Inverse pose, then flip z so that forward (+Z) becomes GL's -Z.
    const glm::mat3 inverseRotation = glm::mat3_cast(glm::conjugate(glm::normalize(rotation)));
    glm::mat4 view(inverseRotation);
    // With this translation the camera's own position maps to the origin.
    view[3] = glm::vec4(-(inverseRotation * position), 1.0f);
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    return flip * view;
}

float CameraView::Aspect() const {
    return viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f;
}

glm::mat4 CameraView::CameraToWorldMatrix() const {
    glm::mat4 pose = glm::mat4_cast(glm::normalize(rotation));
    pose[3] = glm::vec4(position, 1.0f);
    return pose;
}

glm::mat4 CameraView::WorldToCameraMatrix() const { return WorldToViewMatrix(position, rotation); }

glm::mat4 CameraView::ProjectionMatrix() const {
    // Keeps near above zero and far beyond near, since equal planes would divide by zero: near 0.3
    // and far 0.3 give a far plane of 0.3003.
    const float nearPlane = std::max(nearClip, 1e-4f);
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    return glm::perspectiveRH_NO(glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f)), Aspect(),
                                 nearPlane, farPlane);
}

Ray CameraView::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec2 ndc = screen / viewportSize * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has w = 0, so a tiny divisor stands in for it.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc * 0.5f + 0.5f) * viewportSize, -view.z};
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 ndc = glm::vec2(screen) / viewportSize * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At 60 degrees and z = 10, the top edge (ndc.y = 1) lies 10 * tan(30) = 5.77 above the axis.
    const glm::vec3 local(ndc.x * tanHalf * Aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return position + glm::normalize(rotation) * local;
}

}  // namespace platform
