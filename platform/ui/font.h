#pragma once
// Fonts: DejaVu Sans regular and bold, rasterised with stb_truetype into one
// RGBA8 atlas per (weight, pixel size), made on first use and kept.
// Sizes are em sizes in pixels; metrics below are in pixels, y up from the baseline.
#include <glm/vec2.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/draw_list.h"

namespace platform {

struct Glyph {
    glm::vec2 uvMin{0.0f};      // uv of the bitmap's bottom-left corner
    glm::vec2 uvMax{0.0f};      // uv of its top-right corner
    glm::vec2 offsetMin{0.0f};  // bitmap's bottom-left relative to the pen on the baseline
    glm::vec2 offsetMax{0.0f};  // bitmap's top-right
    float advance = 0.0f;
};

struct FontFace;  // loaded font file (opaque)

class FontAtlas {
public:
    FontAtlas(const FontFace* face, bool bold, int pixelSize);
    bool Valid() const { return _texture.width > 0; }

    const Glyph& Find(uint32_t codepoint) const;  // '?' for a character the font lacks
    float Kerning(uint32_t left, uint32_t right) const;
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }   // negative: below the baseline
    float LineHeight() const { return _lineHeight; }
    int PixelSize() const { return _pixelSize; }
    bool Bold() const { return _bold; }
    const UiTexture* Texture() const { return &_texture; }

private:
    const FontFace* _face;
    bool _bold;
    int _pixelSize;
    float _scale = 0.0f;
    float _ascent = 0.0f, _descent = 0.0f, _lineHeight = 0.0f;
    UiTexture _texture;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    Glyph _missing;
    mutable std::unordered_map<uint64_t, float> _kerning;
};

class Fonts {
public:
    static constexpr int kMaxPixelSize = 160;  // larger text scales this atlas up
    // Atlas for the weight at `pixelSize` (clamped to 1..kMaxPixelSize); null with one
    // logged error when the font file cannot be found or read.
    static const FontAtlas* Get(bool bold, int pixelSize);
    // Font files to use instead of the search (assets/fonts/, then the system's DejaVu).
    static void SetFontFiles(const std::string& regular, const std::string& bold);
    static int AtlasCount();
    static void Clear();
};

// Decodes one UTF-8 character at `i` and advances `i`; U+FFFD for a bad byte.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace platform
