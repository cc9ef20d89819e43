/*
 * Checks when calls deferred by InvokeHelper run, what cancels them and what becomes of them when
 * their target is destroyed. Each of these tests starts with no OrvaneCore instance and an empty
 * scene, moves time on by running frames, and reads counters that the callbacks raise. The
 * cooldown test at the end needs no scene: it steps the platform clock itself and resets it before
 * and after.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/core/invoke/invoke_helper.h"
#include "toolkit/core/miscs/time_cooldown.h"
#include "toolkit/core/orvane_core.h"

using namespace Orvane::Core;

namespace {

class InvokeHelperTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clears the static instance, so that a test does not start with the host an earlier one
        // used.
        OrvaneCore::SetInstance(nullptr);
        EmptyScene("invoke_scene");
    }
    void TearDown() override {
        // Restored here as well, so that a test which ends while the scale is 0 does not hand it
        // on.
        platform::Time::SetScale(1);
        EngineTest::TearDown();
    }
    // Frames until `count` becomes nonzero (or `limit` frames passed).
    int FramesUntilCalled(const int& count, int limit) {
        // Counts from 1, so the result is the number of frames run, including the one that made
        // the call.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (count) return i;
        }
        // No call within the limit. -1 cannot be mistaken for a frame number, as those start at 1.
        return -1;
    }
};

struct Target : platform::Component {
    int calls = 0;
    void Call() { ++calls; }
};

// Calls Invoke(c, 0) from its own Update, once.
struct Requester : platform::Component {
    // Must be set before the first Update: the callback copies the pointer there and later writes
    // through it.
    int* count = nullptr;
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        (void)InvokeHelper::Invoke(Callback::From([c = count] { ++*c; }), 0);
    }
};

TEST_F(InvokeHelperTest, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeWaitsDoNot) {
    struct Case {
        bool realtime;
        int expectedFrame;  // at 60 frames a second, time scale 0; -1: not within 60 frames
    } cases[] = {{true, 30}, {false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realtime ? "real time" : "game time");
        int count = 0;
        Callback cb = Callback::From([&] { ++count; });
        platform::Time::SetScale(0);
        auto h = c.realtime ? InvokeHelper::InvokeRealtime(cb, 0.5f) : InvokeHelper::Invoke(cb, 0.5f);
        EXPECT_TRUE(h);
        EXPECT_EQ(count, 0) << "never inside the call";
        int frame = FramesUntilCalled(count, 60);
        // 0.5 s at 60 frames a second is 30 frames, with one either way for rounding in the summed
        // steps. The -1 case gets no tolerance.
        EXPECT_NEAR(frame, c.expectedFrame, c.expectedFrame < 0 ? 0 : 1);
        platform::Time::SetScale(1);
        if (!c.realtime) {
            // The full 30 frames are still to come: the 60 frames at scale 0 took nothing off the
            // delay.
            EXPECT_NEAR(FramesUntilCalled(count, 60), 30, 1) << "runs once game time moves";
        }
        EXPECT_EQ(count, 1);
    }
}

TEST_F(InvokeHelperTest, AZeroDelayRunsOnTheNextFrameEvenWhenAskedForInsideAFrame) {
    int count = 0;
    auto* requester = platform::GameObject::Create("Requester")->AddComponent<Requester>();
    requester->count = &count;
    Frames(1);
    EXPECT_EQ(count, 0) << "not in the frame that asked";
    Frames(1);
    EXPECT_EQ(count, 1);
}

TEST_F(InvokeHelperTest, CancellingOneLeavesTheOthersAndOnlyTheHostCancelsThemAll) {
    int a = 0, b = 0, c = 0;
    Callback cbA = Callback::From([&] { ++a; }), cbB = Callback::From([&] { ++b; }), cbC = Callback::From([&] { ++c; });
    auto hA = InvokeHelper::Invoke(cbA, 0.1f);
    (void)InvokeHelper::Invoke(cbB, 0.1f);
    (void)InvokeHelper::InvokeRealtime(cbB, 0.1f);
    (void)InvokeHelper::Invoke(cbC, 0.1f);
    InvokeHelper::CancelInvoke(hA);
    // cbB was queued twice, once in game time and once in real time; cancelling by callback has to
    // find both.
    InvokeHelper::CancelInvoke(cbB);
    // An empty handle cancels nothing, as c still reaches 1 below.
    InvokeHelper::CancelInvoke(platform::RoutineHandle{});
    // 20 frames are about 0.33 s, well past the 0.1 s delays, so a counter still at 0 means
    // cancelled and not merely pending.
    Frames(20);
    EXPECT_EQ(a, 0) << "cancelled by handle";
    EXPECT_EQ(b, 0) << "both calls of the callback cancelled";
    EXPECT_EQ(c, 1);

    auto* other = platform::GameObject::Create("Other")->AddComponent<Target>();
    (void)InvokeHelper::Invoke(cbA, 0.1f);
    InvokeHelper::CancelAllInvoke(other);
    Frames(20);
    EXPECT_EQ(a, 1) << "another component's Routines are not the deferred calls";

    (void)InvokeHelper::Invoke(cbA, 0.1f);
    (void)InvokeHelper::InvokeRealtime(cbC, 0.1f);
    // The deferred calls run on the OrvaneCore instance, so naming it as the owner stops them.
    // Both counters then keep the 1 they had before.
    InvokeHelper::CancelAllInvoke(OrvaneCore::Instance());
    Frames(20);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);
}

TEST_F(InvokeHelperTest, CallsOutliveTheirSceneButSkipADestroyedTarget) {
    EXPECT_FALSE(InvokeHelper::Invoke(Callback{}, 0.1f)) << "no callback: nothing started";
    platform::Scene* scene = EmptyScene("invoke_level");
    platform::SceneManager::SetActiveScene(scene);
    // Created while invoke_level is the active scene, so that the unload takes it away along with
    // the scene.
    auto* doomed = platform::GameObject::Create("Doomed")->AddComponent<Target>();
    int survived = 0;
    (void)InvokeHelper::Invoke(Callback::Bind<&Target::Call>(doomed), 0.2f);
    (void)InvokeHelper::Invoke(Callback::From([&] { ++survived; }), 0.2f);
    platform::SceneManager::UnloadSceneAsync(scene);
    // Half a second: the 0.2 s delays end inside it, so a call on the dead target would have come
    // due.
    Frames(30);
    EXPECT_EQ(survived, 1) << "the host persists across the unload";
    for (const auto& e : platform::Log::Entries())
        EXPECT_NE(e.level, platform::LogLevel::Exception) << "the dead target is skipped without a fault: " << e.message;
}

TEST(TimeCooldownTest, ReadyAgainOnceTheCooldownHasPassedInGameTime) {
    platform::Time::Reset();
    auto advanceTo = [](double t) {
        while (platform::Time::GameTime() < t) platform::Time::BeginFrame(1.0 / 32);  // exact steps
    };
    Orvane::Miscs::TimeCooldown cooldown(2);
    EXPECT_TRUE(cooldown.IsReady());
    advanceTo(10);
    cooldown.Consume();
    struct Step {
        double at;
        // Consumed at 10 with a cooldown of 2, it is ready again at exactly 12. 11.90625 is 381
        // steps of 1/32, three steps short of that, and 20 shows that it stays ready until
        // consumed.
        bool ready;
    } steps[] = {{10, false}, {11.90625, false}, {12, true}, {20, true}};
    for (const Step& s : steps) {
        advanceTo(s.at);
        EXPECT_EQ(cooldown.IsReady(), s.ready) << "at " << s.at;
    }
    platform::Time::Reset();
}

}  // namespace
