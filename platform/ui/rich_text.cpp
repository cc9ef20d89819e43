/*
 * Turns label markup into styled runs in three passes: Tokenise cuts the string into text and
 * recognised tags, MatchTags marks the tags that pair up, and ParseRichText walks the tokens with
 * a stack of styles. Unpaired tags fall back to their source characters, so no input is rejected.
 * Tokens are views into the markup, which must outlive them; the returned runs own their text.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

namespace platform {

namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgba;
};
// Names are lower case because ParseColor lowers its input before comparing. Values are packed as
// 0xRRGGBBAA, the order FromRgba unpacks.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},     {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"clear", 0x00000000},  {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff},
    {"gray", 0x808080ff},   {"green", 0x008000ff},     {"grey", 0x808080ff},      {"lightblue", 0xadd8e6ff},
    {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},   {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},  {"orange", 0xffa500ff},    {"purple", 0x800080ff},    {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff}, {"teal", 0x008080ff},      {"white", 0xffffffff},     {"yellow", 0xffff00ff},
};

glm::vec4 FromRgba(unsigned v) {
    return glm::vec4(float((v >> 24) & 0xff), float((v >> 16) & 0xff), float((v >> 8) & 0xff),
                     float(v & 0xff)) / 255.0f;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // std::tolower is undefined for negative values other than EOF, so the character passes
    // through unsigned char first.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class TagKind { Bold, Color };

struct Token {
    std::string_view text;      // the source characters
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    glm::vec4 color{1.0f};
    bool matched = false;       // tags only: part of a balanced pair
};

// Recognises one of our tags in `tag` (which includes the angle brackets).
std::optional<Token> ParseTag(std::string_view tag) {
    // Tokenise passes at least the two brackets, so size - 2 cannot wrap around.
    std::string_view body = tag.substr(1, tag.size() - 2);
    Token t;
    t.text = tag;
    t.isTag = true;
    // Tag names must match exactly, case included, whereas colour values ignore case.
    if (body == "b") return t;
    if (body == "/b") {
        t.closing = true;
        return t;
    }
    t.kind = TagKind::Color;
    if (body == "/color") {
        t.closing = true;
        return t;
    }
    constexpr std::string_view prefix = "color=";
    if (body.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view value = body.substr(prefix.size());
    // Quotes are dropped only as a matching pair; the size check keeps a lone quote from counting
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!ParseColor(value, t.color)) return std::nullopt;
    return t;
}

std::vector<Token> Tokenise(std::string_view s) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) tokens.push_back({s.substr(textStart, end - textStart)});
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '<') continue;
        // Searching for either bracket leaves an opening one that is followed by another as text,
        // and the scan can still find a tag starting at the second.
        size_t close = s.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || s[close] != '>') continue;
        auto tag = ParseTag(s.substr(i, close - i + 1));
        if (!tag) continue;
        // Pending text goes out before the tag to keep source order. textStart moves only past
        // recognised tags, so a rejected one stays part of the text around it.
        flushText(i);
        tokens.push_back(*tag);
        i = close;
        textStart = close + 1;
    }
    flushText(s.size());
    return tokens;
}

// Pairs each closing tag with the innermost open tag if it is of the same kind;
// everything left unpaired is shown as text.
void MatchTags(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting for a partner. A closing tag of the other kind pops
    // nothing, so in the order b, color, /b, /color only the colour pair matches: /b meets the
    // open colour, and the bold tag stays unpaired.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

// `out` is written only on success, so a caller's default survives a failed parse.
bool ParseColor(std::string_view text, glm::vec4& out) {
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        unsigned v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return false;
            v = (v << 4) | unsigned(d);
        }
        // Six digits mean an opaque colour: ff8000 becomes 0xff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xffu;
        out = FromRgba(v);
        return true;
    }
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = std::find_if(std::begin(kNamedColors), std::end(kNamedColors),
                           [&](const NamedColor& n) { return n.name == lower; });
    if (it == std::end(kNamedColors)) return false;
    out = FromRgba(it->rgba);
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view markup) {
    std::vector<Token> tokens = Tokenise(markup);
    MatchTags(tokens);

    struct Style {
        bool bold = false;
        bool hasColor = false;
        glm::vec4 color{1.0f};
    };
    // The plain base style is never popped: MatchTags gives each matched closing tag one earlier
    // matched opening tag, so pushes and pops balance and back() stays valid.
    std::vector<Style> stack{Style{}};
    std::vector<TextRun> runs;
    auto append = [&](std::string_view text) {
        const Style& st = stack.back();
        // Merging also joins the text around an unpaired tag, and the tag itself, into one run,
        // since they share a style.
        if (!runs.empty() && runs.back().bold == st.bold && runs.back().hasColor == st.hasColor &&
            (!st.hasColor || runs.back().color == st.color)) {
            runs.back().text += text;
            return;
        }
        runs.push_back({std::string(text), st.bold, st.hasColor, st.hasColor ? st.color : glm::vec4(1.0f)});
    };
    for (const Token& t : tokens) {
        if (!t.isTag || !t.matched) {
            append(t.text);
        } else if (t.closing) {
            stack.pop_back();
        } else {
            // Starting from the enclosing style makes nesting add up: bold inside red is both.
            Style st = stack.back();
            if (t.kind == TagKind::Bold) {
                st.bold = true;
            } else {
                st.hasColor = true;
                st.color = t.color;
            }
            stack.push_back(st);
        }
    }
    return runs;
}

std::string StripRichText(std::string_view markup) {
    std::string out;
    // Uses the full parser, so unpaired tags remain in the result just as they do in the runs.
    for (const auto& run : ParseRichText(markup)) out += run.text;
    return out;
}

}  // namespace platform
