#pragma once
// Gizmos: debug shapes drawn over the frame. Code adds lines, boxes and
// spheres in the current colour under the current matrix while the frame
// runs; the renderer draws them all after the cameras in at most two draw
// calls (solid triangles, then lines) and starts the next frame empty.
// Nothing is kept while gizmos are off (the default), so release builds and
// headless runs pay one test per call.
//   Gizmos::SetColor({1, 0, 0, 1});
//   Gizmos::SetMatrix(transform.LocalToWorldMatrix());
//   Gizmos::DrawWireSphere({0, 0, 0}, radius);
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"

namespace platform {

struct GizmoVertex {
    glm::vec3 position;  // world space
    uint8_t color[4];
};

class Gizmos {
public:
    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool enabled);

    static const Color& CurrentColor() { return _color; }
    static void SetColor(const Color& color) { _color = color; }
    static const glm::mat4& Matrix() { return _matrix; }
    static void SetMatrix(const glm::mat4& matrix) { _matrix = matrix; }

    static void DrawLine(const glm::vec3& from, const glm::vec3& to);
    static void DrawWireCube(const glm::vec3& center, const glm::vec3& size);
    static void DrawCube(const glm::vec3& center, const glm::vec3& size);
    static void DrawWireSphere(const glm::vec3& center, float radius);
    static void DrawSphere(const glm::vec3& center, float radius);

    // This frame's shapes: pairs of line ends, and triangles.
    static const std::vector<GizmoVertex>& Lines() { return _lines; }
    static const std::vector<GizmoVertex>& Triangles() { return _triangles; }
    // Forgets this frame's shapes; colour and matrix go back to white and identity.
    static void EndFrame();

private:
    static GizmoVertex Vertex(const glm::vec3& local);
    static inline bool _enabled = false;
    static inline Color _color{1, 1, 1, 1};
    static inline glm::mat4 _matrix{1.0f};
    static inline std::vector<GizmoVertex> _lines, _triangles;
};

}  // namespace platform
