/*
 * Checks the order of component calls, the life of references, events, and changes made to the
 * update list while it is being walked. Components note their calls in a shared list or in
 * counters of their own; the tests build objects from JSON scenes or in code, advance whole frames
 * or single World passes, and compare the exact result. Deferred work matters to the order of
 * steps: Start waits for a frame and a destroyed object lasts until the flush, so many checks sit
 * just before or just after one of these.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// Shared by all Recorders in the process, so SetUp empties it, and a test clears it again before a
// step whose calls it wants to see alone.
std::vector<std::string> g_calls;

// Records every life-cycle point it receives.
struct Recorder : Component {
    std::string label = "?";
    // Lets a scene file set the label, which is how the calls of several Recorders are told apart.
    void VisitFields(FieldVisitor& v) override { v("label", label); }
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// Defines nothing: must receive nothing and cost nothing.
struct Silent : Component {};

class LifecycleTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Scene files name the component by this string, so it has to be registered before a test
        // loads one.
        ComponentRegistry::Register<Recorder>("Recorder");
        g_calls.clear();
    }
};

}  // namespace

TEST_F(LifecycleTest, PhaseMaskNamesOnlyOverriddenPoints) {
    // The mask comes from the type alone; no component is created. A point missing from Recorder's
    // mask would show here before it shows as a missing call in the tests below.
    EXPECT_EQ(PhaseMaskOf<Silent>(), 0u);
    EXPECT_EQ(PhaseMaskOf<Recorder>(), kPhaseAwake | kPhaseOnEnable | kPhaseStart | kPhaseUpdate | kPhaseOnDisable |
                                           kPhaseOnDestroy);
}

TEST_F(LifecycleTest, OrderOnLoadActivationDeactivationAndDestroy) {
    // B is active and C is not, both under A, so a single tree covers the load of active objects,
    // a later first activation, and the effect of the parent's state on its children.
    auto path = TempScene("lifecycle", R"({"objects": [
        {"id": 1, "name": "A", "components": [{"type": "Recorder", "label": "a"}],
         "children": [{"id": 2, "name": "B", "components": [{"type": "Recorder", "label": "b"}]},
                      {"id": 3, "name": "C", "active": false, "components": [{"type": "Recorder", "label": "c"}]}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow(path));
    // One object gets both its calls before the next object gets its first, parent before child. C
    // is inactive and gets not even Awake.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    g_calls.clear();
    Frames(1);
    // All Starts come before the first Update, so an Update may rely on what another object's
    // Start has set up.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));

    GameObject* a = &SceneManager::GetSceneAt(0)->Roots()[0]->GetGameObject();
    GameObject* c = &a->GetTransform().Child(1)->GetGameObject();
    g_calls.clear();
    c->SetActive(true);  // first activation: Awake, then OnEnable; Start waits for the frame
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));

    g_calls.clear();
    a->SetActive(false);
    // Turning off the parent reaches c as well, since c was activated above. c has had no frame
    // yet, so its Start is still outstanding.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "c.OnDisable"}));
    g_calls.clear();
    Frames(1);
    EXPECT_TRUE(g_calls.empty()) << "inactive objects receive no calls";

    a->SetActive(true);
    // Drops the OnEnable calls of the reactivation, so that only what Destroy causes is left to
    // compare.
    g_calls.clear();
    Ref<GameObject> ref = a;
    Destroy(a);
    EXPECT_TRUE(ref) << "a deferred destroy keeps the object until the end of the frame";
    EXPECT_TRUE(g_calls.empty());
    Frames(1);
    // Here each object finishes both calls before the next one begins, parent first. c's
    // outstanding Start never comes: an object destroyed before its first frame is disabled and
    // destroyed without being started.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy",
                                                 "c.OnDisable", "c.OnDestroy"}))
        << "no Update after Destroy";
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefsDieWithTheirObjectAndThrowWhenUsed) {
    EmptyScene();
    GameObject* go = GameObject::Create("x");
    auto* child = GameObject::Create("child", &go->GetTransform());
    Ref<GameObject> r = go;
    // A reference to a component of the child, not to the object destroyed below, so it shows that
    // the loss reaches down the tree.
    Ref<Transform> childTransform = &child->GetTransform();
    Ref<Recorder> comp = go->AddComponent<Recorder>();
    // Nothing is deferred here, so go and child are dangling from this line on; only the Refs may
    // still be asked.
    DestroyImmediate(go);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r == nullptr);
    EXPECT_FALSE(childTransform) << "children die with their parent";
    EXPECT_FALSE(comp);
    // Use of a dead Ref throws instead of reading freed memory, so code that may outlive its
    // target has to test the Ref first.
    EXPECT_THROW((void)comp->label, MissingReferenceError);
    // A new object in the same slot does not revive the old reference.
    GameObject* again = GameObject::Create("y");
    EXPECT_FALSE(r);
    EXPECT_TRUE(Ref<GameObject>(again));
}

TEST_F(LifecycleTest, ErrorsInLifeCyclePointsAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        int updates = 0;
        void Update() override {
            // Counted before the throw, so the count shows the calls made and not the calls that
            // finished.
            ++updates;
            throw std::runtime_error("update exploded");
        }
    };
    EmptyScene();
    auto* t = GameObject::Create("t")->AddComponent<Thrower>();
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    r->label = "r";
    Frames(2);
    // Two frames, two calls: a component that throws is not switched off. r was added after t and
    // still gets both its updates, so the error does not cut the pass short either.
    EXPECT_EQ(t->updates, 2);
    EXPECT_TRUE(Log::Contains("update exploded"));
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 2);
}

TEST_F(LifecycleTest, FindsTheFirstActiveComponentInLoadAndHierarchyOrder) {
    auto first = TempScene("find1", R"({"objects": [
        {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]},
        {"name": "P", "children": [{"name": "Q", "components": [{"type": "Recorder", "label": "q"}]}]},
        {"name": "R", "components": [{"type": "Recorder", "label": "r"}]}]})");
    auto second = TempScene("find2", R"({"objects": [{"name": "S", "components": [{"type": "Recorder", "label": "s"}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow(first));
    ASSERT_TRUE(SceneManager::LoadSceneNow(second));
    // "off" comes first but is inactive. q lies one level down, yet its parent P stands before R,
    // so the search goes down into P's children before it moves on to the next root. s is in the
    // scene loaded later.
    auto* found = FindFirstObjectOfType<Recorder>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "q");
}

TEST_F(LifecycleTest, PersistentObjectsSurviveUnloads) {
    auto path = TempScene("persist", R"({"objects": [{"name": "Keep"}, {"name": "Drop"}]})");
    Scene* s = SceneManager::LoadSceneNow(path);
    ASSERT_TRUE(s);
    SceneManager::LoadSceneNow(TempScene("other", R"({"objects": []})"));
    // s is still loaded after the second load, as loading adds a scene here. Both roots are looked
    // up by index before Keep is moved, because the move takes it out of s.
    Ref<GameObject> keep = &s->Roots()[0]->GetGameObject();
    Ref<GameObject> drop = &s->Roots()[1]->GetGameObject();
    DontDestroyOnLoad(keep.Get());
    auto op = SceneManager::UnloadSceneAsync(s);
    ASSERT_TRUE(op);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    // The object has changed scene, which is why the unload of s passed it by.
    EXPECT_EQ(keep->GetScene(), SceneManager::PersistentScene());
}

TEST_F(LifecycleTest, EventsInvokeInOrderAndUnsubscribeByTargetAndMethod) {
    struct Listener {
        std::vector<std::string>* log;
        std::string name;
        void On(bool win) { log->push_back(name + (win ? "+" : "-")); }
    };
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<bool> e;
    e.Subscribe(Delegate<bool>::Bind<&Listener::On>(&a));
    e.Subscribe(Delegate<bool>::Bind<&Listener::On>(&b));
    e.Invoke(true);
    // This delegate is built anew and still removes the one subscribed above: delegates are equal
    // when target and method are equal, so a caller need not keep the original.
    e.Unsubscribe(Delegate<bool>::Bind<&Listener::On>(&a));
    e.Invoke(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "b+", "b-"}));
    // The same method on another target is a different delegate; otherwise removing a would have
    // removed b too.
    EXPECT_FALSE(Delegate<bool>::Bind<&Listener::On>(&a) == Delegate<bool>::Bind<&Listener::On>(&b));
}

namespace {
// Counts its updates; the first one re-enables the others.
struct Waker : Component {
    std::vector<Waker*>* others = nullptr;
    int updates = 0;
    void Update() override {
        ++updates;
        if (others)
            for (Waker* w : *others) w->SetEnabled(true);
    }
};
}  // namespace

// Re-enabled components join the update list at once and wait for the next
// pass; growing the list must not leave the running pass on freed storage.
TEST_F(LifecycleTest, ComponentsReenabledDuringAPassThatGrowTheListWaitForTheNextOne) {
    std::vector<Waker*> others;
    Waker* first = GameObject::Create("first")->AddComponent<Waker>();
    for (int i = 0; i < 300; ++i) others.push_back(GameObject::Create("w")->AddComponent<Waker>());
    Frames(1);  // all started and updated once
    for (Waker* w : others) w->SetEnabled(false);
    // As many again take their places, so waking the others outgrows the list's storage.
    for (int i = 0; i < 300; ++i) GameObject::Create("steady")->AddComponent<Waker>();
    // The steady ones get their first update here, while the others sleep and stay at 1.
    Frames(1);
    first->others = &others;
    // During this pass first wakes 300 components on top of the 301 already listed. They are added
    // behind the running pass, so their count is still 1 below; the next frame takes it to 2.
    Frames(1);
    first->others = nullptr;
    for (Waker* w : others) EXPECT_EQ(w->updates, 1);
    Frames(1);
    for (Waker* w : others) EXPECT_EQ(w->updates, 2);
    // One for each of the four frames; the growth of the list in the third neither skipped nor
    // repeated the component that caused it.
    EXPECT_EQ(first->updates, 4);
}

namespace {
// Runs a step in its Update, once, then only counts.
struct Actor : Component {
    std::function<void()> step;
    int updates = 0;
    void Update() override {
        ++updates;
        // The step is taken out before it runs, so a pass started from inside the step finds it
        // empty and does not run it again without end.
        if (auto s = std::exchange(step, nullptr)) s();
    }
};
}  // namespace

// Changes made to the update list by a call inside the pass: a component
// taken out is not called in that pass, one put in waits for the next pass,
// and one put in and taken out again never runs.
TEST_F(LifecycleTest, ListChangesDuringAPassTakeEffectAsStated) {
    struct Case {
        const char* name;
        // Plain function pointers, so the changes below capture nothing and work only on the three
        // actors handed to them.
        void (*change)(Actor& self, Actor& later, Actor& asleep);
        int self, later, asleep;  // updates after the pass that made the change
        int laterNext, asleepNext;  // and after one more (-1: destroyed)
    };
    // All three actors stand at 1 when the pass begins, and asleep is disabled. Without a change
    // the pass gives 2, 2, 1. Waking asleep still gives 2, 2, 1 and only the next frame brings it
    // to 2. In the last case self leaves and comes back during its own update: it is at 2 after
    // the pass, where a new place walked in the same pass would make it 3.
    const Case cases[] = {
        {"destroy a later one", [](Actor&, Actor& later, Actor&) { Destroy(&later); }, 2, 1, 1, -1, 1},
        {"disable a later one", [](Actor&, Actor& later, Actor&) { later.SetEnabled(false); }, 2, 1, 1, 1, 1},
        {"wake a sleeping one", [](Actor&, Actor&, Actor& asleep) { asleep.SetEnabled(true); }, 2, 2, 1, 3, 2},
        {"wake and disable it again",
         [](Actor&, Actor&, Actor& asleep) {
             asleep.SetEnabled(true);
             asleep.SetEnabled(false);
         },
         2, 2, 1, 3, 1},
        {"leave and come back",
         [](Actor& self, Actor&, Actor&) {
             self.SetEnabled(false);
             self.SetEnabled(true);
         },
         2, 2, 1, 3, 1},
    };
    for (const Case& c : cases) {
        Actor* self = GameObject::Create("self")->AddComponent<Actor>();
        Actor* later = GameObject::Create("later")->AddComponent<Actor>();
        Actor* asleep = GameObject::Create("asleep")->AddComponent<Actor>();
        Frames(1);  // all started and updated once
        asleep->SetEnabled(false);
        self->step = [&c, self, later, asleep] { c.change(*self, *later, *asleep); };
        World::RunStart();
        World::RunUpdate();  // the pass alone: a destroyed component is still there to ask
        EXPECT_EQ(self->updates, c.self) << c.name;
        EXPECT_EQ(later->updates, c.later) << c.name;
        EXPECT_EQ(asleep->updates, c.asleep) << c.name;
        // Carries out the deferred destroy, after which later may be a dangling pointer; this is
        // what -1 guards against below.
        World::FlushDestroys();
        Frames(1);
        EXPECT_EQ(self->updates, 3) << c.name << ": once a pass";
        if (c.laterNext >= 0) EXPECT_EQ(later->updates, c.laterNext) << c.name;
        EXPECT_EQ(asleep->updates, c.asleepNext) << c.name;
        // The cases share one world, so the actors are removed before the next case creates its
        // own.
        Destroy(&self->GetGameObject());
        Destroy(&asleep->GetGameObject());
        if (c.laterNext >= 0) Destroy(&later->GetGameObject());
        Frames(1);
    }
}

// A pass begun from inside a call walks the same range and leaves the list
// whole for the outer pass.
TEST_F(LifecycleTest, APassInsideAPassLeavesTheListWhole) {
    Actor* outer = GameObject::Create("outer")->AddComponent<Actor>();
    Actor* other = GameObject::Create("other")->AddComponent<Actor>();
    Actor* gone = GameObject::Create("gone")->AddComponent<Actor>();
    Frames(1);
    outer->step = [gone] {
        // gone leaves the list at once though the object lives until a flush, so neither the inner
        // pass nor the rest of the outer one calls it, and its counter can still be read below.
        Destroy(&gone->GetGameObject());
        World::RunUpdate();
    };
    World::RunUpdate();
    EXPECT_EQ(outer->updates, 3);  // its own pass and the inner one
    // One from the first frame, one from the inner pass and one when the outer pass goes on to it.
    // A further plain pass then adds exactly one to both, so no entry was lost or doubled.
    EXPECT_EQ(other->updates, 3);
    EXPECT_EQ(gone->updates, 1);
    World::RunUpdate();
    EXPECT_EQ(other->updates, 4);
    EXPECT_EQ(outer->updates, 4);
}
