/*
 * Feeds markup strings to the rich text parser and compares the styled runs it returns.
 * Recognised, properly nested tags become bold and colour on the runs, while anything else stays
 * in the text as typed. StripRichText is held to the same reading of tags, and ParseColor is
 * checked directly for names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/rich_text.h"

using namespace platform;

namespace {

// Named grey is 128 of 255, about 0.502, so writing 0.5 would miss the comparison tolerance.
const glm::vec4 kRed{1, 0, 0, 1}, kLime{0, 1, 0, 1}, kYellow{1, 1, 0, 1}, kGrey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};

// These helpers fill TextRun by position: text, bold, hasColor, color. A run without a colour
// leaves hasColor false.
TextRun Plain(const char* t) { return {t}; }
TextRun Bold(const char* t) { return {t, true}; }
TextRun Colored(const char* t, glm::vec4 c, bool bold = false) { return {t, bold, true, c}; }

struct RichCase {
    const char* markup;
    std::vector<TextRun> runs;
};

// Neighbouring runs with equal style merge, so grey and gray give one "ab". An inner colour
// replaces the outer one until it closes. Six hex digits are opaque and eight carry alpha, 80
// being 128 / 255. In the crossed last case the close of b does not match the innermost open tag
// and stays as text, which leaves the opening b unclosed and literal too.
TEST(RichTextTest, ParsesTagsAsATable) {
    const RichCase cases[] = {
        {"plain", {Plain("plain")}},
        {"", {}},
        {"<b>bold</b> x", {Bold("bold"), Plain(" x")}},
        {"<color=red>r</color>", {Colored("r", kRed)}},
        {"<color=lime>on</color> <color=yellow>y</color>", {Colored("on", kLime), Plain(" "), Colored("y", kYellow)}},
        {"<color=grey>a</color><color=gray>b</color>", {Colored("ab", kGrey)}},
        {"<color=#FF0000>hex</color>", {Colored("hex", kRed)}},
        {"<color=#00ff0080>half</color>", {Colored("half", {0, 1, 0, 128 / 255.0f})}},
        {"<color=\"red\">quoted</color>", {Colored("quoted", kRed)}},
        {"<b>a<color=lime>b</color>c</b>", {Bold("a"), Colored("b", kLime, true), Bold("c")}},
        {"<color=yellow><b>y</b>z</color>", {Colored("y", kYellow, true), Colored("z", kYellow)}},
        {"<color=red>r<color=lime>g</color>r</color>", {Colored("r", kRed), Colored("g", kLime), Colored("r", kRed)}},
        {"[<b><color=lime>ON</color></b>] Sound", {Plain("["), Colored("ON", kLime, true), Plain("] Sound")}},
        // Shown as typed: unknown, malformed, unclosed and stray tags.
        {"<i>x</i>", {Plain("<i>x</i>")}},
        {"<color=nosuch>x</color>", {Plain("<color=nosuch>x</color>")}},
        {"<color=#12345>x</color>", {Plain("<color=#12345>x</color>")}},
        {"<color=#GG0000>x</color>", {Plain("<color=#GG0000>x</color>")}},
        {"<b>open", {Plain("<b>open")}},
        {"close</b>", {Plain("close</b>")}},
        {"<b>a</b></b>", {Bold("a"), Plain("</b>")}},
        {"a < b > c <", {Plain("a < b > c <")}},
        {"<<b>x</b>", {Plain("<"), Bold("x")}},
        {"<b><color=red>x</b></color>", {Plain("<b>"), Colored("x</b>", kRed)}},
    };
    for (const auto& c : cases) {
        std::vector<TextRun> runs = ParseRichText(c.markup);
        // Stops here on a count mismatch, since the loop below indexes both lists.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.markup << " run " << i;
            EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor) << c.markup << " run " << i;
            // The colour value has meaning only when the flag is set, so it is not compared
            // otherwise.
            if (c.runs[i].hasColor) {
                for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-6f) << c.markup;
            }
        }
    }
}

TEST(RichTextTest, StripKeepsTheShownCharacters) {
    // Brackets are ordinary characters; only tags that take effect disappear, so the unclosed one
    // below stays.
    EXPECT_EQ(StripRichText("[<b><color=red>OFF</color></b>] Shake"), "[OFF] Shake");
    EXPECT_EQ(StripRichText("<b>open"), "<b>open");
}

// A capitalised name is accepted, and a name must match as a whole: "reddish" is refused although
// it begins with a known colour.
TEST(RichTextTest, ColourNames) {
    glm::vec4 c;
    for (const char* name : {"lime", "red", "yellow", "white", "black", "grey", "gray", "orange", "cyan", "Red"}) {
        EXPECT_TRUE(ParseColor(name, c)) << name;
    }
    EXPECT_FALSE(ParseColor("", c));
    EXPECT_FALSE(ParseColor("#", c));
    EXPECT_FALSE(ParseColor("reddish", c));
}

}  // namespace
