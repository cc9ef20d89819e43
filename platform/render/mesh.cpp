/*
 * Keeps CPU geometry in a state where indices point at existing vertices and sub-mesh ranges lie
 * inside the index list. The constructor and SetGeometry both take over the given lists, then
 * Validate repairs them and computes the box.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>

#include "platform/core/log.h"

namespace platform {

namespace {
std::atomic<uint64_t> g_nextMeshId{1};
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    const glm::vec3 center = glm::vec3(matrix * glm::vec4(Center(), 1.0f));
    const glm::vec3 e = Extents();
    glm::vec3 extents(0.0f);
    // The absolute columns, scaled by the old half-sizes, add up to the new half-size without
    // visiting the corners. Half-sizes of 0.5 in x and y, turned 45 degrees about z, give 2 x 0.5
    // x 0.707, about 0.707.
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(glm::vec3(matrix[axis])) * e[axis];
    return {center - extents, center + extents};
}

void Bounds::Encapsulate(const Bounds& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices,
           std::vector<SubMesh> subMeshes)
    : _name(std::move(name)), _id(g_nextMeshId++) {
    SetGeometry(std::move(vertices), std::move(indices), std::move(subMeshes));
    // SetGeometry has already raised the version to 2, so a new mesh is put back to 1.
    _version = 1;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                       std::vector<SubMesh> subMeshes) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _subMeshes = std::move(subMeshes);
    Validate();
    ++_version;
}

void Mesh::Validate() {
    const auto count = static_cast<uint32_t>(_vertices.size());
    const auto bad = std::count_if(_indices.begin(), _indices.end(),
                                   [count](uint32_t i) { return i >= count; });
    if (bad > 0) {
        Log::Warning("Mesh '" + _name + "': " + std::to_string(bad) +
                     " indices point past the vertex list; their triangles are dropped");
        std::vector<uint32_t> kept;
        for (size_t t = 0; t + 2 < _indices.size(); t += 3)
            if (_indices[t] < count && _indices[t + 1] < count && _indices[t + 2] < count)
                kept.insert(kept.end(), _indices.begin() + t, _indices.begin() + t + 3);
        _indices = std::move(kept);
        // Dropping triangles shifts the index positions, so the old ranges no longer fit; one
        // range over the remainder replaces them below.
        _subMeshes.clear();
    }
    const auto total = static_cast<uint32_t>(_indices.size());
    for (auto& sub : _subMeshes) {
        // Clamping the start first keeps the subtraction from wrapping below zero. With 36
        // indices, 30 + 12 is cut to 6 indices, and a start of 40 becomes an empty range at 36.
        sub.firstIndex = std::min(sub.firstIndex, total);
        sub.indexCount = std::min(sub.indexCount, total - sub.firstIndex);
    }
    if (_subMeshes.empty()) _subMeshes.push_back({0, total});

    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    _bounds = {_vertices[0].position, _vertices[0].position};
    for (const auto& v : _vertices) {
        _bounds.min = glm::min(_bounds.min, v.position);
        _bounds.max = glm::max(_bounds.max, v.position);
    }
}

}  // namespace platform
