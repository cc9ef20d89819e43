#include "platform/ui/glyph_pages.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

namespace {
constexpr int kPad = 1;  // empty texels around each glyph, so linear filtering keeps to its own
}

void GlyphPages::SetPageSize(int side) { _pageSize = std::clamp(side, 64, 4096); }

bool GlyphPages::Place(Page& page, int w, int h, int& x, int& y) {
    // The first shelf that fits without wasting more than a third of its height.
    for (Shelf& s : page.shelves) {
        if (h <= s.height && h * 3 >= s.height * 2 && s.x + w <= page.size) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    if (page.bottom + h > page.size || w > page.size) return false;
    page.shelves.push_back({page.bottom, h, w});
    x = 0;
    y = page.bottom;
    page.bottom += h;
    return true;
}

GlyphSlot GlyphPages::Add(const uint8_t* alpha, int width, int height) {
    const int w = width + 2 * kPad, h = height + 2 * kPad;
    int x = 0, y = 0;
    Page* page = _pages.empty() ? nullptr : _pages.back().get();
    if (!page || !Place(*page, w, h, x, y)) {
        auto fresh = std::make_unique<Page>();
        fresh->size = _pageSize;
        fresh->texture.width = fresh->texture.height = _pageSize;
        // Alpha only: drawn as white with that alpha, so filtering never darkens an edge.
        fresh->texture.alphaOnly = true;
        fresh->texture.rgba.assign(size_t(_pageSize) * size_t(_pageSize), 0);
        fresh->texture.name = "font glyphs " + std::to_string(_pages.size() + 1);
        _pages.push_back(std::move(fresh));
        page = _pages.back().get();
        if (!Place(*page, w, h, x, y)) return {};
    }
    UiTexture& t = page->texture;
    const int side = page->size;
    for (int row = 0; row < height; ++row) {
        std::memcpy(&t.rgba[size_t(y + kPad + row) * size_t(side) + size_t(x + kPad)], alpha + size_t(row) * width,
                    size_t(width));
    }
    ++t.version;
    const float s = 1.0f / float(side);
    const float x0 = float(x + kPad) * s, x1 = float(x + kPad + width) * s;
    const float y0 = float(y + kPad) * s, y1 = float(y + kPad + height) * s;
    // v grows downwards in the image: the bitmap's bottom row is at y1.
    return {&t, {x0, y1}, {x1, y0}};
}

size_t GlyphPages::Bytes() const {
    size_t n = 0;
    for (const auto& p : _pages) n += p->texture.rgba.size();
    return n;
}

}  // namespace platform
