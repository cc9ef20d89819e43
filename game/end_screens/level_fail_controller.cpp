/*
 * Runs the lose screen from enable to disable. Enabling resets the groups, picks the reason text
 * and then either shows the continue group at once or starts two independent routines, one
 * counting down the retry offer and one delaying the continue group. Disabling ends fades and
 * routines alike, so that each showing starts afresh. The rewarded video reports back through a
 * callback that holds nothing of this object.
 */
#include "game/end_screens/level_fail_controller.h"

#include <nlohmann/json.hpp>

#include "game/ads/ads_manager.h"
#include "game/end_screens/timed_message.h"
#include "game/level_flow/level_controller.h"
#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/localization.h"
#include "platform/services/services_system.h"
#include "platform/time/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using platform::CanvasGroup;
using platform::Ref;

void LevelFailController::OnEnable() {
    // OnDisable switched these objects off, so they are switched on again before anything fades
    // in.
    _continueGroup->GetGameObject().SetActive(true);
    _retryGroup->GetGameObject().SetActive(true);
    _myCanvasGroup->GetGameObject().SetActive(true);
    _myCanvasGroup->SetAlpha(0.0f);
    _retryGroup->SetAlpha(0.0f);
    _continueGroup->SetAlpha(0.0f);
    platform::DoFade(*_myCanvasGroup, 1.0f, kFadeDuration);
    // LevelBlocked picks both the reason and the branch below, so the text shown always matches
    // whether a retry is offered.
    _reason = ReasonTerm(LevelController::Instance->LevelBlocked());
    if (platform::Text* reason = _reasonLabel.GetOrNull())
        reason->SetText(platform::ServicesSystem::Localization().GetTranslation(_reason));
    // Hidden groups take no clicks: an invisible retry or continue button would still work.
    _continueGroup->SetInteractable(false);
    if (LevelController::Instance->LevelBlocked()) {
        _retryGroup->SetInteractable(false);
        ShowContinueGroup();
        // Returning here keeps both routines from starting: no countdown runs, and the continue
        // group is not faded in a second time.
        return;
    }
    _retryGroup->SetInteractable(true);
    platform::DoFade(*_retryGroup, 1.0f, kFadeDuration);
    StartRoutine(RetryCoroutine());
    StartRoutine(ContinueCoroutine());
}

void LevelFailController::ShowContinueGroup() {
    // Clicks are accepted from the start of the fade, not its end.
    _continueGroup->SetInteractable(true);
    platform::DoFade(*_continueGroup, 1.0f, kFadeDuration);
}

platform::Routine LevelFailController::RetryCoroutine() {
    const float duration = _timerRetryDuration;
    float elapsed = 0.0f;
    // A zero or negative length has no countdown to show (and would divide by zero).
    while (duration > 0.0f && elapsed <= duration) {
        // The bar runs from full to empty: with a duration of 10, 2.5 seconds elapsed gives a fill
        // of 0.75.
        _timerRetry->SetFillAmount(1.0f - elapsed / duration);
        co_await platform::NextFrame();
        elapsed += static_cast<float>(platform::Time::Delta());
    }
    // The last frame drawn in the loop usually leaves a sliver, so the bar is emptied explicitly.
    _timerRetry->SetFillAmount(0.0f);
    // Clicks stop before the fade-out, so a button that is still partly visible cannot start a
    // video once the offer has ended.
    _retryGroup->SetInteractable(false);
    platform::DoFade(*_retryGroup, 0.0f, kRetryFadeOutDuration);
}

platform::Routine LevelFailController::ContinueCoroutine() {
    co_await platform::WaitSeconds(_showContinueAfterDuration);
    ShowContinueGroup();
}

void LevelFailController::OnRetryClicked() {
    // The result may come after this screen is gone.
    Ref<TimedMessage> noVideo = _noVideoMessage;
    AdsManager::Instance->ShowRewardedVideo([noVideo](platform::ShowResult result) {
        if (result == platform::ShowResult::Finished) {
            LevelController::Instance->AddOneShot();
        } else if (result == platform::ShowResult::Failed) {
            // A video that never came needs a word; a skipped one was the player's choice.
            if (TimedMessage* message = noVideo.GetOrNull()) message->Show();
        }
    });
}

void LevelFailController::OnDisable() {
    for (const auto& group : {_continueGroup, _retryGroup, _myCanvasGroup}) {
        if (CanvasGroup* g = group.GetOrNull()) {
            // Fades are ended before the object is hidden, or one still running could go on
            // changing the alpha that the next OnEnable resets.
            platform::TweenSystem::KillTarget(g);
            g->GetGameObject().SetActive(false);
        }
    }
    // Without this a pending wait could bring up the continue group after the screen has closed.
    StopAllRoutines();
}

void LevelFailController::VisitFields(platform::FieldVisitor& v) {
    v("_myCanvasGroup", _myCanvasGroup);
    v("_retryGroup", _retryGroup);
    v("_continueGroup", _continueGroup);
    v("_timerRetry", _timerRetry);
    v("_timerRetryDuration", _timerRetryDuration);
    v("_showContinueAfterDuration", _showContinueAfterDuration);
    v("_noVideoMessage", _noVideoMessage);
    v("_reasonLabel", _reasonLabel);
}

void LevelFailController::DumpState(nlohmann::json& out) const { out["reason"] = _reason; }
