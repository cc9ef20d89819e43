/*
 * Checks the ad overlay without a renderer: services run in memory, an ad ages by the seconds
 * handed to ServicesSystem::Update, and the overlay's draw list is rasterized in software so that
 * tests can compare pixels. Pointer events fed to Input and passed on by AdOverlay::ProcessInput
 * work the ad's buttons. The callback given to Show stores the outcome in the fixture, and a tap
 * or close is followed by an update so that the outcome can arrive before it is read.
 */
#include <gtest/gtest.h>

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/assets.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/banner_ads.h"
#include "platform/services/services_system.h"
#include "platform/services/video_ads.h"
#include "platform/ui/software_raster.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace {

// Used alike for the screen override, the layout, the draw list and the image, so a layout
// coordinate is also a pixel coordinate.
const glm::vec2 kScreen{540.0f, 960.0f};
const glm::vec4 kClear{1, 0, 1, 1};  // magenta: nothing drawn there

class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        _oldRoot = Assets::Root();
        Assets::SetRoot(QUELLIX_SOURCE_DIR);
        ServicesOptions options;
        options.inMemory = true;
        ServicesSystem::Start(options);
        AdsSettings settings = ServicesSystem::VideoAds().Settings();
        // The times in the tests below are worked out from this length: 2.5 s into the ad, 2.5 s
        // are left.
        settings.adLengthSeconds = 5.0;
        settings.fillRate = 1.0;
        // With no fixed result, what lands in _result depends on the button that was tapped.
        settings.fixedResult.reset();
        ServicesSystem::VideoAds().SetSettings(settings);
        ServicesSystem::VideoAds().Initialize("game", true);
        UiSystem::SetScreenSizeOverride(kScreen);
        Input::Reset();
    }
    // The screen override and the asset root are global and would otherwise carry over into the
    // next test.
    void TearDown() override {
        Input::Reset();
        UiSystem::SetScreenSizeOverride({0, 0});
        ServicesSystem::Stop();
        Assets::SetRoot(_oldRoot);
    }
    // Shows an ad and lets `seconds` of real time pass on it.
    void ShowAd(double seconds) {
        ServicesSystem::VideoAds().Show("rewardedVideo", {[this](ShowResult r) { _result = r; }});
        // An update of zero seconds brings the ad up without ageing it, so `seconds` counts from
        // its very start.
        ServicesSystem::Update(0.0);
        if (seconds > 0) ServicesSystem::Update(seconds);
    }
    static RgbaImage Draw() {
        return RasterizeDrawList(AdOverlay::BuildDrawList(kScreen), int(kScreen.x), int(kScreen.y), kClear);
    }
    // Rows count from the bottom: the bottom banner is looked for at y = 1.
    static glm::vec4 Pixel(const RgbaImage& image, glm::vec2 p) { return image.At(int(p.x), int(p.y)); }
    // A pixel just inside a rectangle's bottom-left corner (clear of its label).
    static glm::vec2 Corner(const UiRect& r) { return r.min + glm::vec2(3.0f); }
    // A finger going down at `from` in one frame and up at `to` in the next.
    void Tap(glm::vec2 from, glm::vec2 to, double& clock) {
        // The clock is the caller's, so input time keeps rising from one tap to the next. It does
        // not age the ad, because the update at the end passes zero seconds.
        Input::BeginFrame(clock += 0.05);
        Input::FeedPointer(7, from.x, from.y, true);
        AdOverlay::ProcessInput();
        // Read between press and release, while the finger is sure to be in the list; ProcessInput
        // has to run first, since it is what claims the press for the ad.
        _startedOverInterface = Input::Fingers().at(0).StartedOverInterface();
        Input::BeginFrame(clock += 0.05);
        Input::FeedPointer(7, to.x, to.y, false);
        AdOverlay::ProcessInput();
        ServicesSystem::Update(0.0);
    }

    std::optional<ShowResult> _result;
    bool _startedOverInterface = false;
    std::string _oldRoot;
};

// Each channel, alpha included, may differ by less than 0.02.
bool Near(glm::vec4 a, glm::vec4 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.02f))); }

}  // namespace

TEST_F(AdOverlayTest, VideoAdCoversTheScreenAndGrowsItsButtonsOverTime) {
    const AdOverlayLayout l = AdOverlay::Layout(kScreen);
    struct Case {
        double at;
        bool skip, close;
        const char* countdown;
    };
    // The countdown rounds up: at 2.5 s, 2.5 s are left and "3" is shown. Skip appears at 3 s and
    // close when the full 5 s are over.
    const Case cases[] = {{0.0, false, false, "5"}, {2.5, false, false, "3"}, {3.0, true, false, "2"},
                          {5.0, true, true, "0"}};
    ShowAd(0.0);
    double shown = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // The cases give times since the ad began, so just the difference is passed: 0, 2.5, 0.5
        // and 2 s.
        ServicesSystem::Update(c.at - shown);
        shown = c.at;
        const VideoAdState* ad = ServicesSystem::VideoAds().Showing();
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(AdOverlay::CountdownText(*ad), c.countdown);
        const RgbaImage image = Draw();
        // A spot away from the badge and buttons gives the ad's background colour; a button that
        // is not drawn leaves that same colour at its corner.
        const glm::vec4 panel = Pixel(image, {kScreen.x * 0.25f, kScreen.y * 0.25f});
        EXPECT_FALSE(Near(panel, kClear)) << "the ad covers the screen";
        EXPECT_FALSE(Near(Pixel(image, Corner(l.testLabel)), panel)) << "the test badge";
        EXPECT_EQ(!Near(Pixel(image, Corner(l.skipButton)), panel), c.skip);
        EXPECT_EQ(!Near(Pixel(image, Corner(l.closeButton)), panel), c.close);
    }
}

TEST_F(AdOverlayTest, ProductionAdsHaveNoTestBadge) {
    // Initializes again over the fixture's test mode; this has to happen before the ad is shown.
    ServicesSystem::VideoAds().Initialize("game", false);
    ShowAd(0.0);
    const RgbaImage image = Draw();
    const AdOverlayLayout l = AdOverlay::Layout(kScreen);
    EXPECT_TRUE(Near(Pixel(image, Corner(l.testLabel)), Pixel(image, {kScreen.x * 0.25f, kScreen.y * 0.25f})));
}

TEST_F(AdOverlayTest, BannerIsAStripAcrossTheBottom) {
    EXPECT_EQ(AdOverlay::BuildDrawList(kScreen).Size(), 0u) << "nothing to draw";
    auto& banners = ServicesSystem::BannerAds();
    banners.Initialize([](InitializationStatus) {});
    const BannerViewId view = banners.CreateBannerView(ServicesSystem::VideoAds().Settings().bannerUnitIdTest,
                                                       AdSize::SmartBanner, AdPosition::Bottom);
    ASSERT_TRUE(banners.LoadAd(view));
    const int height = BannerAds::BannerHeightPixels(int(kScreen.x), int(kScreen.y));
    const RgbaImage image = Draw();
    // Both edges and the middle are sampled, so a strip narrower than the screen fails; two pixels
    // above its height the clear colour must be back.
    for (float x : {1.0f, kScreen.x * 0.5f, kScreen.x - 2.0f}) {
        EXPECT_FALSE(Near(Pixel(image, {x, 1.0f}), kClear)) << x;
        EXPECT_TRUE(Near(Pixel(image, {x, float(height) + 2.0f}), kClear)) << x;
    }
}

TEST_F(AdOverlayTest, TheOverlayBuildsItsQuadsOnlyWhenWhatTheyShowChanges) {
    AdOverlay::SetDrawing(true);  // no renderer here
    // Runs the action once and then three frames. A result of 1 therefore means that the first
    // frame built the quads and the other two reused them.
    auto rebuildsAfter = [](auto&& act) {
        const size_t before = AdOverlay::Rebuilds();
        act();
        for (int i = 0; i < 3; ++i) AdOverlay::Render();  // steady frames build nothing more
        RenderSystem::FlushSprites();
        return AdOverlay::Rebuilds() - before;
    };
    // The count is dropped here: this call settles the overlay, whatever it had built before, so
    // that the next one can expect 0.
    rebuildsAfter([] {});
    EXPECT_EQ(rebuildsAfter([] {}), 0u) << "nothing shown, nothing changed";
    auto& banners = ServicesSystem::BannerAds();
    const BannerViewId view = banners.CreateBannerView("unit", AdSize::SmartBanner, AdPosition::Bottom);
    EXPECT_EQ(rebuildsAfter([&] { banners.LoadAd(view); }), 1u) << "a banner loads";
    EXPECT_EQ(rebuildsAfter([&] { banners.LoadAd(view); }), 0u) << "the same banner again";
    EXPECT_EQ(rebuildsAfter([&] { ShowAd(0.0); }), 1u) << "a video ad shows";
    // 4.7 s are left, which still shows as "5". The next step leaves 3.7 s, shown as "4", so the
    // quads must be built again.
    EXPECT_EQ(rebuildsAfter([] { ServicesSystem::Update(0.3); }), 0u) << "within the countdown's second";
    EXPECT_EQ(rebuildsAfter([] { ServicesSystem::Update(1.0); }), 1u) << "the countdown's next second";
    EXPECT_EQ(rebuildsAfter([] { UiSystem::SetScreenSizeOverride({600, 960}); }), 1u) << "another screen";
    // Drawing is a global switch, so it is turned off again for the tests that follow.
    AdOverlay::SetDrawing(false);
}

TEST_F(AdOverlayTest, TapsOnTheButtonsEndTheAd) {
    const AdOverlayLayout l = AdOverlay::Layout(kScreen);
    struct Case {
        const char* name;
        double after;
        glm::vec2 from, to;
        std::optional<ShowResult> result;
    };
    const glm::vec2 skip = l.skipButton.Center(), close = l.closeButton.Center(), middle = kScreen * 0.5f;
    // Each button is tried just before and right at the time it appears. A press counts only if
    // the finger also comes up on the button, and a tap elsewhere on the ad does nothing even when
    // it may be closed.
    const Case cases[] = {
        {"SkipTooEarly", 2.5, skip, skip, std::nullopt},
        {"Skip", 3.0, skip, skip, ShowResult::Skipped},
        {"SkipReleasedElsewhere", 3.0, skip, middle, std::nullopt},
        {"CloseBeforeTheCountdownEnds", 4.5, close, close, std::nullopt},
        {"Close", 5.0, close, close, ShowResult::Finished},
        {"TapOnTheAd", 5.0, middle, middle, std::nullopt},
    };
    double clock = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the previous case's ad can itself report a result, which must not be taken for
        // this one's.
        _result.reset();
        ShowAd(c.after);
        Tap(c.from, c.to, clock);
        EXPECT_TRUE(_startedOverInterface) << "the game must not take a press on the ad";
        EXPECT_EQ(_result, c.result);
        EXPECT_EQ(ServicesSystem::VideoAds().Showing() != nullptr, !c.result.has_value());
        // Clear the ad for the next case.
        if (ServicesSystem::VideoAds().Showing()) {
            // Ten more seconds take the ad past its 5 s, after which it may be closed; the zero
            // update then delivers the result and leaves room for the next ad.
            ServicesSystem::Update(10.0);
            ServicesSystem::VideoAds().Close();
            ServicesSystem::Update(0.0);
        }
    }
}

TEST_F(AdOverlayTest, WithoutAnAdPressesAreLeftToTheGame) {
    double clock = 0.0;
    // The counterpart of the check above: ProcessInput runs here too, but with no ad showing it
    // must not claim the press.
    Tap(kScreen * 0.5f, kScreen * 0.5f, clock);
    EXPECT_FALSE(_startedOverInterface);
}
