/*
 * Runs a question-then-reset flow in which nothing is erased until Confirm. There the order
 * matters: the store is emptied, the preferences reload from it, and then the level controller
 * starts over. Reloading earlier would bring back the old preferences.
 */
#include "game/settings/reset_progress.h"

#include "game/level_flow/level_controller.h"
#include "game/level_flow/save_manager.h"
#include "game/settings/screen_shake_settings.h"
#include "game/settings/sound_settings.h"
#include "game/settings/vibration_settings.h"
#include "platform/core/log.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

void ResetProgress::Ask() {
    platform::GameObject& panel = *_confirmPanel;
    panel.SetActive(true);
    if (auto* group = panel.GetComponent<platform::CanvasGroup>()) {
        // Alpha drops to 0 before the fade so that each opening starts transparent, whatever the
        // last one left. A panel without a CanvasGroup appears at once.
        group->SetAlpha(0.0f);
        platform::DoFade(*group, 1.0f, kFadeDuration);
    }
}

void ResetProgress::Cancel() { _confirmPanel->SetActive(false); }

void ResetProgress::Confirm() {
    // The question closes even when the reset is refused below.
    _confirmPanel->SetActive(false);
    LevelController& levels = *LevelController::Instance;
    // A load on its way would save the old level over the emptied store.
    if (levels.IsBusy()) {
        platform::Log::Info("ResetProgress: a level is loading; progress not reset");
        return;
    }
    _saveManager->ResetSave();
    // The empty store gives the defaults; the ticks show them at once.
    _vibration->LoadFromStore();
    _shake->LoadFromStore();
    if (_sound) _sound->LoadFromStore();
    levels.StartOver();
}

void ResetProgress::VisitFields(platform::FieldVisitor& v) {
    v("_confirmPanel", _confirmPanel);
    v("_saveManager", _saveManager);
    v("_vibration", _vibration);
    v("_shake", _shake);
    v("_sound", _sound);
}
