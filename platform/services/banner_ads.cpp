/*
 * Keeps banner views in a list, marks them loaded on request and turns the loaded ones into pixel
 * rectangles for the overlay. A view must be created before it can be loaded, and only loaded
 * views reach the layout. A first load draws a new version number, which makes the kept layout
 * stale. Initialisation callbacks wait in a queue until Update runs them.
 */
#include "platform/services/banner_ads.h"

#include "platform/core/event_stream.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform {

namespace {
// Versions are unique across instances too: a kept layout never matches another's.
uint64_t NextVersion() {
    // The first number handed out is 1, so the 0 in a fresh Laid matches no instance and the first
    // layout is always computed.
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

BannerAds::BannerAds(std::string testUnitId) : _testUnitId(std::move(testUnitId)), _version(NextVersion()) {}

void BannerAds::Initialize(std::function<void(InitializationStatus)> onComplete) {
    _initCallbacks.push_back(std::move(onComplete));
}

BannerViewId BannerAds::CreateBannerView(const std::string& unitId, AdSize, AdPosition position) {
    if (unitId.empty()) {
        Log::Error("BannerAds: a banner view needs a unit id");
        return 0;
    }
    _views.push_back({unitId, position});
    return static_cast<BannerViewId>(_views.size());
}

bool BannerAds::LoadAd(BannerViewId view, const AdRequest&) {
    if (view == 0 || view > _views.size()) {
        Log::Error("BannerAds: LoadAd on unknown banner view " + std::to_string(view));
        return false;
    }
    View& v = _views[view - 1];
    // Only the first load emits the event and changes the version; loading again just returns true
    // and keeps the layout.
    if (!v.loaded) EventStream::Emit("banner", {{"unit", v.unitId}});
    if (!v.loaded) _version = NextVersion();
    v.loaded = true;
    return true;
}

void BannerAds::Update() {
    if (_initCallbacks.empty()) return;
    _initialized = true;
    // The queue is moved out first, so a callback that calls Initialize adds to the emptied list
    // and runs at the next Update instead of disturbing this loop.
    auto callbacks = std::move(_initCallbacks);
    _initCallbacks.clear();
    for (auto& callback : callbacks) {
        if (!callback) continue;
        try {
            callback(InitializationStatus{});
        } catch (const std::exception& e) {
            Log::Exception(e, "BannerAds initialisation callback");
        }
    }
}

int BannerAds::BannerHeightPixels(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 0;
    // 1080x1920 gives 3 pixels per dp and 640 dp of height, so 50 dp or 150 pixels; 1920x1080
    // gives 360 dp of height, so 32 dp or 96 pixels.
    double pixelsPerDp = std::min(screenWidth, screenHeight) / 360.0;
    double heightDp = screenHeight / pixelsPerDp;
    double bannerDp = heightDp <= 400 ? 32 : heightDp <= 720 ? 50 : 90;
    return static_cast<int>(std::lround(bannerDp * pixelsPerDp));
}

const std::vector<BannerStrip>& BannerAds::VisibleBanners(int screenWidth, int screenHeight,
                                                          const ScreenInsets& safe) const {
    Laid& laid = _laid;
    if (laid.width == screenWidth && laid.height == screenHeight && laid.safe == safe && laid.version == _version)
        return laid.strips;
    laid.width = screenWidth, laid.height = screenHeight, laid.safe = safe, laid.version = _version;
    std::vector<BannerStrip>& strips = laid.strips;
    strips.clear();
    const int height = BannerHeightPixels(screenWidth, screenHeight);
    const int width = std::max(0, screenWidth - safe.left - safe.right);
    for (auto& v : _views) {
        if (!v.loaded) continue;
        const int y = v.position == AdPosition::Bottom ? screenHeight - safe.bottom - height : safe.top;
        strips.push_back({v.unitId, v.unitId == _testUnitId, safe.left, y, width, height});
    }
    return strips;
}

}  // namespace platform
