/*
 * Loads the vibration preference before the first frame and flips it on demand. The flag holds the
 * state, and the tick is redrawn from it after each change.
 */
#include "game/settings/vibration_settings.h"

#include "game/level_flow/save_manager.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/image.h"

void VibrationSettings::Start() { LoadFromStore(); }

void VibrationSettings::LoadFromStore() {
    ENABLED = SaveManager::LoadVibrations();
    RefreshEnabled();
}

void VibrationSettings::Toggle() {
    ENABLED = !ENABLED;
    SaveManager::SaveVibrations(ENABLED);
    RefreshEnabled();
}

void VibrationSettings::RefreshEnabled() { _tick->SetEnabled(ENABLED); }

void VibrationSettings::VisitFields(platform::FieldVisitor& v) { v("_tick", _tick); }
