#pragma once
// Registers VibrationSettings, ScreenShakeSettings, SettingsMenu, PrivacyPolicy, ResetProgress and DebugController.
void RegisterSettings();
