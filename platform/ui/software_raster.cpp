/*
 * Draws a list of textured quads into an RGBA8 buffer on the CPU and can write the result as a
 * PNG. RasterizeDrawList fills the buffer with the clear colour and splits each quad along its 0-2
 * diagonal; Triangle then samples, colours and blends the covered pixels, so later quads land on
 * top. Coordinates have y up while the rows run top to bottom, so pixel access flips y.
 */
#include "platform/ui/software_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

glm::vec4 Sample(const UiTexture& t, glm::vec2 uv) {
    // Texel centres lie at half coordinates: on a texture 4 wide, u 0.5 gives x 1.5, an even mix
    // of texels 1 and 2. At u 0, x0 is -1, so Texel also receives indices outside the texture.
    float x = uv.x * t.width - 0.5f, y = uv.y * t.height - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    glm::vec4 a = t.Texel(x0, y0), b = t.Texel(x0 + 1, y0), c = t.Texel(x0, y0 + 1), d = t.Texel(x0 + 1, y0 + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// Twice the signed area of a, b, p: positive when p lies to the left of a to b with y up.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// With `skipEdgeOppositeLast`, pixels on the edge p0-p1 are left out: the quad's other half drew them.
void Triangle(RgbaImage& img, const UiTexture& tex, const glm::vec2 p[3], const glm::vec2 uv[3], glm::vec4 color,
              bool skipEdgeOppositeLast) {
    float area = Cross(p[0], p[1], p[2]);
    // A triangle with almost no area covers nothing useful and would make the divisions below blow
    // up.
    if (std::abs(area) < 1e-6f) return;
    // Clamping the bounding box to the image keeps the pixel index in range; a triangle wholly
    // outside draws nothing.
    int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int x1 = std::min(img.width - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int y1 = std::min(img.height - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 c{x + 0.5f, y + 0.5f};
            // Dividing by the signed area makes all three weights non-negative inside for either
            // winding. They sum to 1, so they also interpolate the uv.
            float w0 = Cross(p[1], p[2], c) / area, w1 = Cross(p[2], p[0], c) / area, w2 = Cross(p[0], p[1], c) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // w2 is zero on the edge p0-p1. Blending the shared diagonal twice would show as a
            // line across translucent quads.
            if (skipEdgeOppositeLast && w2 <= 1e-6f) continue;
            glm::vec4 src = Sample(tex, uv[0] * w0 + uv[1] * w1 + uv[2] * w2) * color;
            uint8_t* d = &img.rgba[(size_t(img.height - 1 - y) * img.width + x) * 4];
            for (int k = 0; k < 3; ++k) {
                // Straight alpha: white at alpha 0.5 over black gives 0.5, which is stored as 128
                // after rounding.
                float v = src[k] * src.a + (d[k] / 255.0f) * (1 - src.a);
                d[k] = uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            float a = src.a + (d[3] / 255.0f) * (1 - src.a);
            d[3] = uint8_t(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
}

}  // namespace

glm::vec4 RgbaImage::At(int x, int yFromBottom) const {
    const uint8_t* p = &rgba[(size_t(height - 1 - yFromBottom) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

RgbaImage RasterizeDrawList(const DrawList& list, int width, int height, glm::vec4 clear) {
    RgbaImage img;
    // Negative sizes become zero, which gives an empty buffer and leaves Triangle no pixels to
    // visit.
    img.width = std::max(0, width);
    img.height = std::max(0, height);
    img.rgba.resize(size_t(img.width) * img.height * 4);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t(std::clamp(clear[int(i % 4)], 0.0f, 1.0f) * 255);
    for (const UiQuad& q : list.Quads()) {
        const UiTexture& tex = q.texture ? *q.texture : *WhiteTexture();
        const glm::vec2 p1[3] = {q.pos[0], q.pos[1], q.pos[2]}, uv1[3] = {q.uv[0], q.uv[1], q.uv[2]};
        const glm::vec2 p2[3] = {q.pos[0], q.pos[2], q.pos[3]}, uv2[3] = {q.uv[0], q.uv[2], q.uv[3]};
        Triangle(img, tex, p1, uv1, q.color, false);
        Triangle(img, tex, p2, uv2, q.color, true);
    }
    return img;
}

bool WritePng(const RgbaImage& image, const std::string& path) {
    // The rows are packed without padding, hence a stride of width * 4, and already run from the
    // top as the writer expects.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error(path + ": could not write the PNG");
        return false;
    }
    return true;
}

}  // namespace platform
