/*
 * Drives the banner service without a real ad: initialise, update, create a view, load an ad, then
 * ask which strips are visible for a given screen size. It checks that the initialisation callback
 * waits for an update and that a view stays hidden until its ad is loaded. The second test covers
 * the height rule by itself.
 */
#include "platform/core/event_stream.h"
#include "platform/services/banner_ads.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(BannerAdsTest, InitialiseReportsLaterAndALoadedBannerSitsAtTheBottom) {
    EventStream::SetCapture(true);
    EventStream::ClearCaptured();
    BannerAds banners("test-unit");
    int initialised = 0;
    banners.Initialize([&](InitializationStatus) { ++initialised; });
    EXPECT_EQ(initialised, 0);
    banners.Update();
    EXPECT_EQ(initialised, 1);
    // A further update shows that the callback is delivered once and not on each update.
    banners.Update();
    EXPECT_EQ(initialised, 1);

    BannerViewId view = banners.CreateBannerView("test-unit", AdSize::SmartBanner, AdPosition::Bottom);
    ASSERT_NE(view, 0u);
    EXPECT_TRUE(banners.VisibleBanners(540, 960).empty());
    EXPECT_TRUE(banners.LoadAd(view, AdRequest{}));
    auto strips = banners.VisibleBanners(540, 960);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_TRUE(strips[0].test);
    EXPECT_EQ(strips[0].x, 0);
    EXPECT_EQ(strips[0].width, 540);
    // 540 pixels across 360 dp is 1.5 pixels a dp, so the screen is 640 dp tall, the banner is 50
    // dp, and 50 * 1.5 is 75.
    EXPECT_EQ(strips[0].height, 75);
    EXPECT_EQ(strips[0].y, 960 - 75);
    const auto& events = EventStream::Captured();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["kind"], "banner");
    EXPECT_EQ(events[0]["unit"], "test-unit");
    // Inside the safe area: above a home indicator, between landscape cutouts.
    strips = banners.VisibleBanners(540, 960, {40, 30, 20, 10});
    ASSERT_EQ(strips.size(), 1u);
    // The insets run top, bottom, left, right. The strip starts at the left inset of 20, loses 20
    // + 10 in width, and sits at 960 - 30 - 75 = 855; the top inset of 40 plays no part.
    EXPECT_EQ(strips[0].x, 20);
    EXPECT_EQ(strips[0].width, 540 - 30);
    EXPECT_EQ(strips[0].y, 960 - 30 - 75);
    EXPECT_FALSE(banners.LoadAd(view + 1));
    EventStream::SetCapture(false);
}

TEST(BannerAdsTest, SmartBannerHeightByScreen) {
    struct Case { int w, h, expected; };
    const Case cases[] = {
        {540, 960, 75},     // 640 dp tall: 50 dp
        {1080, 1920, 150},
        {1080, 2520, 270},  // 9:21, 840 dp tall: 90 dp
        {720, 760, 64},     // 380 dp tall: 32 dp
        {1920, 1080, 96},   // landscape: 3 px a dp by the shorter side, 360 dp tall: 32 dp
        {0, 960, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BannerAds::BannerHeightPixels(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace platform
