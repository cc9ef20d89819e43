/*
 * Plays a notice as one coroutine: full alpha, a wait, a fade-out, then the object deactivates
 * itself.
 */
#include "game/end_screens/timed_message.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"

void TimedMessage::Show() {
    GetGameObject().SetActive(true);
    // Without this, the coroutine of an earlier showing would reach its SetActive(false) and hide
    // the new notice too soon.
    StopAllRoutines();
    StartRoutine(ShowCoroutine());
}

bool TimedMessage::Showing() const { return GetGameObject().ActiveInHierarchy(); }

platform::Routine TimedMessage::ShowCoroutine() {
    if (platform::CanvasGroup* group = _group.GetOrNull()) {
        // Ends a fade-out still running from an earlier showing, which would pull the alpha down
        // again.
        platform::TweenSystem::KillTarget(group);
        group->SetAlpha(1.0f);
    }
    co_await platform::WaitSeconds(_duration);
    // Resolved again because the group may have gone during the wait.
    if (platform::CanvasGroup* group = _group.GetOrNull()) {
        platform::DoFade(*group, 0.0f, kFadeOutDuration);
        co_await platform::WaitSeconds(kFadeOutDuration);
    }
    GetGameObject().SetActive(false);
}

void TimedMessage::VisitFields(platform::FieldVisitor& v) {
    v("_group", _group);
    v("_duration", _duration);
}

void TimedMessage::DumpState(nlohmann::json& out) const { out["showing"] = Showing(); }
