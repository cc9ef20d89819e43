#pragma once
// Rich-text markup for labels: <b>...</b>, <color=NAME>...</color> and
// <color=#RRGGBB> / <color=#RRGGBBAA>, nested freely. A tag that is unknown,
// malformed or never closed (and a stray closing tag) stays as plain text.
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextRun {
    std::string text;
    bool bold = false;
    bool hasColor = false;      // false: the label's own colour
    glm::vec4 color{1.0f};      // straight alpha, 0..1

    bool operator==(const TextRun&) const = default;
};

// Splits `markup` into styled runs; neighbouring runs of the same style merge.
std::vector<TextRun> ParseRichText(std::string_view markup);
// The text without its tags (for dumps and comparisons).
std::string StripRichText(std::string_view markup);

// Colour names (lime, red, yellow, white, black, grey/gray, green, blue, cyan,
// aqua, magenta, fuchsia, orange, purple, brown, silver, maroon, navy, olive,
// teal, darkblue, lightblue, clear) and #RRGGBB / #RRGGBBAA.
bool ParseColor(std::string_view text, glm::vec4& out);

}  // namespace platform
