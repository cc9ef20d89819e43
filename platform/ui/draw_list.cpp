/*
 * Collects textured quads for the renderer to draw in the order they were added. Rectangles and
 * triangles are both stored as four-corner quads, with fully transparent ones dropped and a null
 * texture swapped for the shared white one, so quads added here carry a texture. The quads hold
 * plain pointers, so a texture has to outlive every list that mentions it.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>

namespace platform {

uint64_t NewTextureUid() {
    static uint64_t next = 0;
    return ++next;
}

glm::vec4 UiTexture::Texel(int x, int y) const {
    if (width <= 0 || height <= 0) return glm::vec4(1.0f);
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Index in pixels: at width 4, texel (2, 1) is 6, which is byte 6 of an alpha-only page but
    // bytes 24 to 27 of an RGBA image.
    const size_t i = size_t(y) * width + x;
    if (alphaOnly) return glm::vec4(1.0f, 1.0f, 1.0f, rgba[i] / 255.0f);
    const uint8_t* p = &rgba[i * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

const UiTexture* WhiteTexture() {
    static const UiTexture white = [] {
        UiTexture t;
        t.width = t.height = 1;
        t.rgba = {255, 255, 255, 255};
        t.name = "white";
        return t;
    }();
    return &white;
}

// Compares exactly, without tolerance, so a slightly rotated rectangle does not count. The texture
// coordinates must line up with the sides too.
bool UiQuad::IsAxisAligned() const {
    return pos[0].y == pos[1].y && pos[2].y == pos[3].y && pos[0].x == pos[3].x && pos[1].x == pos[2].x &&
           uv[0].y == uv[1].y && uv[2].y == uv[3].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x;
}

void DrawList::AddRect(const UiTexture* texture, const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax,
                       const glm::vec4& color) {
    if (r.max.x <= r.min.x || r.max.y <= r.min.y || color.a <= 0.0f) return;
    UiQuad q;
    q.texture = texture ? texture : WhiteTexture();
    q.pos[0] = r.min;
    q.pos[1] = {r.max.x, r.min.y};
    q.pos[2] = r.max;
    q.pos[3] = {r.min.x, r.max.y};
    q.uv[0] = uvMin;
    q.uv[1] = {uvMax.x, uvMin.y};
    q.uv[2] = uvMax;
    q.uv[3] = {uvMin.x, uvMax.y};
    q.color = color;
    _quads.push_back(q);
}

void DrawList::AddQuad(const UiTexture* texture, const glm::vec2 (&pos)[4], const glm::vec2 (&uv)[4],
                       const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    UiQuad q;
    q.texture = texture ? texture : WhiteTexture();
    std::copy(std::begin(pos), std::end(pos), q.pos);
    std::copy(std::begin(uv), std::end(uv), q.uv);
    q.color = color;
    _quads.push_back(q);
}

void DrawList::AddTriangle(const UiTexture* texture, glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 uv0,
                           glm::vec2 uv1, glm::vec2 uv2, const glm::vec4& color) {
    // With the last corner repeated, the quad's second half (p0, p2, p2) has no area.
    AddQuad(texture, {p0, p1, p2, p2}, {uv0, uv1, uv2, uv2}, color);
}

void DrawList::Append(const DrawList& other) {
    _quads.insert(_quads.end(), other._quads.begin(), other._quads.end());
}

}  // namespace platform
