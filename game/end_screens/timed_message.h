#pragma once
// TimedMessage: a short notice ("No video available right now") that shows
// for _duration seconds of game time, then fades out and hides itself. Showing
// it again while it is up starts the time afresh.
// Scene fields: _group (the notice's group, on this object), _duration (2).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace platform {
class CanvasGroup;
}

class TimedMessage : public platform::Component {
public:
    static constexpr float kFadeOutDuration = 0.25f;

    void Show();
    bool Showing() const;

    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    platform::Routine ShowCoroutine();

    platform::Ref<platform::CanvasGroup> _group;
    float _duration = 2.0f;
};
