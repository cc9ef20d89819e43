#pragma once
// ScreenShakeSettings: the player's screen-shake preference. ENABLED is what
// the shake reads; it is true until a ScreenShakeSettings has loaded the store
// before its first frame. The tick shows exactly when ENABLED is true.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Image;
}

class ScreenShakeSettings : public platform::Component {
public:
    static inline bool ENABLED = true;

    // Flips ENABLED, stores it and refreshes the tick (the tick's button).
    void Toggle();
    // Shows the tick exactly when ENABLED is true.
    void RefreshEnabled();
    // ENABLED from the store, then the tick (before the first frame, and after a reset).
    void LoadFromStore();

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Image> _tick;
};
