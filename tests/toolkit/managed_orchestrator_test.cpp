// The update orchestrator's arrays and passes, driven with plain behaviours
// so every slot and call order is visible.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"
#include "toolkit/managed_behaviour/try_catch_option.h"
#include "platform/core/errors.h"

using namespace Orvane::ManagedBehaviour;
using Orchestrator = ManagedBehaviourOrchestrator;

namespace {

// A behaviour that records its name and then runs an optional hook. RegisteredCallback answers
// None because the tests pass the types to the orchestrator themselves. The handle is initialised
// in the constructor, before any registration can use it.
struct Probe : IManagedBehaviour {
    explicit Probe(std::string n, std::vector<std::string>* l = nullptr) : name(std::move(n)), log(l) { handle.Init(); }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> hook;  // runs inside every callback
    ManagedBehaviourHandle handle;
    int inits = 0;

    CallbackType RegisteredCallback() const override { return CallbackType::None; }
    ManagedBehaviourHandle Handle() const override { return handle; }
    void SetHandle(const ManagedBehaviourHandle& h) override { handle = h; }
    // The name is logged before the hook runs, so a probe whose hook throws still appears in the
    // log.
    void Call() {
        if (log) log->push_back(name);
        if (hook) hook();
    }
    void OnManagedInit() override { ++inits, Call(); }
    void OnManagedEnable() override {}
    void OnManagedDisable() override {}
    void OnManagedUpdate() override { Call(); }
    void OnManagedLateUpdate() override { Call(); }
    void OnManagedFixedUpdate() override { Call(); }
};

// Fetches the orchestrator after the engine is set up and owns the probes registered with it.
// Tests change the arrays through registration calls or hooks, then compare call order (Pass) and
// slot order (Slots).
class ManagedOrchestratorTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        o = Orchestrator::Instance();
    }
    // Four probes A, B, C, D logging into `calls`.
    void MakeABCD(CallbackType type = CallbackType::Update) {
        // Registration order fixes the slots: A to D land in 0 to 3.
        for (const char* n : {"A", "B", "C", "D"}) {
            probes.push_back(std::make_unique<Probe>(n, &calls));
            o->RegisterBehaviourForCallbacks(probes.back().get(), type);
        }
    }
    // Indexes by creation, not by slot: P(3) is D even after a removal has moved D to slot 1.
    Probe& P(int i) { return *probes[i]; }
    // A probe that outlives the orchestrator, as registered behaviours must.
    Probe& Make(const char* name) {
        probes.push_back(std::make_unique<Probe>(name, &calls));
        return *probes.back();
    }
    // Names in slot order, checking that each handle records its slot.
    std::string Slots(CallbackType type = CallbackType::Update) {
        const auto* a = o->CallbackArray(type);
        const int t = Orchestrator::GetCallbackIndexFromCallbackType(type);
        std::string out;
        for (int32_t s = 0; s < a->CurrentRegisteredBehaviours(); ++s) {
            // The cast holds because the tests register nothing but Probes.
            auto* p = static_cast<Probe*>(a->At(s));
            EXPECT_EQ(p->handle.CallbackId(t), s) << p->name;
            EXPECT_TRUE(p->handle.IsRegisteredFor(type)) << p->name;
            out += p->name;
        }
        // Outside a pass the cursor rests at -1. Checking it here also covers passes that ended
        // early through an exception.
        EXPECT_EQ(a->Cursor(), -1);
        return out;
    }
    // Runs one pass and returns the names in call order, without those of earlier passes. Update
    // serves the Init array before the Update array, so Init calls appear in the result too.
    std::string Pass() {
        calls.clear();
        o->Update();
        std::string out;
        for (auto& c : calls) out += c;
        return out;
    }

    // Not owned: the fixture fetches it in SetUp and does not delete it.
    Orchestrator* o = nullptr;
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<std::string> calls;
};

TEST_F(ManagedOrchestratorTest, ArraysGrowBy200AtThe501stAnd701stKeepingSlots) {
    // Fetched once and used across both growths: the array object stays put while its storage is
    // replaced.
    const auto* a = o->CallbackArray(CallbackType::Update);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->CurrentArraySize(), 500);
    for (int i = 0; i < 701; ++i) {
        probes.push_back(std::make_unique<Probe>(std::to_string(i)));
        o->RegisterBehaviourForCallbacks(probes.back().get(), CallbackType::Update);
        // i counts from 0, so i == 499 is the 500th registration, which just fills the array. The
        // next one takes the size from 500 to 700, and i == 700 takes it from 700 to 900.
        if (i == 499 || i == 699) {
            EXPECT_EQ(a->CurrentArraySize(), i == 499 ? 500 : 700) << "full, not grown";
        } else if (i == 500) {
            EXPECT_EQ(a->CurrentArraySize(), 700);
        }
    }
    EXPECT_EQ(a->CurrentArraySize(), 900);
    EXPECT_EQ(a->CurrentRegisteredBehaviours(), 701);
    for (int i = 0; i < 701; ++i) {
        EXPECT_EQ(a->At(i), probes[i].get());
        // Index 1 is the Update array. Slot equals registration order, so neither growth moved
        // anyone.
        EXPECT_EQ(probes[i]->handle.CallbackId(1), i);
    }
}

TEST_F(ManagedOrchestratorTest, RegisteringTwiceOrUnregisteringAnAbsentTypeChangesNothing) {
    MakeABCD();
    EXPECT_EQ(o->RegisterBehaviourForCallbacks(&P(1), CallbackType::Update), CallbackType::Update);
    EXPECT_EQ(Slots(), "ABCD");
    // The return value repeats the requested type even though B was never in that array, so it
    // does not tell the caller whether anything changed.
    EXPECT_EQ(o->UnRegisterBehaviourForCallbacks(&P(1), CallbackType::LateUpdate), CallbackType::LateUpdate);
    EXPECT_EQ(Slots(), "ABCD");
    EXPECT_EQ(P(1).handle._registeredCallbacks, CallbackType::Update);
    EXPECT_EQ(o->CallbackArray(CallbackType::LateUpdate)->CurrentRegisteredBehaviours(), 0);
}

TEST_F(ManagedOrchestratorTest, UpdateAndLateUpdateTogetherJoinBothArrays) {
    // X enters LateUpdate first, so that Y gets a different slot in each array: 0 in Update and 1
    // in LateUpdate.
    Probe &x = Make("X"), &y = Make("Y");
    o->RegisterBehaviourForCallbacks(&x, CallbackType::LateUpdate);
    EXPECT_EQ(o->RegisterBehaviourForCallbacks(&y, CallbackType::Update | CallbackType::LateUpdate),
              CallbackType::Update | CallbackType::LateUpdate);
    EXPECT_EQ(y.handle._registeredCallbacks, CallbackType::Update | CallbackType::LateUpdate);
    EXPECT_EQ(y.handle.CallbackId(1), 0);
    EXPECT_EQ(y.handle.CallbackId(2), 1);
    // A 0 here is no slot: Y has not joined the Init array. Membership has to be read from the
    // registered flags, not from the id alone.
    EXPECT_EQ(y.handle.CallbackId(0), 0) << "never in the Init array";
    // Without a type argument the behaviour leaves each array it is in, and the result names the
    // types it left. Their ids then become -1.
    EXPECT_EQ(o->UnRegisterBehaviourForCallbacks(&y), CallbackType::Update | CallbackType::LateUpdate);
    EXPECT_EQ(y.handle._registeredCallbacks, CallbackType::None);
    EXPECT_EQ(y.handle.CallbackId(1), -1);
    EXPECT_EQ(y.handle.CallbackId(2), -1);
}

TEST_F(ManagedOrchestratorTest, RemovalOutsideAPassSwapsWithTheLast) {
    MakeABCD();
    o->UnRegisterBehaviourForCallbacks(&P(1));
    // Removing B from slot 1 moves the last entry, D, into the gap, so no other entry shifts but
    // registration order is lost.
    EXPECT_EQ(Slots(), "ADC");
    EXPECT_EQ(P(3).handle.CallbackId(1), 1);
    EXPECT_EQ(P(1).handle.CallbackId(1), -1);
}

// Who removes whom while whose callback runs, the calls of that pass, the
// slots afterwards (and so the next pass).
struct RemovalCase {
    const char* name;
    // Indexes into the probes: 0 is A and 3 is D.
    int caller, removed;
    const char* pass;
    const char* after;
};

class RemovalDuringPass : public ManagedOrchestratorTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalDuringPass, KeepsTheOrderCallersSee) {
    const RemovalCase& c = GetParam();
    MakeABCD();
    bool done = false;
    // The done flag limits the hook to one removal, so the second pass runs over settled slots.
    P(c.caller).hook = [&] {
        if (!done) done = true, o->UnRegisterBehaviourForCallbacks(&P(c.removed));
    };
    EXPECT_EQ(Pass(), c.pass);
    EXPECT_EQ(Slots(), c.after);
    // The next pass must visit the slots in exactly the order just checked.
    EXPECT_EQ(Pass(), c.after);
}

// In "self", B leaves slot 1 and D fills it; the pass goes on at slot 2 with C, so D waits for the
// next pass. In "earlier", C removes A from behind the cursor: C itself moves to slot 0 and D to
// slot 2, so nobody is called twice and D again waits. In "later", D fills C's slot ahead of the
// cursor and is still called. In "last_by_first" nothing has to move.
INSTANTIATE_TEST_SUITE_P(Orders, RemovalDuringPass,
                         ::testing::Values(RemovalCase{"self", 1, 1, "ABC", "ADC"},
                                           RemovalCase{"earlier", 2, 0, "ABC", "CBD"},
                                           RemovalCase{"later", 0, 2, "ABD", "ABD"},
                                           RemovalCase{"last_by_first", 0, 3, "ABC", "ABC"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagedOrchestratorTest, TwoEarlierRemovalsFromTheLastCallLeaveConsistentSlots) {
    MakeABCD();
    P(3).hook = [&] {
        P(3).hook = nullptr;
        o->UnRegisterBehaviourForCallbacks(&P(0));  // D takes slot 0, the cursor now lies past the count
        o->UnRegisterBehaviourForCallbacks(&P(1));
    };
    EXPECT_EQ(Pass(), "ABCD");
    // The first removal leaves D, B, C. The second takes B out of slot 1 and moves the last entry,
    // C, into it, which gives D, C.
    EXPECT_EQ(Slots(), "DC");
    EXPECT_EQ(Pass(), "DC");
}

TEST_F(ManagedOrchestratorTest, ABehaviourRegisteredDuringAPassIsCalledInIt) {
    MakeABCD();
    Probe& e = Make("E");
    P(1).hook = [&] { o->RegisterBehaviourForCallbacks(&e, CallbackType::Update); };
    // E lands in slot 4 while the pass is at slot 1, so the pass has to go by the current count
    // and not the one it began with.
    EXPECT_EQ(Pass(), "ABCDE");
}

// The pass keeps the slots' address between calls: a callback that grows
// the array must not leave it reading the freed storage.
TEST_F(ManagedOrchestratorTest, ACallbackThatGrowsTheArrayHasTheNewOnesCalledInThatPass) {
    std::vector<std::unique_ptr<Probe>> early, late;
    int lateCalls = 0;
    for (int i = 0; i < 500; ++i) {
        early.push_back(std::make_unique<Probe>("e"));
        o->RegisterBehaviourForCallbacks(early.back().get(), CallbackType::Update);
    }
    for (int i = 0; i < 300; ++i) {
        late.push_back(std::make_unique<Probe>("l"));
        late.back()->hook = [&] { ++lateCalls; };
    }
    // Registers 300 more from slot 1 of a full array: 800 entries need two growths, 500 to 700 to
    // 900, all inside one callback.
    early[1]->hook = [&] {
        for (auto& p : late) o->RegisterBehaviourForCallbacks(p.get(), CallbackType::Update);
    };
    o->Update();
    EXPECT_EQ(o->CallbackArray(CallbackType::Update)->CurrentArraySize(), 900);
    EXPECT_EQ(lateCalls, 300);
    early[1]->hook = nullptr;
    // These probes are locals and die before the fixture's teardown, so they must leave the arrays
    // here; otherwise the orchestrator would keep dangling pointers.
    for (auto& p : early) o->UnRegisterBehaviourForCallbacks(p.get());
    for (auto& p : late) o->UnRegisterBehaviourForCallbacks(p.get());
}

TEST_F(ManagedOrchestratorTest, AtMost25InitCallsAFrame) {
    for (int i = 0; i < 100; ++i) {
        probes.push_back(std::make_unique<Probe>("p", &calls));
        o->RegisterBehaviourForCallbacks(probes.back().get(), CallbackType::Init);
    }
    // The probes do not leave the Init array, so 25 calls out of 100 show the cap and not an array
    // that ran empty.
    o->Update();
    EXPECT_EQ(calls.size(), 25u);
    EXPECT_FALSE(o->IsDoneInitializingEveryone());
}

TEST_F(ManagedOrchestratorTest, InitsThatLeaveTheInitArraySpreadOverFrames) {
    for (const char* n : {"A", "B", "C", "D", "E"}) {
        probes.push_back(std::make_unique<Probe>(n, &calls));
        Probe* p = probes.back().get();
        // Leaves only the Init array, and does so from inside its own Init call, while the pass is
        // at its slot.
        p->hook = [this, p] { o->UnRegisterBehaviourForCallbacks(p, CallbackType::Init); };
        o->RegisterBehaviourForCallbacks(p, CallbackType::Init);
    }
    std::vector<std::string> frames;
    for (int f = 0; f < 3; ++f) frames.push_back(Pass());
    // Each removal pulls the last entry into the slot just served. A leaves and E takes slot 0, B
    // leaves and D takes slot 1, C leaves from slot 2 and the pass ends. Frame two starts with E
    // in slot 0; E leaves, D takes its place and waits for frame three.
    EXPECT_EQ(frames, (std::vector<std::string>{"ABC", "E", "D"}));
    EXPECT_TRUE(o->IsDoneInitializingEveryone());
}

TEST_F(ManagedOrchestratorTest, InitEstimateOnlyRisesWhileThePendingCountFalls) {
    EXPECT_TRUE(o->IsDoneInitializingEveryone());
    // Carried from call to call: the function raises it to the highest pending count seen, and the
    // estimate is measured against it. With nothing ever pending the answer is 1, not a division
    // by zero.
    int32_t max = 0;
    EXPECT_FLOAT_EQ(o->GetInitPercentageEstimation(max), 1.0f);
    for (int i = 0; i < 10; ++i) {
        probes.push_back(std::make_unique<Probe>("p"));
        o->RegisterBehaviourForCallbacks(probes.back().get(), CallbackType::Init);
    }
    EXPECT_FLOAT_EQ(o->GetInitPercentageEstimation(max), 0.0f);
    EXPECT_EQ(max, 10);
    for (int i = 0; i < 6; ++i) o->UnRegisterBehaviourForCallbacks(probes[i].get());
    // Four of the ten are still pending, and the maximum stays at 10: (10 - 4) / 10 = 0.6.
    EXPECT_FLOAT_EQ(o->GetInitPercentageEstimation(max), 0.6f);
}

TEST_F(ManagedOrchestratorTest, OnlySingleDefinedFlagsMapToArrays) {
    EXPECT_EQ(Orchestrator::GetCallbackIndexFromCallbackType(CallbackType::FixedUpdate), 3);
    // 0 sets no flag, 3 sets two at once, and 16 is a single bit that has no array.
    for (uint32_t bad : {0u, 3u, 16u}) {
        try {
            Orchestrator::GetCallbackIndexFromCallbackType(static_cast<CallbackType>(bad));
            ADD_FAILURE() << bad;
        } catch (const platform::NotImplementedError& e) {
            EXPECT_STREQ(e.what(),
                         "ManagedBehaviourOrchestrator : Please make sure all the CallbackType are implemented "
                         "correctly.");
        }
    }
}

TEST_F(ManagedOrchestratorTest, AFailingCallbackIsLoggedAndThePassGoesOnOrEndsWithoutTheSwitch) {
    MakeABCD();
    P(1).hook = [] { throw std::runtime_error("boom"); };
#ifdef MANAGED_BEHAVIOURS_USE_TRY_CATCH
    // B's exception costs no other call: it is logged, and C and D still run.
    EXPECT_EQ(Pass(), "ABCD");
    EXPECT_TRUE(platform::Log::Contains("boom"));
#else
    // Without the switch the exception leaves Update at once, so C and D miss this pass. The slots
    // and the cursor must come out intact all the same.
    EXPECT_THROW(o->Update(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
#endif
    EXPECT_EQ(Slots(), "ABCD") << "and the cursor is back at -1";
}

TEST_F(ManagedOrchestratorTest, PassesRunFromTheOrchestratorsOwnFramePoints) {
    Probe &init = Make("I"), &update = Make("U"), &late = Make("L"), &fixed = Make("F");
    o->RegisterBehaviourForCallbacks(&update, CallbackType::Update);
    o->RegisterBehaviourForCallbacks(&late, CallbackType::LateUpdate);
    o->RegisterBehaviourForCallbacks(&fixed, CallbackType::FixedUpdate);
    Frames(1);  // the orchestrator was created this frame: its Start, then its first Update
    init.hook = [&] {
        init.hook = nullptr;
        o->UnRegisterBehaviourForCallbacks(&init, CallbackType::Init);
        o->RegisterBehaviourForCallbacks(&init, CallbackType::Update);
    };
    o->RegisterBehaviourForCallbacks(&init, CallbackType::Init);
    // The frame before has already run the registered probes; their names must not mix with the
    // frame under test.
    calls.clear();
    Frames(1, 0.04);  // two fixed steps
    std::string order;
    for (auto& c : calls) order += c;
    // Fixed steps first; the Init pass before the Update pass, so a behaviour
    // initialised this frame is updated this frame; LateUpdate last.
    EXPECT_EQ(order, "FFIUIL");
}

}  // namespace
