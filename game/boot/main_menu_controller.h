#pragma once
// MainMenuController: a start panel that fades out when its button is pressed.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class CanvasGroup;
}

class MainMenuController : public platform::Component {
public:
    // Fades _group out over 0.5 s, then deactivates this object.
    void OnButtonClicked();
    // With --skip-start the panel is gone before the first frame.
    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::CanvasGroup> _group;
};
