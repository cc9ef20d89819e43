/*
 * Registers the settings components by name and lists which of their methods can be called by
 * name. Each Register call starts a chain whose Operation calls pair a string with a member
 * function. The strings are what callers outside the code refer to, so changing one breaks those
 * references, while a C++ method can be renamed if its string stays.
 */
#include "game/settings/settings_registry.h"

#include "game/settings/debug_controller.h"
#include "game/settings/how_to_play.h"
#include "game/settings/privacy_policy.h"
#include "game/settings/reset_progress.h"
#include "game/settings/screen_shake_settings.h"
#include "game/settings/settings_menu.h"
#include "game/settings/sound_settings.h"
#include "game/settings/vibration_settings.h"
#include "platform/scene/component_registry.h"

void RegisterSettings() {
    using platform::ComponentRegistry;
    // LoadFromStore is not bound for the three preference components: they call it themselves when
    // they start, and ResetProgress calls it directly.
    ComponentRegistry::Register<VibrationSettings>("VibrationSettings")
        .Operation("Toggle", &VibrationSettings::Toggle)
        .Operation("RefreshEnabled", &VibrationSettings::RefreshEnabled);
    ComponentRegistry::Register<ScreenShakeSettings>("ScreenShakeSettings")
        .Operation("Toggle", &ScreenShakeSettings::Toggle)
        .Operation("RefreshEnabled", &ScreenShakeSettings::RefreshEnabled);
    ComponentRegistry::Register<SoundSettings>("SoundSettings")
        .Operation("Toggle", &SoundSettings::Toggle)
        .Operation("RefreshEnabled", &SoundSettings::RefreshEnabled);
    ComponentRegistry::Register<HowToPlay>("HowToPlay")
        .Operation("Open", &HowToPlay::Open)
        .Operation("Close", &HowToPlay::Close);
    // Toggle on an active panel ends in Disable; Disable itself never opens one.
    ComponentRegistry::Register<SettingsMenu>("SettingsMenu")
        .Operation("Toggle", &SettingsMenu::Toggle)
        .Operation("Disable", &SettingsMenu::Disable);
    ComponentRegistry::Register<PrivacyPolicy>("PrivacyPolicy")
        .Operation("OnButtonClicked", &PrivacyPolicy::OnButtonClicked);
    // Ask and Cancel only show and hide the question; the store is touched by Confirm alone.
    ComponentRegistry::Register<ResetProgress>("ResetProgress")
        .Operation("Ask", &ResetProgress::Ask)
        .Operation("Confirm", &ResetProgress::Confirm)
        .Operation("Cancel", &ResetProgress::Cancel);
    // These operations take no argument: LoadLevel reads its index from the input field, the other
    // two work from the current level.
    ComponentRegistry::Register<DebugController>("DebugController")
        .Operation("LoadLevel", &DebugController::LoadLevel)
        .Operation("LoadNextLevel", &DebugController::LoadNextLevel)
        .Operation("LoadPreviousLevel", &DebugController::LoadPreviousLevel);
}
