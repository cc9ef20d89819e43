#pragma once
// CPU-side triangle meshes: vertices, 32-bit indices and sub-meshes (index
// ranges). The renderer uploads a mesh on first use and again after SetGeometry.
// Winding: a front face's cross(b - a, c - a) points out of the surface.
#include <glm/glm.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    Bounds Transformed(const glm::mat4& matrix) const;  // world box of this box under `matrix`
    void Encapsulate(const Bounds& other);
};

class Mesh {
public:
    // Without sub-meshes the whole index list is sub-mesh 0.
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices,
         std::vector<SubMesh> subMeshes = {});

    const std::string& Name() const { return _name; }
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<SubMesh>& SubMeshes() const { return _subMeshes; }
    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    const Bounds& LocalBounds() const { return _bounds; }
    uint64_t Id() const { return _id; }            // unique, never reused
    uint64_t Version() const { return _version; }  // grows with every SetGeometry

    // Replaces the geometry; indices out of range are dropped with a warning.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices,
                     std::vector<SubMesh> subMeshes = {});

    // Shared built-in shapes, by case-insensitive name; nullptr for an unknown name.
    // Cube (1 m), Sphere (0.5 m radius), Cylinder and Capsule (2 m tall, 0.5 m radius),
    // Plane (10 x 10 m, facing +Y), Quad (1 x 1 m in XY, facing -Z),
    // FullscreenQuad (clip space -1..1, for identity matrices).
    static std::shared_ptr<const Mesh> Builtin(std::string_view name);
    static const std::vector<std::string>& BuiltinNames();

private:
    void Validate();

    std::string _name;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<SubMesh> _subMeshes;
    Bounds _bounds;
    uint64_t _id;
    uint64_t _version = 1;
};

}  // namespace platform
