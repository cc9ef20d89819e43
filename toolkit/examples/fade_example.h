#pragma once
// The fade example's script (examples/toolkit/fade.json): drives the scene's
// FadeManager through both forms of fade in and out, then a partial fade that
// the event bus clears, and puts each step on the events stream as "fade"
// with the image's opacity and whether touches are blocked.
#include "platform/core/component.h"
#include "platform/routine/routine.h"

namespace Orvane::Core::Examples {

class FadeExample : public platform::Component {
public:
    void Start() override;

private:
    platform::Routine Script();
    void Report(const char* step) const;
};

}  // namespace Orvane::Core::Examples
