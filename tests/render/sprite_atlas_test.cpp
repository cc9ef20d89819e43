// The sprite batch's atlas packing, on the CPU: slots never overlap (borders
// included), a full page is repacked and then grown, and an image too large
// for a page gets one of its own.
#include <gtest/gtest.h>

#include "platform/render/sprite_atlas.h"

using platform::render_detail::AtlasPacker;
using platform::render_detail::AtlasSlot;

namespace {

bool Overlap(const AtlasSlot& a, const AtlasSlot& b) {
    constexpr int k = AtlasPacker::kBorder;
    if (a.page != b.page || a.layer != b.layer) return false;
    return a.x - k < b.x + b.width + k && b.x - k < a.x + a.width + k && a.y - k < b.y + b.height + k &&
           b.y - k < a.y + a.height + k;
}

void ExpectSound(const AtlasPacker& packer, const std::vector<uint32_t>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const AtlasSlot& a = packer.SlotOf(items[i]);
        ASSERT_TRUE(a.Placed()) << items[i];
        const auto& page = packer.Pages()[size_t(a.page)];
        EXPECT_GE(a.x - AtlasPacker::kBorder, 0);
        EXPECT_LE(a.x + a.width + AtlasPacker::kBorder, page.width);
        EXPECT_LE(a.y + a.height + AtlasPacker::kBorder, page.height);
        EXPECT_FALSE(Overlap(a, page.white)) << items[i] << " covers the white block";
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(Overlap(a, packer.SlotOf(items[j]))) << items[i] << " and " << items[j];
    }
}

}  // namespace

TEST(SpriteAtlasTest, PlacesWithoutOverlapRepacksThenGrowsAndGivesOversizedImagesTheirOwnPage) {
    AtlasPacker packer(1024, 4);
    std::vector<uint32_t> items;
    for (uint32_t i = 1; i <= 40; ++i) {
        ASSERT_TRUE(packer.Place(i, 0, 30 + int(i % 7) * 20, 20 + int(i % 5) * 30));
        items.push_back(i);
    }
    ExpectSound(packer, items);
    ASSERT_EQ(packer.Pages().size(), 1u) << "one filter, one page";
    EXPECT_EQ(packer.Pages()[0].width, 1024) << "grown from the first side";

    // A removed image leaves a hole that a repack reuses before the page grows a layer.
    const uint64_t layout = packer.Pages()[0].layout;
    for (uint32_t i = 1; i <= 20; ++i) packer.Remove(i);
    items.erase(items.begin(), items.begin() + 20);
    for (uint32_t i = 41; i <= 60; ++i) {
        ASSERT_TRUE(packer.Place(i, 0, 30 + int(i % 7) * 20, 20 + int(i % 5) * 30));
        items.push_back(i);
    }
    ExpectSound(packer, items);
    EXPECT_EQ(packer.Pages()[0].layers, 1);
    EXPECT_GE(packer.Pages()[0].layout, layout);

    // A second filter is a second page; too wide for a page is a page of its own, borderless.
    ASSERT_TRUE(packer.Place(100, 1, 8, 8));
    ASSERT_TRUE(packer.Place(101, 0, 1023, 40));
    const AtlasSlot& nearest = packer.SlotOf(100);
    const AtlasSlot& wide = packer.SlotOf(101);
    EXPECT_NE(nearest.page, packer.SlotOf(41).page);
    EXPECT_TRUE(packer.Pages()[size_t(wide.page)].own);
    EXPECT_EQ(wide.x, 0);
    EXPECT_EQ(packer.Pages()[size_t(wide.page)].width, 1023);

    // More than a page holds adds layers.
    AtlasPacker small(256, 8);
    std::vector<uint32_t> many;
    for (uint32_t i = 1; i <= 12; ++i) {
        ASSERT_TRUE(small.Place(i, 0, 100, 100));
        many.push_back(i);
    }
    ExpectSound(small, many);
    EXPECT_GE(small.Pages()[0].layers, 3);
    AtlasPacker full(64, 1);
    EXPECT_FALSE(full.Place(1, 0, 60, 60)) << "no room beside the white block: refused, not overlapped";
    EXPECT_FALSE(full.SlotOf(1).Placed());
}

// Past 1024 a page grows by layers, twice the pixels instead of four times,
// unless an image needs the width.
TEST(SpriteAtlasTest, APageWiderThan1024GrowsByLayersUnlessAnImageNeedsTheWidth) {
    AtlasPacker packer(2048, 8);
    std::vector<uint32_t> items;
    for (uint32_t i = 1; i <= 5; ++i) {
        ASSERT_TRUE(packer.Place(i, 0, 510, 510));
        items.push_back(i);
    }
    ExpectSound(packer, items);
    EXPECT_EQ(packer.Pages()[0].width, 1024);
    EXPECT_EQ(packer.Pages()[0].layers, 2);
    ASSERT_TRUE(packer.Place(6, 0, 1500, 20));
    items.push_back(6);
    ExpectSound(packer, items);
    EXPECT_EQ(packer.Pages()[0].width, 2048);
}
