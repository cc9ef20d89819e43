#pragma once
// SettingsMenu: the settings panel. Activating it fades it in and grows it to
// _size over 0.3 s; Disable fades it out (0.2 s) and shrinks it to nothing
// (0.5 s), then deactivates it.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class CanvasGroup;
class RectTransform;
}  // namespace platform

class SettingsMenu : public platform::Component {
public:
    // Opens the panel when it is closed, closes it when it is open (or closing).
    void Toggle();
    // Closes the panel, animated.
    void Disable();

    void OnEnable() override;
    void VisitFields(platform::FieldVisitor& v) override;

    static constexpr float kOpenDuration = 0.3f;
    static constexpr float kFadeOutDuration = 0.2f;
    static constexpr float kShrinkDuration = 0.5f;

private:
    glm::vec2 _size{0.0f};
    platform::Ref<platform::CanvasGroup> _canvasGroup;
    platform::Ref<platform::RectTransform> _rectTransform;
};
