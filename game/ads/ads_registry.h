#pragma once
// Registers AdsManager (with its scene-callable ShowAdBanner, ForceAds,
// ForceVideo, ForceRewardedVideo), AdsController and the ad overlay.
void RegisterAds();
