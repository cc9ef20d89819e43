// The web build's fonts keep only the characters of the game's texts and the
// ranges of web/font_ranges.txt (scripts/web/fonts.py). Arabic still shapes
// there only if every code point the right-to-left fix draws for an Arabic
// text is kept: this checks each one of terms.csv.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/services/csv.h"
#include "platform/services/rtl_fix.h"

namespace {

std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(QUELLIX_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Kept(char32_t c, const std::set<std::pair<char32_t, char32_t>>& ranges, const std::u32string& text) {
    for (auto& [a, b] : ranges)
        if (c >= a && c <= b) return true;
    return text.find(c) != std::u32string::npos;  // a character of the texts themselves
}

TEST(WebFontRanges, EveryShapedArabicFormOfTheTermsIsKept) {
    std::set<std::pair<char32_t, char32_t>> ranges;
    std::istringstream lines(ReadSource("web/font_ranges.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto dash = line.find('-');
        ASSERT_NE(dash, std::string::npos) << line;
        ranges.insert({static_cast<char32_t>(std::stoul(line.substr(0, dash), nullptr, 16)),
                       static_cast<char32_t>(std::stoul(line.substr(dash + 1), nullptr, 16))});
    }
    const platform::CsvTable table = platform::ParseCsv(ReadSource("assets/localization/terms.csv"));
    ASSERT_TRUE(table.error.empty()) << table.error;
    ASSERT_FALSE(table.rows.empty());
    int arabic = -1;
    for (size_t i = 0; i < table.rows[0].size(); ++i)
        if (table.rows[0][i] == "ar") arabic = static_cast<int>(i);
    ASSERT_GE(arabic, 0) << "terms.csv has no ar column";
    std::u32string allText = platform::DecodeUtf8(ReadSource("assets/localization/terms.csv"));
    int forms = 0;
    for (size_t r = 1; r < table.rows.size(); ++r) {
        if (static_cast<int>(table.rows[r].size()) <= arabic) continue;
        const std::u32string shaped = platform::DecodeUtf8(platform::FixRightToLeft(table.rows[r][arabic]));
        for (char32_t c : shaped) {
            if (c >= 0xFB50 && c <= 0xFEFF) ++forms;
            EXPECT_TRUE(Kept(c, ranges, allText)) << "U+" << std::hex << static_cast<unsigned>(c) << " of "
                                                  << table.rows[r][0] << " is not in the web fonts";
        }
    }
    EXPECT_GT(forms, 100) << "the Arabic terms should shape into presentation forms";
}

}  // namespace
