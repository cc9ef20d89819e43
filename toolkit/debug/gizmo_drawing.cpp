/*
 * Sends gizmo drawing to platform::Gizmos by default and lets another GizmoDrawing take its place.
 * Shapes set colour and matrix on the current drawing, which only stores them; the platform
 * version passes both on before it draws. Frustums are built here from single lines.
 */
#include "toolkit/debug/gizmo_drawing.h"

#include <cmath>

#include "platform/render/gizmos.h"

namespace Orvane::DebugGizmos {
namespace {

// The renderer's gizmos: batched, drawn after the cameras, nothing kept while they are off.
class PlatformGizmoDrawing final : public GizmoDrawing {
public:
    void DrawLine(const glm::vec3& from, const glm::vec3& to) override {
        Apply();
        platform::Gizmos::DrawLine(from, to);
    }
    void DrawCube(const glm::vec3& center, const glm::vec3& size, bool wireframe) override {
        Apply();
        if (wireframe) platform::Gizmos::DrawWireCube(center, size);
        else platform::Gizmos::DrawCube(center, size);
    }
    void DrawSphere(const glm::vec3& center, float radius, bool wireframe) override {
        Apply();
        if (wireframe) platform::Gizmos::DrawWireSphere(center, radius);
        else platform::Gizmos::DrawSphere(center, radius);
    }
    void DrawFrustum(const glm::vec3& center, float fov, float maxRange, float minRange, float aspect) override {
        if (!platform::Gizmos::Enabled()) return;
        Apply();
        // Half the height at distance 1. With fov 90 and aspect 1.5, the corners at distance 2 lie
        // 3 to the side and 2 up or down.
        const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
        auto corners = [&](float d, glm::vec3* out) {
            const float h = d * tanHalf, w = h * aspect;
            out[0] = center + glm::vec3(-w, -h, d);
            out[1] = center + glm::vec3(w, -h, d);
            out[2] = center + glm::vec3(w, h, d);
            out[3] = center + glm::vec3(-w, h, d);
        };
        glm::vec3 nearC[4], farC[4];
        corners(minRange, nearC);
        corners(maxRange, farC);
        // Twelve edges: the near and far rectangles, closed by the modulo (corner 3 joins corner
        // 0), and four sides. With minRange 0 the near corners all fall on the center, which
        // leaves a pyramid.
        for (int i = 0; i < 4; ++i) {
            platform::Gizmos::DrawLine(nearC[i], nearC[(i + 1) % 4]);
            platform::Gizmos::DrawLine(farC[i], farC[(i + 1) % 4]);
            platform::Gizmos::DrawLine(nearC[i], farC[i]);
        }
    }

private:
    // Needed before every draw call, as the base class setters never reach the renderer.
    void Apply() const {
        const glm::vec4 c = Color();
        platform::Gizmos::SetColor(platform::Color(c.r, c.g, c.b, c.a));
        platform::Gizmos::SetMatrix(Matrix());
    }
};

PlatformGizmoDrawing g_platform;
GizmoDrawing* g_current = &g_platform;

}  // namespace

GizmoDrawing& GizmoDrawing::Current() { return *g_current; }

GizmoDrawing* GizmoDrawing::SetCurrent(GizmoDrawing* drawing) {
    // Null stands for the platform drawing in both directions, so passing the returned value back
    // to SetCurrent restores the earlier state. The pointer is not owned and must stay valid while
    // installed.
    GizmoDrawing* previous = g_current == &g_platform ? nullptr : g_current;
    g_current = drawing ? drawing : &g_platform;
    return previous;
}

}  // namespace Orvane::DebugGizmos
