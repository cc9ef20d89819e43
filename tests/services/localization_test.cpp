/*
 * Tests the path from CSV text to a displayed translation. The parser turns text into rows, the
 * localization table looks up a term in the current language, falls back to English and then to
 * the term itself, and Arabic text is reshaped for display on the way out. Small inline tables pin
 * down these rules, and a last test loads the shipped terms file and looks for gaps that the
 * fallback would conceal.
 */
#include "platform/core/log.h"
#include "platform/services/csv.h"
#include "platform/services/localization.h"
#include "platform/services/rtl_fix.h"
#include "platform/services/settings_file.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CsvTest, QuotesCommasLineBreaksAndLineEnds) {
    struct Case { const char* name; const char* text; std::vector<CsvRow> rows; };
    // Blank lines yield no row, but "c," yields two fields with the second empty. A last row
    // without a line end is still kept, and a byte order mark is dropped so that the first header
    // reads "Term".
    const Case cases[] = {
        {"Plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"QuotedComma", "t,\"x, y\"\n", {{"t", "x, y"}}},
        {"DoubledQuote", "t,\"say \"\"hi\"\"\"\n", {{"t", "say \"hi\""}}},
        {"LineBreakInQuotes", "t,\"one\ntwo\"\nu,v", {{"t", "one\ntwo"}, {"u", "v"}}},
        {"CrLfAndBlankLines", "a,b\r\n\r\nc,\r\n", {{"a", "b"}, {"c", ""}}},
        {"ByteOrderMark", "\xEF\xBB\xBFTerm,en\n", {{"Term", "en"}}},
        {"EmptyQuotedField", "a,\"\"", {{"a", ""}}},
    };
    for (const auto& c : cases) {
        CsvTable table = ParseCsv(c.text);
        EXPECT_EQ(table.error, "") << c.name;
        EXPECT_EQ(table.rows, c.rows) << c.name;
    }
    CsvTable broken = ParseCsv("a,b\nc,\"never\nclosed\n");
    EXPECT_EQ(broken.error, "line 2: a quoted field is never closed");
}

// The first column is the term and the header row names the languages. ONLY_EN has just an English
// text and EMPTY has none at all, so each reaches a different step of the fallback.
const char* kTerms =
    "Term,en,fr,ar\n"
    "NEXT,Next,Suivant,\xD8\xA8\xD8\xA7\n"   // ar: beh alef
    "ONLY_EN,Only English,,\n"
    "EMPTY,,,\n";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_l10n.LoadFromText(kTerms, "terms.csv")); }
    Localization _l10n;
};

TEST_F(LocalizationTest, FallsBackToEnglishThenToTheTerm) {
    struct Case { const char* language; const char* term; std::string expected; };
    // An empty cell counts as missing: "fr" with ONLY_EN moves on to English, and EMPTY, finding
    // nothing there either, returns the term. The Arabic row expects final alef before initial
    // beh, that is, joined letter forms in reversed order.
    const Case cases[] = {
        {"fr", "NEXT", "Suivant"},
        {"fr", "ONLY_EN", "Only English"},
        {"fr", "EMPTY", "EMPTY"},
        {"fr", "MISSING", "MISSING"},
        {"en", "NEXT", "Next"},
        {"ar", "NEXT", EncodeUtf8(U"\uFE8E\uFE91")},  // fixed for display
        {"ar", "ONLY_EN", "Only English"},           // English is never reversed
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(_l10n.SetLanguage(c.language));
        EXPECT_EQ(_l10n.GetTranslation(c.term), c.expected) << c.language << " " << c.term;
    }
    // Arabic is still selected from the last row. Passing false returns the text as stored, beh
    // then alef, without the display step.
    EXPECT_EQ(_l10n.GetTranslation("NEXT", false), "\xD8\xA8\xD8\xA7");
}

TEST_F(LocalizationTest, LanguageCodesAndUnknownLanguages) {
    // The region is dropped when only the plain language exists, and the code reported afterwards
    // is the one from the table.
    EXPECT_TRUE(_l10n.SetLanguage("fr_CA"));
    EXPECT_EQ(_l10n.Language(), "fr");
    Log::Clear();
    EXPECT_FALSE(_l10n.SetLanguage("xx"));
    EXPECT_EQ(_l10n.Language(), "fr");
    EXPECT_TRUE(Log::Contains("no texts for language \"xx\""));

    using L = std::vector<std::string>;
    const L available{"en", "fr", "ar"};
    // Preferences are tried in order: de_DE has no match, so fr wins although English is available
    // too. With no match or no preferences, the result is "en".
    EXPECT_EQ(Localization::PickLanguage(L{"de_DE", "fr", "en"}, available), "fr");
    EXPECT_EQ(Localization::PickLanguage(L{"ar-EG"}, available), "ar");
    EXPECT_EQ(Localization::PickLanguage(L{"pt_BR"}, available), "en");
    EXPECT_EQ(Localization::PickLanguage(L{}, available), "en");
}

TEST(LocalizationFileTest, ShippedTermsHaveEveryLanguage) {
    const std::string path = QUELLIX_SOURCE_DIR "/assets/localization/terms.csv";
    // Cleared first so that a mention of the file in the log can only come from this load.
    Log::Clear();
    Localization l10n;
    ASSERT_TRUE(l10n.Load(path));
    EXPECT_FALSE(Log::Contains("terms.csv")) << "the file has warnings";
    EXPECT_EQ(l10n.Languages(), (std::vector<std::string>{"en", "fr", "de", "es", "ar"}));
    // A lookup that finds no text returns the term, so a result equal to its own key means that
    // the term is missing.
    for (const char* term : {"NOTIF_Title", "NOTIF_Content", "SETTINGS", "VIBRATION", "SCREEN_SHAKE",
                             "PRIVACY_POLICY", "RESET_PROGRESS", "RESTART", "LEVEL", "NEXT", "CONTINUE",
                             "RETRY", "NO_THANKS", "LEVEL_COMPLETE", "LEVEL_FAILED", "TAP_TO_PLAY"})
        EXPECT_NE(l10n.GetTranslation(term), term) << term;
    // No text may be missing: the English fallback would hide it in the game.
    CsvTable table = ParseCsv(*ReadTextAsset(path));
    // Row 0 holds the language names and column 0 the terms, so both loops start at 1 and use
    // those headers to say which text is empty.
    for (size_t r = 1; r < table.rows.size(); ++r)
        for (size_t c = 1; c < table.rows[r].size(); ++c)
            EXPECT_NE(table.rows[r][c], "") << table.rows[r][0] << " in " << table.rows[0][c];
}

}  // namespace
}  // namespace platform
