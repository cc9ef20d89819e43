#pragma once
// Internal: where the sprite batch keeps its textures on the GPU. Textures of
// one filter and format share a page (one texture array: layers of one size), packed on
// shelves with a one-pixel border copied from their edges, so a quad samples
// its own pixels as it would from a texture of its own and neighbouring quads
// draw together whatever image they show. A texture too large for a page gets
// a page of its own, without a border. Every shared page holds a white block
// for plain-colour quads. Placement happens when a texture is first uploaded
// (at load), never per frame; a full page is repacked, then grown: wider up to
// 1024, then by layers.
#include <cstdint>
#include <vector>

namespace platform::render_detail {

struct AtlasSlot {
    int page = -1;
    int layer = 0;
    int x = 0, y = 0;  // the image's first pixel (top-left, rows top first), inside its border
    int width = 0, height = 0;
    bool Placed() const { return page >= 0; }
};

struct AtlasPage {
    uint32_t key = 0;
    int width = 0, height = 0, layers = 0;
    bool own = false;              // one oversized texture, no border, no white block
    uint64_t layout = 1;           // grows when every member moved (repack, growth)
    AtlasSlot white;               // a 2 x 2 white block (shared pages)
    std::vector<uint32_t> members;
    struct Shelf {
        int layer, y, height, x;
    };
    std::vector<Shelf> shelves;
};

class AtlasPacker {
public:
    static constexpr int kBorder = 1;
    static constexpr int kFirstSide = 128;  // a page of a few small images stays small
    static constexpr int kLayerSide = 1024;

    AtlasPacker(int maxSide, int maxLayers) : _maxSide(maxSide), _maxLayers(maxLayers) {}

    // The page a texture of this size and key goes to; `key` names a shared page.
    static uint32_t PageKey(uint32_t key, int width, int height, int maxSide, uint32_t item);
    // Places `item`; false when even a grown page cannot take it (logged by the caller).
    static bool IsOwnPage(uint32_t pageKey) { return (pageKey & 0x80000000u) != 0; }
    void EnsurePage(uint32_t key) { PageFor(key & ~0x80000000u, 0, 0); }
    bool Place(uint32_t item, uint32_t key, int width, int height);
    void Remove(uint32_t item);
    const AtlasSlot& SlotOf(uint32_t item) const;
    const std::vector<AtlasPage>& Pages() const { return _pages; }
    int MaxSide() const { return _maxSide; }

private:
    AtlasPage& PageFor(uint32_t pageKey, int width, int height);
    bool Insert(AtlasPage& page, uint32_t item, int width, int height, AtlasSlot& slot);
    bool Repack(AtlasPage& page);

    int _maxSide, _maxLayers;
    std::vector<AtlasPage> _pages;
    std::vector<AtlasSlot> _slots;    // by item
    std::vector<uint32_t> _scratch;
};

}  // namespace platform::render_detail
