#pragma once
// DebugGizmoDriver: owns a list of gizmo objects, advances and draws them each
// frame and drops the dead ones (releasing their mesh copies). Scene files
// list timed gizmos to spawn:
//   {"type": "DebugGizmoDriver", "_meshRendering": true, "_spawns": [
//     {"shape": "Cube", "at": 0, "position": [0, 1, 0], "size": [1, 1, 1],
//      "color": [1, 0, 0, 1], "wireframe": false, "duration": 3, "template": "assets/prefabs/debug/gizmo_cube.json"}]}
// shape: Cube, Sphere (size.x is the radius), Line (to "end"), Arrow (along "direction", size.x width, size.y height);
// "mesh": 1 or 0 picks a mesh copy or drawing for one spawn. Drawn gizmos show with `--debug`.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "toolkit/debug/gizmo_debug.h"

namespace Orvane::DebugGizmos {

struct GizmoSpawn {
    std::string shape = "Cube";
    float at = 0;  // seconds of game time after Start
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    glm::vec3 end{0.0f};
    glm::vec3 direction{0, 0, 1};
    glm::vec4 color{1, 0, 0, 1};
    bool wireframe = false;
    float duration = 1;
    std::string meshTemplate;
    int mesh = -1;  // 1: a mesh copy, 0: drawn, -1: as the mesh rendering switch says
    void VisitFields(platform::FieldVisitor& v);
};

class DebugGizmoDriver : public platform::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Builds a gizmo now (the shape's constructor) and drives it from the next Update.
    void Spawn(const GizmoSpawn& spawn);
    // Spawns the scene's list again, timed from now.
    void Replay();
    void Add(std::shared_ptr<GizmoDebug> gizmo) { _live.push_back(std::move(gizmo)); }
    const std::vector<std::shared_ptr<GizmoDebug>>& Live() const { return _live; }

private:
    bool _meshRendering = false;
    std::vector<GizmoSpawn> _spawns;
    std::vector<std::shared_ptr<GizmoDebug>> _live;
    double _clock = 0;
    size_t _next = 0;
};

}  // namespace Orvane::DebugGizmos
