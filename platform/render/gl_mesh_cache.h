#pragma once
// Internal: GPU copies of meshes, uploaded on first use and again when a mesh's
// version changes; copies unused for a while are freed.
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>

#include "platform/render/gl.h"

namespace platform {
class Mesh;
}

namespace platform::render_detail {

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    uint64_t version = 0;
    uint64_t lastUsedFrame = 0;
};

class GlMeshCache {
public:
    ~GlMeshCache();
    // The mesh's VAO: attributes 0..2 from its vertices, 3..6 and 8..10 enabled per
    // instance (the caller points them at the instance buffer before drawing).
    const GlMesh& Get(const Mesh& mesh);
    // Frees copies not used for `unusedFrames` frames; call once per frame.
    void EndFrame(uint64_t unusedFrames = 300);

private:
    std::unordered_map<uint64_t, GlMesh> _meshes;
    uint64_t _frame = 1;
};

// What each instance carries: its matrix and the material values the lit and
// unlit shaders read, so objects that differ only in those draw together.
struct InstanceData {
    glm::mat4 model{1.0f};      // attributes 3..6
    glm::vec4 color{1.0f};      // 8: _Color
    glm::vec4 emission{0.0f};   // 9: _EmissionColor
    glm::vec4 params{0.0f};     // 10: _Smoothness, _Pattern
};

// Points the per-instance attributes at `offset` bytes of `buffer`.
void BindInstances(GLuint buffer, size_t offset);

}  // namespace platform::render_detail
