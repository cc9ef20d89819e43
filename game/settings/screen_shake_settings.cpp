/*
 * Keeps the static flag, the store and the tick in step: loading and toggling both settle ENABLED
 * first, then redraw the tick from it.
 */
#include "game/settings/screen_shake_settings.h"

#include "game/level_flow/save_manager.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/image.h"

void ScreenShakeSettings::Start() { LoadFromStore(); }

void ScreenShakeSettings::LoadFromStore() {
    ENABLED = SaveManager::LoadShake();
    RefreshEnabled();
}

void ScreenShakeSettings::Toggle() {
    ENABLED = !ENABLED;
    SaveManager::SaveShake(ENABLED);
    RefreshEnabled();
}

void ScreenShakeSettings::RefreshEnabled() { _tick->SetEnabled(ENABLED); }

void ScreenShakeSettings::VisitFields(platform::FieldVisitor& v) { v("_tick", _tick); }
