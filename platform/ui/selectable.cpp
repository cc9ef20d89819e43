/*
 * Tracks which elements are enabled and which finger holds each one, and turns that into a tint.
 * OnEnable and OnDisable maintain one static list shared by all instances, which AllEnabled
 * exposes. Pointer events set or clear the holding finger, and ApplyTint combines it with
 * IsInteractable to choose a colour.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/canvas_group.h"

namespace platform {

namespace {
std::vector<Selectable*>& List() {
    static std::vector<Selectable*> list;
    return list;
}
}  // namespace

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetGameObject());
}

void Selectable::OnPointerDown(const PointerEvent& e) { _pressedBy = e.fingerIndex; }

void Selectable::OnPointerUp(const PointerEvent&) { _pressedBy = -1; }

void Selectable::ApplyTint() {
    Graphic* g = _targetGraphic.GetOrNull();
    if (!g) return;
    // Disabled wins over pressed, so an element that stops being interactable while held shows the
    // disabled colour.
    const Color& c = !IsInteractable() ? _disabledColor : IsPressed() ? _pressedColor : _normalColor;
    g->SetTint(c.ToVec4());
}

const std::vector<Selectable*>& Selectable::AllEnabled() { return List(); }

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetGameObject().GetComponent<Graphic>();
}

// The list holds raw pointers, so destruction removes this one even if OnDisable has not run.
Selectable::~Selectable() { std::erase(List(), this); }

void Selectable::OnEnable() {
    if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}

void Selectable::OnDisable() {
    std::erase(List(), this);
    // Drops the press, so the element does not come back still held when it is enabled again.
    _pressedBy = -1;
    ApplyTint();
}

void Selectable::VisitFields(FieldVisitor& v) {
    v("_interactable", _interactable);
    v("_targetGraphic", _targetGraphic);
    v("_normalColor", _normalColor);
    v("_pressedColor", _pressedColor);
    v("_disabledColor", _disabledColor);
}

void Selectable::DumpState(nlohmann::json& out) const {
    out["interactable"] = IsInteractable();
    out["pressed"] = IsPressed();
}

}  // namespace platform
