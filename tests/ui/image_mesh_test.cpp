/*
 * Checks the quads that BuildImage puts in a DrawList, in two ways. Filled images are drawn by the
 * software rasterizer into 100x100 pixels, and the lit pixels are counted or probed, so those
 * tests do not depend on how a fill is split into quads. Sliced and simple images are compared
 * quad by quad, which relies on the order of quads and corners: corner 0 is bottom-left and corner
 * 2 top-right. Rectangles are given as minimum and maximum corners, with y upwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/image_mesh.h"
#include "platform/ui/software_raster.h"

using namespace platform;

namespace {

// Fraction of the 100x100 image area (placed at the origin) that a fill covers, and
// whether the given points (fractions of the image) are covered.
class ImageMeshTest : public ::testing::Test {
protected:
    // Draws in white, so the red channel alone tells covered pixels from empty ones. The default
    // rectangle fills the picture, which makes coverage equal to the fraction of the image.
    RgbaImage Draw(const ImageStyle& style, const Sprite* sprite = nullptr, UiRect rect = {{0, 0}, {100, 100}}) {
        DrawList list;
        BuildImage(sprite, style, rect, UiMapping{}, {1, 1, 1, 1}, list);
        return RasterizeDrawList(list, 100, 100);
    }
    static float Coverage(const RgbaImage& img) {
        int lit = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) lit += img.At(x, y).r > 0.5f;
        return float(lit) / float(img.width * img.height);
    }
    // Fractions must lie in [0, 1): 0.75 reads pixel 75, while 1.0 would read one past the last.
    static bool Lit(const RgbaImage& img, float fx, float fy) {
        return img.At(int(fx * img.width), int(fy * img.height)).r > 0.5f;
    }
};

TEST_F(ImageMeshTest, LinearFillsCoverTheirFractionFromTheOrigin) {
    // Origin 0 fills from the left or the bottom, origin 1 from the right or the top.
    struct { FillMethod method; int origin; float amount; glm::vec2 inside, outside; } cases[] = {
        {FillMethod::Horizontal, 0, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {FillMethod::Horizontal, 1, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {FillMethod::Vertical, 0, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {FillMethod::Vertical, 1, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        ImageStyle st;
        st.type = ImageType::Filled;
        st.fillMethod = c.method;
        st.fillOrigin = c.origin;
        st.fillAmount = c.amount;
        RgbaImage img = Draw(st);
        // One row or column is 0.01 of the area, so the tolerance lets the edge be off by a single
        // line of pixels.
        EXPECT_NEAR(Coverage(img), c.amount, 0.011f);
        EXPECT_TRUE(Lit(img, c.inside.x, c.inside.y));
        EXPECT_FALSE(Lit(img, c.outside.x, c.outside.y));
    }
    ImageStyle empty;
    empty.type = ImageType::Filled;
    empty.fillAmount = 0.0f;
    DrawList list;
    // An amount of 0 must give no quads at all, not quads without area, so the list is checked and
    // not a picture.
    BuildImage(nullptr, empty, {{0, 0}, {100, 100}}, UiMapping{}, {1, 1, 1, 1}, list);
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(ImageMeshTest, RadialFillSweepsFromItsOrigin) {
    // Origins are 0 bottom, 1 right, 2 top, 3 left. An amount of 0.375 is 135 degrees, which from
    // the top clockwise ends in the bottom-right corner. Its inside point is close to that edge:
    // pixel (75, 25) has its centre at (75.5, 25.5), about 134 degrees, so just covered. A
    // negative outside point means there is none, as for a full circle.
    struct { int origin; bool clockwise; float amount; glm::vec2 inside, outside; } cases[] = {
        {2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},   // from the top, clockwise: top-right quarter
        {2, false, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},  // counter-clockwise: top-left
        {0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},      // from the bottom, clockwise: left half
        {1, false, 0.125f, {0.9f, 0.6f}, {0.9f, 0.4f}},     // from the right, counter-clockwise
        {3, true, 0.75f, {0.25f, 0.75f}, {0.25f, 0.25f}},   // from the left: all but the bottom-left
        {2, true, 0.375f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {2, true, 1.0f, {0.1f, 0.1f}, {-1, -1}},
    };
    for (const auto& c : cases) {
        ImageStyle st;
        st.type = ImageType::Filled;
        st.fillMethod = FillMethod::Radial360;
        st.fillOrigin = c.origin;
        st.fillClockwise = c.clockwise;
        st.fillAmount = c.amount;
        RgbaImage img = Draw(st);
        // At multiples of an eighth every sector reaches a corner, so the area is exact.
        EXPECT_NEAR(Coverage(img), c.amount, 0.02f) << c.origin << " " << c.amount;
        EXPECT_TRUE(Lit(img, c.inside.x, c.inside.y)) << c.origin << " " << c.amount;
        // The marker for "no outside point" has to be skipped, since it would index outside the
        // picture.
        if (c.outside.x >= 0) { EXPECT_FALSE(Lit(img, c.outside.x, c.outside.y)) << c.origin << " " << c.amount; }
    }
}

TEST_F(ImageMeshTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
    auto tex = std::make_shared<UiTexture>();
    tex->width = tex->height = 30;
    tex->rgba.assign(30 * 30 * 4, 255);
    // Borders of 10 on a 30 pixel texture, so the inner cuts are at 1/3 and 2/3 in texture
    // coordinates.
    Sprite sprite = Sprite::FromTexture(tex, {10, 10, 10, 10});
    ImageStyle st;
    st.type = ImageType::Sliced;
    DrawList list;
    BuildImage(&sprite, st, {{0, 0}, {200, 100}}, UiMapping{}, {1, 1, 1, 1}, list);
    // Three rows of three, from the bottom-left; the middle piece is therefore index 4.
    ASSERT_EQ(list.Size(), 9u);
    const UiQuad& corner = list.Quads()[0];  // bottom-left
    EXPECT_EQ(corner.pos[2], glm::vec2(10, 10));
    EXPECT_NEAR(corner.uv[2].x, 1.0f / 3.0f, 1e-6f);
    const UiQuad& middle = list.Quads()[4];
    EXPECT_EQ(middle.pos[0], glm::vec2(10, 10));
    // The borders keep their 10 units while the middle takes the rest: 200 - 10 = 190 and 100 - 10
    // = 90.
    EXPECT_EQ(middle.pos[2], glm::vec2(190, 90));

    st.fillCenter = false;
    list.Clear();
    BuildImage(&sprite, st, {{0, 0}, {200, 100}}, UiMapping{}, {1, 1, 1, 1}, list);
    // Only the middle piece is left out.
    EXPECT_EQ(list.Size(), 8u);

    // Narrower than both borders: they shrink together.
    st.fillCenter = true;
    list.Clear();
    // The borders need 10 + 10 = 20 but have 15, so each is scaled by 15/20 to 7.5 and they meet
    // without overlapping.
    BuildImage(&sprite, st, {{0, 0}, {15, 100}}, UiMapping{}, {1, 1, 1, 1}, list);
    EXPECT_EQ(list.Quads()[0].pos[2].x, 7.5f);

    // Pixels-per-unit multiplier 2 halves the drawn borders.
    st.pixelsPerUnitMultiplier = 2.0f;
    list.Clear();
    BuildImage(&sprite, st, {{0, 0}, {200, 100}}, UiMapping{}, {1, 1, 1, 1}, list);
    EXPECT_EQ(list.Quads()[0].pos[2], glm::vec2(5, 5));
}

TEST_F(ImageMeshTest, SimpleImageUsesTheSpriteRectAndMapping) {
    auto tex = std::make_shared<UiTexture>();
    tex->width = 64;
    tex->height = 32;
    tex->rgba.assign(64 * 32 * 4, 255);
    Sprite sprite;
    sprite.texture = tex;
    // In texture pixels with y counted from the first row at the top, unlike the y of the drawn
    // rectangle.
    sprite.rect = {32, 0, 32, 16};  // top-right quarter of the texture
    DrawList list;
    // The mapping scales first and then offsets: (10, 10) becomes (2 x 10 + 5, 2 x 10 + 0) = (25,
    // 20), and (20, 20) becomes (45, 40).
    BuildImage(&sprite, ImageStyle{}, {{10, 10}, {20, 20}}, UiMapping{{2, 2}, {5, 0}}, {1, 0, 0, 1}, list);
    ASSERT_EQ(list.Size(), 1u);
    const UiQuad& q = list.Quads()[0];
    EXPECT_TRUE(q.IsAxisAligned());
    EXPECT_EQ(q.pos[0], glm::vec2(25, 20));
    EXPECT_EQ(q.pos[2], glm::vec2(45, 40));
    // u = 32/64 and v = 16/32. The v axis runs downwards, so the bottom corner has the larger v.
    EXPECT_EQ(q.uv[0], glm::vec2(0.5f, 0.5f));  // bottom-left of the quarter
    EXPECT_EQ(q.uv[2], glm::vec2(1.0f, 0.0f));  // top-right, first row
    EXPECT_EQ(q.texture, tex.get());
    // A plain image draws with the white texture.
    list.Clear();
    BuildImage(nullptr, ImageStyle{}, {{0, 0}, {1, 1}}, UiMapping{}, {1, 1, 1, 1}, list);
    EXPECT_EQ(list.Quads()[0].texture, WhiteTexture());
}

}  // namespace
