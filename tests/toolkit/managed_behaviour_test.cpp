// Managed behaviours on real game objects: the orchestrator drives their
// initialisation and callbacks through the engine's own frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/managed_behaviour/managed_behaviour.h"
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"
#include "toolkit/managed_behaviour/managed_singleton.h"
#include "toolkit/managed_behaviour/poolable_managed_object.h"

using namespace Orvane::ManagedBehaviour;
using platform::GameObject;

namespace mbtest {

std::vector<std::string> g_calls;

// Counts the callbacks it receives. The init, enable and disable overrides go on to the base
// version, so that the real life cycle still runs beneath the counters.
struct Ticker : ManagedBehaviour {
    // Takes effect when the behaviour is initialised, not when it is added, so AddTicker can set
    // it after AddComponent.
    CallbackType wanted = CallbackType::Update;
    int inits = 0, enables = 0, disables = 0, updates = 0;
    CallbackType RegisteredCallback() const override { return wanted; }
    void OnManagedInit() override {
        ++inits;
        ManagedBehaviour::OnManagedInit();
    }
    void OnManagedEnable() override {
        ++enables;
        ManagedBehaviour::OnManagedEnable();
    }
    void OnManagedDisable() override {
        ++disables;
        ManagedBehaviour::OnManagedDisable();
    }
    void OnManagedUpdate() override { ++updates; }
};

struct Boss : ManagedSingleton<Boss> {
    // Must be set before Awake runs, so a test that uses it adds Boss to an inactive object first.
    bool selfAssign = false;
    int enables = 0;
    CallbackType RegisteredCallback() const override { return CallbackType::LateUpdate; }
    void Awake() override {
        if (selfAssign) SetInstance(this);
    }
    void OnManagedEnable() override {
        ++enables;
        ManagedBehaviour::OnManagedEnable();
    }
};

struct Pooled : PoolableManagedObject<Pooled> {
    CallbackType RegisteredCallback() const override { return CallbackType::Update; }
};
struct NeverPooled : PoolableManagedObject<NeverPooled> {};

struct PooledSpawner : Orvane::Core::IPoolSpawner<Pooled> {
    platform::Ref<Pooled> Spawn() override { return GameObject::Create("pooled")->AddComponent<Pooled>(); }
};

}  // namespace mbtest

using mbtest::Boss;
using mbtest::Pooled;
using mbtest::Ticker;

namespace {

class ManagedBehaviourTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EmptyScene("managed");
        // The instance pointer is static and could otherwise still refer to the Boss of an earlier
        // test.
        Boss::SetInstance(nullptr);
    }
    static Ticker* AddTicker(bool active = true, CallbackType wanted = CallbackType::Update) {
        GameObject* go = GameObject::Create("ticker");
        // Comes before AddComponent, so that with `active` false the component is never activated
        // on the way.
        go->SetActive(active);
        auto* t = go->AddComponent<Ticker>();
        t->wanted = wanted;
        return t;
    }
    static ManagedBehaviourOrchestrator* O() { return ManagedBehaviourOrchestrator::Instance(); }
    // Behaviours that were activated but not yet initialised; initialisation takes them out of
    // this array.
    static int Pending() { return O()->CallbackArray(CallbackType::Init)->CurrentRegisteredBehaviours(); }
    static int Updating() { return O()->CallbackArray(CallbackType::Update)->CurrentRegisteredBehaviours(); }
};

// The Init pass runs ahead of the Update pass, so one frame gives one init, one enable and one
// update. Deactivation takes effect inside SetActive without waiting for a frame. A second
// activation skips the Init array: enables becomes 2 while inits stays 1.
TEST_F(ManagedBehaviourTest, LifeFromActivationThroughInitToDisableAndBack) {
    Ticker* t = AddTicker();
    EXPECT_EQ(Pending(), 1) << "activation waits in the Init array";
    EXPECT_FALSE(t->BehaviourInitialized());
    Frames(1);
    EXPECT_TRUE(t->BehaviourInitialized());
    EXPECT_EQ(t->inits, 1);
    EXPECT_EQ(t->enables, 1);
    EXPECT_EQ(t->updates, 1) << "updated in the frame of its initialisation";
    EXPECT_EQ(Pending(), 0);

    t->GetGameObject().SetActive(false);
    EXPECT_EQ(t->disables, 1);
    EXPECT_EQ(Updating(), 0);
    EXPECT_EQ(t->Handle()._registeredCallbacks, CallbackType::None);
    Frames(1);
    EXPECT_EQ(t->updates, 1);

    t->GetGameObject().SetActive(true);
    EXPECT_EQ(t->enables, 2);
    EXPECT_EQ(Updating(), 1) << "registered again at once";
    Frames(1);
    EXPECT_EQ(t->inits, 1);
    EXPECT_EQ(t->updates, 2);
}

TEST_F(ManagedBehaviourTest, DeactivatedBeforeItsInitItLeavesTheInitArrayAndWaitsAgainLater) {
    Ticker* t = AddTicker();
    t->GetGameObject().SetActive(false);
    EXPECT_EQ(Pending(), 0);
    Frames(3);
    EXPECT_EQ(t->inits, 0);
    EXPECT_EQ(t->disables, 0) << "never enabled, so never disabled";
    t->GetGameObject().SetActive(true);
    EXPECT_EQ(Pending(), 1);
    Frames(1);
    EXPECT_EQ(t->inits, 1);
}

TEST_F(ManagedBehaviourTest, ForceInitInitialisesAWaitingBehaviourOnceBySwappingItOut) {
    Ticker* a = AddTicker();
    Ticker* b = AddTicker();
    Ticker* c = AddTicker();
    // The Init slots hold a, b, c. Taking a out of slot 0 moves the last one, c, into it and
    // leaves c, b. The behaviour is also enabled and joins the Update array at once, without a
    // frame.
    a->ForceInit();
    EXPECT_EQ(a->inits, 1);
    const auto* init = O()->CallbackArray(CallbackType::Init);
    ASSERT_EQ(init->CurrentRegisteredBehaviours(), 2);
    // The cast gives the interface pointer that the array holds, whose address may differ from
    // that of the whole object.
    EXPECT_EQ(init->At(0), static_cast<IManagedBehaviour*>(c));
    EXPECT_EQ(init->At(1), static_cast<IManagedBehaviour*>(b));
    a->ForceInit();
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(a->enables, 1);
    EXPECT_EQ(Updating(), 1);
}

TEST_F(ManagedBehaviourTest, AnEmptySetGetsEnableAndDisableButNoFrameCallbacks) {
    Ticker* t = AddTicker(true, CallbackType::None);
    Frames(2);
    EXPECT_EQ(t->inits, 1);
    EXPECT_EQ(t->enables, 1);
    EXPECT_EQ(t->updates, 0);
    EXPECT_EQ(Updating(), 0);
    t->GetGameObject().SetActive(false);
    EXPECT_EQ(t->disables, 1);
}

TEST_F(ManagedBehaviourTest, DestroyedBehavioursLeaveEveryArray) {
    Ticker* t = AddTicker(true, CallbackType::Update | CallbackType::LateUpdate);
    AddTicker();  // still waiting when destroyed
    // Two frames are needed: the first ticker's init moves the second into the slot just visited,
    // so the second is initialised a frame later.
    Frames(2);
    platform::Destroy(&t->GetGameObject());
    Frames(1);
    // The one left is the second ticker, which is initialised by now and is not destroyed. The
    // first has left both of its arrays.
    EXPECT_EQ(Updating(), 1);
    EXPECT_EQ(O()->CallbackArray(CallbackType::LateUpdate)->CurrentRegisteredBehaviours(), 0);
    Ticker* waiting = AddTicker();
    platform::Destroy(&waiting->GetGameObject());
    Frames(1);
    EXPECT_EQ(Pending(), 0);
}

TEST_F(ManagedBehaviourTest, ReadingTheSingletonFindsAndInitialisesIt) {
    auto* boss = GameObject::Create("boss")->AddComponent<Boss>();
    // Has to be checked before Instance() is read, because that read performs the initialisation
    // without a frame.
    EXPECT_FALSE(boss->BehaviourInitialized());
    EXPECT_EQ(Boss::Instance(), boss);
    EXPECT_TRUE(boss->BehaviourInitialized());
    EXPECT_EQ(Pending(), 0) << "left the Init array";
    EXPECT_EQ(O()->CallbackArray(CallbackType::LateUpdate)->CurrentRegisteredBehaviours(), 1);
}

TEST_F(ManagedBehaviourTest, ASingletonThatSetsItselfInAwakeIsInitialisedBeforeItsActivation) {
    GameObject* go = GameObject::Create("boss");
    go->SetActive(false);
    auto* boss = go->AddComponent<Boss>();
    boss->selfAssign = true;
    // Awake makes the boss the instance, which initialises and enables it. The activation that
    // follows must notice this, or it would enable the boss twice or leave it waiting in the Init
    // array.
    go->SetActive(true);  // Awake, then the activation step
    EXPECT_TRUE(boss->BehaviourInitialized());
    EXPECT_EQ(boss->enables, 1) << "no second enable";
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(O()->CallbackArray(CallbackType::LateUpdate)->CurrentRegisteredBehaviours(), 1);
}

TEST_F(ManagedBehaviourTest, AnInactiveSingletonMadeTheInstanceIsRemovedWhenDestroyed) {
    GameObject* go = GameObject::Create("boss");
    go->SetActive(false);
    auto* boss = go->AddComponent<Boss>();
    Boss::SetInstance(boss);  // initialised and registered while inactive
    EXPECT_EQ(O()->CallbackArray(CallbackType::LateUpdate)->CurrentRegisteredBehaviours(), 1);
    // The object is never active, so its removal from the array cannot depend on a deactivation;
    // destruction alone has to do it. A slot left behind would point to a dead behaviour.
    platform::Destroy(go);
    Frames(1);
    EXPECT_EQ(O()->CallbackArray(CallbackType::LateUpdate)->CurrentRegisteredBehaviours(), 0);
}

TEST_F(ManagedBehaviourTest, PooledBehavioursRegisterWhenTakenOutAndLeaveThePoolWhenDestroyed) {
    // The pool is static, so instances from earlier use would upset the counts below.
    Pooled::Pool().Reset();
    mbtest::PooledSpawner spawner;
    Pooled* a = Pooled::GetFromPool(spawner);
    Pooled* b = Pooled::GetFromPool(spawner);
    Frames(2);  // a's init swaps b under the cursor: b's comes a frame later
    EXPECT_EQ(Updating(), 2);
    Pooled::SendToPool(a);
    Pooled::SendToPool(b);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(Updating(), 0) << "deactivated in the pool";
    // Five is more than the two sent back: the pool also holds instances that this test never took
    // out.
    EXPECT_EQ(Pooled::Pool().Available(), 5);

    platform::Destroy(&b->GetGameObject());  // b was on top
    Frames(1);
    EXPECT_EQ(Pooled::Pool().Allocated(), 0);
    // The pool hands out the last one returned first, so b would be next had its destruction not
    // removed it. `a` was initialised earlier and therefore joins the Update array on activation,
    // without a frame.
    EXPECT_EQ(Pooled::GetFromPool(spawner), a) << "never hands the destroyed one out";
    EXPECT_EQ(Updating(), 1);
}

TEST_F(ManagedBehaviourTest, DestroyingOneOfATypeWithoutAPoolOnlyDeactivatesIt) {
    auto* n = GameObject::Create("never")->AddComponent<mbtest::NeverPooled>();
    Frames(1);
    EXPECT_TRUE(n->BehaviourInitialized());
    // This test never asks for the type's pool, so destruction has to work without one and still
    // take the behaviour out of its arrays.
    platform::Destroy(&n->GetGameObject());
    Frames(1);
    EXPECT_EQ(Pending() + Updating(), 0);
}

}  // namespace
