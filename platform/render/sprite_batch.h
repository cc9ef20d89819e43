#pragma once
// The 2D sprite batch the interface draws with, over the 3D view: textured,
// tinted quads in screen pixels (x right, y up, (0, 0) bottom-left), alpha-blended
// in submission order. Textures are packed into shared atlas pages when first
// uploaded (one page per filter and format), so neighbouring quads with the same clip share
// one draw call whatever image they show; plain white joins any page. Textures
// and quads are kept on the CPU until Flush, so the batch also works (and can
// be inspected) without a GPU.
//   TextureHandle atlas = batch.CreateTexture(w, h, pixels);
//   batch.Draw(atlas, {x, y, w, h}, {0, 0, 1, 1}, {1, 1, 1, 1});
//   batch.Flush(screenSize);  // once per frame, after the cameras
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
namespace render_detail {
struct AtlasPage;
}

// Index + generation; 0 = none. A destroyed texture's handle stays invalid.
struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels; (x, y) is the bottom-left corner
};

// Texture coordinates measured on the image: (0, 0) its top-left, (1, 1) its
// bottom-right. A quad's top edge gets v0, its bottom edge v1.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

enum class TextureFilter { Linear, Nearest };
// Alpha: one byte a pixel, drawn as white with that alpha (glyph pages), from
// pages of their own a quarter the size; a draw call takes one page of each.
enum class TextureFormat { Rgba, Alpha };

struct SpriteQuad {
    TextureHandle texture;
    std::array<glm::vec2, 4> corners;  // bottom-left, bottom-right, top-right, top-left
    std::array<glm::vec2, 4> uvs;      // per corner, in the same order
    glm::vec4 color{1.0f};
    std::optional<SpriteRect> clip;
};

class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Pixels (RGBA8, or one byte for Alpha), top row first. A zero handle (and a
    // logged error) for a bad size.
    TextureHandle CreateTexture(int width, int height, const uint8_t* pixels,
                                TextureFilter filter = TextureFilter::Linear,
                                TextureFormat format = TextureFormat::Rgba);
    // Replaces the whole image (same format), also with a new size; false for a bad handle or size.
    bool ReplaceTexture(TextureHandle texture, int width, int height, const uint8_t* pixels);
    // Replaces a sub-rectangle ((x, y) from the top-left); false for a bad handle or rectangle.
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels);
    void DestroyTexture(TextureHandle texture);
    bool IsValid(TextureHandle texture) const;
    glm::ivec2 TextureSize(TextureHandle texture) const;  // (0, 0) when invalid
    TextureHandle White();  // 1 x 1 white, for plain coloured rectangles

    // Queues an axis-aligned quad; an invalid texture draws as white.
    void Draw(TextureHandle texture, const SpriteRect& rect, const UvRect& uv = {},
              const glm::vec4& color = glm::vec4(1.0f));
    // Queues any four corners (bottom-left, bottom-right, top-right, top-left), e.g. rotated.
    void DrawQuad(TextureHandle texture, const std::array<glm::vec2, 4>& corners, const UvRect& uv = {},
                  const glm::vec4& color = glm::vec4(1.0f));
    // The same with a texture coordinate per corner (image space, v down).
    void DrawQuadUvs(TextureHandle texture, const std::array<glm::vec2, 4>& corners,
                     const std::array<glm::vec2, 4>& uvs, const glm::vec4& color = glm::vec4(1.0f));
    // Clips the quads queued after this call to a screen rectangle; nullopt = no clip.
    void SetClipRect(std::optional<SpriteRect> clip) { _clip = clip; }

    const std::vector<SpriteQuad>& Quads() const { return _quads; }  // queued, not yet drawn
    int BatchCount() const;  // draw calls the queued quads would take
    // Draws the queued quads into the current framebuffer and clears the queue.
    // Needs a GL context; without one the queue is just cleared.
    void Flush(glm::ivec2 screenSize);
    void Discard() { _quads.clear(); }
    // Forgets the GPU copies (freed while a context is current); textures upload again
    // at the next Flush. Call before the GL context goes away.
    void ReleaseGpu();
    int LastDrawCalls() const { return _lastDrawCalls; }

private:
    struct Gpu;
    struct Texture {
        uint32_t generation = 1;
        bool alive = false;
        int width = 0, height = 0;
        TextureFilter filter = TextureFilter::Linear;
        TextureFormat format = TextureFormat::Rgba;
        std::vector<uint8_t> pixels;
        bool dirty = false;
    };
    Texture* Find(TextureHandle texture);
    const Texture* Find(TextureHandle texture) const;
    // The atlas page a quad's texture lives on; kAnyPage for plain white.
    uint32_t PageOf(const SpriteQuad& quad) const;
    std::pair<uint32_t, bool> QuadPage(const SpriteQuad& quad) const;  // page, and whether it is alpha-only
    bool IsAlphaPage(const render_detail::AtlasPage& page) const;
    static int BytesPerPixel(const Texture& t) { return t.format == TextureFormat::Alpha ? 1 : 4; }
    void UploadTextures();

    std::vector<Texture> _textures;
    std::vector<SpriteQuad> _quads;
    std::optional<SpriteRect> _clip;
    TextureHandle _white;
    int _lastDrawCalls = 0;
    std::unique_ptr<Gpu> _gpu;
};

}  // namespace platform
