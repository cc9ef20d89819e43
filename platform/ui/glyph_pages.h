#pragma once
// GlyphPages: the textures glyph bitmaps are drawn into, shared by every font
// weight and size so that text draws from as few textures as possible. A page
// never grows or moves what it holds, so a glyph's texture and uv stay valid
// (cached text quads keep them); a full page gives way to a new one.
#include <glm/vec2.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/draw_list.h"

namespace platform {

struct GlyphSlot {
    const UiTexture* texture = nullptr;
    glm::vec2 uvMin{0.0f};  // uv of the bitmap's bottom-left corner
    glm::vec2 uvMax{0.0f};  // uv of its top-right corner
};

class GlyphPages {
public:
    // Two texels short of a power of two: with the sprite atlas's one-texel
    // border, pages pack two by two into an atlas side instead of one.
    static constexpr int kDefaultPageSize = 510;
    static constexpr int kLargePageSize = 1022;
    // Side of the pages made from now on (64..4096): larger screens draw larger glyphs.
    void SetPageSize(int side);
    int PageSize() const { return _pageSize; }

    // Copies a `width` x `height` coverage bitmap (rows top to bottom) into an
    // alpha-only page; the page's version grows so the batch uploads it again.
    GlyphSlot Add(const uint8_t* alpha, int width, int height);
    int PageCount() const { return int(_pages.size()); }
    size_t Bytes() const;  // pixels held by every page
    void Clear() { _pages.clear(); }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        UiTexture texture;
        int size = 0;
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row below the last shelf
    };
    bool Place(Page& page, int w, int h, int& x, int& y);
    std::vector<std::unique_ptr<Page>> _pages;
    int _pageSize = kDefaultPageSize;
};

}  // namespace platform
