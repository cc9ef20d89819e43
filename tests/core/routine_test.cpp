/*
 * Exercises coroutines that a component starts and the scheduler resumes frame by frame.
 * StartRoutine runs the body up to its first wait and returns a handle that reads as true while
 * the routine lives; Frames then moves it on. Tests count the steps that ran, so a routine resumed
 * too early, too late or after being stopped shows up as a wrong number. Counters are passed by
 * pointer and have to outlive the routine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/routine/scheduler.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

struct Host : Component {};

class RoutineTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EmptyScene();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    std::vector<int64_t> marks;  // frame numbers at which steps ran
    void Mark() { marks.push_back(Time::FrameCount()); }
};

// Leaves the counter at 1 while waiting and at 2 once n frames have passed.
Routine WaitN(int n, int* steps) {
    ++*steps;
    co_await WaitFrames(n);
    ++*steps;
}

}  // namespace

TEST_F(RoutineTest, RunsEagerlyUpToFirstWait) {
    int steps = 0;
    auto h = host->StartRoutine(WaitN(3, &steps));
    // The first step has already run inside StartRoutine, before any frame.
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h);
    Frames(2);
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
    // The handle turns false by itself when the body finishes.
    EXPECT_FALSE(h);
}

TEST_F(RoutineTest, FrameAndTimeWaits) {
    struct Case {
        const char* name;
        double scale;
        int frames;       // frames run
        bool gameDone;    // WaitSeconds(0.5) finished
        bool realDone;    // WaitRealSeconds(0.5) finished
    };
    // The rows depend on the default frame length of Frames: 20 frames must stay under 0.5 s,
    // while 31 must reach it.
    const Case cases[] = {
        {"before half a second", 1.0, 20, false, false},
        {"after half a second", 1.0, 31, true, true},
        {"time scale 0 freezes game time only", 0.0, 40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        EmptyScene();
        // Made anew for each case, since the host from SetUp belongs to the time before the reset.
        auto* h = GameObject::Create("h")->AddComponent<Host>();
        Time::SetScale(c.scale);
        bool game = false, real = false;
        // The pointer is a parameter and not a capture. Parameters are copied into the coroutine's
        // frame, while captures live in the lambda object, which is gone after this statement.
        h->StartRoutine([](bool* done) -> Routine {
            co_await WaitSeconds(0.5);
            *done = true;
        }(&game));
        h->StartRoutine([](bool* done) -> Routine {
            co_await WaitRealSeconds(0.5);
            *done = true;
        }(&real));
        Frames(c.frames);
        EXPECT_EQ(game, c.gameDone);
        EXPECT_EQ(real, c.realDone);
    }
}

TEST_F(RoutineTest, EndsWhenStoppedOrOwnerGoesAway) {
    enum class How { Handle, StopAll, Deactivate, Destroy };
    for (How how : {How::Handle, How::StopAll, How::Deactivate, How::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        ResetEngine();
        EmptyScene();
        GameObject* go = GameObject::Create("h");
        auto* h = go->AddComponent<Host>();
        int steps = 0;
        // The first step runs here, so the counter is at 1 before the routine is ended; without
        // that the second step would follow one frame later.
        auto handle = h->StartRoutine(WaitN(1, &steps));
        switch (how) {
            case How::Handle: h->StopRoutine(handle); break;
            case How::StopAll: h->StopAllRoutines(); break;
            case How::Deactivate: go->SetActive(false); break;
            case How::Destroy: Destroy(go); break;
        }
        // More frames than the wait needs, so a routine that is still alive would be noticed.
        Frames(3);
        EXPECT_EQ(steps, 1) << "the remaining step must not run";
        EXPECT_FALSE(handle);
        if (how == How::Deactivate) {
            go->SetActive(true);
            Frames(2);
            EXPECT_EQ(steps, 1) << "reactivation does not revive it";
        }
    }
}

TEST_F(RoutineTest, WaitsForAnotherRoutineAndConditions) {
    bool flag = false;
    std::vector<std::string> order;
    auto inner = [](std::vector<std::string>* o) -> Routine {
        o->push_back("inner start");
        co_await WaitFrames(2);
        o->push_back("inner end");
    };
    // The inner lambda is passed by value too, so it lives in the outer routine's frame while it
    // is awaited.
    host->StartRoutine([](std::vector<std::string>* o, decltype(inner) in, bool* f) -> Routine {
        co_await in(o);
        o->push_back("outer after inner");
        // Nothing signals the change of the flag; the condition is tested again as frames run.
        co_await WaitUntil([f] { return *f; });
        o->push_back("outer after condition");
    }(&order, inner, &flag));
    Frames(3);
    // Two frames end the inner wait and the outer routine goes on within the third, then stops at
    // the condition because the flag is still false.
    EXPECT_EQ(order, (std::vector<std::string>{"inner start", "inner end", "outer after inner"}));
    flag = true;
    Frames(1);
    EXPECT_EQ(order.back(), "outer after condition");
}

TEST_F(RoutineTest, AnErrorIsLoggedAndEndsTheRoutine) {
    int steps = 0;
    auto h = host->StartRoutine([](int* s) -> Routine {
        // Waiting first makes the error arise while the scheduler is resuming the routine, not
        // inside StartRoutine.
        co_await NextFrame();
        ++*s;
        throw std::runtime_error("step failed");
        ++*s;
    }(&steps));
    Frames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(h);
    EXPECT_TRUE(Log::Contains("step failed"));
}

TEST_F(RoutineTest, StoppingItselfFromInsideIsSafe) {
    int steps = 0;
    host->StartRoutine([](Host* self, int* s) -> Routine {
        co_await NextFrame();
        ++*s;
        // The routine is running at this moment, and a coroutine may be destroyed only while
        // suspended, so it ends at the next wait.
        self->StopAllRoutines();
        co_await NextFrame();
        ++*s;
    }(host, &steps));
    Frames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingItsOwnHandleEndsAtTheNextSuspension) {
    struct Case {
        bool stopInFirstStep;
    };
    // With true the stop happens inside StartRoutine, before the caller has been given the handle;
    // with false it happens in a later frame.
    for (Case c : {Case{true}, Case{false}}) {
        int steps = 0;
        RoutineHandle seen;
        RoutineHandle started = host->StartRoutine([](Host* self, int* s, RoutineHandle* seen, bool first) -> Routine {
            if (!first) co_await NextFrame();
            *seen = RoutineScheduler::Current();
            self->StopRoutine(*seen);
            ++*s;  // the rest of this step still runs
            co_await NextFrame();
            ++*s;
        }(host, &steps, &seen, c.stopInFirstStep));
        Frames(3);
        // Current already gives the right handle during the first step.
        EXPECT_EQ(seen, started);
        EXPECT_EQ(steps, 1);
        EXPECT_FALSE(started);
        EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    }
    // No routine is running here, so there is no current one.
    EXPECT_FALSE(RoutineScheduler::Current());
}

TEST_F(RoutineTest, AZeroWaitResumesInTheNextFrame) {
    struct Host2 : Component {
        std::vector<int64_t>* marks;
        bool started = false;
        // Starting from Update puts the first mark inside a running frame, so all three marks can
        // be compared.
        void Update() override {
            if (started) return;
            started = true;
            StartRoutine([](std::vector<int64_t>* m) -> Routine {
                m->push_back(Time::FrameCount());
                co_await WaitSeconds(0);
                m->push_back(Time::FrameCount());
                co_await WaitRealSeconds(0);
                m->push_back(Time::FrameCount());
            }(marks));
        }
    };
    auto* h = GameObject::Create("h2")->AddComponent<Host2>();
    // Has to be set before the first frame, because Update passes the pointer on.
    h->marks = &marks;
    Frames(4);
    ASSERT_EQ(marks.size(), 3u);
    // A wait of zero still gives up the rest of the frame: marks at n, n + 1 and n + 2.
    EXPECT_EQ(marks[1], marks[0] + 1);
    EXPECT_EQ(marks[2], marks[1] + 1);
}
