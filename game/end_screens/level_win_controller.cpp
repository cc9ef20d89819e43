#include "game/end_screens/level_win_controller.h"

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_tweens.h"

using platform::CanvasGroup;
using platform::Ref;

void LevelWinController::OnEnable() {
    _myCanvasGroup->GetGameObject().SetActive(true);
    _myCanvasGroup->SetAlpha(0.0f);
    _buttonCanvasGroup->SetAlpha(0.0f);
    _buttonCanvasGroup->SetInteractable(false);
    platform::DoFade(*_myCanvasGroup, 1.0f, kFadeDuration);
    Ref<CanvasGroup> buttons = _buttonCanvasGroup;
    platform::DoFade(*_buttonCanvasGroup, 1.0f, kFadeDuration).SetDelay(kButtonsDelay).OnStart([buttons] {
        if (CanvasGroup* group = buttons.GetOrNull()) group->SetInteractable(true);
        // From here Next and the other buttons take presses (tools time their taps from it).
        platform::EventStream::Emit("win_buttons_ready");
    });
}

void LevelWinController::OnDisable() {
    // A fade still waiting for its delay must not wake the buttons of a hidden panel.
    for (const auto& group : {_myCanvasGroup, _buttonCanvasGroup})
        if (CanvasGroup* g = group.GetOrNull()) platform::TweenSystem::KillTarget(g);
    if (CanvasGroup* panel = _myCanvasGroup.GetOrNull()) panel->GetGameObject().SetActive(false);
}

void LevelWinController::VisitFields(platform::FieldVisitor& v) {
    v("_myCanvasGroup", _myCanvasGroup);
    v("_buttonCanvasGroup", _buttonCanvasGroup);
}
