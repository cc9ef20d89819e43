/*
 * Changes part of a graphic's colour by reading it and writing it back whole, sets canvas group
 * input flags, and searches an object's components for its rectangle transform.
 */
#include "toolkit/core/utils/ui_extensions.h"

#include <typeinfo>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Orvane::Core::UIExtensions {

void SetAlpha(platform::Graphic& graphic, float value) {
    platform::Color c = graphic.GetColor();
    // Not clamped here; 1.5 is passed on as 1.5.
    c.a = value;
    graphic.SetColor(c);
}

void SetColorButKeepCurrentAlpha(platform::Graphic& graphic, const platform::Color& col) {
    graphic.SetColor({col.r, col.g, col.b, graphic.GetColor().a});
}

void SetState(platform::CanvasGroup& group, bool interactions, bool blockRaycasts) {
    group.SetInteractable(interactions);
    group.SetBlocksRaycasts(blockRaycasts);
}

platform::RectTransform* ToRectTransform(const platform::Transform& transform) {
    for (const auto& c : transform.GetGameObject().Components()) {
        const platform::Component& component = *c;
        // typeid compares the dynamic type, so a class derived from RectTransform is passed over,
        // and the exact match is what justifies the unchecked static_cast.
        if (typeid(component) == typeid(platform::RectTransform) && !component.IsDestroying())
            return static_cast<platform::RectTransform*>(c.get());
    }
    return nullptr;
}

}  // namespace Orvane::Core::UIExtensions
