#pragma once
// Example of deferred calls: the game pauses (time scale 0) and asks for two
// calls after `_delay` seconds, one in game time, one in real time, plus one
// that it cancels. The real-time call runs during the pause and ends it; the
// game-time one runs `_delay` seconds of game time later; the cancelled one
// never runs. On the events stream: "invoke_requested", "invoke_called",
// "pause_ended". examples/toolkit/invoke.json
#include "platform/core/component.h"
#include "platform/scene/field_visitor.h"

namespace Orvane::Core::Examples {

class InvokeExample : public platform::Component {
public:
    float _delay = 0.5f;

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override { v("_delay", _delay); }

private:
    void OnGameTime();
    void OnRealTime();
    void OnCancelled();
};

}  // namespace Orvane::Core::Examples
