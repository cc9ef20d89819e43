/*
 * Checks the application stack with states whose priority, modality and time scale a test can set.
 * A test makes states, adds them, runs frames or ends and removes some, then compares the stack's
 * order, the states' flags and the log of hooks they wrote. The log and the tick counter are
 * globals shared by all states, so the fixture's SetUp() resets them along with the stack
 * instance. Hooks that must come in a certain order between different states are compared through
 * that one log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/routine/scheduler.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/application_stack/application_stack.h"

using namespace Orvane::ApplicationStack;
using platform::Routine;

namespace {

// A single list for all states, so the order of hooks between two states can be checked as well as
// the order within one. Some tests clear it again just before the step they look at.
std::vector<std::string> g_log;

// Records every hook as "name:hook".
class Recorder : public ApplicationState {
public:
    int32_t priority = 0;
    bool modal = true;
    bool gameplay = false;
    // Negative means no override: the record passes through the merge unchanged. Zero is a real
    // value and would be applied.
    float timescale = -1;
    int updates = 0;
    // Lets a test act from inside the update, for example end the state while the stack is still
    // updating the others.
    std::function<void(Recorder&)> onUpdate;

    int32_t Priority() const override { return priority; }
    bool IsModal() const override { return modal; }
    bool IsGameplayState() const override { return gameplay; }
    StateOverride ApplyStateOverride(StateOverride r) override {
        g_log.push_back(Name() + ":merge");
        if (timescale >= 0) r._timescale = timescale;
        return r;
    }
    void OnAddedOnStack() override { g_log.push_back(Name() + ":added"); }
    void OnRemovedFromStack() override { g_log.push_back(Name() + ":removed"); }
    void OnStateStarted() override {
        // Logged before the base body runs, so whatever that body sets off is logged after this
        // entry. The ended, paused and resumed hooks do the same.
        g_log.push_back(Name() + ":started");
        ApplicationState::OnStateStarted();
    }
    void OnStateUpdate() override {
        // Counted and not logged, so running frames does not fill the log with entries.
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnStateEnded() override {
        g_log.push_back(Name() + ":ended");
        ApplicationState::OnStateEnded();
    }
    void OnStatePaused() override {
        g_log.push_back(Name() + ":paused");
        ApplicationState::OnStatePaused();
    }
    void OnStateResumed() override {
        g_log.push_back(Name() + ":resumed");
        ApplicationState::OnStateResumed();
    }
};

// Pauses without the base body: never marked paused.
class StubbornPause : public Recorder {
public:
    void OnStatePaused() override { g_log.push_back(Name() + ":paused"); }
};

// Runs for ever, counting frames, until stopped.
class Runner : public Recorder {
public:
    // Static, so a test can still read the count after the state itself has been destroyed. All
    // runners add to the same number.
    static inline int ticks = 0;
    Routine Execute() override {
        for (;;) {
            // Counts before the first wait, so starting the routine gives one tick at once and
            // each frame after that gives one more.
            ++ticks;
            co_await platform::NextFrame();
        }
    }
};

class ApplicationStackTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before Instance() below, so that the test does not get the stack, and the
        // states, of the one before it.
        ApplicationStack::SetInstance(nullptr);
        g_log.clear();
        Runner::ticks = 0;
        stack = ApplicationStack::Instance();
    }
    template <class T = Recorder>
    T* Make(const std::string& name, int32_t priority, bool modal = true, bool gameplay = false) {
        // Creates the state without adding it, which leaves room to set the fields first: priority
        // decides where it lands and modality what happens to those below. The stack destroys a
        // state that has ended, so the pointer must not be used after that.
        T* s = stack->Create<T>(name);
        s->priority = priority, s->modal = modal, s->gameplay = gameplay;
        return s;
    }
    // Lists the names from the top of the stack to the bottom.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& s : stack->States()) names.push_back(s ? s->Name() : "<missing>");
        return names;
    }
    static std::vector<std::string> Hooks(const std::string& suffix) {
        std::vector<std::string> out;
        for (const auto& e : g_log)
            if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
        return out;
    }
    ApplicationStack* stack = nullptr;
};

TEST_F(ApplicationStackTest, HigherPriorityOnTopAndTheLastAddedFirstAmongEquals) {
    stack->AddStateOnStack(Make("ten", 10, false));
    stack->AddStateOnStack(Make("five-a", 5, false));
    stack->AddStateOnStack(Make("five-b", 5, false));
    stack->AddStateOnStack(Make("max", ApplicationState::MAX_PRIORITY, false));
    EXPECT_EQ(Order(), (std::vector<std::string>{"max", "ten", "five-b", "five-a"}));
}

TEST_F(ApplicationStackTest, ModalStatePausesThoseBelowAndTheyResumeBottomFirstWhenItLeaves) {
    auto* low = Make("low", 1, false);
    auto* mid = Make("mid", 2, false);
    stack->AddStateOnStack(low);
    stack->AddStateOnStack(mid);
    EXPECT_TRUE(low->IsUpdating());
    EXPECT_TRUE(mid->IsUpdating()) << "no modal state: every state is active";

    auto* modal = Make("modal", 5, true);
    auto* top = Make("top", 9, false);
    // At priority 5 it lands above mid and low and pauses both. The state added next has priority
    // 9, goes above the modal one and runs.
    stack->AddStateOnStack(modal);
    stack->AddStateOnStack(top);
    EXPECT_TRUE(low->IsPaused());
    EXPECT_TRUE(mid->IsPaused());
    EXPECT_TRUE(modal->IsUpdating());
    EXPECT_TRUE(top->IsUpdating());

    Frames(3);
    EXPECT_EQ(low->updates, 0);
    EXPECT_EQ(mid->updates, 0);
    EXPECT_EQ(modal->updates, 3);
    EXPECT_EQ(top->updates, 3);

    g_log.clear();
    stack->RemoveState(modal);
    EXPECT_EQ(Hooks(":resumed"), (std::vector<std::string>{"low:resumed", "mid:resumed"}));
    EXPECT_TRUE(low->IsUpdating());
    Frames(1);
    EXPECT_EQ(low->updates, 1);
}

TEST_F(ApplicationStackTest, StateBelowAModalOneWaitsUnstartedUntilItComesIntoTheActivePart) {
    auto* modal = Make("modal", 5, true);
    auto* below = Make("below", 1, false);
    stack->AddStateOnStack(modal);
    stack->AddStateOnStack(below);
    // Neither started nor paused: waiting is a condition of its own, since a state that has not
    // run has nothing to resume.
    EXPECT_FALSE(below->IsStarted());
    EXPECT_FALSE(below->IsPaused());
    modal->EndState();
    EXPECT_TRUE(below->IsUpdating());
    // No frame has run in this test, so below was started directly by the end of the modal state.
    EXPECT_EQ(Hooks(":started"), (std::vector<std::string>{"modal:started", "below:started"}));
}

TEST_F(ApplicationStackTest, OverridesMergeTopDownToTheFirstModalStateAndEveryChangeIsPublished) {
    EXPECT_EQ(stack->LastOverride(), StateOverride{}) << "the all-zero record before any change";

    std::vector<StateOverride> published;
    stack->_onStateOverrideChange.Add([&](const StateOverride& r) { published.push_back(r); });

    auto* base = Make("base", 0, true);
    stack->AddStateOnStack(base);
    StateOverride defaults;
    defaults.Init();
    // base has no time scale of its own, so the result equals the Init() values: a merge begins
    // from those and not from the all-zero record.
    EXPECT_EQ(stack->LastOverride(), defaults);

    auto* lower = Make("lower", 1, false);
    lower->timescale = 0.5f;
    auto* upper = Make("upper", 2, false);
    upper->timescale = 2.0f;
    stack->AddStateOnStack(lower);
    stack->AddStateOnStack(upper);
    // The merge goes from top to bottom: upper sets 2.0, lower replaces it with 0.5, and base
    // leaves that alone.
    EXPECT_FLOAT_EQ(stack->LastOverride()._timescale, 0.5f) << "the lower active state has the last word";

    auto* hidden = Make("hidden", -1, false);
    hidden->timescale = 7.0f;
    // Cleared here so that the merge entries below come from this one add. At priority -1 the new
    // state sits under base, which is modal and ends the merge, so its 7.0 is not reached.
    g_log.clear();
    stack->AddStateOnStack(hidden);
    EXPECT_FLOAT_EQ(stack->LastOverride()._timescale, 0.5f) << "below the modal state: not merged";
    EXPECT_EQ(Hooks(":merge"), (std::vector<std::string>{"upper:merge", "lower:merge", "base:merge"}));
    // One for each of base, lower, upper and hidden, although the last add left the time scale as
    // it was.
    ASSERT_EQ(published.size(), 4u) << "every add publishes, changed or not";
}

TEST_F(ApplicationStackTest, HooksOverAStateLifeComeInOrderAndItsRoutineEndsWithIt) {
    auto* s = Make<Runner>("life", 3, true);
    stack->AddStateOnStack(s);
    Frames(2);
    // One tick when the state started plus one for each of the two frames.
    EXPECT_EQ(Runner::ticks, 3) << "the routine ran at once, then every frame";
    auto* over = Make("over", 9, true);
    stack->AddStateOnStack(over);
    Frames(2);
    EXPECT_EQ(Runner::ticks, 5) << "a paused state's routine goes on";
    // Removed before life is ended, so that the log also shows life resuming.
    stack->RemoveState(over);
    // Taken while the state still exists, because s dangles once it has been destroyed; the
    // reference turns false instead.
    platform::Ref<ApplicationState> ref(s);
    s->EndState();
    Frames(3);
    EXPECT_EQ(Runner::ticks, 5) << "the routine ended with its state";
    EXPECT_FALSE(ref) << "the state was destroyed";
    // While over is on top only over is merged, as it is modal. Life is merged again when it comes
    // back, and after it has ended there is no state left to merge.
    EXPECT_EQ(g_log, (std::vector<std::string>{"life:added", "life:started", "life:merge", "over:added", "life:paused",
                                               "over:started", "over:merge", "over:removed", "life:resumed",
                                               "life:merge", "life:ended", "life:removed"}));
}

TEST_F(ApplicationStackTest, BaseStateIsModalAtPriorityZeroStartedAtOnceAndItsRoutineLastsOneFrame) {
    auto* s = stack->Create<ApplicationState>("plain");
    EXPECT_TRUE(s->IsModal());
    EXPECT_EQ(s->Priority(), 0);
    EXPECT_FALSE(s->IsGameplayState());
    // Compared with a count taken beforehand, so routines that are already running do not matter.
    size_t before = platform::RoutineScheduler::RunningCount();
    stack->AddStateOnStack(s);
    EXPECT_TRUE(s->IsUpdating());
    EXPECT_EQ(platform::RoutineScheduler::RunningCount(), before + 1);
    Frames(1);
    EXPECT_EQ(platform::RoutineScheduler::RunningCount(), before);
}

TEST_F(ApplicationStackTest, EndStateOnAnUnstartedStateDoesNothingAndStartStateTwiceRunsTwoRoutines) {
    auto* modal = Make("modal", 5);
    auto* waiting = Make("waiting", 1);
    stack->AddStateOnStack(modal);
    stack->AddStateOnStack(waiting);
    // It sits under a modal state and was not started, so ending it does not even take it off the
    // stack.
    waiting->EndState();
    EXPECT_EQ(Order(), (std::vector<std::string>{"modal", "waiting"}));

    // Not added to the stack but started by hand, twice. Each call starts a routine that ticks at
    // once, which gives 2 ticks without a frame. The third started entry is that of modal.
    auto* twice = Make<Runner>("twice", 0);
    twice->StartState();
    twice->StartState();
    EXPECT_EQ(Runner::ticks, 2);
    EXPECT_EQ(Hooks(":started").size(), 3u);
}

TEST_F(ApplicationStackTest, EndAllGameplayStatesLeavesOtherAndUnstartedStates) {
    auto* menu = Make("menu", 1, false, false);
    auto* play = Make("play", 2, false, true);
    auto* modal = Make("modal", 5, true, false);
    auto* waiting = Make("waiting", 0, false, true);
    stack->AddStateOnStack(menu);
    stack->AddStateOnStack(play);
    stack->AddStateOnStack(modal);
    stack->AddStateOnStack(waiting);  // below the modal one: never started
    auto* top = Make("top", 9, false, true);
    stack->AddStateOnStack(top);
    // play is paused under the modal state but has been started, so it ends along with top.
    // waiting is a gameplay state too, but it has not started and stays.
    stack->EndAllGameplayStates();
    EXPECT_EQ(Order(), (std::vector<std::string>{"modal", "menu", "waiting"}));
    EXPECT_EQ(Hooks(":ended"), (std::vector<std::string>{"play:ended", "top:ended"})) << "bottom first";
}

TEST_F(ApplicationStackTest, StateEndedDuringItsOwnUpdateLeavesTheOthersRunning) {
    auto* top = Make("top", 9, false);
    auto* quitter = Make("quitter", 5, false);
    auto* bottom = Make("bottom", 1, false);
    // The state leaves the stack in the middle of the stack's own pass over its states, which must
    // cope with the list changing. If bottom were skipped in that frame, it would end with 1
    // update and not 2.
    quitter->onUpdate = [](Recorder& self) { self.EndState(); };
    stack->AddStateOnStack(top);
    stack->AddStateOnStack(quitter);
    stack->AddStateOnStack(bottom);
    Frames(2);
    EXPECT_EQ(Order(), (std::vector<std::string>{"top", "bottom"}));
    EXPECT_EQ(top->updates, 2);
    EXPECT_EQ(bottom->updates, 2) << "the state after the one that ended is not skipped";
}

TEST_F(ApplicationStackTest, StateAddedTwiceSitsOnTheStackOnce) {
    auto* s = Make("once", 1);
    stack->AddStateOnStack(s);
    stack->AddStateOnStack(s);
    EXPECT_EQ(Order(), (std::vector<std::string>{"once"}));
    EXPECT_EQ(Hooks(":added").size(), 1u);
    EXPECT_EQ(Hooks(":started").size(), 1u);
}

TEST_F(ApplicationStackTest, PauseHookWithoutTheBaseBodyIsCalledAgainAtEveryCheck) {
    auto* stubborn = Make<StubbornPause>("stubborn", 1, false);
    stack->AddStateOnStack(stubborn);
    stack->AddStateOnStack(Make("modal-a", 5));
    stack->AddStateOnStack(Make("x", 6, false));
    // The first call comes from adding modal-a, the second from adding x, which is not modal but
    // makes the stack check its states again.
    EXPECT_EQ(Hooks(":paused").size(), 2u);
    // Reported as updating although it lies below a modal state: the paused mark is set by the
    // base body, which this class leaves out. For the same reason there is nothing to resume
    // later.
    EXPECT_TRUE(stubborn->IsUpdating());
    EXPECT_TRUE(Hooks(":resumed").empty());
}

TEST_F(ApplicationStackTest, WaitUntilActiveEndsAtTheFirstFrameAfterResume) {
    auto* s = Make("waiter", 1);
    stack->AddStateOnStack(s);
    auto* over = Make("over", 5);
    stack->AddStateOnStack(over);
    // Started while the state is paused under over, so the routine really has something to wait
    // for.
    platform::RoutineHandle wait = stack->StartRoutine(s->WaitUntilWeAreTheActiveState());
    Frames(3);
    EXPECT_TRUE(platform::RoutineScheduler::IsRunning(wait));
    // Resuming happens inside this call, but the routine looks again only when the scheduler next
    // runs it, hence the frame that follows.
    stack->RemoveState(over);
    Frames(1);
    EXPECT_FALSE(platform::RoutineScheduler::IsRunning(wait));
}

}  // namespace
