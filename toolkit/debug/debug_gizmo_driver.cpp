/*
 * Turns the scene's timed list into live gizmos and runs them until they stop reporting themselves
 * alive. Start sorts the list and rewinds; each Update advances one clock, spawns the entries now
 * due, then updates and draws the live ones. The cursor into the list relies on the order Start
 * set up. With kDebugGizmosEnabled false, Start, Spawn and Update return at once.
 */
#include "toolkit/debug/debug_gizmo_driver.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/field_visitor.h"
#include "platform/time/time.h"
#include "toolkit/debug/debug_gizmos.h"
#include "toolkit/debug/gizmo_shapes.h"

namespace Orvane::DebugGizmos {

void GizmoSpawn::VisitFields(platform::FieldVisitor& v) {
    v("shape", shape);
    v("at", at);
    v("position", position);
    v("size", size);
    v("end", end);
    v("direction", direction);
    v("color", color);
    v("wireframe", wireframe);
    v("duration", duration);
    v("template", meshTemplate);
    v("mesh", mesh);
}

void DebugGizmoDriver::VisitFields(platform::FieldVisitor& v) {
    v("_meshRendering", _meshRendering);
    v("_spawns", _spawns);
}

void DebugGizmoDriver::Start() {
    if constexpr (!kDebugGizmosEnabled) return;
    DebugGizmos::SetMeshRendering(_meshRendering);
    // Update stops at the first entry that is not yet due, so unsorted times 0, 2, 1 would hold
    // the third entry back until 2 seconds. The stable sort keeps the scene's order among equal
    // times.
    std::stable_sort(_spawns.begin(), _spawns.end(), [](auto& a, auto& b) { return a.at < b.at; });
    Replay();
}

// Only the clock and the cursor are rewound; gizmos still live from the earlier run stay and go on
// beside the new ones.
void DebugGizmoDriver::Replay() {
    _clock = 0;
    _next = 0;
}

void DebugGizmoDriver::Spawn(const GizmoSpawn& s) {
    if constexpr (!kDebugGizmosEnabled) return;
    // The switch is shared and takes effect when a gizmo is built, so a spawn's own choice is set
    // before construction and undone afterwards.
    const bool switchBefore = DebugGizmos::MESH_GIZMOS;
    if (s.mesh >= 0) DebugGizmos::SetMeshRendering(s.mesh == 1);
    try {
        if (s.shape == "Cube") Add(std::make_shared<CubeGizmo>(s.meshTemplate, s.position, s.size, s.color, s.wireframe, s.duration, 0));
        else if (s.shape == "Sphere") Add(std::make_shared<SphereGizmo>(s.meshTemplate, s.position, s.size.x, s.color, s.wireframe, s.duration, 0));
        else if (s.shape == "Line") Add(std::make_shared<LineGizmo>(s.meshTemplate, s.position, s.end, s.color, s.wireframe, s.duration, 0));
        else if (s.shape == "Arrow") Add(std::make_shared<ArrowCapGizmo>(s.meshTemplate, s.position, s.direction, s.size.x, s.size.y, s.color, s.wireframe, s.duration, 0));
        else platform::Log::Error("DebugGizmoDriver: unknown gizmo shape '" + s.shape + "' (Cube, Sphere, Line, Arrow)");
    } catch (const std::exception& e) {
        platform::Log::Exception(e, "DebugGizmoDriver");
    }
    // Also reached after a caught constructor failure, so one spawn's choice does not carry over
    // to the next.
    DebugGizmos::SetMeshRendering(switchBefore);
}

void DebugGizmoDriver::Update() {
    if constexpr (!kDebugGizmosEnabled) return;
    const float dt = static_cast<float>(platform::Time::Delta());
    _clock += dt;
    while (_next < _spawns.size() && _spawns[_next].at <= _clock) Spawn(_spawns[_next++]);
    // The index moves on only past a gizmo that stays; after an erase the next one has slid into
    // the same slot.
    for (size_t i = 0; i < _live.size();) {
        GizmoDebug& g = *_live[i];
        if (!g.Alive()) {
            g.ReleaseMesh();
            _live.erase(_live.begin() + static_cast<long>(i));
            continue;
        }
        g.Update(dt);
        g.DrawGizmo();
        ++i;
    }
}

void DebugGizmoDriver::OnDestroy() {
    // Not ReleaseMesh: the service may be going down with us, and must not be re-created now.
    for (auto& g : _live)
        if (auto* mesh = g->GizmosMesh()) platform::Destroy(mesh);
    _live.clear();
}

}  // namespace Orvane::DebugGizmos
