/*
 * Declares the concrete shapes on top of GizmoDebug, which owns timing, colour and the optional
 * mesh copy. A subclass adds its measurements, fits the mesh copy in its constructor and supplies
 * Draw, which the base calls from DrawGizmo.
 */
#pragma once
// The gizmo shapes: boxes, spheres, lines, frustums and arrow caps.
#include "toolkit/debug/gizmo_debug.h"

namespace Orvane::DebugGizmos {

class CubeGizmo : public GizmoDebug {
public:
    CubeGizmo(const std::string& meshTemplate, const glm::vec3& position, const glm::vec3& size, const glm::vec4& col,
              bool wireframe, float duration, int prio);
    // Read again at each Draw, but given to the mesh copy only at construction, so a later change
    // does not resize that copy.
    glm::vec3 size;

protected:
    void Draw() override;
};

class SphereGizmo : public GizmoDebug {
public:
    SphereGizmo(const std::string& meshTemplate, const glm::vec3& position, float radius, const glm::vec4& col,
                bool wireframe, float duration, int prio);

protected:
    void Draw() override;
    float _radius;
};

class LineGizmo : public GizmoDebug {
public:
    LineGizmo(const std::string& meshTemplate, const glm::vec3& start, const glm::vec3& end, const glm::vec4& col,
              bool wireframe, float duration, int prio);

protected:
    void Draw() override;
    // The far end as a point, not an offset; the start is the base class's position.
    glm::vec3 _end;
};

class FrustrumGizmo : public GizmoDebug {
public:
    // The far distance max comes before the near distance min, and fov is in degrees.
    FrustrumGizmo(const std::string& meshTemplate, const glm::vec3& position, const glm::vec3& direction, float fov,
                  float max, float min, float aspect, const glm::vec4& col, bool wireframe, float duration, int prio);
    float Fov() const { return _fov; }
    float Max() const { return _max; }
    float Min() const { return _min; }
    float Aspect() const { return _aspect; }
    const glm::mat4& Matrix() const { return _matrix; }

protected:
    void Draw() override;
    glm::vec3 _direction;
    float _fov, _max, _min, _aspect;
    // Built once from position and direction, so changing position later does not move the drawn
    // frustum.
    glm::mat4 _matrix;
};

// A cap whose apex sits at `position` and which opens backwards along `direction`.
class ArrowCapGizmo : public FrustrumGizmo {
public:
    // Here width is the length from apex to base and height the opening angle in degrees, as they
    // are passed on as max and fov.
    ArrowCapGizmo(const std::string& meshTemplate, const glm::vec3& position, const glm::vec3& direction, float width,
                  float height, const glm::vec4& col, bool wireframe, float duration, int prio);
};

}  // namespace Orvane::DebugGizmos
