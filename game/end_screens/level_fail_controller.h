#pragma once
// LevelFailController: the lose screen, under the level flow's lose group.
// When the level is not blocked it first offers a retry: a rewarded video
// buys one more launch on the level as it lies, while a countdown bar runs
// for _timerRetryDuration; the continue group fades in after
// _showContinueAfterDuration. A blocked level shows the continue group at
// once and no retry. Groups are usable only while they are shown.
// Scene fields: _myCanvasGroup, _retryGroup, _continueGroup, _timerRetry
// (a filled image), _timerRetryDuration, _showContinueAfterDuration,
// _noVideoMessage (shown when no rewarded video could be played), _reasonLabel
// (says why the level was lost: a dotted block fell, or striped ones are still up).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace platform {
class Text;
}
class TimedMessage;

class LevelFailController : public platform::Component {
public:
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kRetryFadeOutDuration = 0.25f;

    // The retry button: a rewarded video; a finished one gives one more shot.
    void OnRetryClicked();
    // The countdown of the retry offer.
    platform::Routine RetryCoroutine();
    // The delayed fade-in of the continue group.
    platform::Routine ContinueCoroutine();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

    // The term that says why the level was lost.
    static const char* ReasonTerm(bool blocked) { return blocked ? "LOSE_STAY_FELL" : "LOSE_FALL_LEFT"; }

    platform::Ref<platform::CanvasGroup> _myCanvasGroup;
    platform::Ref<platform::CanvasGroup> _retryGroup;
    platform::Ref<platform::CanvasGroup> _continueGroup;
    platform::Ref<platform::Image> _timerRetry;
    float _timerRetryDuration = 10.0f;
    float _showContinueAfterDuration = 3.0f;
    platform::Ref<TimedMessage> _noVideoMessage;
    platform::Ref<platform::Text> _reasonLabel;

private:
    void ShowContinueGroup();
    const char* _reason = "";
};
