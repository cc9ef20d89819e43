#pragma once
// CanvasGroup: opacity and input flags for an element and everything under it.
// Opacity multiplies down the hierarchy; a group that is not interactable
// disables the buttons and fields under it; one that does not block input
// lets presses pass through to whatever lies beneath.
#include "platform/core/changes.h"
#include "platform/core/component.h"

namespace platform {

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { Changes::Set(_alpha, alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { Changes::Set(_interactable, interactable); }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { Changes::Set(_blocksRaycasts, blocks); }
    // Groups above this one do not apply to its children.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }

    void VisitFields(FieldVisitor& v) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// Whether the groups over `go` (itself included) let its elements be used and hit.
bool GroupsAllowInteraction(const class GameObject& go);
bool GroupsBlockRaycasts(const class GameObject& go);

}  // namespace platform
