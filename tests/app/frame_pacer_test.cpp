// The pacer on a fake clock: each frame takes `work` seconds, then the swap
// holds it `swap` more (a display that honours vsync) or not at all.
#include <gtest/gtest.h>

#include "platform/app/frame_pacer.h"

using platform::FramePacer;

namespace {

struct Paced {
    double seconds = 0;
    int frames = 0;
    double Fps() const { return frames / seconds; }
};

// One clock for the whole test, as the pacer's deadlines are on it.
double g_now = 0;

Paced Play(FramePacer& pacer, int frames, double work, double swap, bool drawn = true) {
    const double start = g_now;
    for (int i = 0; i < frames; ++i) {
        g_now += work + (drawn ? swap : 0.0);
        g_now += pacer.AfterFrame(g_now, drawn);
    }
    return {g_now - start, frames};
}

TEST(FramePacer, HoldsTheRateWhereTheDisplayDoesNot) {
    struct Case {
        const char* what;
        double fps, refresh, swap;
        bool vsyncMissing, limiting;
        double expectFps;
    };
    const Case cases[] = {
        {"vsync honoured: the swap paces", 60, 60, 1.0 / 60 - 0.002, false, false, 60},
        {"vsync not honoured: found from the frame times", 60, 60, 0.0, false, true, 60},
        {"vsync refused by the driver", 60, 60, 0.0, true, true, 60},
        {"a target below the display's rate", 30, 60, 1.0 / 60 - 0.002, false, true, 30},
        {"--fps 144 without vsync", 144, 60, 0.0, false, true, 144},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.fps, c.refresh);
        if (c.vsyncMissing) pacer.SetVsyncMissing();
        Play(pacer, 2 * FramePacer::kSamples, 0.002, c.swap);  // long enough to judge
        EXPECT_EQ(pacer.Limiting(), c.limiting) << c.what;
        const Paced run = Play(pacer, 600, 0.002, c.swap);
        EXPECT_NEAR(run.Fps(), c.expectFps, c.expectFps * 0.02) << c.what;
    }
}

TEST(FramePacer, AFrameThatDrewNothingIsPacedEvenWithVsync) {
    FramePacer pacer(60, 60);
    Play(pacer, 2 * FramePacer::kSamples, 0.002, 1.0 / 60 - 0.002);
    ASSERT_FALSE(pacer.Limiting());
    // No swap to wait on: without the pacer these frames would spin.
    const Paced idle = Play(pacer, 300, 0.0005, 0.0, false);
    EXPECT_NEAR(idle.Fps(), 60, 1.2);
}

TEST(FramePacer, ASlowFrameDoesNotMakeTheNextOnesRush) {
    FramePacer pacer(60, 60);
    pacer.SetVsyncMissing();
    double now = 0.010;
    pacer.AfterFrame(now, true);
    now += 0.200;  // a hitch
    EXPECT_NEAR(pacer.AfterFrame(now, true), 1.0 / 60, 1e-9);  // counted again from the late frame
}

}  // namespace
