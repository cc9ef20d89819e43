/*
 * Checks that a 0.2 s timer makes 300 calls a minute whatever the frame length, first as a
 * cooldown polled in Update, then as InvokeHelper::InvokeRepeating. Both must carry the time by
 * which a frame overshoots into the next interval, or the count falls short. Each frame length in
 * the shared table is run for 60 s. A last test contrasts this with plain Consume, which drops the
 * overshoot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/core/invoke/invoke_helper.h"
#include "toolkit/core/miscs/time_cooldown.h"
#include "toolkit/core/orvane_core.h"

using namespace Orvane::Core;

namespace {

class RepeatingTimerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        OrvaneCore::SetInstance(nullptr);
        EmptyScene("repeating_scene");
    }
};

// An "every 0.2 s" spawner written as a studio would: a cooldown polled each frame.
struct Spawner : platform::Component {
    Orvane::Miscs::TimeCooldown timer{0.2f};
    int spawned = 0;
    void Update() override {
        // A loop and not an if, because one long frame can owe several spawns. Each
        // ConsumeRepeating uses up one interval, which is what ends the loop.
        while (timer.IsReady()) {
            timer.ConsumeRepeating();
            ++spawned;
        }
    }
};

// 0.03 is no divisor of 0.2: every call overshoots, and the remainder must carry.
constexpr double kFrameDeltas[] = {1.0 / 60, 0.02, 1.0 / 30, 0.03};

// Rounded, because a quotient that lands just under a whole number would lose a frame if cut off.
// 60 s at 0.03 gives 2000 frames.
int FramesFor(double seconds, double dt) { return static_cast<int>(std::lround(seconds / dt)); }

TEST_F(RepeatingTimerTest, ACooldownTimerMakesThreeHundredCallsAMinuteAtEveryFrameRate) {
    for (double dt : kFrameDeltas) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        auto* spawner = platform::GameObject::Create("spawner")->AddComponent<Spawner>();
        Frames(FramesFor(60, dt), dt);
        EXPECT_EQ(spawner->spawned, 300);
        platform::Destroy(&spawner->GetGameObject());
        Frames(1, dt);
    }
}

TEST_F(RepeatingTimerTest, ARepeatingDeferredCallMakesThreeHundredCallsAMinuteAtEveryFrameRate) {
    for (double dt : kFrameDeltas) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        int calls = 0;
        auto h = InvokeHelper::InvokeRepeating(Callback::From([&] { ++calls; }), 0.2f, 0.2f);
        Frames(FramesFor(60, dt), dt);
        EXPECT_EQ(calls, 300);
        InvokeHelper::CancelInvoke(h);
        // Even at the shortest frame this is 0.5 s, more than two intervals, so a call that was
        // still live would show.
        Frames(30, dt);
        EXPECT_EQ(calls, 300) << "cancelled";
    }
}

TEST_F(RepeatingTimerTest, AFrameLongerThanTheIntervalMakesEveryCallItOwesAndABadIntervalIsRefused) {
    int calls = 0;
    auto h = InvokeHelper::InvokeRepeating(Callback::From([&] { ++calls; }), 0, 0.1f);
    Frames(4, 0.3);  // 1.2 s: calls due at 0, 0.1, ... 1.2
    // The first delay is 0, which gives one call at once, and 1.2 s holds twelve intervals of 0.1
    // s: 13 calls from only four frames.
    EXPECT_EQ(calls, 13);
    InvokeHelper::CancelInvoke(h);

    EXPECT_FALSE(InvokeHelper::InvokeRepeating(Callback::From([] {}), 0, 0));
    EXPECT_TRUE(platform::Log::Contains("InvokeRepeating: the interval is 0.000000 s; it must be above 0"));
}

TEST(TimeCooldownRepeatTest, PlainConsumeStillCountsFromNow) {
    platform::Time::Reset();
    Orvane::Miscs::TimeCooldown jump(2);
    for (int i = 0; i < 3 * 32; ++i) platform::Time::BeginFrame(1.0 / 32);  // 3 s: ready since 2 s
    ASSERT_TRUE(jump.IsReady());
    // Consumed at 3 s, so ready again at 5 s and not yet at 4.5 s. Counted from 2 s, when it
    // became ready, it would be due at 4 s and the check would fail.
    jump.Consume();
    while (platform::Time::GameTime() < 4.5) platform::Time::BeginFrame(1.0 / 32);
    EXPECT_FALSE(jump.IsReady()) << "a jump cooldown counts from the jump, not from when it was ready";
    platform::Time::Reset();
}

}  // namespace
