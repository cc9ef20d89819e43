/*
 * Keeps textures and queued quads on the CPU and turns them into few draw calls at Flush. The Draw
 * calls funnel into DrawQuadUvs, which only appends to the queue; GL work waits until Flush has a
 * context. Flush then replaces dead handles, has UploadTextures settle atlas slots and pixels, and
 * walks the queue through ForEachRun to build vertices and draw calls. BatchCount uses the same
 * walk, so it needs no GPU. Texture handles, dirty flags and atlas item numbers share one
 * numbering, slot + 1, and the steps inside Flush depend on their order.
 */
#include "platform/render/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shader_sources.h"
#include "platform/render/sprite_atlas.h"

namespace platform {

using namespace render_detail;

namespace {
// A handle is 12 bits of generation above 20 bits of index. Slot 0 in generation 1 gives (1 << 20)
// | 1 = 1048577; index 0 is left free, so a zero id names no texture.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// GL ES 3.0 promises 2048; a page never grows past it, so batching is the same on every device.
constexpr int kPageSide = 2048;
constexpr int kPageLayers = 64;
// Stands for "no page needed" (white quads) and "none held yet" (runs). Its top bit is set, so a
// bare IsOwnPage test would take it for an own page.
constexpr uint32_t kAnyPage = 0xFFFFFFFFu;

// Copied to the vertex buffer byte for byte, so the attribute pointers in Init must change with
// it: position at byte 0, uv at 8, color at 20, stride 24.
struct SpriteVertex {
    glm::vec2 position;
    glm::vec3 uv;  // atlas uv and layer
    uint8_t color[4];
};

// The comparison is exact, and having no clip differs from having one, even one that covers the
// whole screen.
bool SameClip(const std::optional<SpriteRect>& a, const std::optional<SpriteRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}

// Clamps before scaling, so colours outside 0..1 saturate instead of wrapping around: 0.5 becomes
// 128, 1.7 becomes 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

constexpr uint32_t kAlphaKey = 2u;

// Bit 0 is nearest filtering and bit 1 is alpha, giving four shared pages: linear RGBA is 0,
// nearest alpha is 3. UploadTextures and IsAlphaPage read these bits back from the page key.
uint32_t PageKeyFor(TextureFilter filter, TextureFormat format) {
    return (filter == TextureFilter::Nearest ? 1u : 0u) | (format == TextureFormat::Alpha ? kAlphaKey : 0u);
}

bool Shared(uint32_t page) { return page != kAnyPage && !AtlasPacker::IsOwnPage(page); }

// Splits quads into draw calls: a new one where the clip changes, or where a
// quad needs another colour page or another alpha page than the run has. White
// joins a run that has a shared page (each has a white block) or none yet.
template <class PageOfQuad, class OnRun>
void ForEachRun(const std::vector<SpriteQuad>& quads, PageOfQuad pageOf, OnRun onRun) {
    size_t start = 0;
    // What the current run holds so far: at most one colour page, one alpha page, and whether a
    // white quad is in it. All three start afresh with each run.
    uint32_t colour = kAnyPage, alpha = kAnyPage;
    bool white = false;
    for (size_t i = 0; i < quads.size(); ++i) {
        const auto [page, isAlpha] = pageOf(quads[i]);
        // The quad at `start` opens the run, so it has nothing to join.
        bool joins = i > start && SameClip(quads[i].clip, quads[start].clip);
        const bool anyShared = Shared(colour) || Shared(alpha);
        if (joins && page != kAnyPage) {
            const uint32_t held = isAlpha ? alpha : colour;
            // A run holding colour page 0 takes a quad of alpha page 2, as that place is still
            // free, but a quad of colour page 1 splits it. If the run already has white in it, an
            // own page may not become its only page, because own pages have no white block for the
            // white quads to sample.
            joins = held == page || (held == kAnyPage && (!white || anyShared || Shared(page)));
        }
        // The same rule from the other side: white cannot join a run that holds only own pages.
        if (joins && page == kAnyPage) joins = anyShared || (colour == kAnyPage && alpha == kAnyPage);
        if (i > start && !joins) {
            // `end` is exclusive, and the keys passed are those of the finished run, so this must
            // come before they are reset for quad i.
            onRun(start, i, colour, alpha);
            start = i;
            colour = alpha = kAnyPage;
            white = false;
        }
        if (page == kAnyPage) white = true;
        else (isAlpha ? alpha : colour) = page;
    }
    if (start < quads.size()) onRun(start, quads.size(), colour, alpha);
}
}  // namespace

// Everything that dies with the GL context, including the packer: after ReleaseGpu the atlas is
// laid out from nothing again.
struct SpriteBatch::Gpu {
    GlProgram program;
    GLint screenLocation = -1;
    GLuint vao = 0, vertices = 0, indices = 0;
    size_t quadCapacity = 0;
    std::vector<SpriteVertex> scratch;
    std::vector<uint8_t> padded;
    AtlasPacker packer{kPageSide, kPageLayers};
    // The GL side of the packer's page at the same index. `layout` is the packer's layout the
    // storage was made for; 0 matches no fresh page, since those start at 1.
    struct Page {
        GLuint texture = 0;
        uint64_t layout = 0;
    };
    std::vector<Page> pages;
    // A range of queued quads drawn by one call, `end` exclusive.
    struct Run {
        size_t start, end;
        int colour, alpha;  // page indices, -1 for none
    };
    std::vector<Run> runs;
    // Set when the shaders do not build. Flush then drops its quads rather than trying again each
    // frame; ReleaseGpu clears it by discarding the whole object.
    bool failed = false;

    ~Gpu() {
        // Without a current context the GL names cannot be deleted, so they are just forgotten.
        // This is why ReleaseGpu belongs before the context goes away.
        if (!HasCurrentGlContext()) return;
        for (auto& p : pages) glDeleteTextures(1, &p.texture);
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
        screenLocation = glGetUniformLocation(program.Id(), "uScreen");
        program.Use();
        // Colour pages are sampled from unit 0 and alpha pages from unit 1; the binds in Flush
        // must keep to this.
        glUniform1i(glGetUniformLocation(program.Id(), "uTexture"), 0);
        glUniform1i(glGetUniformLocation(program.Id(), "uAlpha"), 1);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        // The index buffer binding is stored in the vertex array, so it must be bound while `vao`
        // is. Flush and EnsureIndices then only bind `vao`.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        const GLsizei stride = sizeof(SpriteVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(7);
        // Normalised, so byte 255 reaches the shader as 1.0.
        glVertexAttribPointer(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
        glBindVertexArray(0);
        return true;
    }

    // The index pattern is the same for any quads, so it is written only when the queue outgrows
    // it. Capacity at least doubles: 300 quads make room for 300, then 301 make room for 600.
    void EnsureIndices(size_t quads) {
        if (quads <= quadCapacity) return;
        quadCapacity = std::max<size_t>(quads, std::max<size_t>(quadCapacity * 2, 256));
        std::vector<uint32_t> list;
        list.reserve(quadCapacity * 6);
        for (uint32_t q = 0; q < quadCapacity; ++q) {
            const uint32_t v = q * 4;
            // Two triangles over corners 0, 1, 2 and 0, 2, 3; quad 1 gives 4, 5, 6, 4, 6, 7.
            list.insert(list.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        glBindVertexArray(vao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.size() * sizeof(uint32_t), list.data(), GL_STATIC_DRAW);
    }

    // Copies an image into its slot, then its edge pixels repeated around it:
    // the border goes as rows and columns, so no padded copy of a whole image
    // (a megabyte for a glyph page) is made or kept.
    void Upload(const AtlasSlot& slot, bool border, int width, int height, int bpp, const uint8_t* rgba) {
        // The page's texture must already be bound and the unpack alignment must be 1: rows of
        // one-byte pixels, and the one-pixel-wide columns, are seldom a multiple of four bytes.
        const GLenum format = bpp == 1 ? GL_RED : GL_RGBA;
        auto put = [&](int x, int y, int w, int h, const uint8_t* pixels) {
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, x, y, slot.layer, w, h, 1, format, GL_UNSIGNED_BYTE, pixels);
        };
        // A 3 x 2 image at (1, 1) fills x 1..3 and y 1..2. Its border then takes rows 0 and 3 over
        // x 0..4, and columns 0 and 4 over y 1..2.
        put(slot.x, slot.y, width, height, rgba);
        if (!border) return;
        constexpr int b = AtlasPacker::kBorder;
        const size_t px = static_cast<size_t>(bpp);
        const size_t rowBytes = static_cast<size_t>(width) * px;
        // Top and bottom rows, with their corners.
        for (int edge = 0; edge < 2; ++edge) {
            const uint8_t* src = rgba + (edge == 0 ? 0 : static_cast<size_t>(height - 1) * rowBytes);
            padded.resize(rowBytes + 2 * b * px);
            for (int k = 0; k < b; ++k) {
                std::memcpy(&padded[k * px], src, px);
                std::memcpy(&padded[(b + width + k) * px], src + rowBytes - px, px);
            }
            std::memcpy(&padded[b * px], src, rowBytes);
            for (int k = 0; k < b; ++k)
                put(slot.x - b, edge == 0 ? slot.y - b + k : slot.y + height + k, width + 2 * b, 1, padded.data());
        }
        // Left and right columns.
        padded.resize(static_cast<size_t>(height) * px);
        for (int edge = 0; edge < 2; ++edge) {
            const size_t column = edge == 0 ? 0 : rowBytes - px;
            for (int row = 0; row < height; ++row)
                std::memcpy(&padded[static_cast<size_t>(row) * px], rgba + row * rowBytes + column, px);
            for (int k = 0; k < b; ++k)
                put(edge == 0 ? slot.x - b + k : slot.x + width + k, slot.y, 1, height, padded.data());
        }
    }
};

SpriteBatch::SpriteBatch() = default;

SpriteBatch::~SpriteBatch() = default;

// Live textures are marked dirty so that the next Flush uploads them from their CPU pixels, which
// stay here. Handles and queued quads remain valid.
void SpriteBatch::ReleaseGpu() {
    for (auto& t : _textures) t.dirty = t.alive;
    _gpu.reset();
}

// Returns null for a zero, out-of-range, destroyed or outdated handle. The pointer leads into
// `_textures`, so do not hold it across CreateTexture or White, which may grow the vector.
SpriteBatch::Texture* SpriteBatch::Find(TextureHandle texture) {
    const uint32_t index = (texture.id & kIndexMask);
    if (index == 0 || index > _textures.size()) return nullptr;
    Texture& t = _textures[index - 1];
    return t.alive && t.generation == (texture.id >> kIndexBits) ? &t : nullptr;
}

const SpriteBatch::Texture* SpriteBatch::Find(TextureHandle texture) const {
    return const_cast<SpriteBatch*>(this)->Find(texture);
}

TextureHandle SpriteBatch::CreateTexture(int width, int height, const uint8_t* rgba, TextureFilter filter,
                                         TextureFormat format) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("Sprite batch: texture size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not valid (1..8192 per side)");
        return {};
    }
    // Takes the first dead slot before adding one. The slot keeps the generation DestroyTexture
    // gave it, so the new handle differs from the destroyed texture's.
    size_t slot = 0;
    while (slot < _textures.size() && _textures[slot].alive) ++slot;
    if (slot == _textures.size()) _textures.emplace_back();
    // The index in the handle is slot + 1 and must fit in 20 bits.
    if (slot >= kIndexMask) {
        Log::Error("Sprite batch: too many textures");
        return {};
    }
    Texture& t = _textures[slot];
    t.alive = true;
    t.width = width;
    t.height = height;
    t.filter = filter;
    t.format = format;
    // BytesPerPixel reads the format, so it must be set by now. Without source pixels the image is
    // filled with 255: opaque white, or full alpha.
    t.pixels.assign(static_cast<size_t>(width) * height * BytesPerPixel(t), 255);
    if (rgba) std::memcpy(t.pixels.data(), rgba, t.pixels.size());
    t.dirty = true;
    return {(t.generation << kIndexBits) | static_cast<uint32_t>(slot + 1)};
}

// The handle, filter and format stay. Quads already queued show the new image, because pixels are
// read at Flush and not when a quad is queued.
bool SpriteBatch::ReplaceTexture(TextureHandle texture, int width, int height, const uint8_t* rgba) {
    Texture* t = Find(texture);
    if (!t || width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("Sprite batch: ReplaceTexture with an invalid texture or size");
        return false;
    }
    t->width = width;
    t->height = height;
    t->pixels.assign(static_cast<size_t>(width) * height * BytesPerPixel(*t), 255);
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
    // Source rows are packed tightly at `width` pixels, while target rows are as wide as the
    // texture: in a 64-wide RGBA image, (2, 3) starts at byte (3 * 64 + 2) * 4 = 776. However
    // small the rectangle, the next upload sends the whole image.
    const size_t px = static_cast<size_t>(BytesPerPixel(*t));
    for (int row = 0; row < height; ++row)
        std::memcpy(&t->pixels[(static_cast<size_t>(y + row) * t->width + x) * px],
                    &rgba[static_cast<size_t>(row) * width * px], static_cast<size_t>(width) * px);
    t->dirty = true;
    return true;
}

void SpriteBatch::DestroyTexture(TextureHandle texture) {
    Texture* t = Find(texture);
    if (!t) return;
    // Gives back the atlas place before the slot can be reused, since a new texture in this slot
    // would have the same item number.
    if (_gpu) _gpu->packer.Remove(static_cast<uint32_t>(t - _textures.data()) + 1);
    // Twelve bits of generation: 4095 + 1 wraps to 0, which is replaced by 1, the value a fresh
    // slot starts with.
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

// Made on first use, and again if someone destroyed it. Its handle marks a quad as white; its own
// pixels are not uploaded, as each shared page has a white block.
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
    // Screen y runs up but v runs down the image, so the two bottom corners get v1 and the top
    // ones v0.
    DrawQuadUvs(texture, corners,
                {glm::vec2(uv.u0, uv.v1), glm::vec2(uv.u1, uv.v1), glm::vec2(uv.u1, uv.v0), glm::vec2(uv.u0, uv.v0)},
                color);
}

void SpriteBatch::DrawQuadUvs(TextureHandle texture, const std::array<glm::vec2, 4>& corners,
                              const std::array<glm::vec2, 4>& uvs, const glm::vec4& color) {
    // Fully transparent quads are not queued, so they neither split a run nor count as a batch.
    if (color.a <= 0.0f) return;
    _quads.push_back({IsValid(texture) ? texture : White(), corners, uvs, color, _clip});
}

// Works the page out from size, filter and format alone, without asking the packer, so it also
// answers before anything is uploaded. It must use the same inputs as the Place call in
// UploadTextures.
uint32_t SpriteBatch::PageOf(const SpriteQuad& quad) const {
    const Texture* t = Find(quad.texture);
    // A destroyed texture counts as white here, just as Flush will draw it, so BatchCount agrees
    // with it.
    if (!t || quad.texture == _white) return kAnyPage;
    const uint32_t item = quad.texture.id & kIndexMask;
    return AtlasPacker::PageKey(PageKeyFor(t->filter, t->format), t->width, t->height, kPageSide, item);
}

std::pair<uint32_t, bool> SpriteBatch::QuadPage(const SpriteQuad& quad) const {
    const Texture* t = Find(quad.texture);
    return {PageOf(quad), t && t->format == TextureFormat::Alpha};
}

// A shared page tells its kind by its key. An own page is judged by the texture on it, and counts
// as colour while it is empty.
bool SpriteBatch::IsAlphaPage(const AtlasPage& page) const {
    if (!page.own) return (page.key & kAlphaKey) != 0;
    return !page.members.empty() && _textures[page.members[0] - 1].format == TextureFormat::Alpha;
}

int SpriteBatch::BatchCount() const {
    int batches = 0;
    ForEachRun(_quads, [&](const SpriteQuad& q) { return QuadPage(q); },
               [&](size_t, size_t, uint32_t, uint32_t) { ++batches; });
    return batches;
}

// Works in three passes: place all textures, make storage for pages whose layout changed, then
// send pixels. Placing one texture may move others or grow their page, so slots are final only
// after the first pass, and new storage decides what the last pass must send.
void SpriteBatch::UploadTextures() {
    Gpu& gpu = *_gpu;
    AtlasPacker& packer = gpu.packer;
    // Runs without a page of a kind sample these (white-only runs draw from the first).
    packer.EnsurePage(PageKeyFor(TextureFilter::Linear, TextureFormat::Rgba));
    packer.EnsurePage(PageKeyFor(TextureFilter::Linear, TextureFormat::Alpha));
    for (size_t i = 0; i < _textures.size(); ++i) {
        Texture& t = _textures[i];
        const uint32_t item = static_cast<uint32_t>(i + 1);
        if (!t.alive || !t.dirty) continue;
        if (item == (_white.id & kIndexMask)) {  // drawn from each page's white block
            t.dirty = false;
            continue;
        }
        const AtlasSlot& slot = packer.SlotOf(item);
        // Same size, new pixels: the slot is kept and only the upload pass has work to do.
        if (slot.Placed() && slot.width == t.width && slot.height == t.height) continue;
        if (!packer.Place(item, PageKeyFor(t.filter, t.format), t.width, t.height)) {
            Log::Error("Sprite batch: the atlas has no room for a " + std::to_string(t.width) + "x" +
                       std::to_string(t.height) + " texture");
            // Cleared so that the failure is not logged again every frame; changing the texture or
            // releasing the GPU side brings another try.
            t.dirty = false;
        }
    }
    const auto& pages = packer.Pages();
    // Added entries have layout 0, so the loop below makes their storage.
    gpu.pages.resize(pages.size());
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t p = 0; p < pages.size(); ++p) {
        const AtlasPage& page = pages[p];
        Gpu::Page& g = gpu.pages[p];
        if (g.layout == page.layout) continue;
        if (g.texture) glDeleteTextures(1, &g.texture);  // fixed storage is not made again
        glGenTextures(1, &g.texture);
        glBindTexture(GL_TEXTURE_2D_ARRAY, g.texture);
        // One level, fixed: storage for a mip chain nobody samples is not made.
        const bool alpha = IsAlphaPage(page);
        glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, alpha ? GL_R8 : GL_RGBA8, page.width, page.height, page.layers);
        const bool nearest = page.own ? !page.members.empty() &&
                                            _textures[page.members[0] - 1].filter == TextureFilter::Nearest
                                      : (page.key & 1u) != 0;
        const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!page.own) {
            const uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255};
            gpu.Upload(page.white, true, 2, 2, alpha ? 1 : 4, white);
        }
        // The new storage is empty, so every texture on the page must be sent again, even those
        // whose pixels did not change.
        for (uint32_t item : page.members) _textures[item - 1].dirty = true;
        g.layout = page.layout;
    }
    for (size_t i = 0; i < _textures.size(); ++i) {
        Texture& t = _textures[i];
        if (!t.alive || !t.dirty) continue;
        const AtlasSlot& slot = packer.SlotOf(static_cast<uint32_t>(i + 1));
        if (slot.Placed()) {
            const AtlasPage& page = pages[static_cast<size_t>(slot.page)];
            glBindTexture(GL_TEXTURE_2D_ARRAY, gpu.pages[static_cast<size_t>(slot.page)].texture);
            gpu.Upload(slot, !page.own, t.width, t.height, BytesPerPixel(t), t.pixels.data());
        }
        t.dirty = false;
    }
}

// Every path out leaves the queue empty, so quads that could not be drawn do not pile up into the
// next frame.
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
    if (_gpu->failed || _quads.empty()) {
        _quads.clear();
        return;
    }
    // Must come before the runs are built. It also catches quads queued with a white texture that
    // was since destroyed: they get the new white handle, which the test in `emit` compares
    // against.
    for (auto& q : _quads)  // a texture destroyed after its quad was queued
        if (!IsValid(q.texture)) q.texture = White();
    UploadTextures();

    Gpu& gpu = *_gpu;
    const auto& pages = gpu.packer.Pages();
    auto& scratch = gpu.scratch;
    scratch.clear();
    // Draw calls follow the runs; white draws from the run's shared colour page,
    // else its shared alpha page, else the default page. A run lacking a page
    // of a kind binds the default one, so the driver sees few sampler pairs.
    auto pageIndexOf = [&](uint32_t key) {
        for (size_t p = 0; p < pages.size(); ++p)
            if (pages[p].key == key) return static_cast<int>(p);
        return -1;
    };
    // Turns one run into vertices and a Run entry. Page keys become indices here, valid for both
    // the packer's pages and `gpu.pages`, which run in parallel.
    auto emit = [&](size_t start, size_t end, uint32_t colourKey, uint32_t alphaKey) {
        const int colour = pageIndexOf(colourKey == kAnyPage ? PageKeyFor(TextureFilter::Linear, TextureFormat::Rgba) : colourKey);
        const int alpha = pageIndexOf(alphaKey == kAnyPage ? PageKeyFor(TextureFilter::Linear, TextureFormat::Alpha) : alphaKey);
        // With an own colour page and a shared alpha page, white comes from the alpha page.
        // ForEachRun keeps out the runs where neither choice would have a white block.
        const int whiteFrom = Shared(colourKey) || !Shared(alphaKey) ? colour : alpha;
        for (size_t i = start; i < end; ++i) {
            const SpriteQuad& q = _quads[i];
            const bool white = q.texture == _white;
            const AtlasSlot& slot = white && whiteFrom >= 0 ? pages[static_cast<size_t>(whiteFrom)].white
                                                            : gpu.packer.SlotOf(q.texture.id & kIndexMask);
            const AtlasPage* atlas = slot.Placed() ? &pages[static_cast<size_t>(slot.page)] : nullptr;
            const uint8_t c[4] = {ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a)};
            // A negative layer samples the alpha page (layer -1 - z).
            const float layer = atlas && IsAlphaPage(*atlas) ? -1.0f - float(slot.layer) : float(slot.layer);
            // Corners keep their queued order, which the index pattern relies on.
            for (int k = 0; k < 4; ++k) {
                glm::vec3 uv(0.0f);
                if (atlas) {
                    // The white block's shared corner is white whatever the filter.
                    const glm::vec2 local = white ? glm::vec2(1.0f) : q.uvs[k] * glm::vec2(slot.width, slot.height);
                    // From image to page coordinates: u 0.5 of a 64-wide image at x 1 on a
                    // 128-wide page gives (1 + 32) / 128 = 0.258.
                    uv = {(slot.x + local.x) / atlas->width, (slot.y + local.y) / atlas->height, layer};
                }
                // Exactly four vertices for each quad, placed or not. A skipped one would shift
                // all later quads against the index buffer.
                scratch.push_back({q.corners[k], uv, {c[0], c[1], c[2], c[3]}});
            }
        }
        gpu.runs.push_back({start, end, colour, alpha});
    };
    gpu.runs.clear();
    ForEachRun(_quads, [&](const SpriteQuad& q) { return QuadPage(q); }, emit);

    gpu.EnsureIndices(_quads.size());
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, scratch.size() * sizeof(SpriteVertex), scratch.data(), GL_STREAM_DRAW);

    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so the framebuffer's alpha builds up as coverage: 0.5 over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gpu.program.Use();
    glUniform2f(gpu.screenLocation, float(screen.x), float(screen.y));
    glActiveTexture(GL_TEXTURE0);

    for (const auto& run : gpu.runs) {
        // The first quad's clip holds for the whole run, since a change of clip starts a new one.
        const auto& clip = _quads[run.start].clip;
        if (clip) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor counts from the bottom-left like the clip rectangle. A negative size would
            // be a GL error, so it becomes 0 and clips everything away.
            glScissor(static_cast<GLint>(std::floor(clip->x)), static_cast<GLint>(std::floor(clip->y)),
                      static_cast<GLsizei>(std::max(0.0f, std::ceil(clip->width))),
                      static_cast<GLsizei>(std::max(0.0f, std::ceil(clip->height))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, run.alpha >= 0 ? gpu.pages[static_cast<size_t>(run.alpha)].texture : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, run.colour >= 0 ? gpu.pages[static_cast<size_t>(run.colour)].texture : 0);
        // The offset is in bytes: a run starting at quad 10 begins at 10 * 6 * 4 = 240. The
        // indices count from the start of the vertex buffer, so no base vertex is needed.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((run.end - run.start) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.start * 6 * sizeof(uint32_t)));
        ++_lastDrawCalls;
    }
    // Scissor, blending and depth writes go back to GL's defaults. Depth testing and face culling
    // stay off and the viewport stays as set, so later drawing must set those itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    CheckGlErrors("sprite batch");
    _quads.clear();
}

}  // namespace platform
