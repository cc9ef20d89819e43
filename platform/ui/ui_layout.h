#pragma once
// The layout pass: every root canvas, in sort order, walked in sibling order.
// Content-size fitters and layout groups are applied on the way down; each
// element's rectangle, screen rectangle and opacity are stored on its
// RectTransform and listed here in draw order.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/ui/graphic.h"

namespace platform {

class Canvas;
class GameObject;
class RectTransform;

struct UiElement {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null: a plain object, laid out as its parent's full area
    Canvas* canvas = nullptr;       // the root canvas it is drawn with
    UiDrawContext ctx;
    UiRect screenRect;
    size_t subtreeEnd = 0;          // index one past its last descendant
};

struct UiFrame {
    glm::vec2 screen{0.0f};
    std::vector<UiElement> elements;
};

class UiLayout {
public:
    // Lays out every enabled root canvas for a screen of this size.
    static UiFrame Run(glm::vec2 screenPixels);
    // The same into `frame` (its buffers are reused: no allocation once grown).
    static void Run(glm::vec2 screenPixels, UiFrame& frame);
    // Canvases that are not inside another canvas, in drawing order.
    static std::vector<Canvas*> RootCanvases();
    static void RootCanvases(std::vector<Canvas*>& out);  // into `out`, cleared first
    // The content's preferred and minimum size on one axis (0 = x, 1 = y), canvas units;
    // `width` is the width the element will have, for text that wraps.
    static float Preferred(GameObject& go, int axis, float width, float canvasScale);
    static float Minimum(GameObject& go, int axis);
};

}  // namespace platform
