#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/ui/sprite.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform {

struct FontFace {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::string path;
};

namespace {

struct Range {
    int first;
    int count;
};
// Latin text, typographic punctuation, arrows and a few symbols.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2022, 1},
                             {0x2026, 1}, {0x20AC, 1}, {0x2190, 4}, {0x2713, 1}, {0x2715, 1}, {0x25B6, 1},
                             {0x2605, 1},
                             // Arabic after right-to-left fixing: presentation forms, punctuation, marks.
                             {0x060C, 1}, {0x061B, 1}, {0x061F, 1}, {0x064B, 8}, {0x0670, 1}, {0xFE80, 125}};

struct FontState {
    std::string regularPath, boldPath;
    std::unique_ptr<FontFace> faces[2];
    bool failed[2] = {false, false};
    std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases;
};

FontState& S() {
    static FontState state;
    return state;
}

const FontFace* LoadFace(bool bold) {
    FontState& s = S();
    int i = bold ? 1 : 0;
    if (s.faces[i]) return s.faces[i].get();
    if (s.failed[i]) return nullptr;
    std::vector<std::string> candidates;
    const std::string& chosen = bold ? s.boldPath : s.regularPath;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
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
    s.failed[i] = true;
    Log::Error(std::string("font ") + file + " not found (looked in assets/fonts/ and the system's DejaVu folder)");
    return nullptr;
}

}  // namespace

FontAtlas::FontAtlas(const FontFace* face, bool bold, int pixelSize)
    : _face(face), _bold(bold), _pixelSize(pixelSize) {
    _scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    _ascent = ascent * _scale;
    _descent = descent * _scale;
    _lineHeight = (ascent - descent + gap) * _scale;

    constexpr int kRangeCount = int(std::size(kRanges));
    std::vector<std::vector<stbtt_packedchar>> chars(kRangeCount);
    std::vector<stbtt_pack_range> ranges(kRangeCount);
    for (int r = 0; r < kRangeCount; ++r) {
        chars[r].resize(size_t(kRanges[r].count));
        ranges[r] = {};
        ranges[r].font_size = STBTT_POINT_SIZE(float(pixelSize));
        ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
        ranges[r].num_chars = kRanges[r].count;
        ranges[r].chardata_for_range = chars[r].data();
    }
    // Grow the atlas until every glyph fits.
    std::vector<unsigned char> alpha;
    int w = 256, h = 256;
    for (;;) {
        alpha.assign(size_t(w) * h, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) return;
        stbtt_PackSetSkipMissingCodepoints(&pc, 1);
        int ok = stbtt_PackFontRanges(&pc, face->data.data(), 0, ranges.data(), kRangeCount);
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (w >= 4096 && h >= 4096) {
            Log::Error(face->path + ": glyphs do not fit a 4096 atlas at size " + std::to_string(pixelSize));
            return;
        }
        (w <= h ? w : h) *= 2;
    }
    _texture.width = w;
    _texture.height = h;
    _texture.rgba.resize(size_t(w) * h * 4);
    for (size_t p = 0; p < alpha.size(); ++p) {
        _texture.rgba[p * 4 + 0] = 255;
        _texture.rgba[p * 4 + 1] = 255;
        _texture.rgba[p * 4 + 2] = 255;
        _texture.rgba[p * 4 + 3] = alpha[p];
    }
    _texture.name = "font:" + face->path + "@" + std::to_string(pixelSize);

    for (int r = 0; r < kRangeCount; ++r) {
        for (int c = 0; c < kRanges[r].count; ++c) {
            const stbtt_packedchar& pc = chars[r][size_t(c)];
            uint32_t cp = uint32_t(kRanges[r].first + c);
            if (stbtt_FindGlyphIndex(&face->info, int(cp)) == 0) continue;
            Glyph g;
            g.uvMin = {float(pc.x0) / w, float(pc.y1) / h};
            g.uvMax = {float(pc.x1) / w, float(pc.y0) / h};
            g.offsetMin = {pc.xoff, -pc.yoff2};
            g.offsetMax = {pc.xoff2, -pc.yoff};
            g.advance = pc.xadvance;
            _glyphs[cp] = g;
        }
    }
    auto q = _glyphs.find('?');
    if (q != _glyphs.end()) _missing = q->second;
}

const Glyph& FontAtlas::Find(uint32_t codepoint) const {
    auto it = _glyphs.find(codepoint);
    return it != _glyphs.end() ? it->second : _missing;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    uint64_t key = (uint64_t(left) << 32) | right;
    auto it = _kerning.find(key);
    if (it != _kerning.end()) return it->second;
    float k = stbtt_GetCodepointKernAdvance(&_face->info, int(left), int(right)) * _scale;
    _kerning.emplace(key, k);
    return k;
}

const FontAtlas* Fonts::Get(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& atlases = S().atlases;
    auto key = std::make_pair(bold, pixelSize);
    auto it = atlases.find(key);
    if (it != atlases.end()) return it->second.get();
    const FontFace* face = LoadFace(bold);
    if (!face) return nullptr;
    auto atlas = std::make_unique<FontAtlas>(face, bold, pixelSize);
    if (!atlas->Valid()) return nullptr;
    return (atlases[key] = std::move(atlas)).get();
}

void Fonts::SetFontFiles(const std::string& regular, const std::string& bold) {
    Clear();
    S().regularPath = regular;
    S().boldPath = bold;
}

int Fonts::AtlasCount() { return int(S().atlases.size()); }

void Fonts::Clear() {
    FontState& s = S();
    s.atlases.clear();
    s.faces[0].reset();
    s.faces[1].reset();
    s.failed[0] = s.failed[1] = false;
}

uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + size_t(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

}  // namespace platform
