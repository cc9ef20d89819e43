/*
 * Turns UTF-8 text in reading order into text that can be drawn code point by code point from the
 * left. FixRightToLeft decodes the text, lets ShapeArabic pick the joined letter forms, puts each
 * line through Reorder and encodes the result. Shaping has to come before reordering, because it
 * looks at neighbours in reading order. The form table serves both steps of shaping: it decides
 * whether a letter connects and which code point is written. No state is kept between calls.
 */
#include "platform/services/rtl_fix.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

// How a code point connects to its neighbours in reading order. Dual joins on both sides, Right
// only to the letter before it, and Causing makes its neighbours join while staying unchanged
// itself. Transparent is skipped in the search for a neighbour, and None breaks the join.
enum class Joining { None, Right, Dual, Causing, Transparent };

// Presentation forms of one letter; 0 where the letter has no such form
// (right-joining letters have no initial or medial form).
struct Forms {
    char32_t letter, isolated, final, initial, medial;
};

// The zeros matter, since JoiningOf derives the joining type from them. The size must match the
// number of rows: too large a number compiles and leaves rows of zeros at the end.
constexpr std::array<Forms, 44> kForms{{
    {0x0621, 0xFE80, 0, 0, 0},                   // hamza
    {0x0622, 0xFE81, 0xFE82, 0, 0},              // alef with madda
    {0x0623, 0xFE83, 0xFE84, 0, 0},              // alef with hamza above
    {0x0624, 0xFE85, 0xFE86, 0, 0},              // waw with hamza
    {0x0625, 0xFE87, 0xFE88, 0, 0},              // alef with hamza below
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},    // yeh with hamza
    {0x0627, 0xFE8D, 0xFE8E, 0, 0},              // alef
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},    // beh
    {0x0629, 0xFE93, 0xFE94, 0, 0},              // teh marbuta
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98},    // teh
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},    // theh
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},    // jeem
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},    // hah
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},    // khah
    {0x062F, 0xFEA9, 0xFEAA, 0, 0},              // dal
    {0x0630, 0xFEAB, 0xFEAC, 0, 0},              // thal
    {0x0631, 0xFEAD, 0xFEAE, 0, 0},              // reh
    {0x0632, 0xFEAF, 0xFEB0, 0, 0},              // zain
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},    // seen
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},    // sheen
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},    // sad
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},    // dad
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},    // tah
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},    // zah
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},    // ain
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0},    // ghain
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},    // feh
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8},    // qaf
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},    // kaf
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},    // lam
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},    // meem
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},    // noon
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},    // heh
    {0x0648, 0xFEED, 0xFEEE, 0, 0},              // waw
    {0x0649, 0xFEEF, 0xFEF0, 0, 0},              // alef maksura
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},    // yeh
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},    // peh
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},    // tcheh
    {0x0698, 0xFB8A, 0xFB8B, 0, 0},              // jeh
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},    // keheh
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95},    // gaf
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},    // farsi yeh
    {0x0671, 0xFB50, 0xFB51, 0, 0},              // alef wasla
    {0x06C0, 0xFBA4, 0xFBA5, 0, 0},              // heh with yeh above
}};

// Lam followed by one of these alefs becomes one ligature.
struct LamAlef {
    char32_t alef, isolated, final;
};
constexpr std::array<LamAlef, 4> kLamAlef{{
    {0x0622, 0xFEF5, 0xFEF6},
    {0x0623, 0xFEF7, 0xFEF8},
    {0x0625, 0xFEF9, 0xFEFA},
    {0x0627, 0xFEFB, 0xFEFC},
}};
constexpr char32_t kLam = 0x0644;
constexpr char32_t kTatweel = 0x0640;

const Forms* FindForms(char32_t c) {
    for (auto& f : kForms)
        if (f.letter == c) return &f;
    return nullptr;
}

const LamAlef* FindLamAlef(char32_t alef) {
    for (auto& l : kLamAlef)
        if (l.alef == alef) return &l;
    return nullptr;
}

// Combining marks, Arabic and general. They do not interrupt joining, and Reorder keeps them
// behind their base.
bool IsMark(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) ||
           (c >= 0x0300 && c <= 0x036F);
}

Joining JoiningOf(char32_t c) {
    if (IsMark(c)) return Joining::Transparent;
    if (c == kTatweel) return Joining::Causing;
    const Forms* f = FindForms(c);
    // Hamza has no final form and gives None, alef has a final but no initial form and gives
    // Right, and beh has both and gives Dual.
    if (!f || !f->final) return Joining::None;
    return f->initial ? Joining::Dual : Joining::Right;
}

bool IsArabicDigit(char32_t c) {
    return (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool IsStrongRtl(char32_t c) {
    // These digits lie inside the first range below, so they must be ruled out first; otherwise
    // they would end a left-to-right run.
    if (IsArabicDigit(c)) return false;
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

// Letters and digits that read left to right inside right-to-left text.
bool IsStrongLtr(char32_t c) {
    // U+00D7 and U+00F7, the multiplication and division signs, sit among the Latin letters but
    // are left out, so they do not start a run.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0x00C0 && c <= 0x02AF && c != 0x00D7 && c != 0x00F7) ||
           (c >= 0x0370 && c <= 0x04FF) || IsArabicDigit(c);
}

// Reversing a line moves an opening bracket to the right of its content, where the closing shape
// is needed.
char32_t Mirror(char32_t c) {
    switch (c) {
        case '(': return ')';
        case ')': return '(';
        case '[': return ']';
        case ']': return '[';
        case '{': return '}';
        case '}': return '{';
        case '<': return '>';
        case '>': return '<';
        case 0x00AB: return 0x00BB;  // « »
        case 0x00BB: return 0x00AB;
        default: return c;
    }
}

// One line into visual order.
std::u32string Reorder(std::u32string_view line) {
    // Clusters: a base and the marks that follow it.
    std::vector<std::u32string_view> clusters;
    // The first code point of a cluster is taken as its base whatever it is, so a mark at the
    // start of a line forms a cluster too and nothing is lost.
    for (size_t i = 0; i < line.size();) {
        size_t j = i + 1;
        while (j < line.size() && IsMark(line[j])) ++j;
        clusters.push_back(line.substr(i, j - i));
        i = j;
    }
    // Segments in logical order: a left-to-right run stays whole, every
    // other cluster stands alone.
    std::vector<std::u32string> segments;
    for (size_t k = 0; k < clusters.size();) {
        if (!IsStrongLtr(clusters[k][0])) {
            std::u32string single(clusters[k]);
            // Only clusters outside a run are mirrored; brackets inside a run keep their order and
            // so their shape.
            single[0] = Mirror(single[0]);
            segments.push_back(std::move(single));
            ++k;
            continue;
        }
        // The run looks ahead to the next right-to-left letter but ends at the last left-to-right
        // cluster found. Spaces and punctuation between two such clusters belong to the run, while
        // trailing ones are placed separately.
        size_t last = k;
        for (size_t j = k + 1; j < clusters.size() && !IsStrongRtl(clusters[j][0]); ++j)
            if (IsStrongLtr(clusters[j][0])) last = j;
        std::u32string run;
        for (size_t j = k; j <= last; ++j) run += clusters[j];
        segments.push_back(std::move(run));
        k = last + 1;
    }
    std::u32string out;
    // With X for a Hebrew letter, "X (v2)" gives the segments "X", " ", ")", "v2", "(", and from
    // the back they read "(v2) X".
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) out += *it;
    return out;
}

}  // namespace

std::u32string ShapeArabic(std::u32string_view text) {
    // The joining type of the nearest code point in the given direction that is not a mark, or
    // None at the end of the text. The index is signed so that stepping back from 0 gives -1 and
    // ends the loop.
    auto neighbour = [&](size_t i, int step) -> Joining {
        for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(text.size());
             j += step) {
            Joining k = JoiningOf(text[j]);
            if (k != Joining::Transparent) return k;
        }
        return Joining::None;
    };
    auto nextLetter = [&](size_t i) -> size_t {
        size_t j = i + 1;
        while (j < text.size() && IsMark(text[j])) ++j;
        return j;
    };

    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        Joining kind = JoiningOf(c);
        // Everything that does not join backwards is copied unchanged, apart from hamza, which
        // gets its isolated form. Marks and tatweel also pass through here.
        if (kind != Joining::Right && kind != Joining::Dual) {
            const Forms* lone = FindForms(c);  // hamza: only an isolated form
            out += lone ? lone->isolated : c;
            continue;
        }
        Joining before = neighbour(i, -1);
        // A Right letter does not connect onward, so the letter after an alef starts a new joined
        // group.
        bool joinsBefore = before == Joining::Dual || before == Joining::Causing;
        size_t next = nextLetter(i);
        // Lam and alef are tested before the ordinary forms because two letters become one code
        // point. Lam U+0644 with alef U+0627 gives U+FEFB, or U+FEFC when the letter before joins.
        if (c == kLam && next < text.size()) {
            if (const LamAlef* ligature = FindLamAlef(text[next])) {
                out += joinsBefore ? ligature->final : ligature->isolated;
                out.append(text.substr(i + 1, next - i - 1));  // marks on the lam
                // Skips the alef, which the ligature already contains; marks after it are copied
                // by the next rounds.
                i = next;
                continue;
            }
        }
        Joining after = neighbour(i, +1);
        bool joinsAfter = kind == Joining::Dual &&
                          (after == Joining::Dual || after == Joining::Right || after == Joining::Causing);
        const Forms* f = FindForms(c);
        // For beh, alef, beh: the first beh joins only forward and gives the initial U+FE91, alef
        // joins back and gives the final U+FE8E, and the last beh stands after a Right letter and
        // gives the isolated U+FE8F.
        out += joinsBefore && joinsAfter ? f->medial
               : joinsBefore             ? f->final
               : joinsAfter              ? f->initial
                                         : f->isolated;
    }
    return out;
}

std::string FixRightToLeft(std::string_view text) {
    std::u32string shaped = ShapeArabic(DecodeUtf8(text));
    std::u32string out;
    size_t start = 0;
    while (true) {
        // Each line is reversed on its own, so the order of lines stays. Empty text and a trailing
        // line break both lead to an empty last line, which Reorder returns empty.
        size_t end = shaped.find(U'\n', start);
        std::u32string_view line(shaped.data() + start,
                                 (end == std::u32string::npos ? shaped.size() : end) - start);
        out += Reorder(line);
        if (end == std::u32string::npos) break;
        out += U'\n';
        start = end + 1;
    }
    return EncodeUtf8(out);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length; 0 marks a byte that cannot start a
        // sequence, such as a stray continuation byte.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            unsigned char cont = static_cast<unsigned char>(text[i + k]);
            ok = (cont & 0xC0) == 0x80;
            // Each continuation byte adds six bits: D8 A7 starts as 0x18 and becomes 0x600 | 0x27,
            // which is U+0627.
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still read: D8 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out += c;
        i += length;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Presentation forms fall in this three-byte range: U+FEFB is written as EF BB BB.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace platform
