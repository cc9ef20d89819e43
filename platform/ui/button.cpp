/*
 * Runs a button's click: a pointer click reaches Click only while the button is interactable,
 * whereas code calling Click directly skips that test. Scene-file calls run first, then the
 * listeners.
 */
#include "platform/ui/button.h"

#include <exception>

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/field_visitor.h"

namespace platform {

void Button::Click() {
    std::string source = "Button " + GetGameObject().HierarchyPath();
    EventStream::Emit("ui_click", {{"object", GetGameObject().HierarchyPath()}});
    InvokeAll(_onClick, source);
    auto listeners = _listeners;  // a listener may add or clear listeners
    // Catching inside the loop lets the remaining listeners run after one throws a std::exception.
    for (auto& l : listeners) {
        try {
            if (l) l();
        } catch (const std::exception& e) {
            Log::Exception(e, source + " click listener");
        }
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) Click();
}

void Button::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v("_onClick", _onClick);
}

}  // namespace platform
