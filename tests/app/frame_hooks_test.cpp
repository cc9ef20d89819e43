/*
 * Checks how frame hooks are ordered, told apart by key, replaced and removed, what happens when a
 * running hook changes its own stage, and how a throwing hook is reported. Hooks append a name to
 * one shared list, and each test compares that list with the order it expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/frame_hooks.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// Names in the order the hooks ran. It keeps growing over several Run calls, so tests clear it
// before each run they want to judge alone.
std::vector<std::string> g_ran;

class FrameHooksTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Hooks are reached through static calls and are not tied to a fixture object, so they are
        // cleared on both sides of a test; one left over would show up in another test's order.
        FrameHooks::Clear();
        g_ran.clear();
    }
    void TearDown() override {
        FrameHooks::Clear();
        EngineTest::TearDown();
    }
};

// One lambda expression, many captures: the shape that used to keep only the last.
void AddNamed(FrameStage stage, const void* owner, const std::string& name, int order = 0) {
    // The name serves as the key and, captured by value, as the text recorded; a reference would
    // dangle once this call returns.
    FrameHooks::Add(stage, {owner, name}, [name] { g_ran.push_back(name); }, order);
}

}  // namespace

TEST_F(FrameHooksTest, HooksFromOneLambdaAreKeptApartByTheirKeys) {
    int a = 0, b = 0;
    AddNamed(FrameStage::Tweens, &a, "one");
    AddNamed(FrameStage::Tweens, &a, "two");
    AddNamed(FrameStage::Tweens, &b, "one");
    AddNamed(FrameStage::Tweens, nullptr, "first", -1);
    FrameHooks::Run(FrameStage::Tweens);
    // Order -1 comes first though it was added last, and equal orders keep the order they were
    // added in. The two "one" hooks differ only by owner, and both stay.
    EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "one", "two", "one"}));

    // The same key again replaces; the replacement takes its new order.
    g_ran.clear();
    FrameHooks::Add(FrameStage::Tweens, {&a, "one"}, [] { g_ran.push_back("one again"); }, 5);
    FrameHooks::Run(FrameStage::Tweens);
    // The replaced hook moved from order 0 to 5, so it now runs last. The "one" still listed
    // belongs to `b`.
    EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "two", "one", "one again"}));

    g_ran.clear();
    EXPECT_TRUE(FrameHooks::Remove(FrameStage::Tweens, {&a, "two"}));
    // Remove reports whether it found the key, so a second removal gives false.
    EXPECT_FALSE(FrameHooks::Remove(FrameStage::Tweens, {&a, "two"}));
    EXPECT_FALSE(FrameHooks::Contains(FrameStage::Tweens, {&a, "two"}));
    FrameHooks::Run(FrameStage::Tweens);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "one", "one again"}));
}

TEST_F(FrameHooksTest, AHookAddedToTheRunningStageWaitsForItsNextRun) {
    // Hooks inserted ahead of the running one, into a list with room to spare
    // (so they shift it in place) and into one that must grow (so it moves).
    for (int room : {200, 0}) {
        for (int i = 0; i < room; ++i) AddNamed(FrameStage::Services, nullptr, "spare " + std::to_string(i));
        FrameHooks::Clear();
        g_ran.clear();
        FrameHooks::Add(FrameStage::Services, {nullptr, "adder"}, [] {
            g_ran.push_back("adder");
            // Order -1 puts all 64 ahead of the adder, which shifts the hook that is running at
            // that moment.
            for (int i = 0; i < 64; ++i) AddNamed(FrameStage::Services, nullptr, "added " + std::to_string(i), -1);
        });
        AddNamed(FrameStage::Services, nullptr, "after", 1);
        AddNamed(FrameStage::Services, nullptr, "removed", 2);
        // Same order as "after" but added later, so it runs second of the two, and still before
        // "removed" at order 2.
        FrameHooks::Add(FrameStage::Services, {nullptr, "remover"}, [] {
            FrameHooks::Remove(FrameStage::Services, {nullptr, "removed"});
        }, 1);
        FrameHooks::Run(FrameStage::Services);
        EXPECT_EQ(g_ran, (std::vector<std::string>{"adder", "after"})) << "removed at once, added next time";
        g_ran.clear();
        FrameHooks::Run(FrameStage::Services);
        // 64 added hooks, the adder and "after" make 66. The added ones fill places 0 to 63, which
        // puts the adder at 64. It adds the same 64 keys again during this run, without changing
        // the count.
        ASSERT_EQ(g_ran.size(), 66u);
        EXPECT_EQ(g_ran.front(), "added 0");
        EXPECT_EQ(g_ran[64], "adder");
        FrameHooks::Clear();
    }
}

TEST_F(FrameHooksTest, HooksWithoutAKeyAllRunAndAnErrorIsLoggedWithTheHooksName) {
    // Three hooks from one lambda expression with no key: none replaces another, unlike hooks that
    // share a key.
    for (int i = 0; i < 3; ++i) FrameHooks::Add(FrameStage::Render, [i] { g_ran.push_back(std::to_string(i)); });
    // Run must catch this itself, as an exception passing through it would fail the test. The
    // hook's name and the exception's text form the logged message.
    FrameHooks::Add(FrameStage::Render, {nullptr, "faulty"}, [] { throw AssertionError("broken"); });
    FrameHooks::Run(FrameStage::Render);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"0", "1", "2"}));
    ASSERT_EQ(Log::Entries().size(), 1u);
    EXPECT_EQ(Log::Entries()[0].message, "frame hook faulty: broken");
    EXPECT_EQ(Log::Entries()[0].errorKind, ErrorKind::Assertion);
}
