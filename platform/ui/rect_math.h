#pragma once
// Interface rectangles: an element is placed inside its parent's rectangle by
// two anchors (fractions of the parent, (0,0) bottom-left, (1,1) top-right), a
// pivot (fraction of its own size), an anchored position (pivot offset from the
// anchor point) and a size delta (size beyond the anchors' span). y points up.
#include <glm/vec2.hpp>

namespace platform {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
};

// The element's rectangle in its parent's space.
UiRect ComputeRect(const UiRect& parent, const RectLayout& layout);
// Where the pivot lands in the parent's space.
glm::vec2 PivotPoint(const UiRect& parent, const RectLayout& layout);
// Size delta that gives the element `size` (on both axes) inside a parent of `parentSize`.
glm::vec2 SizeDeltaFor(const RectLayout& layout, glm::vec2 parentSize, glm::vec2 size);
// Places the element on one axis (0 = x, 1 = y) at `inset` from the parent's
// left (x) or top (y) edge with `size`, as layout groups do.
void SetInsetAndSize(RectLayout& layout, int axis, float inset, float size);

// A 2D mapping p -> p * scale + offset, from an element's space to screen pixels.
struct UiMapping {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
    UiRect Apply(const UiRect& r) const { return {Apply(r.min), Apply(r.max)}; }
    // This mapping after scaling by `s` about point `about` (in this mapping's input space).
    UiMapping ScaledAbout(glm::vec2 about, glm::vec2 s) const {
        return {scale * s, offset + scale * (about - about * s)};
    }
};

// Canvas scaler: reference 1080x1920, width and height matched half and half.
constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};
float CanvasScaleFactor(glm::vec2 screenPixels, glm::vec2 reference = kReferenceResolution,
                        float matchWidthOrHeight = 0.5f);

}  // namespace platform
