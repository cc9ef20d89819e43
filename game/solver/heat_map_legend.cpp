/*
 * Draws a report's outcome and mechanic counts into the bottom of an image without a font library.
 * Text looks up a bit string for a character and paints its set bits as squares through Box, which
 * blends pixel by pixel; DrawLegend lays out swatches and words by carrying forward the x that
 * Text returns. Sizes are multiples of one scale taken from the image width, so the strip grows
 * with the picture.
 */
#include "game/solver/heat_map_legend.h"

#include <algorithm>
#include <cctype>
#include <string>

using platform::PixelImage;

namespace {

// 3x5 glyphs, rows top to bottom, as 15 bits read left to right.
const char* Glyph(char c) {
    // The cast matters because toupper is undefined for negative char values. Lower case shares
    // the capitals' glyphs.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'A': return "010101111101101"; case 'B': return "110101110101110"; case 'C': return "011100100100011";
        case 'D': return "110101101101110"; case 'E': return "111100110100111"; case 'F': return "111100110100100";
        case 'G': return "011100101101011"; case 'H': return "101101111101101"; case 'I': return "111010010010111";
        case 'K': return "101101110101101"; case 'L': return "100100100100111"; case 'M': return "101111111101101";
        case 'N': return "110101101101101"; case 'O': return "010101101101010"; case 'P': return "110101110100100";
        case 'R': return "110101110101101"; case 'S': return "011100010001110"; case 'T': return "111010010010010";
        case 'U': return "101101101101111"; case 'V': return "101101101101010"; case 'W': return "101101111111101";
        case 'X': return "101101010101101"; case 'Y': return "101101010010010"; case 'Z': return "111001010100111";
        case 'J': return "001001001101010"; case 'Q': return "010101101110011";
        case '0': return "111101101101111"; case '1': return "010110010010111"; case '2': return "111001111100111";
        case '3': return "111001111001111"; case '4': return "101101111001001"; case '5': return "111100111001111";
        case '6': return "111100111101111"; case '7': return "111001001001001"; case '8': return "111101111101111";
        case '9': return "111101111001111"; case ':': return "000010000010000"; case '%': return "101001010100101";
        default: return nullptr;
    }
}

void Blend(PixelImage& img, int x, int y, LegendColour c) {
    // Box and Text do not clip, so this test is what cuts off text running past the right edge.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    const float src[3] = {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] * (1.0f - c.a) + src[i] * c.a + 0.5f);
    p[3] = 255;
}

void Box(PixelImage& img, int x0, int y0, int x1, int y1, LegendColour c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Blend(img, x, y, c);
}

// Returns the x after the text.
int Text(PixelImage& img, int x, int y, const std::string& text, int scale, LegendColour c) {
    for (char ch : text) {
        if (const char* bits = Glyph(ch))
            for (int i = 0; i < 15; ++i)
                if (bits[i] == '1') {
                    // Bit 7 is column 1, row 2, so at scale 2 its square starts at x + 2, y + 4.
                    const int px = x + (i % 3) * scale, py = y + (i / 3) * scale;
                    Box(img, px, py, px + scale, py + scale, c);
                }
        // Three columns and a gap. Characters without a glyph advance too, which is how a space
        // works.
        x += 4 * scale;
    }
    return x;
}

}  // namespace

LegendColour OutcomeColour(TapOutcome o) {
    switch (o) {
        case TapOutcome::Win: return {0.15f, 0.85f, 0.3f, 0.55f};
        case TapOutcome::Lose: return {0.9f, 0.2f, 0.2f, 0.35f};
        case TapOutcome::Undecided: return {1.0f, 0.85f, 0.1f, 0.6f};
        case TapOutcome::NoLaunch: return {0.55f, 0.85f, 1.0f, 0.3f};  // a button took the tap
        case TapOutcome::Miss: break;
    }
    return {0.45f, 0.5f, 0.6f, 0.15f};
}

void DrawLegend(PixelImage& img, const LevelReport& r) {
    // A width of 1080 gives scale 4, lines of 28 and padding of 8, so a strip 72 high. The floor
    // of 1 keeps images under 270 wide from getting a scale of zero and no text.
    const int scale = std::max(1, img.width / 270), line = 7 * scale, pad = 2 * scale;
    const int top = img.height - 2 * line - 2 * pad;
    Box(img, 0, top, img.width, img.height, {0.08f, 0.08f, 0.1f, 0.8f});
    const LegendColour white{1, 1, 1, 1};
    int counts[5] = {0, 0, 0, 0, 0};
    // The outcome's numeric value is the index, so TapOutcome must stay within 0 to 4; a further
    // outcome needs a longer array.
    for (const TapRecord& t : r.taps) ++counts[static_cast<int>(t.result.outcome)];
    int x = pad;
    const TapOutcome order[] = {TapOutcome::Win, TapOutcome::Lose, TapOutcome::Miss, TapOutcome::Undecided,
                                TapOutcome::NoLaunch};
    for (TapOutcome o : order) {
        LegendColour swatch = OutcomeColour(o);
        // Opaque here, so the swatch does not take on the dark strip beneath it.
        swatch.a = 1.0f;
        Box(img, x, top + pad, x + 5 * scale, top + pad + 5 * scale, swatch);
        x = Text(img, x + 7 * scale, top + pad, std::string(OutcomeName(o)) + " " + std::to_string(counts[static_cast<int>(o)]),
                 scale, white) + 3 * scale;
    }
    std::string setOff = "wins set off:";
    // Counts are matched to names by position, and the loop stops at the end of the shorter list.
    for (size_t m = 0; m < Mechanics().size() && m < r.winsSettingOff.size(); ++m)
        setOff += " " + Mechanics()[m] + " " + std::to_string(r.winsSettingOff[m]);
    Text(img, pad, top + pad + line, setOff, scale, white);
}
