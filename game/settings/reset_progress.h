#pragma once
// ResetProgress: the settings panel's "Reset progress". It first asks
// ("Reset progress?", Yes / No); Yes empties the store, shows the default
// preferences on the ticks and starts over from level 0 behind the cover.
// Refused, with a log line, while a level is loading.
// Scene fields: _confirmPanel (the question, inactive until asked),
// _saveManager, _vibration, _shake, _sound (optional).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class SaveManager;
class ScreenShakeSettings;
class SoundSettings;
class VibrationSettings;

class ResetProgress : public platform::Component {
public:
    static constexpr float kFadeDuration = 0.2f;

    void Ask();      // shows the question
    void Confirm();  // Yes
    void Cancel();   // No

    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::GameObject> _confirmPanel;
    platform::Ref<SaveManager> _saveManager;
    platform::Ref<VibrationSettings> _vibration;
    platform::Ref<ScreenShakeSettings> _shake;
    platform::Ref<SoundSettings> _sound;
};
