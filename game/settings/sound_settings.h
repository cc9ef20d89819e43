#pragma once
// SoundSettings: the player's sound preference, stored as SOUND (on unless
// 0 is stored). Off mutes every sound at once through the audio system; the
// tick shows exactly when sound is on.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Image;
}

class SoundSettings : public platform::Component {
public:
    static bool Enabled();

    // Flips the setting, stores it and refreshes the tick (the tick's button).
    void Toggle();
    void RefreshEnabled();
    // The setting from the store, then the tick (at start, and after a reset).
    void LoadFromStore();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void Apply(bool enabled);

    platform::Ref<platform::Image> _tick;
};
