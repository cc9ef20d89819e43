/*
 * Counts level ends and turns them into video requests, at once after a loss but held back after a
 * win. OnLevelEnd sets the waiting flag, and either Update, on seeing a load begin, or the next
 * level end clears it and calls ShowVideo. The count goes back to zero only in the callback of
 * that request. A separate routine deals with the banner.
 */
#include "game/ads/ads_controller.h"

#include <nlohmann/json.hpp>

#include "game/ads/ads_manager.h"
#include "game/level_flow/level_controller.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/field_visitor.h"

using platform::ShowResult;

void AdsController::Start() { StartRoutine(StartSequence()); }

platform::Routine AdsController::StartSequence() {
    LevelController::Instance->_onLevelEnd.Subscribe(
        platform::Delegate<bool>::Bind<&AdsController::OnLevelEnd>(this));
    // Set only once the handler is in place, so OnDestroy removes nothing that was never added.
    _subscribed = true;
    co_await platform::NextFrame();
    StartRoutine(BannerCheck());
}

void AdsController::OnDestroy() {
    // The level controller may outlive this component: leave no dangling handler.
    if (_subscribed && LevelController::Instance)
        LevelController::Instance->_onLevelEnd.Unsubscribe(
            platform::Delegate<bool>::Bind<&AdsController::OnLevelEnd>(this));
    _subscribed = false;
}

platform::Routine AdsController::BannerCheck() {
    while (true) {
        if (LevelController::Instance->_currentLevel >= _bannerStartShowAtLevel) {
            AdsManager::Instance->ShowAdBanner();
            // Ending here keeps the routine from asking for the banner again.
            co_return;
        }
        co_await platform::WaitSeconds(kBannerCheckInterval);
    }
}

void AdsController::OnLevelEnd(bool success) {
    // A level end while a video waits is the player leaving the win screen: that video, not a second one.
    if (_videoAfterWin) {
        // Cleared before the request, so Update cannot ask for the same video a second time.
        _videoAfterWin = false;
        ++_levelDoneSinceLastAds;
        ShowVideo();
        return;
    }
    const int32_t counted = _levelDoneSinceLastAds;
    _levelDoneSinceLastAds = counted + 1;
    // Tests the count from before this end: with a timeout of 4, ends one to four see 0 to 3 and
    // return, and the fifth sees 4 and goes on.
    if (counted < _adsLevelTimeout) return;
    // The count has already gone up, so ends below the start level still add to it.
    if (LevelController::Instance->_currentLevel < _adsStartAtLevel) return;
    if (success) _videoAfterWin = true;
    else ShowVideo();
}

void AdsController::Update() {
    if (!_videoAfterWin) return;
    const LevelController* levels = LevelController::Instance.GetOrNull();
    // Without a level controller the video simply keeps waiting.
    if (levels && levels->IsLoading()) OnWinScreenLeft();
}

void AdsController::OnWinScreenLeft() {
    if (!_videoAfterWin) return;
    _videoAfterWin = false;
    ShowVideo();
}

void AdsController::ShowVideo() {
    // The result may arrive after this controller is gone (its scene unloaded).
    platform::Ref<AdsController> self(this);
    AdsManager::Instance->ShowVideoAds([self](ShowResult result) {
        // Any result but Failed zeroes the count, including level ends added between request and
        // result.
        if (result == ShowResult::Failed) return;
        if (AdsController* controller = self.GetOrNull()) controller->_levelDoneSinceLastAds = 0;
    });
}

void AdsController::VisitFields(platform::FieldVisitor& v) {
    v("_adsStartAtLevel", _adsStartAtLevel);
    v("_adsLevelTimeout", _adsLevelTimeout);
    v("_levelDoneSinceLastAds", _levelDoneSinceLastAds);
    v("_bannerStartShowAtLevel", _bannerStartShowAtLevel);
}

void AdsController::DumpState(nlohmann::json& out) const {
    out["levelDoneSinceLastAds"] = _levelDoneSinceLastAds;
    out["videoAfterWin"] = _videoAfterWin;
}
