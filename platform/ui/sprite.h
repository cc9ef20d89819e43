#pragma once
// Sprites for images: a PNG decoded with stb_image into an RGBA8 texture, and
// the part of it an image shows, with optional nine-slice borders.
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/draw_list.h"

namespace platform {

struct Sprite {
    std::shared_ptr<const UiTexture> texture;  // null: a plain-colour image
    glm::vec4 rect{0.0f};    // x, y (from the top-left), width, height in texture pixels
    glm::vec4 border{0.0f};  // left, bottom, right, top in sprite pixels (nine-slice)

    bool Valid() const { return texture && rect.z > 0 && rect.w > 0; }
    // uv of the sprite's bottom-left and top-right corners.
    glm::vec2 UvMin() const;
    glm::vec2 UvMax() const;
    // Whole texture as a sprite.
    static Sprite FromTexture(std::shared_ptr<const UiTexture> texture, glm::vec4 border = glm::vec4(0.0f));
};

// Decodes PNG bytes; logs and returns null on bad data (naming `name`).
std::shared_ptr<UiTexture> DecodePng(const std::vector<unsigned char>& bytes, const std::string& name);

class TextureCache {
public:
    // Loads (once) and returns the texture of a PNG file; null with a logged error if
    // the file is missing or not a PNG.
    static std::shared_ptr<const UiTexture> Load(const std::string& path);
    static void Clear();
};

// The longest image side decoded; larger pictures are refused from the header.
inline constexpr int kMaxImageSide = 4096;

// Reads a whole file through SDL's file layer (works inside an Android APK too);
// false for anything but a regular file within the image size limit.
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& out);

}  // namespace platform
