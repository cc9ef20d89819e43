/*
 * Checks text layout by reading the quads it puts in a draw list: their number, bounds, colours,
 * and texture coordinates, which are compared with a glyph's uvMin to tell which bitmap was drawn.
 * BuildText adds to the list and returns the number of lines, while PreferredTextSize measures
 * without drawing and gives the tests their box widths. The y axis points up, so the top line has
 * the largest y. Glyph pages are shared through Fonts, so the last test clears them before it
 * counts.
 */
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <algorithm>
#include <set>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"

using namespace platform;

namespace {

// Bounds of every quad in a list.
UiRect Bounds(const DrawList& list) {
    // Inverted at first, so that the first corner replaces both ends; an empty list leaves it
    // inverted.
    UiRect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const auto& q : list.Quads()) {
        for (const auto& p : q.pos) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    return b;
}

class TextLayoutTest : public ::testing::Test {
protected:
    TextStyle Style(TextAnchor a = TextAnchor::UpperLeft) {
        TextStyle s;
        s.fontSize = 40;
        s.alignment = a;
        s.color = {1, 1, 1, 1};
        return s;
    }
    const UiMapping identity{};
};

TEST_F(TextLayoutTest, OneQuadPerVisibleCharacterInsideTheBox) {
    DrawList list;
    UiRect box{{100, 100}, {900, 300}};
    EXPECT_EQ(BuildText("Hi there", Style(), box, identity, 1.0f, 1.0f, list), 1);
    EXPECT_EQ(list.Size(), 7u);  // the space draws nothing
    UiRect b = Bounds(list);
    EXPECT_GE(b.min.x, box.min.x);
    EXPECT_NEAR(b.min.x, box.min.x, 5.0f);
    EXPECT_LE(b.max.y, box.max.y);
    // Upper left means close to max.y: the top of the text must lie between 280 and 300.
    EXPECT_GT(b.max.y, box.max.y - 20.0f);
}

TEST_F(TextLayoutTest, KerningMovesTheGlyphOfItsPairNotTheNextOne) {
    // The font kerns "To" tightly and leaves "on" alone: the gap from o to n
    // must not depend on the T before them.
    auto left = [&](const char* text, size_t quad) {
        DrawList list;
        BuildText(text, Style(), UiRect{{0, 0}, {1000, 300}}, identity, 1.0f, 1.0f, list);
        float x = 1e9f;
        for (const auto& p : list.Quads()[quad].pos) x = std::min(x, p.x);
        return x;
    };
    // Compares the distance between the left edges of o and n, which are quads 1 and 2 in "Ton"
    // but 0 and 1 in "on".
    EXPECT_NEAR(left("Ton", 2) - left("Ton", 1), left("on", 1) - left("on", 0), 0.01f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    UiRect box{{0, 0}, {1000, 600}};
    for (int a = 0; a < 9; ++a) {
        DrawList list;
        BuildText("Wq", Style(TextAnchor(a)), box, identity, 1.0f, 1.0f, list);
        UiRect b = Bounds(list);
        float cx = b.Center().x, cy = b.Center().y;
        // Anchors run row by row from the top left: 5 gives column 2 and row 1, so the block must
        // be centred right of 900 and near 300 in height.
        int col = a % 3, row = a / 3;
        if (col == 0) { EXPECT_LT(cx, 100) << a; }
        if (col == 1) { EXPECT_NEAR(cx, 500, 10) << a; }
        if (col == 2) { EXPECT_GT(cx, 900) << a; }
        if (row == 0) { EXPECT_GT(cy, 540) << a; }
        if (row == 1) { EXPECT_NEAR(cy, 300, 15) << a; }
        if (row == 2) { EXPECT_LT(cy, 60) << a; }
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
    TextStyle s = Style();
    float word = PreferredTextSize("aaa", s, 1.0f).x;
    float twoWords = PreferredTextSize("aaa aaa", s, 1.0f).x;
    // Widths are measured text plus one unit, so that rounding doesn't wrap a line that should
    // just fit. Three words in the width of two give 2 lines, and the empty line between b and c
    // counts, giving 4.
    struct { const char* text; bool wrap; float width; int lines; } cases[] = {
        {"aaa aaa aaa", true, twoWords + 1, 2},
        {"aaa aaa aaa", false, twoWords + 1, 1},
        {"aaa aaa aaa", true, 10000, 1},
        {"aaaaaaaaa", true, word + 1, 3},      // one long word breaks between letters
        {"a\nb\n\nc", false, 1000, 4},
        {"aaa    ", true, word + 1, 1},        // trailing spaces do not wrap
    };
    for (const auto& c : cases) {
        s.wrap = c.wrap;
        DrawList list;
        EXPECT_EQ(BuildText(c.text, s, {{0, 0}, {c.width, 1000}}, identity, 1.0f, 1.0f, list), c.lines)
            << c.text << " wrap " << c.wrap;
    }
    s.wrap = true;
    // Wrapped text measures as its widest line by its total height: "aaa aaa" over "aaa" is as
    // wide as two words, without the space where it broke, and about two lines high.
    glm::vec2 one = PreferredTextSize("aaa", s, 1.0f), three = PreferredTextSize("aaa aaa aaa", s, 1.0f, twoWords + 1);
    EXPECT_NEAR(three.x, twoWords, 0.01f);
    EXPECT_GT(three.y, one.y * 1.8f);
}

// Right-to-left text arrives in visual order, its first word at the right
// end: wrapped, that word stays on the first line, as "A" does in either direction.
TEST_F(TextLayoutTest, WrappedRightToLeftTextKeepsItsFirstWordsOnTheFirstLine) {
    const std::string arabic = "\xD8\xA8\xD8\xA8\xD8\xA8";  // three letters of one word
    struct Case {
        const char* name;
        std::string text, firstLine;
    } cases[] = {
        {"left to right", "A xxx xxx xxx", "A xxx"},
        {"right to left", arabic + " " + arabic + " " + arabic + " A", arabic + " A"},  // "A bbb bbb bbb" as shown
    };
    TextStyle s = Style();
    const Glyph& a = Fonts::Get(false, 40)->Find('A');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wide enough for the expected first line but for no further word, which leaves one word
        // on each of the other two lines.
        const float width = PreferredTextSize(c.firstLine, s, 1.0f).x + 10.0f;
        DrawList list;
        EXPECT_EQ(BuildText(c.text, s, {{0, 0}, {width, 1000}}, identity, 1.0f, 1.0f, list), 3);
        float aY = -1e9f, topY = -1e9f, aX = 0.0f;
        for (const auto& q : list.Quads()) {
            topY = std::max(topY, q.pos[0].y);
            // The A is recognised by its glyph's texture corner. If none is drawn, aY stays at
            // -1e9 and the comparison below fails.
            if (q.uv[0] == a.uvMin) aY = q.pos[0].y, aX = q.pos[0].x;
        }
        EXPECT_EQ(aY, topY) << "the first word read is on the top line";
        EXPECT_LE(PreferredTextSize(c.text, s, 1.0f, width).x, width);
        if (c.text[0] != 'A') {
            EXPECT_GT(aX, width * 0.5f) << "and at that line's right end";
        }
    }
}

TEST_F(TextLayoutTest, RunsCarryTheirColourBoldAndOpacity) {
    DrawList list;
    // The tags draw nothing, which leaves three quads, and the 0.5 passed as opacity becomes the
    // alpha of the run colours.
    BuildText("<color=red>R</color><b>B</b>n", Style(), {{0, 0}, {1000, 100}}, identity, 1.0f, 0.5f, list);
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.Quads()[0].color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(list.Quads()[1].color, glm::vec4(1, 1, 1, 0.5f));
    // Both weights draw from the shared glyph pages, each from its own bitmaps.
    const Glyph& bold = Fonts::Get(true, 40)->Find('B');
    const Glyph& regular = Fonts::Get(false, 40)->Find('n');
    EXPECT_EQ(list.Quads()[1].texture, bold.texture);
    EXPECT_EQ(list.Quads()[1].uv[0], bold.uvMin);
    EXPECT_EQ(list.Quads()[2].texture, regular.texture);
    EXPECT_EQ(list.Quads()[2].uv[0], regular.uvMin);
    EXPECT_NE(Fonts::Get(true, 40)->Find('n').uvMin, regular.uvMin) << "bold has bitmaps of its own";
}

TEST_F(TextLayoutTest, SizesScaleWithTheCanvasAndGlyphsAreRasterisedAtScreenSize) {
    TextStyle s = Style();
    glm::vec2 units = PreferredTextSize("Score 120", s, 1.0f);
    glm::vec2 half = PreferredTextSize("Score 120", s, 0.5f);  // atlas at 20 px, same canvas units
    EXPECT_NEAR(half.x, units.x, units.x * 0.05f);
    DrawList list;
    // Halves canvas units on the way to the screen, so a font size of 40 needs a glyph of 40 * 0.5
    // = 20 pixels.
    UiMapping toScreen{{0.5f, 0.5f}, {0, 0}};
    BuildText("S", s, {{0, 0}, {400, 100}}, toScreen, 0.5f, 1.0f, list);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Quads()[0].uv[0], Fonts::Get(false, 20)->Find('S').uvMin);
    EXPECT_EQ(Fonts::Get(false, 20)->PixelSize(), 20);
}

TEST_F(TextLayoutTest, CaretFollowsTheCharacters) {
    TextStyle s = Style();
    EXPECT_EQ(CaretOffset("123", s, 1.0f, 0), 0.0f);
    EXPECT_NEAR(CaretOffset("123", s, 1.0f, 3), PreferredTextSize("123", s, 1.0f).x, 0.01f);
    EXPECT_LT(CaretOffset("123", s, 1.0f, 1), CaretOffset("123", s, 1.0f, 2));
    // An index past the end is held at the end of the text.
    EXPECT_EQ(CaretOffset("123", s, 1.0f, 99), CaretOffset("123", s, 1.0f, 3));
}

TEST_F(TextLayoutTest, Utf8AndMissingGlyphs) {
    size_t i = 0;
    std::string s = "é€";
    EXPECT_EQ(NextCodepoint(s, i), 0xE9u);
    EXPECT_EQ(NextCodepoint(s, i), 0x20ACu);
    // The two characters take 2 and 3 bytes, so i goes 0, 2, 5.
    EXPECT_EQ(i, s.size());
    std::string bad = "\xC3";
    i = 0;
    // A lead byte with nothing after it yields the replacement character and still moves i by one,
    // so a loop over the text can't get stuck on it.
    EXPECT_EQ(NextCodepoint(bad, i), 0xFFFDu);
    EXPECT_EQ(i, 1u);
    DrawList list;
    BuildText("\xE4\xB8\xAD", Style(), {{0, 0}, {100, 100}}, identity, 1.0f, 1.0f, list);  // not in the atlas
    EXPECT_EQ(list.Size(), 1u);  // drawn as '?'
}

}  // namespace

namespace {

TEST(TextGlyphPages, LayingOutRasterisesNothingAndDrawingOnlyTheCharactersItShows) {
    // The counts below are totals for all fonts, so glyphs left by earlier tests have to go first.
    Fonts::Clear();
    TextStyle s;
    s.fontSize = 40;
    for (float size : {40.0f, 37.6f, 35.3f}) {  // what a shrink-to-fit search measures
        s.fontSize = size;
        PreferredTextSize("Hello, world", s, 1.0f, 120.0f);
    }
    EXPECT_EQ(Fonts::RasterisedGlyphs(), 0);
    EXPECT_EQ(Fonts::AtlasCount(), 0);

    DrawList list;
    s.fontSize = 40;
    BuildText("Hello", s, {{0, 0}, {400, 100}}, UiMapping{}, 1.0f, 1.0f, list);
    EXPECT_EQ(Fonts::RasterisedGlyphs(), 4) << "H, e, l and o";
    s.bold = true;
    s.fontSize = 20;
    BuildText("Hello", s, {{0, 0}, {400, 100}}, UiMapping{}, 1.0f, 1.0f, list);
    // Bold at 20 shares no bitmap with regular at 40, so the same four letters are rasterised
    // again: 4 + 4 = 8.
    EXPECT_EQ(Fonts::RasterisedGlyphs(), 8);
    // The list was not cleared between the two calls, so it holds both words: 5 + 5.
    ASSERT_EQ(list.Size(), 10u);
    EXPECT_EQ(Fonts::AtlasCount(), 1) << "every weight and size shares one page";
    for (const UiQuad& q : list.Quads()) EXPECT_EQ(q.texture, list.Quads()[0].texture);
    // A character the font lacks draws as '?', which is then rasterised once.
    BuildText("\xF4\x8F\xBF\xBD", s, {{0, 0}, {400, 100}}, UiMapping{}, 1.0f, 1.0f, list);
    EXPECT_EQ(Fonts::RasterisedGlyphs(), 9);
    EXPECT_EQ(list.Quads().back().uv[0], Fonts::Get(true, 20)->Find('?').uvMin);
}

}  // namespace
