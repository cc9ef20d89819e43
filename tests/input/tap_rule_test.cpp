#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/tap_rule.h"
#include "platform/services/device.h"

using namespace platform;

TEST(TapRule, MaxTravelFollowsDensityOrShorterSide) {
    struct Case { int w, h; float dpi; float expected; };
    const Case cases[] = {
        {540, 960, 0.0f, 27.0f},    // unknown density: 5% of the shorter side
        {1920, 1080, 0.0f, 54.0f},  // landscape: still the shorter side
        {540, 960, 200.0f, 100.0f},
        {540, 960, 400.0f, 200.0f},
        {540, 960, 96.0f, 48.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TapMaxTravelPixels(c.w, c.h, c.dpi), c.expected) << c.w << "x" << c.h << " @" << c.dpi;
}

// Press at t=0 on a 540x960 screen of unknown density (27 px), travel along x in frames of
// 1/60 s, release after `frames` frames at the end of the path; optionally come back first.
TEST(TapRule, TableOfHoldTimeAndMovement) {
    struct Case { int frames; float outward; bool comeBack; bool tap; };
    const Case cases[] = {
        {0, 0.0f, false, true},    // down and up in one frame
        {1, 0.0f, false, true},
        {12, 0.0f, false, true},   // exactly 0.2 s, summed from frame steps
        {13, 0.0f, false, false},  // 0.2167 s
        {30, 0.0f, false, false},
        {6, 26.0f, false, true},
        {6, 27.0f, false, false},  // reaching the limit is too far
        {6, 80.0f, true, false},   // went far and came back: a drag, not a tap
    };
    Device::SetScreenSize(540, 960);
    Device::SetScreenDpi(0.0f);
    for (const Case& c : cases) {
        Input::Reset();
        double t = 0.0;
        Input::BeginFrame(t);
        Input::FeedPointer(7, 100.0f, 100.0f, true);
        for (int f = 1; f <= c.frames; ++f) {
            t += 1.0 / 60.0;
            Input::BeginFrame(t);
            float x = 100.0f + c.outward * static_cast<float>(f) / static_cast<float>(c.frames);
            if (c.comeBack && f == c.frames) x = 100.0f;
            Input::FeedPointer(7, x, 100.0f, true);
        }
        const Finger& finger = Input::Fingers().front();
        Input::FeedPointer(7, finger.ScreenPosition().x, 100.0f, false);
        EXPECT_TRUE(finger.Released());
        EXPECT_EQ(finger.Tapped(), c.tap) << c.frames << " frames, " << c.outward << " px, back " << c.comeBack;
    }
    Input::Reset();
}

TEST(TapRule, UsesScreenDensityWhenKnown) {
    Device::SetScreenSize(540, 960);
    Device::SetScreenDpi(400.0f);  // 200 px limit
    Input::Reset();
    Input::BeginFrame(0.0);
    Input::FeedPointer(1, 0.0f, 0.0f, true);
    Input::FeedPointer(1, 150.0f, 0.0f, false);
    EXPECT_TRUE(Input::Fingers().front().Tapped());
    Device::SetScreenDpi(0.0f);
    Input::Reset();
}
