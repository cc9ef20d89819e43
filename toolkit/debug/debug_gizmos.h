#pragma once
// DebugGizmos: the service that holds the gizmos' shared settings (fade
// timing, mesh templates, the mesh rendering switch). Its Draw… operations
// accept their arguments and do nothing; gizmo objects are built and driven
// by their owners (see DebugGizmoDriver).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "toolkit/core/standalone_singleton.h"
#include "toolkit/debug/debug_switches.h"
#include "toolkit/debug/gizmo_debug.h"

namespace Orvane::DebugGizmos {

// A 2D ray cast's hit as the drawing operations take it.
struct RaycastHit2D {
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float distance = 0.0f;
};

class DebugGizmos : public Core::StandaloneSingleton<DebugGizmos> {
public:
    static inline bool MESH_GIZMOS = false;

    void VisitFields(platform::FieldVisitor& v) override;

    // Gizmos built afterwards follow the switch; existing ones keep what they have.
    static void SetMeshRendering(bool state) { MESH_GIZMOS = state; }

    void DrawPoint(glm::vec3 /*pos*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawPoint(glm::vec3 /*pos*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawSphere(glm::vec3 /*pos*/, float /*radius*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawSphere(glm::vec3 /*pos*/, float /*radius*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawWireSphere(glm::vec3 /*pos*/, float /*radius*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawWireSphere(glm::vec3 /*pos*/, float /*radius*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawLine(glm::vec3 /*start*/, glm::vec3 /*end*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawLine(glm::vec3 /*start*/, glm::vec3 /*end*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawDirection(glm::vec3 /*pos*/, glm::vec3 /*dir*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawDirection(glm::vec3 /*pos*/, glm::vec3 /*dir*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawRaycast(glm::vec2 /*origin*/, const RaycastHit2D& /*hit*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawRaycast(glm::vec2 /*origin*/, const RaycastHit2D& /*hit*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawCube(glm::vec3 /*pos*/, glm::vec3 /*size*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawCube(glm::vec3 /*pos*/, glm::vec3 /*size*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawWireCube(glm::vec3 /*pos*/, glm::vec3 /*size*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawWireCube(glm::vec3 /*pos*/, glm::vec3 /*size*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawAgentPathPosition(glm::vec3 /*pos*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}
    void DrawAgentPathPosition(glm::vec3 /*from*/, glm::vec3 /*pos*/, glm::vec4 /*col*/, float /*lifeTime*/, int /*priority*/) {}

    glm::vec4 DefaultColor() const { return _defaultColor; }
    float MinLifetimeForFading() const { return _minLifetimeForFading; }
    float FadeDuration() const { return _fadeDuration; }
    void SetFadeTiming(float minLifetimeForFading, float fadeDuration) {
        _minLifetimeForFading = minLifetimeForFading;
        _fadeDuration = fadeDuration;
    }
    const std::vector<std::shared_ptr<GizmoDebug>>& Gizmos() const { return _gizmos; }

private:
    void AddGizmo(std::shared_ptr<GizmoDebug> g) { _gizmos.push_back(std::move(g)); }

    glm::vec4 _defaultColor{1, 0, 0, 1};
    float _minLifetimeForFading = 1.0f;
    float _fadeDuration = 0.3f;
    std::vector<std::shared_ptr<GizmoDebug>> _gizmos;
    std::string _arrow, _cube, _sphere, _line;  // mesh templates (prefab paths)
    float _arrowCapDefaultHeight = 0.05f;
    float _arrowCapDefaultWidth = 0.15f;
};

}  // namespace Orvane::DebugGizmos
