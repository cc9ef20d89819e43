#pragma once
// Registers VibrationSettings, ScreenShakeSettings, SettingsMenu, PrivacyPolicy and DebugController.
void RegisterSettings();
