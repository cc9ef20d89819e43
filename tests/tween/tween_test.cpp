/*
 * Moves tweens by hand with TweenSystem::Advance, which takes a game-time and a real-time step,
 * and checks what the getters, setters and callbacks saw. No clock is involved, so the expected
 * values can be worked out from the steps alone. The tweens live in one static system shared by
 * the tests, which is why the fixture empties it before and after each one. A tween waits out its
 * delay, reads its start value, calls OnStart, writes on the steps that follow and calls
 * OnComplete after its last write.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/tween.h"

using namespace platform;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { TweenSystem::Clear(); }
    // Leftover tweens hold lambdas that point at this fixture and at locals of the test, so they
    // must not reach a later Advance.
    void TearDown() override { TweenSystem::Clear(); }

    // Linear is set because the default easing is a curve. With it, going from 0 to 1 over 1 s
    // gives a value equal to the seconds elapsed.
    Tween FadeTo(float to, float duration) {
        return TweenSystem::ToFloat([this] { return value; }, [this](float v) { value = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    float value = 0.0f;
};

// One tween of 0 -> 1 over 1 s with a delay, moved in steps of `dt` game and real time.
struct TimingCase {
    const char* name;
    float delay;
    bool realTime;
    // Passed to each Advance as they are; a game step of 0 beside a real step above 0 stands for
    // time scale 0.
    float gameDt, realDt;
    int steps;
    float value;        // after the steps
    bool started;
    bool completed;
};

TEST_F(TweenTest, TimingTable) {
    // Second row: 3 x 0.25 = 0.75 s, less the 0.5 s delay, leaves 0.25 s of a 1 s tween, so 0.25.
    // Last row: 3 x 0.5 - 0.5 = 1.0, the end. With no delay a tween starts even on a step of zero
    // length, but a delay of 0.2 s never runs down while its clock stands still.
    const TimingCase cases[] = {
        {"before the delay ends", 0.5f, false, 0.25f, 0.25f, 1, 0.0f, false, false},
        {"delay reached: starts, time beyond it carries", 0.5f, false, 0.25f, 0.25f, 3, 0.25f, true, false},
        {"halfway", 0.0f, false, 0.25f, 0.25f, 2, 0.5f, true, false},
        {"completes exactly at the duration", 0.0f, false, 0.25f, 0.25f, 4, 1.0f, true, true},
        {"overshooting step ends on the end value", 0.0f, false, 0.7f, 0.7f, 2, 1.0f, true, true},
        {"time scale 0 freezes a game-time tween", 0.0f, false, 0.0f, 0.25f, 8, 0.0f, true, false},
        {"time scale 0 holds its delay too", 0.2f, false, 0.0f, 0.25f, 8, 0.0f, false, false},
        {"a real-time tween ignores time scale 0", 0.0f, true, 0.0f, 0.25f, 2, 0.5f, true, false},
        {"real-time delay and completion", 0.5f, true, 0.0f, 0.5f, 3, 1.0f, true, true},
    };
    for (const auto& c : cases) {
        // Rows that do not complete leave a tween behind whose callbacks refer to that row's
        // `started` and `completed`; it has to go before those are reused.
        TweenSystem::Clear();
        value = 0.0f;
        bool started = false, completed = false;
        FadeTo(1.0f, 1.0f)
            .SetDelay(c.delay)
            .SetRealTime(c.realTime)
            .OnStart([&] { started = true; })
            .OnComplete([&] { completed = true; });
        for (int i = 0; i < c.steps; ++i) TweenSystem::Advance(c.gameDt, c.realDt);
        EXPECT_NEAR(value, c.value, 1e-5f) << c.name;
        EXPECT_EQ(started, c.started) << c.name;
        EXPECT_EQ(completed, c.completed) << c.name;
        // A finished tween has left the system by the time Advance returns.
        EXPECT_EQ(TweenSystem::ActiveCount(), c.completed ? 0u : 1u) << c.name;
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    value = 0.0f;
    FadeTo(1.0f, 1.0f).SetDelay(1.0f);
    value = 0.5f;  // changed while waiting
    // Uses up the delay exactly, so the start value becomes 0.5. Half of the way from there to 1
    // is 0.75; a start value read at creation would give 0.5.
    TweenSystem::Advance(1.0f, 1.0f);
    TweenSystem::Advance(0.5f, 0.5f);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, StartCallbackRunsBeforeTheFirstWrite) {
    std::vector<std::string> order;
    TweenSystem::ToFloat([&] { return 0.0f; }, [&](float) { order.push_back("write"); }, 1.0f, 1.0f)
        .SetDelay(0.1f)
        .OnStart([&] { order.push_back("start"); })
        .OnComplete([&] { order.push_back("complete"); });
    // 0.05 s is within the 0.1 s delay, so neither the setter nor a callback may run yet.
    TweenSystem::Advance(0.05f, 0.05f);
    EXPECT_TRUE(order.empty());
    TweenSystem::Advance(0.5f, 0.5f);
    // The total is now 1.55 s, past delay plus duration: one last write, then the completion.
    TweenSystem::Advance(1.0f, 1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "write", "write", "complete"}));
}

TEST_F(TweenTest, EasingsKeepTheirEnds) {
    const Ease all[] = {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                        Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack};
    // Besides the ends, each name must parse back to the easing it came from.
    for (Ease e : all) {
        EXPECT_NEAR(ApplyEase(e, 0.0f), 0.0f, 1e-6f) << EaseName(e);
        EXPECT_NEAR(ApplyEase(e, 1.0f), 1.0f, 1e-6f) << EaseName(e);
        Ease parsed;
        ASSERT_TRUE(ParseEase(EaseName(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    // Worked by hand: out-quad at 0.5 is 1 - 0.5^2 = 0.75, and in-out-cubic at 0.75 is 1 - 4 x
    // 0.25^3 = 0.9375.
    struct { Ease e; float t, v; } points[] = {
        {Ease::OutQuad, 0.5f, 0.75f},  {Ease::InQuad, 0.5f, 0.25f},   {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (const auto& p : points) EXPECT_NEAR(ApplyEase(p.e, p.t), p.v, 1e-6f) << EaseName(p.e);
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
    // Out-quad is the default.
    TweenSystem::ToFloat([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    // Halfway, linear would give 0.5; 0.75 tells the two apart.
    TweenSystem::Advance(0.5f, 0.5f);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
}

TEST_F(TweenTest, DeadTargetEndsSilently) {
    auto target = std::make_shared<float>(0.0f);
    std::weak_ptr<float> weak = target;
    bool completed = false;
    // Both lambdas dereference lock() unchecked, so the SetAlive predicate has to be asked before
    // either is called. Once it says no, the tween is dropped without its completion callback.
    TweenSystem::ToFloat([weak] { return *weak.lock(); }, [weak](float v) { *weak.lock() = v; }, 1.0f, 1.0f)
        .SetAlive([weak] { return !weak.expired(); })
        .OnComplete([&] { completed = true; });
    TweenSystem::Advance(0.5f, 0.5f);
    target.reset();
    TweenSystem::Advance(0.5f, 0.5f);  // would crash if it wrote
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenSystem::ActiveCount(), 0u);
}

TEST_F(TweenTest, SnappingRoundsEveryWrite) {
    glm::vec2 size{0.0f};
    TweenSystem::ToVec2([&] { return size; }, [&](glm::vec2 v) { size = v; }, {100.0f, 7.0f}, 1.0f)
        .SetEase(Ease::Linear)
        .SetSnapping();
    // Unrounded this is (33.3, 2.331). Both components are rounded on their own, so the result can
    // be compared exactly.
    TweenSystem::Advance(0.333f, 0.333f);
    EXPECT_EQ(size, glm::vec2(33.0f, 2.0f));
}

TEST_F(TweenTest, SeveralTweensOnOneTargetRunSideBySide) {
    glm::vec2 anchorMin{1.0f}, anchorMax{1.0f};
    // Only its address matters: it is the key that groups both tweens for KillTarget.
    int marker = 0;
    auto a = TweenSystem::ToVec2([&] { return anchorMin; }, [&](glm::vec2 v) { anchorMin = v; }, {0, 0}, 1.0f)
                 .SetEase(Ease::Linear).SetTarget(&marker);
    auto b = TweenSystem::ToVec2([&] { return anchorMax; }, [&](glm::vec2 v) { anchorMax = v; }, {0, 0}, 2.0f)
                 .SetEase(Ease::Linear).SetTarget(&marker);
    // The same step is half of the first tween but a quarter of the second: 1 - 0.5 = 0.5 and 1 -
    // 0.25 = 0.75.
    TweenSystem::Advance(0.5f, 0.5f);
    EXPECT_EQ(anchorMin, glm::vec2(0.5f));
    EXPECT_EQ(anchorMax, glm::vec2(0.75f));
    EXPECT_EQ(TweenSystem::KillTarget(&marker), 2);
    // Handles turn false once their tween is killed.
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(TweenTest, KillAndCallbacksThatStartTweens) {
    bool completed = false;
    Tween t = FadeTo(1.0f, 1.0f).OnComplete([&] { completed = true; });
    // With true, the kill first jumps to the end value and calls OnComplete, without an Advance.
    t.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
    t.SetDelay(2.0f);  // a stale handle is harmless

    // A completion callback chaining the next tween: it first moves in the next Advance.
    value = 0.0f;
    // The callback adds a tween while the system is in the middle of an Advance, so the list of
    // tweens must allow growth at that point.
    FadeTo(1.0f, 0.5f).OnComplete([&] { FadeTo(0.0f, 0.5f); });
    TweenSystem::Advance(0.5f, 0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(TweenSystem::ActiveCount(), 1u);
    TweenSystem::Advance(0.25f, 0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
    // The exception must not leave Advance. The end value is written before the callback throws,
    // and the tween is still removed.
    FadeTo(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    float other = 0.0f;
    TweenSystem::ToFloat([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f);
    TweenSystem::Advance(0.2f, 0.2f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(TweenSystem::ActiveCount(), 0u);
}

}  // namespace
