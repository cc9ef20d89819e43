#include "platform/ui/text_layout.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"

namespace platform {

namespace {

struct Item {
    uint32_t cp;
    int run;          // index into the runs
    float x = 0.0f;   // pen position within its line, units
    float advance = 0.0f;
};

struct Line {
    size_t begin = 0, end = 0;  // items [begin, end)
    float width = 0.0f;         // without trailing spaces
};

struct Layout {
    const FontAtlas* regular = nullptr;
    const FontAtlas* bold = nullptr;
    float unitsPerPixel = 1.0f;  // canvas units per atlas pixel
    std::vector<TextRun> runs;
    std::vector<Item> items;
    std::vector<Line> lines;
    float ascent = 0, descent = 0, lineStep = 0;

    const FontAtlas* AtlasFor(int run) const { return runs[size_t(run)].bold ? bold : regular; }
    float BlockHeight() const {
        return lines.empty() ? 0.0f : ascent - descent + lineStep * float(lines.size() - 1);
    }
};

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0; }

// Returns false when an atlas is missing or the font size is not positive; callers then report
// zero and draw nothing.
bool Prepare(std::string_view text, const TextStyle& style, float canvasScale, Layout& L) {
    int px = std::max(1, int(std::lround(style.fontSize * canvasScale)));
    px = std::min(px, Fonts::kMaxPixelSize);
    L.regular = Fonts::Get(style.bold, px);
    L.bold = Fonts::Get(true, px);
    if (!L.regular || !L.bold || style.fontSize <= 0.0f) return false;
    // Makes up for the rounding and the cap on px, so the text keeps its size in canvas units:
    // size 20 at scale 1.5 uses 30 px glyphs at 20 / 30 = 0.667 units per pixel.
    L.unitsPerPixel = style.fontSize / float(px);
    L.ascent = L.regular->Ascent() * L.unitsPerPixel;
    L.descent = L.regular->Descent() * L.unitsPerPixel;
    L.lineStep = L.regular->LineHeight() * L.unitsPerPixel * style.lineSpacing;

    if (style.richText) {
        L.runs = ParseRichText(text);
    } else {
        L.runs = {TextRun{std::string(text)}};
    }
    if (style.bold) {
        for (auto& r : L.runs) r.bold = true;
    }
    for (size_t r = 0; r < L.runs.size(); ++r) {
        const std::string& s = L.runs[r].text;
        for (size_t i = 0; i < s.size();) {
            uint32_t cp = NextCodepoint(s, i);
            // A carriage return makes no item, so a CR LF pair breaks the line once.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            L.items.push_back({cp, int(r)});
        }
    }
    return true;
}

// Places item i at pen position x: kerning against the previous item of the
// same weight moves this glyph (and so the pen), never the one after it.
// Returns the pen position after the item.
float Place(Layout& L, size_t i, float x, bool lineStart) {
    Item& it = L.items[i];
    const FontAtlas* a = L.AtlasFor(it.run);
    float kern = 0.0f;
    // Kerning pairs are looked up only within one atlas, and a line's first glyph ignores the item
    // that ended the line before.
    if (!lineStart && i > 0 && L.AtlasFor(L.items[i - 1].run) == a) kern = a->Kerning(L.items[i - 1].cp, it.cp);
    it.x = x + kern * L.unitsPerPixel;
    it.advance = a->Advance(it.cp) * L.unitsPerPixel;
    return it.x + it.advance;
}

// Lays items [begin, end) on one line from pen position 0; the line's width
// leaves out trailing spaces.
Line PlaceLine(Layout& L, size_t begin, size_t end) {
    Line line{begin, end, 0.0f};
    float x = 0.0f;
    for (size_t k = begin; k < end; ++k) {
        x = Place(L, k, x, k == begin);
        if (!IsSpace(L.items[k].cp)) line.width = x;
    }
    return line;
}

// Letters of right-to-left scripts (Hebrew, Arabic and their presentation forms).
bool IsRightToLeftLetter(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFC);
}

// A paragraph left to right: each line takes the words that fit from its left.
void BreakFromTheLeft(Layout& L, size_t begin, size_t end, bool wrap, float maxWidth) {
    size_t lineStart = begin;
    float x = 0.0f;
    size_t lastSpace = SIZE_MAX;  // index of the last space in this line
    for (size_t i = begin; i < end; ++i) {
        float after = Place(L, i, x, i == lineStart);
        if (wrap && !IsSpace(L.items[i].cp) && after > maxWidth + 1e-3f && i > lineStart) {
            // Break after the last space and lay the rest of the word on the next line,
            // or, in a word wider than the box, before this letter.
            const size_t next = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            L.lines.push_back(PlaceLine(L, lineStart, lastSpace != SIZE_MAX ? lastSpace : i));
            lineStart = next;
            lastSpace = SIZE_MAX;
            x = 0.0f;
            for (size_t k = next; k < i; ++k) x = Place(L, k, x, k == next);
            after = Place(L, i, x, i == next);
        }
        if (IsSpace(L.items[i].cp)) lastSpace = i;
        x = after;
    }
    L.lines.push_back(PlaceLine(L, lineStart, end));
}

// Right-to-left text comes in visual order (its reading starts at the right
// end), so a wrapped paragraph fills its lines from the right: the first
// words read stay on the first line.
void BreakFromTheRight(Layout& L, size_t begin, size_t end, float maxWidth) {
    size_t lineEnd = end;
    while (true) {
        size_t lineStart = begin;
        size_t lastSpace = SIZE_MAX;  // the leftmost space passed on this line
        for (size_t k = lineEnd; k-- > begin;) {
            if (k + 1 < lineEnd && !IsSpace(L.items[k].cp) && PlaceLine(L, k, lineEnd).width > maxWidth + 1e-3f) {
                lineStart = lastSpace != SIZE_MAX ? lastSpace + 1 : k + 1;
                break;
            }
            if (IsSpace(L.items[k].cp)) lastSpace = k;
        }
        L.lines.push_back(PlaceLine(L, lineStart, lineEnd));
        if (lineStart == begin) return;
        lineEnd = IsSpace(L.items[lineStart - 1].cp) ? lineStart - 1 : lineStart;
        if (lineEnd == begin) return;  // only a space was left
    }
}

void BreakLines(Layout& L, bool wrap, float maxWidth) {
    wrap = wrap && maxWidth > 0.0f;
    for (size_t begin = 0;;) {
        size_t end = begin;
        bool rightToLeft = false;
        for (; end < L.items.size() && L.items[end].cp != '\n'; ++end)
            rightToLeft = rightToLeft || IsRightToLeftLetter(L.items[end].cp);
        if (wrap && rightToLeft) BreakFromTheRight(L, begin, end, maxWidth);
        else BreakFromTheLeft(L, begin, end, wrap, maxWidth);
        if (end == L.items.size()) return;
        L.items[end].advance = 0.0f;  // the newline itself
        begin = end + 1;
    }
}

// The anchor's value holds its column as value % 3 and its row as value / 3: MiddleRight is 5, so
// column 2 (right) and row 1 (middle).
float AlignX(TextAnchor a, const UiRect& rect, float width) {
    switch (int(a) % 3) {
        case 0: return rect.min.x;
        case 1: return rect.Center().x - width * 0.5f;
        default: return rect.max.x - width;
    }
}

float BlockTop(TextAnchor a, const UiRect& rect, float height) {
    switch (int(a) / 3) {
        case 0: return rect.max.y;
        case 1: return rect.Center().y + height * 0.5f;
        default: return rect.min.y + height;
    }
}

}  // namespace

int BuildText(std::string_view text, const TextStyle& style, const UiRect& rect, const UiMapping& toScreen,
              float canvasScale, float opacity, DrawList& out) {
    Layout L;
    if (!Prepare(text, style, canvasScale, L)) return 0;
    BreakLines(L, style.wrap, rect.Size().x);
    float top = BlockTop(style.alignment, rect, L.BlockHeight());
    // One atlas pixel on screen; snap pen positions to whole pixels when it is one screen pixel.
    glm::vec2 pxScale = toScreen.scale * L.unitsPerPixel;
    // Size 21 at scale 1.5 rounds up to 32 px, and 1.5 * 21 / 32 = 0.984 is near enough to 1 to
    // snap; a label scaled to twice its size is not snapped.
    bool snap = std::abs(pxScale.x - 1.0f) < 0.02f && std::abs(pxScale.y - 1.0f) < 0.02f;
    for (size_t li = 0; li < L.lines.size(); ++li) {
        const Line& line = L.lines[li];
        float baseline = top - L.ascent - L.lineStep * float(li);
        float left = AlignX(style.alignment, rect, line.width);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& it = L.items[i];
            if (IsSpace(it.cp)) continue;
            const TextRun& run = L.runs[size_t(it.run)];
            const Glyph& g = L.AtlasFor(it.run)->Find(it.cp);
            if (!g.texture || g.offsetMax.x <= g.offsetMin.x) continue;
            glm::vec2 origin = toScreen.Apply({left + it.x, baseline});
            if (snap) origin = glm::round(origin);
            // A coloured run replaces the label's rgb but multiplies its alpha, so fading the
            // label fades the run too: 0.5 in a 0.8 label gives 0.4.
            glm::vec4 color = run.hasColor ? glm::vec4(glm::vec3(run.color), run.color.a * style.color.a)
                                           : style.color;
            color.a *= opacity;
            UiRect q{origin + g.offsetMin * pxScale, origin + g.offsetMax * pxScale};
            out.AddRect(g.texture, q, g.uvMin, g.uvMax, color);
        }
    }
    return int(L.lines.size());
}

glm::vec2 PreferredTextSize(std::string_view text, const TextStyle& style, float canvasScale, float wrapWidth) {
    Layout L;
    if (!Prepare(text, style, canvasScale, L)) return glm::vec2(0.0f);
    // Only wrapWidth decides on wrapping here; style.wrap is not consulted.
    BreakLines(L, wrapWidth > 0.0f, wrapWidth);
    float width = 0.0f;
    for (const auto& line : L.lines) width = std::max(width, line.width);
    return {width, L.BlockHeight()};
}

// Reads the pen position after the item before the caret, so trailing spaces move the caret
// although line widths leave them out. An index past the end gives the end of the text.
float CaretOffset(std::string_view plainText, const TextStyle& style, float canvasScale, size_t charIndex) {
    TextStyle plain = style;
    plain.richText = false;
    Layout L;
    if (!Prepare(plainText, plain, canvasScale, L)) return 0.0f;
    BreakLines(L, false, 0.0f);
    charIndex = std::min(charIndex, L.items.size());
    if (charIndex == 0) return 0.0f;
    const Item& last = L.items[charIndex - 1];
    return last.x + last.advance;
}

}  // namespace platform
