/*
 * Checks the pure rectangle arithmetic with plain values, without a scene or canvas. ComputeRect
 * turns a parent rectangle and a RectLayout into a child rectangle, and its result can serve as
 * the parent of the next call. The other tests cover setting a layout from an inset, scaling a
 * mapping about a point, and deriving the canvas scale from the screen size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/rect_math.h"

using namespace platform;

namespace {

// Compares with a small tolerance because anchors such as 0.1 have no exact float value.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, const char* name) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << name;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << name;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << name;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << name;
}

// The layout is filled by position, so its five pairs must stay in the order given beside the
// field.
struct RectCase {
    const char* name;
    RectLayout layout;  // anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta
    glm::vec2 min, max;
};

// The size is the anchor span plus sizeDelta, and the pivot point sits at the same fraction of the
// anchor span, moved by anchoredPosition. In the last case the anchors span 100 to 300 by 400 to
// 800, so the size is 210 x 420; pivot (0, 1) lands on (105, 795), giving y 375 to 795.
TEST(RectMathTest, RectanglesFromAnchorsPivotPositionAndSize) {
    const UiRect parent{{0, 0}, {1000, 2000}};
    const RectCase cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {450, 975}, {550, 1025}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20}, {990, 1980}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}}, {790, 1890}, {990, 1990}},
        {"bottom-left offset", {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 100}}, {30, 40}, {130, 140}},
        {"horizontal band", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {-100, 80}}, {50, 1060}, {950, 1140}},
        {"pivot left of a top-right anchor", {{1, 1}, {1, 1}, {0, 0.5f}, {0, 0}, {1000, 4000}}, {1000, 0},
         {2000, 4000}},
        {"pivot right of a bottom-left anchor", {{0, 0}, {0, 0}, {1, 0.5f}, {0, 0}, {1000, 4000}}, {-1000, -2000},
         {0, 2000}},
        {"anchors apart, pivot off-centre", {{0.1f, 0.2f}, {0.3f, 0.4f}, {0, 1}, {5, -5}, {10, 20}}, {105, 375},
         {315, 795}},
    };
    for (const auto& c : cases) ExpectRect(ComputeRect(parent, c.layout), c.min, c.max, c.name);
}

TEST(RectMathTest, NestedRectanglesFollowTheirParents) {
    UiRect screen{{0, 0}, {1080, 1920}};
    RectLayout panel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {800, 600}};
    RectLayout inset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}};
    RectLayout badge{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}};
    UiRect p = ComputeRect(screen, panel);
    // The stretched inset loses 40 in each direction, shared by the central pivot as 20 per side.
    UiRect i = ComputeRect(p, inset);
    UiRect b = ComputeRect(i, badge);
    ExpectRect(p, {140, 860}, {940, 1460}, "panel");
    ExpectRect(i, {160, 880}, {920, 1440}, "inset");
    ExpectRect(b, {870, 1390}, {920, 1440}, "badge");
}

TEST(RectMathTest, InsetAndSizeMeasureFromTheLeftAndTop) {
    const UiRect parent{{0, 0}, {1000, 2000}};
    RectLayout l;
    l.pivot = {0.25f, 0.8f};
    // Axis 0 measures from the left edge and axis 1 from the top: 2000 - 20 gives a top of 1980
    // and a bottom of 1930. The uneven pivot shows that the result does not depend on it.
    SetInsetAndSize(l, 0, 10, 100);
    SetInsetAndSize(l, 1, 20, 50);
    ExpectRect(ComputeRect(parent, l), {10, 1930}, {110, 1980}, "inset");
    RectLayout stretched{{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // The x anchors span the parent's 1000, so a width of 900 needs -100; the y anchors coincide,
    // so the delta is the height itself.
    EXPECT_EQ(SizeDeltaFor(stretched, {1000, 2000}, {900, 60}), glm::vec2(-100, 60));
}

TEST(RectMathTest, ScaledMappingGrowsAboutThePivot) {
    UiMapping m{{0.5f, 0.5f}, {10, 20}};
    UiMapping scaled = m.ScaledAbout({100, 100}, {2, 2});
    EXPECT_EQ(scaled.Apply(glm::vec2(100, 100)), m.Apply(glm::vec2(100, 100)));
    // A point 50 right of the pivot lands where the unscaled mapping puts one 100 right of it.
    EXPECT_EQ(scaled.Apply(glm::vec2(150, 100)), m.Apply(glm::vec2(200, 100)));
}

// The match value blends the width and height ratios as a geometric mean: 0 takes the width ratio,
// 1 the height ratio, 0.5 the square root of their product. A zero dimension yields 1, so code
// that divides by the scale still gets finite numbers.
TEST(RectMathTest, CanvasScaleMatchesWidthAndHeightHalfAndHalf) {
    struct { glm::vec2 screen; float match; float expected; } cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{2160, 3840}, 0.5f, 2.0f},
        {{768, 1024}, 0.5f, std::sqrt(768.0f / 1080.0f * 1024.0f / 1920.0f)},  // 3:4
        {{1080, 2520}, 0.5f, std::sqrt(2520.0f / 1920.0f)},                    // 9:21
        {{540, 1920}, 0.0f, 0.5f},                                             // width only
        {{540, 1920}, 1.0f, 1.0f},                                             // height only
        {{0, 100}, 0.5f, 1.0f},                                                // minimised window
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CanvasScaleFactor(c.screen, kReferenceResolution, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y;
    }
}

}  // namespace
