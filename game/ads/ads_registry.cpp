/*
 * Binds the ad components to the type names and operation names by which they are looked up, and
 * registers the ad overlay with them. Run it before loading a scene that uses these names.
 */
#include "game/ads/ads_registry.h"

#include "game/ads/ads_controller.h"
#include "game/ads/ads_manager.h"
#include "platform/scene/component_registry.h"
#include "platform/services/ad_overlay.h"

void RegisterAds() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<AdsManager>("AdsManager")
        .Operation("ShowAdBanner", &AdsManager::ShowAdBanner)
        .Operation("ForceAds", &AdsManager::ForceAds)
        .Operation("ForceVideo", &AdsManager::ForceVideo)
        .Operation("ForceRewardedVideo", &AdsManager::ForceRewardedVideo);
    ComponentRegistry::Register<AdsController>("AdsController");
    // The ads drawn over the game and their buttons.
    platform::RegisterAdOverlay();
}
