#pragma once
// Fonts: DejaVu Sans regular and bold through stb_truetype. A FontAtlas is one
// (weight, pixel size): its metrics come straight from the font, and a glyph's
// bitmap is rasterised the first time it is drawn, into pages shared by every
// weight and size (glyph_pages.h). Laying text out rasterises nothing, so
// headless runs and shrink-to-fit searches cost no bitmaps, and only the
// characters and sizes the screens really show are ever drawn.
// Sizes are em sizes in pixels; metrics below are in pixels, y up from the baseline.
#include <glm/vec2.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/draw_list.h"

namespace platform {

struct Glyph {
    glm::vec2 uvMin{0.0f};      // uv of the bitmap's bottom-left corner
    glm::vec2 uvMax{0.0f};      // uv of its top-right corner
    glm::vec2 offsetMin{0.0f};  // bitmap's bottom-left relative to the pen on the baseline
    glm::vec2 offsetMax{0.0f};  // bitmap's top-right
    float advance = 0.0f;
    const UiTexture* texture = nullptr;  // the page holding the bitmap (after Find)
};

struct FontFace;  // loaded font file (opaque)

class FontAtlas {
public:
    FontAtlas(const FontFace* face, bool bold, int pixelSize);

    // The glyph with its bitmap, rasterised now if it was not yet; the '?' glyph
    // for a character the font lacks. The reference stays valid.
    const Glyph& Find(uint32_t codepoint) const;
    // Pen advance only: never rasterises.
    float Advance(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }   // negative: below the baseline
    float LineHeight() const { return _lineHeight; }
    int PixelSize() const { return _pixelSize; }
    bool Bold() const { return _bold; }
    // Rasterises every character of `text` (UTF-8) now, ahead of drawing it.
    void Prepare(std::string_view text) const;

private:
    struct Entry {
        Glyph glyph;
        bool present = false;     // the font has the character
        bool rasterised = false;
    };
    Entry& EntryFor(uint32_t codepoint) const;
    void Rasterise(uint32_t codepoint, Entry& e) const;

    const FontFace* _face;
    bool _bold;
    int _pixelSize;
    float _scale = 0.0f;
    float _ascent = 0.0f, _descent = 0.0f, _lineHeight = 0.0f;
    mutable std::unordered_map<uint32_t, Entry> _glyphs;
    mutable Glyph _missing;
    mutable std::unordered_map<uint64_t, float> _kerning;
};

class Fonts {
public:
    static constexpr int kMaxPixelSize = 160;  // larger text scales this size up
    // The weight at `pixelSize` (clamped to 1..kMaxPixelSize); null with one logged
    // error when the font file cannot be found or read. Cheap: no bitmaps.
    static const FontAtlas* Get(bool bold, int pixelSize);
    // Font files to use instead of the search (assets/fonts/, then the system's DejaVu).
    static void SetFontFiles(const std::string& regular, const std::string& bold);
    // Glyph pages (textures) made so far, and the bytes of their pixels.
    static int AtlasCount();
    static size_t AtlasBytes();
    static int RasterisedGlyphs();
    // Side of glyph pages made from now on (default 512).
    static void SetGlyphPageSize(int side);
    static void Clear();
};

// Decodes one UTF-8 character at `i` and advances `i`; U+FFFD for a bad byte.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace platform
