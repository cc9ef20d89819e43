/*
 * Passes video and banner requests from the game to the platform's ad services. Start initializes
 * both networks, and both kinds of video go through ShowPlacement, which either answers the caller
 * itself or hands the callback to the video service. The _skipAds flag is read at each request, so
 * changing it affects the next one.
 */
#include "game/ads/ads_manager.h"

#include <nlohmann/json.hpp>

#include "platform/scene/field_visitor.h"
#include "platform/services/services_system.h"
#include "platform/services/video_ads.h"

using platform::ServicesSystem;
using platform::ShowResult;

void AdsManager::Awake() { Instance = this; }

void AdsManager::Start() {
    const auto& settings = ServicesSystem::VideoAds().Settings();
    const std::string& gameId = _gameIdAndroid.empty() ? settings.videoGameId : _gameIdAndroid;
    // Neither start is awaited: a show before the network is ready just fails.
    ServicesSystem::VideoAds().Initialize(gameId, _test);
    ServicesSystem::BannerAds().Initialize([](platform::InitializationStatus) {});
}

void AdsManager::ShowVideoAds(ShowCallback onComplete) { ShowPlacement(kVideoPlacement, std::move(onComplete)); }

void AdsManager::ShowRewardedVideo(ShowCallback onComplete) {
    ShowPlacement(kRewardedVideoPlacement, std::move(onComplete));
}

void AdsManager::ShowPlacement(Placement placement, ShowCallback onComplete) {
    if (_skipAds) {
        // The callback runs before this method returns, so callers must have their state ready
        // first. An empty std::function would throw if called, hence the check.
        if (onComplete) onComplete(ShowResult::Finished);
        return;
    }
    platform::ShowOptions options;
    options.resultCallback = std::move(onComplete);
    ServicesSystem::VideoAds().Show(placement, std::move(options));
}

void AdsManager::ShowAdBanner() {
    // Here _currentBanner keeps its value, which is 0 if no banner was ever created.
    if (_skipAds) return;
    const auto& settings = ServicesSystem::VideoAds().Settings();
    const std::string& unit = _test ? settings.bannerUnitIdTest : settings.bannerUnitIdProduction;
    auto& banners = ServicesSystem::BannerAds();
    // The view comes first because LoadAd needs its id.
    _currentBanner = banners.CreateBannerView(unit, platform::AdSize::SmartBanner, platform::AdPosition::Bottom);
    banners.LoadAd(_currentBanner, platform::AdRequest{});
}

// Only clears the flag and requests nothing. While the flag is set, the two calls below finish at
// once without an ad.
void AdsManager::ForceAds() { _skipAds = false; }
void AdsManager::ForceVideo() { ShowVideoAds(nullptr); }
void AdsManager::ForceRewardedVideo() { ShowRewardedVideo(nullptr); }

void AdsManager::VisitFields(platform::FieldVisitor& v) {
    v("_test", _test);
    v("_skipAds", _skipAds);
    v("_gameIdAndroid", _gameIdAndroid);
}

void AdsManager::DumpState(nlohmann::json& out) const { out["currentBanner"] = _currentBanner; }
