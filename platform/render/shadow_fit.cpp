/*
 * Computes the matrix that takes world space to the light's clip space. Width and height come from
 * the part of the scene box near the camera's view, so shadow map texels are not spent elsewhere,
 * while depth comes from the whole scene box. The light's view sits at the world origin and
 * supplies only orientation; the orthographic bounds do the placing.
 */
#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform::render_detail {

namespace {
// Bits 0, 1 and 2 of i choose max over min on x, y and z: i = 5 gives (max.x, min.y, max.z).
void Corners(const Bounds& b, glm::vec3 out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
}
}  // namespace

glm::mat4 FitLightViewProjection(const glm::vec3& lightDirection, const Bounds& sceneBounds,
                                 const CameraView& camera, float distance) {
    // Normalising a near-zero vector would give NaNs, so such a light points straight down.
    const glm::vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    const glm::mat4 lightView = WorldToViewMatrix(glm::vec3(0.0f), glm::rotation(glm::vec3(0, 0, 1), dir));

    // The part of the camera's view that can receive shadows.
    const float farDistance = std::max(std::min(camera.farClip, distance), camera.nearClip + 0.01f);
    Bounds view{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (float depth : {camera.nearClip, farDistance})
        for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
            const glm::vec3 p = camera.ScreenToWorldPoint(glm::vec3(corner * camera.viewportSize, depth));
            view.min = glm::min(view.min, p);
            view.max = glm::max(view.max, p);
        }
    Bounds receivers{glm::max(sceneBounds.min, view.min), glm::min(sceneBounds.max, view.max)};
    // The boxes can miss each other, as when the camera looks away from the scene; the inverted
    // result is replaced by the whole scene.
    if (glm::any(glm::greaterThan(receivers.min, receivers.max))) receivers = sceneBounds;

    glm::vec3 corners[8];
    glm::vec3 lo(1e30f), hi(-1e30f);
    Corners(receivers, corners);
    for (const auto& c : corners) {
        const glm::vec3 p = glm::vec3(lightView * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Depth covers the whole scene so that casters outside the view still cast.
    Corners(sceneBounds, corners);
    for (const auto& c : corners) {
        const float z = (lightView * glm::vec4(c, 1.0f)).z;
        lo.z = std::min(lo.z, z);
        hi.z = std::max(hi.z, z);
    }
    // Five per cent of the wider side: a 20 by 10 area gets 1 on each edge. The 0.1 floor keeps a
    // flat box from reaching zero width, which the projection divides by.
    const float pad = 0.05f * std::max({hi.x - lo.x, hi.y - lo.y, 0.1f});
    const float depthPad = 0.5f + 0.01f * (hi.z - lo.z);
    // The view looks down -z, so the nearest point has the largest z and the signs flip. For z
    // from -30 to -10, depthPad is 0.7, near 9.3 and far 30.7.
    const glm::mat4 projection =
        glm::orthoRH_NO(lo.x - pad, hi.x + pad, lo.y - pad, hi.y + pad, -hi.z - depthPad, -lo.z + depthPad);
    return projection * lightView;
}

}  // namespace platform::render_detail
