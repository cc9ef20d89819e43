/*
 * Keeps one vertex array and its two buffers per mesh id, built the first time Get sees the mesh
 * and refilled when its version changes. Get stamps the entry with the current frame, and EndFrame
 * compares that stamp with the frame counter to free stale entries. The per-instance attributes
 * have no pointers until BindInstances sets them, so the order is Get, bind its vertex array,
 * BindInstances, draw.
 */
#include "platform/render/gl_mesh_cache.h"

#include <cstddef>
#include <vector>

#include "platform/render/mesh.h"

namespace platform::render_detail {

namespace {
void Release(GlMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    m = {};
}
}  // namespace

GlMeshCache::~GlMeshCache() {
    // GL calls need a current context; without one the names are just dropped.
    if (!HasCurrentGlContext()) return;
    for (auto& [id, m] : _meshes) Release(m);
}

const GlMesh& GlMeshCache::Get(const Mesh& mesh) {
    GlMesh& m = _meshes[mesh.Id()];
    m.lastUsedFrame = _frame;
    // A new entry has vao 0, so a mesh whose version is still 0 gets uploaded too.
    if (m.vao && m.version == mesh.Version()) return m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertexBuffer);
        glGenBuffers(1, &m.indexBuffer);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // 3..6 are the four matrix columns; divisor 1 advances these once per instance, not per
        // vertex.
        for (GLuint location : {3u, 4u, 5u, 6u, 8u, 9u, 10u}) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
    } else {
        glBindVertexArray(m.vao);
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
        // this one is bound again.
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, mesh.Vertices().size() * sizeof(Vertex), mesh.Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices().size() * sizeof(uint32_t), mesh.Indices().data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.version = mesh.Version();
    return m;
}

void GlMeshCache::EndFrame(uint64_t unusedFrames) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // With 300, a mesh last used in frame 1 is freed at the end of frame 302, as 302 - 1 >
        // 300.
        if (_frame - it->second.lastUsedFrame > unusedFrames) {
            Release(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    ++_frame;
}

// Changes whichever vertex array is bound. The byte offset lets batches share one buffer: column 2
// of the matrix is read from offset + 32.
void BindInstances(GLuint buffer, size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + column * sizeof(float) * 4));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, emission)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, params)));
}

}  // namespace platform::render_detail
