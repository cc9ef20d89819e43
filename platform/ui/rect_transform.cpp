/*
 * Keeps an element's layout inputs next to the results of its last layout pass. SetLayout writes
 * the inputs, which VisitFields exposes, while SetLayoutResult writes the computed values that
 * ScreenToLocalPoint and DumpState read. Both setters compare before storing, so repeating the
 * same layout marks no change.
 */
#include "platform/ui/rect_transform.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/core/changes.h"

namespace platform {

void RectTransform::SetLayout(const RectLayout& l) {
    if (l.anchorMin != _anchorMin || l.anchorMax != _anchorMax || l.pivot != _pivot ||
        l.anchoredPosition != _anchoredPosition || l.sizeDelta != _sizeDelta)
        Changes::Mark();
    _anchorMin = l.anchorMin;
    _anchorMax = l.anchorMax;
    _pivot = l.pivot;
    _anchoredPosition = l.anchoredPosition;
    _sizeDelta = l.sizeDelta;
}

void RectTransform::SetLayoutResult(const UiRect& rect, const UiRect& screenRect, const UiMapping& toScreen,
                                    glm::vec2 pivot, float opacity, Canvas* canvas) {
    // A stretched element's natural size is its last rectangle, so a new one is a change.
    if (!(rect == _rect)) Changes::Mark();
    // Only the canvas-space rectangle is compared above; a new mapping, opacity or canvas alone is
    // stored without a mark.
    _rect = rect;
    _screenRect = screenRect;
    _toScreen = toScreen;
    _pivotPoint = pivot;
    _opacity = opacity;
    _canvas = canvas;
}

bool RectTransform::ScreenToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    // A zero scale on either axis has no inverse. On failure `local` keeps the caller's value.
    if (!_canvas || _toScreen.scale.x == 0.0f || _toScreen.scale.y == 0.0f) return false;
    // Undoes p * scale + offset: screen 250 with offset 50 and scale 2 gives 100, and a pivot at
    // 80 makes the result 20.
    local = (screen - _toScreen.offset) / _toScreen.scale - _pivotPoint;
    return true;
}

void RectTransform::SetAsLastSibling() { GetTransform().SetAsLastSibling(); }

void RectTransform::VisitFields(FieldVisitor& v) {
    v("_anchorMin", _anchorMin);
    v("_anchorMax", _anchorMax);
    v("_pivot", _pivot);
    v("_anchoredPosition", _anchoredPosition);
    v("_sizeDelta", _sizeDelta);
}

void RectTransform::DumpState(nlohmann::json& out) const {
    out["screenRect"] = {_screenRect.min.x, _screenRect.min.y, _screenRect.max.x, _screenRect.max.y};
    out["opacity"] = _opacity;
    out["active"] = GetGameObject().ActiveInHierarchy();
    out["onCanvas"] = _canvas != nullptr;
    if (const Text* text = GetGameObject().GetComponent<Text>()) out["text"] = text->ShownText();
}

}  // namespace platform
