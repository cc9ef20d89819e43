/*
 * Packs rectangles into atlas pages made of layers, each layer filled with horizontal shelves from
 * the top down. Place picks a page by key, tries the free space, and falls back to Repack, which
 * lays the page out again and grows it when needed. An image too large for a shared page gets a
 * page to itself. Slots are indexed by item and hold page indices, not pointers, because adding a
 * page can move the others in memory.
 */
#include "platform/render/sprite_atlas.h"

#include <algorithm>
#include <tuple>

namespace platform::render_detail {

namespace {
constexpr uint32_t kOwnPage = 0x80000000u;
constexpr uint32_t kWhiteItem = 0xFFFFFFFFu;
constexpr int kWhiteSide = 2;
}  // namespace

// The top bit separates the two kinds of page. Shared keys lose it, so they can't match an own
// page; an oversized image uses its item number instead, so no two share one.
uint32_t AtlasPacker::PageKey(uint32_t key, int width, int height, int maxSide, uint32_t item) {
    const bool fits = width + 2 * kBorder <= maxSide && height + 2 * kBorder <= maxSide;
    return fits ? key & ~kOwnPage : kOwnPage | item;
}

// The reference points into a vector that Place may resize, so don't hold it across a Place.
const AtlasSlot& AtlasPacker::SlotOf(uint32_t item) const {
    static const AtlasSlot none;
    return item < _slots.size() ? _slots[item] : none;
}

AtlasPage& AtlasPacker::PageFor(uint32_t pageKey, int width, int height) {
    for (AtlasPage& page : _pages)
        if (page.key == pageKey) return page;
    AtlasPage& page = _pages.emplace_back();
    page.key = pageKey;
    page.layers = 1;
    page.own = (pageKey & kOwnPage) != 0;
    if (page.own) {
        page.width = width;
        page.height = height;
    } else {
        page.width = page.height = std::min(kFirstSide, _maxSide);
        // The white block goes in first, while the page is empty, so each shared page carries one.
        Insert(page, kWhiteItem, kWhiteSide, kWhiteSide, page.white);
    }
    page.white.page = static_cast<int>(&page - _pages.data());
    return page;
}

// Writes page 0 into the slot; the caller must set the real index afterwards. On failure the slot
// is untouched, which Repack relies on to retry with the same sizes.
bool AtlasPacker::Insert(AtlasPage& page, uint32_t item, int width, int height, AtlasSlot& slot) {
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    // First shelf that is tall enough and has room, else a new shelf on the lowest layer with space.
    for (auto& shelf : page.shelves) {
        if (shelf.height >= h && shelf.x + w <= page.width) {
            slot = {0, shelf.layer, shelf.x + kBorder, shelf.y + kBorder, width, height};
            shelf.x += w;
            return true;
        }
    }
    // New shelves stack below the lowest one in the layer: with shelves of height 20 and 12, the
    // next starts at 32.
    for (int layer = 0; layer < page.layers; ++layer) {
        int top = 0;
        for (const auto& shelf : page.shelves)
            if (shelf.layer == layer) top = std::max(top, shelf.y + shelf.height);
        if (top + h <= page.height && w <= page.width) {
            page.shelves.push_back({layer, top, h, w});
            slot = {0, layer, kBorder, top + kBorder, width, height};
            return true;
        }
    }
    (void)item;
    return false;
}

bool AtlasPacker::Repack(AtlasPage& page) {
    // Tallest first packs shelves tightly; the item breaks ties so the layout is the same every run.
    std::vector<uint32_t>& items = _scratch;
    items = page.members;
    std::sort(items.begin(), items.end(), [&](uint32_t a, uint32_t b) {
        return std::make_tuple(-_slots[a].height, -_slots[a].width, a) <
               std::make_tuple(-_slots[b].height, -_slots[b].width, b);
    });
    // Each failed try widens the page or adds a layer, then starts again from no shelves, so the
    // loop ends with a fit or at both limits.
    for (;;) {
        page.shelves.clear();
        bool ok = Insert(page, kWhiteItem, kWhiteSide, kWhiteSide, page.white);
        for (size_t i = 0; ok && i < items.size(); ++i) {
            AtlasSlot& slot = _slots[items[i]];
            ok = Insert(page, items[i], slot.width, slot.height, slot);
        }
        if (ok) break;
        // A page wider than kLayerSide grows by layers (twice the pixels, not
        // four times) unless an image needs the width.
        int widest = 0;
        for (uint32_t item : items) widest = std::max({widest, _slots[item].width, _slots[item].height});
        // More layers can't help an image wider than the page, so width has to grow first.
        const bool needsWidth = widest + 2 * kBorder > page.width;
        const bool layerFirst = page.width >= kLayerSide && !needsWidth && page.layers < _maxLayers;
        if (page.width < _maxSide && !layerFirst) {
            page.width = page.height = std::min(page.width * 2, _maxSide);
        } else if (page.layers < _maxLayers) {
            ++page.layers;
        } else {
            return false;
        }
    }
    // Insert left page 0 in these slots, so the real index is put back.
    const int index = static_cast<int>(&page - _pages.data());
    page.white.page = index;
    for (uint32_t item : items) _slots[item].page = index;
    // Counts layouts that moved existing images; placing into free space leaves it alone.
    ++page.layout;
    return true;
}

bool AtlasPacker::Place(uint32_t item, uint32_t key, int width, int height) {
    // Drops the old placement first, so an item placed again with a new size or key isn't listed
    // twice.
    Remove(item);
    if (item >= _slots.size()) _slots.resize(item + 1);
    const uint32_t pageKey = PageKey(key, width, height, _maxSide, item);
    AtlasPage& page = PageFor(pageKey, width, height);
    const int index = static_cast<int>(&page - _pages.data());
    AtlasSlot& slot = _slots[item];
    if (page.own) {
        // An item keeps its own page when placed again, so the page takes on the new size.
        page.width = width;
        page.height = height;
        page.members.assign(1, item);
        slot = {index, 0, 0, 0, width, height};
        ++page.layout;
        return true;
    }
    if (Insert(page, item, width, height, slot)) {
        slot.page = index;
        page.members.push_back(item);
        return true;
    }
    // Repack reads sizes from the slots, so the size must be stored and the item listed before it
    // runs.
    slot = {-1, 0, 0, 0, width, height};
    page.members.push_back(item);
    if (Repack(page)) return true;
    page.members.pop_back();
    slot = {};
    return false;
}

void AtlasPacker::Remove(uint32_t item) {
    if (item >= _slots.size() || !_slots[item].Placed()) return;
    AtlasPage& page = _pages[static_cast<size_t>(_slots[item].page)];
    std::erase(page.members, item);
    _slots[item] = {};  // its place stays a hole until the page is next repacked
}

}  // namespace platform::render_detail
