/*
 * Ties the panel's animation to its active state: Toggle merely activates a closed panel, and
 * OnEnable then starts the opening tweens. Closing keeps the object active until its shrink has
 * ended.
 */
#include "game/settings/settings_menu.h"

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

void SettingsMenu::OnEnable() {
    _canvasGroup->SetAlpha(0.0f);
    platform::DoFade(*_canvasGroup, 1.0f, kOpenDuration);
    _rectTransform->SetSizeDelta({0.0f, 0.0f});
    platform::DoSizeDelta(*_rectTransform, _size, kOpenDuration);
}

void SettingsMenu::Disable() {
    platform::DoFade(*_canvasGroup, 0.0f, kFadeOutDuration);
    // The callback captures a Ref and tests it, because the panel may be gone before the shrink
    // ends. It hangs on the shrink because that outlasts the fade, 0.5 s against 0.2 s.
    platform::Ref<platform::GameObject> self(&GetGameObject());
    platform::DoSizeDelta(*_rectTransform, {0.0f, 0.0f}, kShrinkDuration).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void SettingsMenu::Toggle() {
    if (GetGameObject().ActiveSelf()) Disable();
    else GetGameObject().SetActive(true);
}

void SettingsMenu::VisitFields(platform::FieldVisitor& v) {
    v("_size", _size);
    v("_canvasGroup", _canvasGroup);
    v("_rectTransform", _rectTransform);
}
