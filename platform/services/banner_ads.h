#pragma once
// Simulated banner ad network: banner views by unit id; a loaded banner is a
// strip across the safe area that the ad overlay draws (above a home
// indicator, between the cutouts of a landscape phone). Game layouts keep
// their buttons out of BannerHeightPixels() at the bottom.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/screen_insets.h"

namespace platform {

enum class AdSize { SmartBanner };  // full screen width, height chosen by the network
enum class AdPosition { Bottom, Top };
struct AdRequest {};                // the default request: no keywords, no extras
struct InitializationStatus { bool ready = true; };
using BannerViewId = std::uint32_t;  // 0 = none

// One loaded banner, in screen pixels (origin top left).
struct BannerStrip {
    std::string unitId;
    bool test = false;  // the test unit: draw "Test banner"
    int x = 0, y = 0, width = 0, height = 0;
};

class BannerAds {
public:
    // `testUnitId` marks banners of that unit as test banners.
    explicit BannerAds(std::string testUnitId = {});

    // The callback runs at the next Update(), on the main thread.
    void Initialize(std::function<void(InitializationStatus)> onComplete);
    bool IsInitialized() const { return _initialized; }
    BannerViewId CreateBannerView(const std::string& unitId, AdSize size, AdPosition position);
    // Loads and shows the banner; emits "banner". False for an unknown view.
    bool LoadAd(BannerViewId view, const AdRequest& request = {});
    void Update();

    // Loaded banners laid out for a screen of this size, inside its safe area.
    // The list is kept until a banner loads or the screen or its safe area
    // changes, so asking every frame costs nothing.
    const std::vector<BannerStrip>& VisibleBanners(int screenWidth, int screenHeight,
                                                   const ScreenInsets& safe = {}) const;
    // Grows whenever a banner loads.
    uint64_t Version() const { return _version; }
    // Height of a smart banner: 32, 50 or 90 density-independent pixels by
    // the screen's height, in pixels; the density takes the shorter side as a
    // phone's 360 dp, so a landscape screen gets a landscape phone's banner.
    static int BannerHeightPixels(int screenWidth, int screenHeight);

private:
    struct View {
        std::string unitId;
        AdPosition position;
        bool loaded = false;
    };
    std::string _testUnitId;
    bool _initialized = false;
    std::vector<std::function<void(InitializationStatus)>> _initCallbacks;
    std::vector<View> _views;
    uint64_t _version;
    struct Laid {
        int width = -1, height = -1;
        ScreenInsets safe;
        uint64_t version = 0;
        std::vector<BannerStrip> strips;
    };
    mutable Laid _laid;
};

}  // namespace platform
