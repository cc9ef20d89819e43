/*
 * Ties the two component names to their classes during static initialization, while the ad overlay
 * is registered only when RegisterAds is called.
 */
#include "game/ads/ads_registry.h"

#include "game/ads/ads_controller.h"
#include "game/ads/ads_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/services/ad_overlay.h"

namespace {
const platform::ComponentRegistrar<AdsManager> kAdsManager("AdsManager", [](auto& type) {
    // The video operations are the Force variants because these take no callback.
    type.Operation("ShowAdBanner", &AdsManager::ShowAdBanner)
        .Operation("ForceAds", &AdsManager::ForceAds)
        .Operation("ForceVideo", &AdsManager::ForceVideo)
        .Operation("ForceRewardedVideo", &AdsManager::ForceRewardedVideo);
});
const platform::ComponentRegistrar<AdsController> kAdsController("AdsController");
}  // namespace

void RegisterAds() {
    // The ads drawn over the game and their buttons.
    platform::RegisterAdOverlay();
}
