// Text drawn for real through the offscreen renderer from the glyph pages:
// the characters show where the layout puts them, and only they were rasterised.
#include <gtest/gtest.h>

#include "platform/render/screenshot.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_system.h"
#include "tests/support/offscreen_fixture.h"

using namespace platform;

namespace {

// Draws into a small offscreen target and reads the pixels back, so these checks cover the whole
// path from scene to framebuffer.
class TextRenderTest : public test::OffscreenTest<256> {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        RegisterUiComponents();
        UiSystem::Reset();
        // Drops glyphs cached by earlier tests, so the counts below start at zero.
        Fonts::Clear();
    }
    void TearDown() override {
        UiSystem::Reset();
        OffscreenTest::TearDown();
    }
    // The order matters: cameras draw the background first, the UI goes on top, and the sprite
    // flush must come before the pixels are read or queued quads would be missing.
    static PixelImage Frame() {
        RenderSystem::RenderCameras();
        UiSystem::Render();
        RenderSystem::FlushSprites();
        return Screenshot::ReadFramebuffer(RenderSystem::ScreenSize());
    }
};

// Sum of the three channels, from 0 for black to 765 for white; above 600 means nearly white.
int Brightness(glm::u8vec4 c) { return c.r + c.g + c.b; }

TEST_F(TextRenderTest, ACanvasTextShowsItsGlyphsAndRasterisesOnlyThem) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("text_render", R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "_isMain": true, "_backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Left", "components": [
          {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [0.5, 1], "_sizeDelta": [0, 0]},
          {"type": "Text", "_text": "H", "_fontSize": 500, "_fontStyle": "Bold", "_alignment": "MiddleCenter",
           "_color": [1, 1, 1, 1]}]}]}]})")));
    // Separates a UI that is not drawing at all from a glyph drawn in the wrong place.
    ASSERT_TRUE(UiSystem::IsDrawing());
    const PixelImage image = Frame();
    ASSERT_FALSE(image.Empty());
    // The H's two stems stand in the left half; the right half stays black.
    int litLeft = 0, litRight = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (Brightness(image.At(x, y)) > 600) ++(x < image.width / 2 ? litLeft : litRight);
    EXPECT_GT(litLeft, 400) << "the glyph is drawn";
    EXPECT_EQ(litRight, 0);
    // The text is centred in the left half, so its middle is a quarter of the way across.
    const int mid = image.height / 2, centre = image.width / 4;
    EXPECT_GT(Brightness(image.At(centre, mid)), 600) << "the crossbar";
    EXPECT_LT(Brightness(image.At(centre, mid + 20)), 100) << "between the stems, above the bar";
    EXPECT_EQ(Fonts::RasterisedGlyphs(), 1) << "one character of one weight at one size";
    EXPECT_EQ(Fonts::AtlasCount(), 1);

    // Nothing changed between the frames, so the pixels must be identical and the glyph count must
    // stay at one.
    const PixelImage again = Frame();
    EXPECT_EQ(again.rgba, image.rgba) << "a second frame draws the same from the cached glyph";
    EXPECT_EQ(Fonts::RasterisedGlyphs(), 1);
}

}  // namespace
