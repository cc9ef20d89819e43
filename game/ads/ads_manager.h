#pragma once
// AdsManager: the one place that talks to the video and banner ad networks.
// Everyone reaches it through AdsManager::Instance.
//   AdsManager::Instance->ShowRewardedVideo([](ShowResult r) { ... });
// With _skipAds no request reaches a network and every video "finishes" at once.
// The network identifiers come from assets/settings/ads.json.
// Scene fields: _test, _skipAds, _gameIdAndroid (empty: the settings' videoGameId).
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/ads_settings.h"
#include "platform/services/banner_ads.h"

class AdsManager : public platform::Component {
public:
    using Placement = const char*;
    static constexpr Placement kVideoPlacement = "video";
    static constexpr Placement kRewardedVideoPlacement = "rewardedVideo";
    // Receives the show result; may be empty (the result is dropped).
    using ShowCallback = std::function<void(platform::ShowResult)>;

    // The manager of the loaded scenes; the latest one created wins.
    static inline platform::Ref<AdsManager> Instance;

    // An interstitial at placement "video".
    void ShowVideoAds(ShowCallback onComplete);
    // A rewarded video at placement "rewardedVideo".
    void ShowRewardedVideo(ShowCallback onComplete);
    // Creates and loads the bottom banner.
    void ShowAdBanner();
    // Lets requests reach the networks again.
    void ForceAds();
    void ForceVideo();          // ShowVideoAds without a callback
    void ForceRewardedVideo();  // ShowRewardedVideo without a callback

    bool Test() const { return _test; }
    void SetTest(bool test) { _test = test; }
    bool SkipAds() const { return _skipAds; }
    void SetSkipAds(bool skip) { _skipAds = skip; }
    platform::BannerViewId CurrentBanner() const { return _currentBanner; }

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void ShowPlacement(Placement placement, ShowCallback onComplete);

    bool _test = true;
    bool _skipAds = false;
    std::string _gameIdAndroid;
    platform::BannerViewId _currentBanner = 0;
};
