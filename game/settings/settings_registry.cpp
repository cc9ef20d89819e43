/*
 * Adds the settings components to the platform's component registry, each under a string name
 * together with the operations that can be looked up on it by name. Nothing here is called
 * directly: the registrars are constants at namespace scope, so their constructors do the work
 * during static initialisation. Each takes a lambda that receives the type being described and
 * chains Operation calls, pairing a string with a pointer to a member function.
 */
#include "game/settings/debug_controller.h"
#include "game/settings/how_to_play.h"
#include "game/settings/privacy_policy.h"
#include "game/settings/reset_progress.h"
#include "game/settings/screen_shake_settings.h"
#include "game/settings/settings_menu.h"
#include "game/settings/sound_settings.h"
#include "game/settings/vibration_settings.h"
#include "platform/scene/component_registry.h"

namespace {
// The compiler checks the member pointer but not the string beside it. Renaming a method therefore
// leaves the registered name as it was, and data that uses the name depends on the string alone.
const platform::ComponentRegistrar<VibrationSettings> kVibrationSettings("VibrationSettings", [](auto& type) {
    type.Operation("Toggle", &VibrationSettings::Toggle)
        .Operation("RefreshEnabled", &VibrationSettings::RefreshEnabled);
});
const platform::ComponentRegistrar<ScreenShakeSettings> kScreenShakeSettings("ScreenShakeSettings", [](auto& type) {
    type.Operation("Toggle", &ScreenShakeSettings::Toggle)
        .Operation("RefreshEnabled", &ScreenShakeSettings::RefreshEnabled);
});
const platform::ComponentRegistrar<SoundSettings> kSoundSettings("SoundSettings", [](auto& type) {
    type.Operation("Toggle", &SoundSettings::Toggle)
        .Operation("RefreshEnabled", &SoundSettings::RefreshEnabled);
});
const platform::ComponentRegistrar<HowToPlay> kHowToPlay("HowToPlay", [](auto& type) {
    type.Operation("Open", &HowToPlay::Open)
        .Operation("Close", &HowToPlay::Close);
});
const platform::ComponentRegistrar<SettingsMenu> kSettingsMenu("SettingsMenu", [](auto& type) {
    type.Operation("Toggle", &SettingsMenu::Toggle)
        .Operation("Disable", &SettingsMenu::Disable);
});
const platform::ComponentRegistrar<PrivacyPolicy> kPrivacyPolicy("PrivacyPolicy", [](auto& type) {
    type.Operation("OnButtonClicked", &PrivacyPolicy::OnButtonClicked);
});
const platform::ComponentRegistrar<ResetProgress> kResetProgress("ResetProgress", [](auto& type) {
    type.Operation("Ask", &ResetProgress::Ask)
        .Operation("Confirm", &ResetProgress::Confirm)
        .Operation("Cancel", &ResetProgress::Cancel);
});
const platform::ComponentRegistrar<DebugController> kDebugController("DebugController", [](auto& type) {
    type.Operation("LoadLevel", &DebugController::LoadLevel)
        .Operation("LoadNextLevel", &DebugController::LoadNextLevel)
        .Operation("LoadPreviousLevel", &DebugController::LoadPreviousLevel);
});
}  // namespace
