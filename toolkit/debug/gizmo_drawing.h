#pragma once
// GizmoDrawing: where gizmo objects draw: lines and solid or outline shapes in
// a current colour under a current placement matrix. Gizmos draw into
// GizmoDrawing::Current(): the renderer's gizmos (platform::Gizmos, drawn when
// they are on: `--debug` with a renderer) unless another one is installed, as
// tests install a recording one.
#include <glm/glm.hpp>

namespace Orvane::DebugGizmos {

class GizmoDrawing {
public:
    virtual ~GizmoDrawing() = default;

    glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    const glm::mat4& Matrix() const { return _matrix; }
    void SetMatrix(const glm::mat4& matrix) { _matrix = matrix; }

    virtual void DrawLine(const glm::vec3& from, const glm::vec3& to) = 0;
    virtual void DrawCube(const glm::vec3& center, const glm::vec3& size, bool wireframe) = 0;
    virtual void DrawSphere(const glm::vec3& center, float radius, bool wireframe) = 0;
    // Apex at `center`, looking down +z of the matrix; fov in degrees, aspect = width / height.
    virtual void DrawFrustum(const glm::vec3& center, float fov, float maxRange, float minRange, float aspect) = 0;

    // The drawing gizmos use now; never null.
    static GizmoDrawing& Current();
    // Installs `drawing` (null: back to the renderer's); returns the previous one (null for the renderer's).
    static GizmoDrawing* SetCurrent(GizmoDrawing* drawing);

private:
    glm::vec4 _color{1.0f};
    glm::mat4 _matrix{1.0f};
};

}  // namespace Orvane::DebugGizmos
