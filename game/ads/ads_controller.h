#pragma once
// AdsController: the interstitial cadence and the banner switch. Every level
// end (win, loss or reload) counts; once _adsLevelTimeout ends have passed
// since the last watched video and the level index is at least
// _adsStartAtLevel, a video is requested. A failed video keeps the count, so
// the next level end asks again. The banner comes on, once, when a check
// (the controller's second frame, then every 4 s) finds the level index at
// _bannerStartShowAtLevel or above.
//
// A video due at a win waits until the player leaves the win screen (the next
// load starts, from Next or anywhere else), so the win, its confetti and its
// sound come first; the count itself is taken at the level end as before.
// Scene fields: the four below.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/routine/routine.h"

class AdsController : public platform::Component {
public:
    static constexpr double kBannerCheckInterval = 4.0;  // seconds of game time

    // The level-end handler (subscribed to LevelController::_onLevelEnd).
    void OnLevelEnd(bool success);
    // Turns the banner on at the right level, then ends.
    platform::Routine BannerCheck();

    // The player left the win screen (a load started): a video that waits for it shows now.
    void OnWinScreenLeft();
    // True while a video waits for the player to leave the win screen.
    bool VideoAfterWin() const { return _videoAfterWin; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

    int32_t _adsStartAtLevel = 7;
    int32_t _adsLevelTimeout = 4;
    int32_t _levelDoneSinceLastAds = 0;  // not saved: every launch starts at 0
    int32_t _bannerStartShowAtLevel = 6;

private:
    platform::Routine StartSequence();  // subscribe, wait a frame, start BannerCheck
    void ShowVideo();
    bool _subscribed = false;
    bool _videoAfterWin = false;
};
