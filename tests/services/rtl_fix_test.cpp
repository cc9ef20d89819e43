/*
 * Runs Arabic and mixed text through FixRightToLeft and compares the result code point by code
 * point. Inputs and expectations are UTF-32 so the tables can name single characters; the function
 * itself works on UTF-8, so each case is encoded before the call and decoded after it. The last
 * test covers those two conversions on their own, since the table depends on them.
 */
#include "platform/services/rtl_fix.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct RtlCase {
    const char* name;
    std::u32string input;     // logical order, as typed
    std::u32string expected;  // presentation forms, in visual order
};

// Expected strings run from the leftmost glyph on, so a word appears reversed: beh, yeh, teh
// becomes final teh, medial yeh, initial beh.
const RtlCase kCases[] = {
    {"Empty", U"", U""},
    {"LatinUntouched", U"Level 3", U"Level 3"},
    // seen lam alef meem: initial seen, lam-alef ligature joined to it, lone meem
    {"LamAlefJoinedBefore", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
    {"LamAlefAlone", U"\u0644\u0627", U"\uFEFB"},
    {"LamAlefAfterNonJoiner", U"\u062F\u0644\u0627", U"\uFEFB\uFEA9"},
    {"InitialMedialFinal", U"\u0628\u064A\u062A", U"\uFE96\uFEF4\uFE91"},
    {"RightJoinersBreakTheWord", U"\u062F\u0627\u0631", U"\uFEAD\uFE8D\uFEA9"},
    {"HamzaNeverJoins", U"\u0645\u0627\u0621", U"\uFE80\uFE8E\uFEE3"},
    {"MarkStaysOnItsLetter", U"\u0628\u064E\u062A", U"\uFE96\uFE91\u064E"},
    {"TatweelJoins", U"\u0628\u0640", U"\u0640\uFE91"},
    {"DigitsKeepTheirOrder", U"\u0627\u0644\u0645\u0633\u062A\u0648\u0649 12",
     U"12 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D"},
    {"LatinWordKeepsItsOrder", U"Quellix \u064A\u0634\u062A\u0627\u0642",
     U"\uFED5\uFE8E\uFE98\uFEB8\uFEF3 Quellix"},
    {"BracketsMirrored", U"(\u0628)", U"(\uFE8F)"},
    {"EachLineOnItsOwn", U"\u0628\u0627\n\u0644\u0627", U"\uFE8E\uFE91\n\uFEFB"},
};

TEST(RtlFixTest, ShapesAndReordersForDisplay) {
    for (const auto& c : kCases)
        EXPECT_EQ(DecodeUtf8(FixRightToLeft(EncodeUtf8(c.input))), c.expected) << c.name;
}

TEST(RtlFixTest, Utf8RoundTripAndBadBytes) {
    // The characters take one, two, two, three and four bytes in UTF-8, so each encoded length is
    // exercised.
    std::u32string text = U"a\u00E9\u0628\uFEFB\U0001F600";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    // \xC3 announces a second byte that never comes, and the cut sequence becomes one replacement
    // character.
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");
    // The literal is split because a hex escape takes all hex digits that follow, and "b" is one.
    // The byte \xFF can't occur in UTF-8, and decoding goes on with the next byte.
    EXPECT_EQ(DecodeUtf8("\xFF" "b"), U"\uFFFDb");
}

}  // namespace
}  // namespace platform
