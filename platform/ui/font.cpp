/*
 * Loads the two font weights on demand and serves measured, kerned and rasterised glyphs from
 * them. Fonts::Get finds or creates the atlas for a weight and size. Advance and Kerning only
 * measure, while Find also draws the bitmap into pages shared by all atlases. Faces, atlases and
 * pages sit in one shared state that Clear empties together, so a pointer from Get must not be
 * used after Clear or SetFontFiles.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/ui/glyph_pages.h"
#include "platform/ui/sprite.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform {

// stb_truetype keeps a pointer into the file's bytes, so `data` must stay unchanged for as long as
// `info` is in use.
struct FontFace {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::string path;
};

namespace {

struct FontState {
    std::string regularPath, boldPath;
    std::unique_ptr<FontFace> faces[2];
    bool failed[2] = {false, false};
    std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases;
    GlyphPages pages;
    int rasterised = 0;
};

FontState& S() {
    static FontState state;
    return state;
}

// Returns the cached face, or tries each candidate path in turn and keeps the first that parses.
const FontFace* LoadFace(bool bold) {
    FontState& s = S();
    int i = bold ? 1 : 0;
    if (s.faces[i]) return s.faces[i].get();
    if (s.failed[i]) return nullptr;
    std::vector<std::string> candidates;
    const std::string& chosen = bold ? s.boldPath : s.regularPath;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    // A path set through SetFontFiles replaces the search: if it cannot be loaded, the default
    // places are not tried.
    if (!chosen.empty()) {
        candidates.push_back(chosen);
    } else {
        candidates.push_back(Assets::Resolve(std::string("assets/fonts/") + file));
        candidates.push_back(std::string("/usr/share/fonts/truetype/dejavu/") + file);
    }
    for (const auto& path : candidates) {
        auto face = std::make_unique<FontFace>();
        if (!ReadFileBytes(path, face->data)) continue;
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            Log::Error(path + ": not a TrueType font");
            continue;
        }
        face->path = path;
        s.faces[i] = std::move(face);
        return s.faces[i].get();
    }
    // Remembering the failure keeps later calls from reading the disk and logging again, until
    // Clear.
    s.failed[i] = true;
    Log::Error(std::string("font ") + file + " not found (looked in assets/fonts/ and the system's DejaVu folder)");
    return nullptr;
}

}  // namespace

FontAtlas::FontAtlas(const FontFace* face, bool bold, int pixelSize)
    : _face(face), _bold(bold), _pixelSize(pixelSize) {
    // Pixels per font unit: at size 32, a font with 2048 units per em gets 32 / 2048 = 0.015625.
    _scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    _ascent = ascent * _scale;
    _descent = descent * _scale;
    // The descent is negative, so subtracting it adds the depth below the baseline: 1900 - (-500)
    // + 0 gives 2400 units.
    _lineHeight = (ascent - descent + gap) * _scale;
}

// Creates the entry with metrics only, on first request. A character the font lacks is cached too,
// with `present` false, so it is looked up just once.
FontAtlas::Entry& FontAtlas::EntryFor(uint32_t codepoint) const {
    auto [it, fresh] = _glyphs.try_emplace(codepoint);
    Entry& e = it->second;
    if (!fresh) return e;
    const stbtt_fontinfo* info = &_face->info;
    int index = stbtt_FindGlyphIndex(info, int(codepoint));
    // Index 0 is the font's missing-glyph shape. Only '?' goes on with it, to give the fallback an
    // advance.
    if (index == 0 && codepoint != '?') return e;
    e.present = index != 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    e.glyph.advance = float(advance) * _scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, index, _scale, _scale, &x0, &y0, &x1, &y1);
    // stb_truetype's box has y pointing down, so both values change sign and swap roles: y0 = -20,
    // y1 = 5 becomes a bottom of -5 and a top of 20.
    e.glyph.offsetMin = {float(x0), float(-y1)};
    e.glyph.offsetMax = {float(x1), float(-y0)};
    return e;
}

void FontAtlas::Rasterise(uint32_t codepoint, Entry& e) const {
    // Set before the work, so an empty or oversized glyph is not tried again on every draw.
    e.rasterised = true;
    const int w = int(e.glyph.offsetMax.x - e.glyph.offsetMin.x), h = int(e.glyph.offsetMax.y - e.glyph.offsetMin.y);
    if (w <= 0 || h <= 0) return;  // a space: nothing to draw
    std::vector<unsigned char> alpha(size_t(w) * size_t(h));
    const stbtt_fontinfo* info = &_face->info;
    stbtt_MakeGlyphBitmap(info, alpha.data(), w, h, w, _scale, _scale, stbtt_FindGlyphIndex(info, int(codepoint)));
    GlyphSlot slot = S().pages.Add(alpha.data(), w, h);
    if (!slot.texture) {
        Log::Error(_face->path + ": glyph U+" + std::to_string(codepoint) + " at size " + std::to_string(_pixelSize) +
                   " does not fit a glyph page");
        return;
    }
    e.glyph.texture = slot.texture;
    e.glyph.uvMin = slot.uvMin;
    e.glyph.uvMax = slot.uvMax;
    ++S().rasterised;
}

// References stay usable while more glyphs are added, because an unordered_map does not move its
// elements when it grows.
const Glyph& FontAtlas::Find(uint32_t codepoint) const {
    Entry* e = &EntryFor(codepoint);
    if (!e->present) {
        if (codepoint == '?') return e->glyph;  // a font without '?' draws nothing for what it lacks
        _missing = Find('?');  // a copy: a real '?' is not a missing character
        return _missing;
    }
    if (!e->rasterised) Rasterise(codepoint, *e);
    return e->glyph;
}

float FontAtlas::Advance(uint32_t codepoint) const {
    const Entry& e = EntryFor(codepoint);
    // The recursion goes one level at most, since '?' returns its own advance even when the font
    // lacks it.
    return e.present || codepoint == '?' ? e.glyph.advance : Advance('?');
}

void FontAtlas::Prepare(std::string_view text) const {
    for (size_t i = 0; i < text.size();) Find(NextCodepoint(text, i));
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    // Packs the ordered pair into one key, left in the upper 32 bits, so "AV" and "VA" are cached
    // apart.
    uint64_t key = (uint64_t(left) << 32) | right;
    auto it = _kerning.find(key);
    if (it != _kerning.end()) return it->second;
    float k = stbtt_GetCodepointKernAdvance(&_face->info, int(left), int(right)) * _scale;
    _kerning.emplace(key, k);
    return k;
}

const FontAtlas* Fonts::Get(bool bold, int pixelSize) {
    // Sizes of 0 or less become 1, and everything above the maximum shares the largest atlas,
    // leaving the caller to scale.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& atlases = S().atlases;
    auto key = std::make_pair(bold, pixelSize);
    auto it = atlases.find(key);
    if (it != atlases.end()) return it->second.get();
    const FontFace* face = LoadFace(bold);
    if (!face) return nullptr;
    return (atlases[key] = std::make_unique<FontAtlas>(face, bold, pixelSize)).get();
}

void Fonts::SetFontFiles(const std::string& regular, const std::string& bold) {
    // Cleared first, so faces from the old paths and remembered failures do not outlive the
    // change.
    Clear();
    S().regularPath = regular;
    S().boldPath = bold;
}

int Fonts::AtlasCount() { return S().pages.PageCount(); }

size_t Fonts::AtlasBytes() { return S().pages.Bytes(); }

int Fonts::RasterisedGlyphs() { return S().rasterised; }

void Fonts::SetGlyphPageSize(int side) { S().pages.SetPageSize(side); }

void Fonts::Clear() {
    FontState& s = S();
    s.atlases.clear();
    s.pages.Clear();
    s.rasterised = 0;
    s.faces[0].reset();
    s.faces[1].reset();
    s.failed[0] = s.failed[1] = false;
}

// Needs `i` below text.size(). Each call moves `i` by at least one byte, so a loop over broken
// text still ends.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that cannot
    // start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29 gives E9, an
    // e with an acute accent.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + size_t(k));
        if ((cc & 0xC0) != 0x80) {
            // Skips only the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

}  // namespace platform
