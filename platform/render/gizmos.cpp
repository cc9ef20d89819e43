/*
 * Collects debug shapes as coloured world-space vertices in two shared lists, one of line ends and
 * one of triangle corners. Each Draw method returns at once when gizmos are off; otherwise it
 * breaks its shape into points and passes them through Vertex, which applies the current matrix
 * and colour. These are therefore fixed at the time of the call, and later changes affect only
 * later shapes. The static state has no lock.
 */
#include "platform/render/gizmos.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kCircleSegments = 32;
constexpr int kSphereRings = 8, kSphereSlices = 16;

// Clamps first so that the byte cannot wrap, then rounds: 0.5 becomes 127.5 and is stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The eight corners of a box, bit 0 = +x, bit 1 = +y, bit 2 = +z.
glm::vec3 Corner(const glm::vec3& c, const glm::vec3& h, int i) {
    // For example, i = 5 (binary 101) gives the corner at +x, -y, +z.
    return c + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
}

}  // namespace

void Gizmos::SetEnabled(bool enabled) {
    _enabled = enabled;
    // Drops what was already collected, and resets the colour and matrix too.
    if (!enabled) EndFrame();
}

GizmoVertex Gizmos::Vertex(const glm::vec3& local) {
    const glm::vec4 world = _matrix * glm::vec4(local, 1.0f);
    return {glm::vec3(world), {ToByte(_color.r), ToByte(_color.g), ToByte(_color.b), ToByte(_color.a)}};
}

void Gizmos::DrawLine(const glm::vec3& from, const glm::vec3& to) {
    if (!_enabled) return;
    _lines.push_back(Vertex(from));
    _lines.push_back(Vertex(to));
}

void Gizmos::DrawWireCube(const glm::vec3& center, const glm::vec3& size) {
    if (!_enabled) return;
    const glm::vec3 h = size * 0.5f;
    // Joins each corner to the neighbours whose bit it lacks, so each of the 12 edges is added
    // once, as 24 vertices.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) {
                _lines.push_back(Vertex(Corner(center, h, i)));
                _lines.push_back(Vertex(Corner(center, h, i | bit)));
            }
}

void Gizmos::DrawCube(const glm::vec3& center, const glm::vec3& size) {
    if (!_enabled) return;
    const glm::vec3 h = size * 0.5f;
    // Each face by its axis and side; two triangles over its four corners.
    for (int axis = 0; axis < 3; ++axis) {
        // For axis 0, bit = 1, u = 2 and v = 4, so the +x side has corners 1, 3, 7, 5, in order
        // around the face.
        const int bit = 1 << axis, u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
        for (int side : {0, bit}) {
            const int quad[4] = {side, side | u, side | u | v, side | v};
            for (int k : {0, 1, 2, 0, 2, 3}) _triangles.push_back(Vertex(Corner(center, h, quad[k])));
        }
    }
}

void Gizmos::DrawWireSphere(const glm::vec3& center, float radius) {
    if (!_enabled) return;
    // Three great circles, one about each axis.
    for (int axis = 0; axis < 3; ++axis) {
        for (int s = 0; s < kCircleSegments; ++s) {
            auto point = [&](int k) {
                const float a = 2.0f * 3.14159265f * static_cast<float>(k) / kCircleSegments;
                glm::vec3 p(0.0f);
                p[(axis + 1) % 3] = std::cos(a) * radius;
                p[(axis + 2) % 3] = std::sin(a) * radius;
                return center + p;
            };
            _lines.push_back(Vertex(point(s)));
            // The last segment ends at k = 32, a full turn, which closes the circle.
            _lines.push_back(Vertex(point(s + 1)));
        }
    }
}

void Gizmos::DrawSphere(const glm::vec3& center, float radius) {
    if (!_enabled) return;
    // Ring 0 is the +y pole and ring 8 the -y pole; slices run around the y axis.
    auto point = [&](int ring, int slice) {
        const float theta = 3.14159265f * static_cast<float>(ring) / kSphereRings;
        const float phi = 2.0f * 3.14159265f * static_cast<float>(slice) / kSphereSlices;
        return center + radius * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < kSphereRings; ++r)
        for (int s = 0; s < kSphereSlices; ++s) {
            const glm::vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
            // Next to a pole two of the four corners coincide, so one of the two triangles there
            // has no area.
            for (const glm::vec3* p : {&a, &b, &c, &a, &c, &d}) _triangles.push_back(Vertex(*p));
        }
}

void Gizmos::EndFrame() {
    _lines.clear();
    _triangles.clear();
    _color = Color(1, 1, 1, 1);
    _matrix = glm::mat4(1.0f);
}

}  // namespace platform
