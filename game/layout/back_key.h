#pragma once
// BackKey: Escape (Android's back) closes the panel on top. Each closable
// panel carries one; of those that are up, the one drawn last (latest in the
// hierarchy) takes the key and presses its _button (its close, "No" or shade
// button, so the click sounds and closes as a tap would), or, without one,
// hides its own object. Nothing up: the key does nothing. Each use is a
// "back_key" event {"object"}.
// Scene fields: _button (optional).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Button;
}

class BackKey : public platform::Component {
public:
    // True for the keys that mean "back" ("Escape", SDL's "AC Back").
    static bool Pressed();
    // The panel on top among those that are up, or null.
    static BackKey* Top();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Button> _button;
    static inline std::vector<BackKey*> s_up;
    static inline long long s_handledFrame = -1;
};
