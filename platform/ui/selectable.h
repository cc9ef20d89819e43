#pragma once
// Selectable: the base of elements that take presses (buttons, input fields).
// It tints its target graphic by state (normal, pressed, disabled) and is
// usable only while its own flag and every group above it allow.
#include "platform/core/changes.h"
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

namespace platform {

struct PointerEvent {
    glm::vec2 position{0.0f};  // screen pixels, y up
    int fingerIndex = 0;
};

class Selectable : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { Changes::Set(_interactable, interactable); }
    // Own flag, enabled, active, and every group above allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressedBy >= 0; }
    Graphic* TargetGraphic() const { return _targetGraphic.GetOrNull(); }

    // Pointer events from the event system.
    virtual void OnPointerDown(const PointerEvent& e);
    virtual void OnPointerUp(const PointerEvent& e);
    virtual void OnPointerClick(const PointerEvent&) {}
    // Puts the state colour on the target graphic (the interface system, before drawing).
    void ApplyTint();

    // Enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& AllEnabled();

    void Awake() override;
    ~Selectable() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

protected:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor{1, 1, 1, 1};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    int _pressedBy = -1;  // finger index holding it down
};

}  // namespace platform
