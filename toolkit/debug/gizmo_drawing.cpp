#include "toolkit/debug/gizmo_drawing.h"

namespace Orvane::DebugGizmos {
namespace {

class NoGizmoDrawing final : public GizmoDrawing {
public:
    void DrawLine(const glm::vec3&, const glm::vec3&) override {}
    void DrawCube(const glm::vec3&, const glm::vec3&, bool) override {}
    void DrawSphere(const glm::vec3&, float, bool) override {}
    void DrawFrustum(const glm::vec3&, float, float, float, float) override {}
};

NoGizmoDrawing g_none;
GizmoDrawing* g_current = &g_none;

}  // namespace

GizmoDrawing& GizmoDrawing::Current() { return *g_current; }

GizmoDrawing* GizmoDrawing::SetCurrent(GizmoDrawing* drawing) {
    GizmoDrawing* previous = g_current == &g_none ? nullptr : g_current;
    g_current = drawing ? drawing : &g_none;
    return previous;
}

}  // namespace Orvane::DebugGizmos
