#pragma once
// What the interface hands to the renderer's sprite batch: textured quads in
// screen pixels (origin bottom-left, y up), drawn in list order after the 3D view.
// Texture coordinates: (0,0) is the first pixel of the texture's buffer, which
// holds rows top to bottom, so v grows downwards in the image.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/rect_math.h"

namespace platform {

uint64_t NewTextureUid();

// An RGBA8 image the batch uploads on first use and again whenever `version` grows.
struct UiTexture {
    uint64_t uid = NewTextureUid();  // never reused, unlike addresses
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom, straight alpha
    bool alphaOnly = false;     // one byte a pixel in rgba: white with that alpha (glyph pages)
    uint64_t version = 1;
    std::string name;           // file path or "font:DejaVuSans-Bold@32" (for messages)

    glm::vec4 Texel(int x, int y) const;  // 0..1, clamped to the edges
};

// A 1x1 white texture: plain-colour quads use it.
const UiTexture* WhiteTexture();

struct UiQuad {
    const UiTexture* texture = nullptr;  // never null in a built list
    glm::vec2 pos[4];                    // bottom-left, bottom-right, top-right, top-left
    glm::vec2 uv[4];
    glm::vec4 color{1.0f};               // multiplies the texel; straight alpha

    bool IsAxisAligned() const;          // a plain rectangle (the batch's fast path)
};

class DrawList {
public:
    // An axis-aligned rectangle; uvMin is the uv at rect.min (bottom-left), uvMax at rect.max.
    void AddRect(const UiTexture* texture, const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color);
    // A general quad, corners in the order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const UiTexture* texture, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4],
                 const glm::vec4& color);
    // A triangle as a quad whose last corner repeats the third.
    void AddTriangle(const UiTexture* texture, glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 uv0,
                     glm::vec2 uv1, glm::vec2 uv2, const glm::vec4& color);

    const std::vector<UiQuad>& Quads() const { return _quads; }
    size_t Size() const { return _quads.size(); }
    void Clear() { _quads.clear(); }
    void Append(const DrawList& other);

private:
    std::vector<UiQuad> _quads;
};

}  // namespace platform
