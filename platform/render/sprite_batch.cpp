#include "platform/render/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shader_sources.h"

namespace platform {

using namespace render_detail;

namespace {
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

struct SpriteVertex {
    glm::vec2 position;
    glm::vec2 uv;
    uint8_t color[4];
};

bool SameClip(const std::optional<SpriteRect>& a, const std::optional<SpriteRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

struct SpriteBatch::Gpu {
    GlProgram program;
    GLuint vao = 0, vertices = 0, indices = 0;
    size_t quadCapacity = 0;
    std::vector<SpriteVertex> scratch;
    bool failed = false;

    ~Gpu() {
        if (!HasCurrentGlContext()) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
    }

    bool Init() {
        std::string error;
        if (!program.Build("Sprite", shader_source::kSpriteVertex, shader_source::kSpriteFragment, error)) {
            Log::Error("Sprite batch: " + error);
            failed = true;
            return false;
        }
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        const GLsizei stride = sizeof(SpriteVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
        glBindVertexArray(0);
        return true;
    }

    void EnsureIndices(size_t quads) {
        if (quads <= quadCapacity) return;
        quadCapacity = std::max<size_t>(quads, std::max<size_t>(quadCapacity * 2, 256));
        std::vector<uint32_t> list;
        list.reserve(quadCapacity * 6);
        for (uint32_t q = 0; q < quadCapacity; ++q) {
            const uint32_t v = q * 4;
            list.insert(list.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBindVertexArray(vao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.size() * sizeof(uint32_t), list.data(), GL_STATIC_DRAW);
    }
};

SpriteBatch::SpriteBatch() = default;

SpriteBatch::~SpriteBatch() {
    if (!HasCurrentGlContext()) return;
    for (auto& t : _textures)
        if (t.gpuTexture) glDeleteTextures(1, &t.gpuTexture);
    if (!_deadGpuTextures.empty()) glDeleteTextures(static_cast<GLsizei>(_deadGpuTextures.size()), _deadGpuTextures.data());
}

void SpriteBatch::ReleaseGpu() {
    const bool current = HasCurrentGlContext();
    for (auto& t : _textures) {
        if (t.gpuTexture && current) glDeleteTextures(1, &t.gpuTexture);
        t.gpuTexture = 0;
        t.dirty = t.alive;
    }
    if (current && !_deadGpuTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(_deadGpuTextures.size()), _deadGpuTextures.data());
    _deadGpuTextures.clear();
    _gpu.reset();
}

SpriteBatch::Texture* SpriteBatch::Find(TextureHandle texture) {
    const uint32_t index = (texture.id & kIndexMask);
    if (index == 0 || index > _textures.size()) return nullptr;
    Texture& t = _textures[index - 1];
    return t.alive && t.generation == (texture.id >> kIndexBits) ? &t : nullptr;
}

const SpriteBatch::Texture* SpriteBatch::Find(TextureHandle texture) const {
    return const_cast<SpriteBatch*>(this)->Find(texture);
}

TextureHandle SpriteBatch::CreateTexture(int width, int height, const uint8_t* rgba, TextureFilter filter) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("Sprite batch: texture size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not valid (1..8192 per side)");
        return {};
    }
    size_t slot = 0;
    while (slot < _textures.size() && _textures[slot].alive) ++slot;
    if (slot == _textures.size()) _textures.emplace_back();
    if (slot >= kIndexMask) {
        Log::Error("Sprite batch: too many textures");
        return {};
    }
    Texture& t = _textures[slot];
    t.alive = true;
    t.width = width;
    t.height = height;
    t.filter = filter;
    t.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    if (rgba) std::memcpy(t.pixels.data(), rgba, t.pixels.size());
    t.dirty = true;
    return {(t.generation << kIndexBits) | static_cast<uint32_t>(slot + 1)};
}

bool SpriteBatch::ReplaceTexture(TextureHandle texture, int width, int height, const uint8_t* rgba) {
    Texture* t = Find(texture);
    if (!t || width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("Sprite batch: ReplaceTexture with an invalid texture or size");
        return false;
    }
    t->width = width;
    t->height = height;
    t->pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    if (rgba) std::memcpy(t->pixels.data(), rgba, t->pixels.size());
    t->dirty = true;
    return true;
}

bool SpriteBatch::UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* rgba) {
    Texture* t = Find(texture);
    if (!t || !rgba || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->width ||
        y + height > t->height) {
        Log::Error("Sprite batch: UpdateTexture with an invalid texture or rectangle");
        return false;
    }
    for (int row = 0; row < height; ++row)
        std::memcpy(&t->pixels[(static_cast<size_t>(y + row) * t->width + x) * 4],
                    &rgba[static_cast<size_t>(row) * width * 4], static_cast<size_t>(width) * 4);
    t->dirty = true;
    return true;
}

void SpriteBatch::DestroyTexture(TextureHandle texture) {
    Texture* t = Find(texture);
    if (!t) return;
    if (t->gpuTexture) _deadGpuTextures.push_back(t->gpuTexture);
    const uint32_t generation = (t->generation + 1) & ((1u << (32 - kIndexBits)) - 1);
    *t = Texture{};
    t->generation = generation == 0 ? 1 : generation;
    if (texture == _white) _white = {};
}

bool SpriteBatch::IsValid(TextureHandle texture) const { return Find(texture) != nullptr; }

glm::ivec2 SpriteBatch::TextureSize(TextureHandle texture) const {
    const Texture* t = Find(texture);
    return t ? glm::ivec2(t->width, t->height) : glm::ivec2(0);
}

TextureHandle SpriteBatch::White() {
    if (!IsValid(_white)) {
        const uint8_t white[4] = {255, 255, 255, 255};
        _white = CreateTexture(1, 1, white, TextureFilter::Nearest);
    }
    return _white;
}

void SpriteBatch::Draw(TextureHandle texture, const SpriteRect& r, const UvRect& uv, const glm::vec4& color) {
    DrawQuad(texture, {glm::vec2(r.x, r.y), glm::vec2(r.x + r.width, r.y), glm::vec2(r.x + r.width, r.y + r.height),
                       glm::vec2(r.x, r.y + r.height)},
             uv, color);
}

void SpriteBatch::DrawQuad(TextureHandle texture, const std::array<glm::vec2, 4>& corners, const UvRect& uv,
                           const glm::vec4& color) {
    DrawQuadUvs(texture, corners,
                {glm::vec2(uv.u0, uv.v1), glm::vec2(uv.u1, uv.v1), glm::vec2(uv.u1, uv.v0), glm::vec2(uv.u0, uv.v0)},
                color);
}

void SpriteBatch::DrawQuadUvs(TextureHandle texture, const std::array<glm::vec2, 4>& corners,
                              const std::array<glm::vec2, 4>& uvs, const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    _quads.push_back({IsValid(texture) ? texture : White(), corners, uvs, color, _clip});
}

int SpriteBatch::BatchCount() const {
    int batches = 0;
    for (size_t i = 0; i < _quads.size(); ++i)
        if (i == 0 || _quads[i].texture != _quads[i - 1].texture || !SameClip(_quads[i].clip, _quads[i - 1].clip))
            ++batches;
    return batches;
}

void SpriteBatch::Flush(glm::ivec2 screen) {
    _lastDrawCalls = 0;
    if (!HasCurrentGlContext() || screen.x <= 0 || screen.y <= 0) {
        _quads.clear();
        return;
    }
    if (!_gpu) {
        _gpu = std::make_unique<Gpu>();
        _gpu->Init();
    }
    if (_gpu->failed) {
        _quads.clear();
        return;
    }
    if (!_deadGpuTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(_deadGpuTextures.size()), _deadGpuTextures.data());
        _deadGpuTextures.clear();
    }
    if (_quads.empty()) return;
    for (auto& q : _quads)  // a texture destroyed after its quad was queued
        if (!IsValid(q.texture)) q.texture = White();
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto& t : _textures) {
        if (!t.alive || !t.dirty) continue;
        if (!t.gpuTexture) glGenTextures(1, &t.gpuTexture);
        glBindTexture(GL_TEXTURE_2D, t.gpuTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
        const GLint filter = t.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.dirty = false;
    }

    auto& scratch = _gpu->scratch;
    scratch.clear();
    for (const auto& q : _quads) {
        const uint8_t c[4] = {ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a)};
        for (int k = 0; k < 4; ++k) scratch.push_back({q.corners[k], q.uvs[k], {c[0], c[1], c[2], c[3]}});
    }
    _gpu->EnsureIndices(_quads.size());
    glBindVertexArray(_gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _gpu->vertices);
    glBufferData(GL_ARRAY_BUFFER, scratch.size() * sizeof(SpriteVertex), scratch.data(), GL_STREAM_DRAW);

    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _gpu->program.Use();
    glUniform2f(_gpu->program.Uniform("uScreen"), float(screen.x), float(screen.y));
    glUniform1i(_gpu->program.Uniform("uTexture"), 0);

    for (size_t start = 0; start < _quads.size();) {
        size_t end = start + 1;
        while (end < _quads.size() && _quads[end].texture == _quads[start].texture &&
               SameClip(_quads[end].clip, _quads[start].clip))
            ++end;
        const auto& clip = _quads[start].clip;
        if (clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(clip->x)), static_cast<GLint>(std::floor(clip->y)),
                      static_cast<GLsizei>(std::max(0.0f, std::ceil(clip->width))),
                      static_cast<GLsizei>(std::max(0.0f, std::ceil(clip->height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, Find(_quads[start].texture)->gpuTexture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(start * 6 * sizeof(uint32_t)));
        ++_lastDrawCalls;
        start = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    CheckGlErrors("sprite batch");
    _quads.clear();
}

}  // namespace platform
