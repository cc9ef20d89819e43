#pragma once
// GizmoDebug: a timed debug shape. It lives `lifeTime` seconds, fades over
// the end of a long enough life, and is drawn through GizmoDrawing or, when
// mesh rendering was on at construction, shown as a placed copy of a mesh
// template whose material takes "_GizmoColor" and "_GizmoAlpha".
//
//   CubeGizmo g("", pos, size, color, /*wireframe*/ true, /*duration*/ 2.0f, /*prio*/ 0);
//   each frame: g.Update(dt); g.DrawGizmo();   drop it once !g.Alive(), with g.ReleaseMesh()
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace platform {
class Material;
}

namespace Orvane::DebugGizmos {

class GizmoDebug {
public:
    virtual ~GizmoDebug() = default;
    GizmoDebug(const GizmoDebug&) = delete;
    GizmoDebug& operator=(const GizmoDebug&) = delete;

    bool Alive() const { return !haveBeenShown || RemainingLifetime() > 0; }
    float RemainingLifetime() const { return lifeTime - elapsedTime; }

    void Update(float dt);
    void DrawGizmo();
    // Removes the mesh copy shortly after; the owner calls it when it drops the gizmo.
    void ReleaseMesh();

    platform::GameObject* GizmosMesh() const { return _gizmosMesh.GetOrNull(); }
    platform::Material* GetMaterial() const { return _gizmosMesh ? _material : nullptr; }
    const glm::vec4& BaseColor() const { return _baseColor; }

    int priority = 0;
    float lifeTime = 0;
    float elapsedTime = 0;
    bool haveBeenShown = false;
    glm::vec3 position{0.0f};
    bool wireframe = false;

protected:
    // meshTemplate: a prefab path, copied when mesh rendering is on.
    GizmoDebug(const std::string& meshTemplate, const glm::vec3& position, bool wireframe, const glm::vec4& col,
               float lifeTime, int priority);
    virtual void Draw() = 0;

    glm::vec4 _baseColor{1.0f};
    platform::Ref<platform::GameObject> _gizmosMesh;
    platform::Material* _material = nullptr;  // the copy's own material; lives with the copy
};

// A rotation whose forward (+z) axis points along `forward`, with `up` as up
// (another up is taken when the two are parallel).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace Orvane::DebugGizmos
