#pragma once
// RectTransform: an interface element's rectangle, next to the object's
// Transform (whose local scale scales the element about its pivot). The
// interface system lays every element out once per frame and keeps the
// results here: the rectangle in canvas units, on screen, and the opacity.
#include "platform/core/changes.h"
#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect_math.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 v) { Changes::Set(_anchorMin, v); }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 v) { Changes::Set(_anchorMax, v); }
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 v) { Changes::Set(_pivot, v); }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 v) { Changes::Set(_anchoredPosition, v); }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 v) { Changes::Set(_sizeDelta, v); }
    RectLayout Layout() const { return {_anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta}; }
    void SetLayout(const RectLayout& l);

    // Draw order is sibling order: moves this element to be drawn last among its siblings.
    void SetAsLastSibling();

    // From the last layout pass (UiSystem::UpdateLayout): the rectangle in canvas units
    // (its parent's space), on screen in pixels, and the opacity after every group above.
    const UiRect& Rect() const { return _rect; }
    const UiRect& ScreenRect() const { return _screenRect; }
    // Canvas units of this element's space -> screen pixels (canvas scale and every scale above).
    const UiMapping& ToScreen() const { return _toScreen; }
    // A screen point in this element's space, relative to its pivot (canvas units);
    // false when the element has not been laid out on a canvas.
    bool ScreenToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    float EffectiveOpacity() const { return _opacity; }
    Canvas* GetCanvas() const { return _canvas; }

    // Internal: the layout pass stores its results here.
    void SetLayoutResult(const UiRect& rect, const UiRect& screenRect, const UiMapping& toScreen, glm::vec2 pivot,
                         float opacity, Canvas* canvas);

    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};

    UiRect _rect;
    UiRect _screenRect;
    UiMapping _toScreen;
    glm::vec2 _pivotPoint{0.0f};
    float _opacity = 1.0f;
    Canvas* _canvas = nullptr;
};

}  // namespace platform
