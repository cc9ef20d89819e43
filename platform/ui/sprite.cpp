/*
 * Loads PNG files into RGBA8 textures and maps sprite rectangles to uv. TextureCache::Load looks
 * the path up in one static map; on a miss ReadFileBytes fetches the file within a size limit and
 * DecodePng turns it into a texture. Ownership is shared, so clearing the map does not free a
 * texture that a sprite still holds. The map has no lock, so callers must not use it from several
 * threads at once.
 */
#include "platform/ui/sprite.h"

#include <SDL.h>

#include <map>

#include "platform/core/assets.h"
#include "platform/core/log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace platform {

glm::vec2 Sprite::UvMin() const {
    if (!texture || texture->width <= 0) return {0, 1};
    // rect.y counts down from the top, so the bottom edge is y plus height (rect.w): y 10 and
    // height 20 in a texture 100 high give v 0.3.
    return {rect.x / texture->width, (rect.y + rect.w) / texture->height};
}

glm::vec2 Sprite::UvMax() const {
    if (!texture || texture->width <= 0) return {1, 0};
    return {(rect.x + rect.z) / texture->width, rect.y / texture->height};
}

Sprite Sprite::FromTexture(std::shared_ptr<const UiTexture> texture, glm::vec4 border) {
    Sprite s;
    // The size has to be read before the pointer is moved into the sprite.
    if (texture) s.rect = {0, 0, float(texture->width), float(texture->height)};
    s.texture = std::move(texture);
    s.border = border;
    return s;
}

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& out) {
    if (std::string bad = CheckFile(path, FileKind::Image); !bad.empty()) {
        Log::Error(path + ": " + bad);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    Sint64 size = SDL_RWsize(rw);
    // SDL reports a negative size when it cannot tell. The limit is applied before the buffer is
    // allocated.
    if (size < 0 || static_cast<std::size_t>(size) > MaxFileBytes(FileKind::Image)) {
        SDL_RWclose(rw);
        return false;
    }
    out.resize(size_t(size));
    size_t read = size > 0 ? SDL_RWread(rw, out.data(), 1, out.size()) : 0;
    SDL_RWclose(rw);
    // A short read fails, although `out` has already been resized; a size of zero succeeds with no
    // bytes.
    return read == out.size();
}

std::shared_ptr<UiTexture> DecodePng(const std::vector<unsigned char>& bytes, const std::string& name) {
    int w = 0, h = 0, channels = 0;
    // The header gives the size: a huge picture is refused before it is decoded.
    if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) &&
        (w > kMaxImageSide || h > kMaxImageSide)) {
        Log::Error(name + ": " + std::to_string(w) + "x" + std::to_string(h) + " is larger than the " +
                   std::to_string(kMaxImageSide) + " pixels an image side may be");
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds, which the copy below relies on. If the
    // header could not be read, the size check was passed over and this call reports the failure.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error(name + ": not a readable PNG (" + std::string(stbi_failure_reason()) + ")");
        return nullptr;
    }
    auto tex = std::make_shared<UiTexture>();
    tex->width = w;
    tex->height = h;
    // Copies the pixels so that stb's buffer can be freed here; size_t keeps the product from
    // being computed in int.
    tex->rgba.assign(pixels, pixels + size_t(w) * h * 4);
    tex->name = name;
    stbi_image_free(pixels);
    return tex;
}

namespace {
std::map<std::string, std::shared_ptr<const UiTexture>>& Cache() {
    // A function-local static is built on first use, so the cache does not depend on the
    // initialisation order of other files.
    static std::map<std::string, std::shared_ptr<const UiTexture>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const UiTexture> TextureCache::Load(const std::string& path) {
    auto it = Cache().find(path);
    // A stored null counts as a hit, so a file that failed is not tried again until Clear.
    if (it != Cache().end()) return it->second;
    std::vector<unsigned char> bytes;
    std::shared_ptr<const UiTexture> tex;
    if (!ReadFileBytes(path, bytes)) {
        Log::Error(path + ": image file cannot be read");
    } else {
        tex = DecodePng(bytes, path);
    }
    Cache()[path] = tex;  // a failure is remembered too, so it is reported once
    return tex;
}

void TextureCache::Clear() { Cache().clear(); }

}  // namespace platform
