/*
 * Writes a tiny PNG to a temporary directory and reads it back through the texture cache, then
 * checks that a missing file and undecodable bytes fail with their name in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/ui/software_raster.h"
#include "platform/ui/sprite.h"

using namespace platform;

namespace {

TEST(SpriteTest, LoadsPngOnceAndReportsBadFiles) {
    auto dir = std::filesystem::temp_directory_path() / "quellix_ui_sprite_test";
    std::filesystem::create_directories(dir);
    RgbaImage img;
    img.width = 2;
    img.height = 1;
    img.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    std::string path = (dir / "two.png").string();
    ASSERT_TRUE(WritePng(img, path));

    // Starts with an empty cache so the first load really reads the file; the second must return
    // the same object.
    TextureCache::Clear();
    auto tex = TextureCache::Load(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 2);
    EXPECT_EQ(tex->Texel(1, 0), glm::vec4(0, 0, 1, 128 / 255.0f));
    EXPECT_EQ(TextureCache::Load(path), tex);

    // Clears earlier messages so the names found below come from these failures.
    Log::Clear();
    EXPECT_FALSE(TextureCache::Load((dir / "missing.png").string()));
    EXPECT_TRUE(Log::Contains("missing.png"));
    std::vector<unsigned char> junk{'n', 'o', 't', 'p', 'n', 'g'};
    EXPECT_FALSE(DecodePng(junk, "junk.png"));
    EXPECT_TRUE(Log::Contains("junk.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
