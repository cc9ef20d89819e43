#pragma once
// Internal: GPU copies of meshes, uploaded on first use and again when a mesh's
// version changes; copies unused for a while are freed.
#include <cstdint>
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
    // The mesh's VAO: attributes 0..2 from its vertices, 3..6 enabled per instance
    // (the caller points them at the instance buffer before drawing).
    const GlMesh& Get(const Mesh& mesh);
    // Frees copies not used for `unusedFrames` frames; call once per frame.
    void EndFrame(uint64_t unusedFrames = 300);

private:
    std::unordered_map<uint64_t, GlMesh> _meshes;
    uint64_t _frame = 1;
};

// Points attributes 3..6 (a mat4 per instance) at `offset` bytes of `buffer`.
void BindInstanceMatrices(GLuint buffer, size_t offset);

}  // namespace platform::render_detail
