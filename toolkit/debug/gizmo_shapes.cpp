/*
 * Gives each timed shape its geometry in two forms. The base constructor has already placed any
 * mesh copy at the position, so the constructors here only scale or turn it; Draw sends the same
 * shape to the current GizmoDrawing. Frustums, and the arrow caps built on them, are placed
 * through a matrix, the other shapes through plain coordinates.
 */
#include "toolkit/debug/gizmo_shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "toolkit/debug/gizmo_drawing.h"

namespace Orvane::DebugGizmos {

CubeGizmo::CubeGizmo(const std::string& meshTemplate, const glm::vec3& position_, const glm::vec3& size_,
                     const glm::vec4& col, bool wireframe_, float duration, int prio)
    : GizmoDebug(meshTemplate, position_, wireframe_, col, duration, prio), size(size_) {
    // GizmosMesh is null when mesh rendering was off at construction, and then there is nothing to
    // scale.
    if (auto* mesh = GizmosMesh()) mesh->GetTransform().SetLocalScale(size);
}

void CubeGizmo::Draw() { GizmoDrawing::Current().DrawCube(position, size, wireframe); }

SphereGizmo::SphereGizmo(const std::string& meshTemplate, const glm::vec3& position_, float radius,
                         const glm::vec4& col, bool wireframe_, float duration, int prio)
    : GizmoDebug(meshTemplate, position_, wireframe_, col, duration, prio), _radius(radius) {
    // The radius itself is the scale factor, so a template of radius 1 matches the drawn sphere
    // under an unscaled parent.
    if (auto* mesh = GizmosMesh()) mesh->GetTransform().SetLocalScale(glm::vec3(radius));
}

void SphereGizmo::Draw() { GizmoDrawing::Current().DrawSphere(position, _radius, wireframe); }

LineGizmo::LineGizmo(const std::string& meshTemplate, const glm::vec3& start, const glm::vec3& end,
                     const glm::vec4& col, bool wireframe_, float duration, int prio)
    : GizmoDebug(meshTemplate, start, wireframe_, col, duration, prio), _end(end) {
    if (auto* mesh = GizmosMesh()) {
        platform::Transform& t = mesh->GetTransform();
        t.LookAt(_end);
        glm::vec3 scale = t.LocalScale();
        // Only z is stretched, so the template keeps its thickness in x and y. A line from (0, 0,
        // 0) to (3, 4, 0) gets z scale 5.
        scale.z = glm::distance(position, _end);
        t.SetLocalScale(scale);
    }
}

void LineGizmo::Draw() { GizmoDrawing::Current().DrawLine(position, _end); }

FrustrumGizmo::FrustrumGizmo(const std::string& meshTemplate, const glm::vec3& position_, const glm::vec3& direction,
                             float fov, float max, float min, float aspect, const glm::vec4& col, bool wireframe_,
                             float duration, int prio)
    : GizmoDebug(meshTemplate, position_, wireframe_, col, duration, prio),
      _direction(direction), _fov(fov), _max(max), _min(min), _aspect(aspect) {
    // Rotation applies first, then the move to position. The negated direction makes the drawn
    // frustum open backwards: at (0, 0, 5) with direction (0, 0, 1) and max 3, its far end lies at
    // z = 2.
    _matrix = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(LookRotation(-_direction));
    if (auto* mesh = GizmosMesh()) mesh->GetTransform().LookAt(position + _direction);
}

void FrustrumGizmo::Draw() {
    GizmoDrawing& drawing = GizmoDrawing::Current();
    // A copy is needed, since Matrix returns a reference to the very value SetMatrix overwrites.
    // Restoring it keeps later shapes from being drawn under this placement.
    const glm::mat4 previous = drawing.Matrix();
    drawing.SetMatrix(_matrix);
    drawing.DrawFrustum(glm::vec3(0.0f), _fov, _max, _min, _aspect);
    drawing.SetMatrix(previous);
}

ArrowCapGizmo::ArrowCapGizmo(const std::string& meshTemplate, const glm::vec3& position_, const glm::vec3& direction,
                             float width, float height, const glm::vec4& col, bool wireframe_, float duration, int prio)
    : FrustrumGizmo(meshTemplate, position_, direction, height, width, 0.0f, 1.0f, col, wireframe_, duration, prio) {}

}  // namespace Orvane::DebugGizmos
