#pragma once
// Internal: fits the directional light's orthographic shadow camera around
// what can receive shadows in view, keeping every caster of the scene in depth.
#include <glm/glm.hpp>

#include "platform/render/camera_view.h"
#include "platform/render/mesh.h"

namespace platform::render_detail {

// The light's view-projection (GL clip space). `sceneBounds` holds every caster
// and receiver; the camera's view up to `distance` metres limits the receivers.
glm::mat4 FitLightViewProjection(const glm::vec3& lightDirection, const Bounds& sceneBounds,
                                 const CameraView& camera, float distance);

}  // namespace platform::render_detail
