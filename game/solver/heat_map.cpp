/*
 * Paints solver results into pixel images: one level's taps as a tinted grid over its frame, and a
 * page of shrunken maps with a win-share bar under each. Drawing goes through Fill and Blend,
 * which clip to the image, except for the thumbnails, whose pixels are written straight into a
 * page sized to hold them. SummaryPage matches maps, reports and keepsRules by index, so the three
 * lists must share one order.
 */
#include "game/solver/heat_map.h"

#include <algorithm>

using platform::PixelImage;

namespace {

struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kWin{0.15f, 0.85f, 0.3f, 0.55f};
constexpr Rgba kLose{0.9f, 0.2f, 0.2f, 0.35f};
constexpr Rgba kMiss{0.45f, 0.5f, 0.6f, 0.15f};
constexpr Rgba kNoLaunch{0.95f, 0.85f, 0.3f, 0.3f};  // a button took the tap
constexpr Rgba kLine{0.0f, 0.0f, 0.0f, 0.35f};

// Mixes by c.a and rounds to nearest: kWin's green over grey 40 gives 40 * 0.45 + 216.75 * 0.55 =
// 137.2, stored as 137. The pixel's own alpha plays no part and becomes opaque.
void Blend(PixelImage& img, int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    const float src[3] = {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] * (1.0f - c.a) + src[i] * c.a + 0.5f);
    p[3] = 255;
}

// Rectangle in image rows (top row 0).
void Fill(PixelImage& img, int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) Blend(img, x, y, c);
}

PixelImage Blank(int w, int h, uint8_t grey) {
    PixelImage img;
    img.width = w, img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, grey);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

Rgba ColourOf(TapOutcome o) {
    return o == TapOutcome::Win ? kWin : o == TapOutcome::Lose ? kLose : o == TapOutcome::NoLaunch ? kNoLaunch : kMiss;
}

}  // namespace

PixelImage HeatMap(const PixelImage& frame, int width, int height, const LevelReport& r) {
    PixelImage img = frame.Empty() ? Blank(width, height, 40) : frame;
    // Guards the divisions below; without a grid the plain picture comes back.
    if (r.columns <= 0 || r.rows <= 0) return img;
    for (const TapRecord& t : r.taps) {
        // Rows count from the bottom of the screen, image rows from the top.
        const int x0 = t.column * img.width / r.columns, x1 = (t.column + 1) * img.width / r.columns;
        // Edges come from the running product, not from a rounded cell size, so neighbours meet
        // without gaps: 100 pixels in 3 rows give row 0 the span 67 to 100, row 1 34 to 67 and row
        // 2 0 to 34.
        const int y0 = img.height - (t.row + 1) * img.height / r.rows, y1 = img.height - t.row * img.height / r.rows;
        Fill(img, x0, y0, x1, y1, ColourOf(t.result.outcome));
        Fill(img, x0, y0, x1, y0 + 1, kLine);
        Fill(img, x0, y0, x0 + 1, y1, kLine);
    }
    return img;
}

PixelImage SummaryPage(const std::vector<PixelImage>& maps, const std::vector<LevelReport>& reports,
                       const std::vector<bool>& keepsRules, double limit) {
    constexpr int kPerRow = 5, kScale = 4, kPad = 12, kBar = 12, kBorder = 4;
    int thumbW = 135, thumbH = 240;
    // The last map that is not empty sets the thumbnail size for the whole page; 135 x 240 stands
    // when there is none.
    for (const PixelImage& m : maps)
        if (!m.Empty()) thumbW = m.width / kScale, thumbH = m.height / kScale;
    const int n = static_cast<int>(maps.size());
    // Rounds up: 7 maps make 5 columns and 2 rows, and no maps still leave room for one cell.
    const int cols = std::max(1, std::min(n, kPerRow)), rows = std::max(1, (n + kPerRow - 1) / kPerRow);
    const int cellW = thumbW + 2 * kBorder + kPad, cellH = thumbH + 2 * kBorder + kBar + 2 * kPad;
    PixelImage page = Blank(cols * cellW + kPad, rows * cellH + kPad, 24);
    for (int i = 0; i < n; ++i) {
        const int ox = kPad + (i % kPerRow) * cellW, oy = kPad + (i / kPerRow) * cellH;
        const bool ok = i < static_cast<int>(keepsRules.size()) && keepsRules[i];
        // Fills the whole framed area; the thumbnail then covers the inside and leaves a border of
        // 4. An empty map stays a solid block of this colour.
        Fill(page, ox, oy, ox + thumbW + 2 * kBorder, oy + thumbH + 2 * kBorder,
             ok ? Rgba{0.2f, 0.8f, 0.3f, 1} : Rgba{0.9f, 0.2f, 0.2f, 1});
        const PixelImage& m = maps[i];
        for (int y = 0; y < thumbH; ++y)
            for (int x = 0; x < thumbW; ++x) {
                uint8_t* dst = &page.rgba[(static_cast<size_t>(oy + kBorder + y) * page.width + ox + kBorder + x) * 4];
                if (m.Empty()) continue;
                // Box filter over the scaled-down block.
                int sum[3] = {0, 0, 0};
                for (int dy = 0; dy < kScale; ++dy)
                    for (int dx = 0; dx < kScale; ++dx) {
                        // The clamp repeats the last row or column when a map is smaller than the
                        // one that set the thumbnail size.
                        const int sx = std::min(m.width - 1, x * kScale + dx), sy = std::min(m.height - 1, y * kScale + dy);
                        const uint8_t* s = &m.rgba[(static_cast<size_t>(sy) * m.width + sx) * 4];
                        for (int c = 0; c < 3; ++c) sum[c] += s[c];
                    }
                for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(sum[c] / (kScale * kScale));
                dst[3] = 255;
            }
        // The bar: grey track, green share of moving taps that win, white tick at the limit.
        const int by = oy + thumbH + 2 * kBorder + kPad / 2, bw = thumbW + 2 * kBorder;
        Fill(page, ox, by, ox + bw, by + kBar, {0.35f, 0.35f, 0.4f, 1});
        const double share = i < static_cast<int>(reports.size()) ? reports[i].movingWinShare : 0;
        Fill(page, ox, by, ox + static_cast<int>(bw * share), by + kBar, {0.15f, 0.85f, 0.3f, 1});
        const int tick = ox + static_cast<int>(bw * limit);
        Fill(page, tick - 1, by - 3, tick + 1, by + kBar + 3, {1, 1, 1, 1});
    }
    return page;
}
