/*
 * Turns anchors, pivot, position and size delta into rectangles, and wanted sizes back into layout
 * values, keeping no state. PivotPoint finds where the pivot lands, and ComputeRect spreads the
 * size around that point.
 */
#include "platform/ui/rect_math.h"

#include <cmath>

namespace platform {

namespace {
glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) { return a + (b - a) * t; }
}  // namespace

glm::vec2 PivotPoint(const UiRect& parent, const RectLayout& l) {
    glm::vec2 ps = parent.Size();
    glm::vec2 aMin = parent.min + l.anchorMin * ps;
    glm::vec2 aMax = parent.min + l.anchorMax * ps;
    return Lerp(aMin, aMax, l.pivot) + l.anchoredPosition;
}

UiRect ComputeRect(const UiRect& parent, const RectLayout& l) {
    glm::vec2 size = (l.anchorMax - l.anchorMin) * parent.Size() + l.sizeDelta;
    // Parent 0 to 200 wide, anchors 0 and 1, size delta -20, pivot 0.5: the size is 180, the pivot
    // lands at 100 and min is 10.
    glm::vec2 min = PivotPoint(parent, l) - size * l.pivot;
    return {min, min + size};
}

glm::vec2 SizeDeltaFor(const RectLayout& l, glm::vec2 parentSize, glm::vec2 size) {
    return size - (l.anchorMax - l.anchorMin) * parentSize;
}

void SetInsetAndSize(RectLayout& l, int axis, float inset, float size) {
    // x measures from the left edge, y from the top edge.
    float edge = axis == 0 ? 0.0f : 1.0f;
    l.anchorMin[axis] = edge;
    l.anchorMax[axis] = edge;
    l.sizeDelta[axis] = size;
    float pivotFromEdge = axis == 0 ? l.pivot[axis] * size : (1.0f - l.pivot[axis]) * size;
    float offset = inset + pivotFromEdge;
    // y points up, so going down from the top edge is negative: inset 10, size 40 and pivot 0.5
    // give -30.
    l.anchoredPosition[axis] = axis == 0 ? offset : -offset;
}

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    float logW = std::log(screen.x / reference.x);
    float logH = std::log(screen.y / reference.y);
    // Blending logarithms gives a geometric mean: ratios 2 and 0.5 at match 0.5 cancel out to a
    // scale of 1.
    return std::exp(logW + (logH - logW) * match);
}

}  // namespace platform
