/*
 * Checks that references and delegates notice when the object they point to has died. Targets are
 * scene objects removed by Destroy and a frame, or plain Objects freed through unique_ptr, since
 * tracking must work without a scene. A Ref then reads as null yet still knows that it was set,
 * and a delegate refuses the call and reports this by returning false.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/delegate.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// A plain object the toolkit might keep: no scene, no component.
struct State : Object {
    // The sum of the scores received, not the number of calls.
    int calls = 0;
    void OnScore(int n) { calls += n; }
    int Twice(int n) { return 2 * n; }
};

int g_free = 0;
void FreeScore(int n) { g_free += n; }

class LivenessTest : public test::EngineTest {};

}  // namespace

TEST_F(LivenessTest, RefTellsNeverSetFromDestroyed) {
    Ref<GameObject> never;
    EXPECT_FALSE(never.IsAssigned());
    EXPECT_FALSE(never.IsDestroyed());

    EmptyScene();
    GameObject* go = GameObject::Create("Doomed");
    Ref<GameObject> ref = go;
    // A Ref to the base type made from another Ref follows the same object.
    Ref<Object> base = ref;
    EXPECT_TRUE(ref.IsAssigned());
    EXPECT_FALSE(ref.IsDestroyed());
    Destroy(go);
    Frames(1);
    // Equal to null and still assigned: together these tell a destroyed target from one never set.
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(ref.IsAssigned());
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_TRUE(base.IsDestroyed());
    Ref<Object> fromDead = ref;  // converting a dead Ref keeps "destroyed"
    EXPECT_TRUE(fromDead.IsDestroyed());
    EXPECT_TRUE(fromDead.IsSameObject(ref));
    EXPECT_THROW(ref.Get(), MissingReferenceError);
}

TEST_F(LivenessTest, PlainObjectsAreTrackedAndCopiesAreNewObjects) {
    auto state = std::make_unique<State>();
    Ref<State> ref = state.get();
    State copy = *state;
    // The copy takes a slot of its own, so freeing the original leaves Refs to the copy alive.
    EXPECT_NE(copy.Slot(), state->Slot());
    state.reset();
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_TRUE(Ref<State>(&copy));
}

TEST_F(LivenessTest, DelegateSkipsADestroyedTargetAndComparesByTargetAndMethod) {
    auto state = std::make_unique<State>();
    auto other = std::make_unique<State>();
    auto d = Delegate<void(int)>::Bind(state.get(), &State::OnScore);
    // The call returns whether the target was reached, not what the method returned.
    EXPECT_TRUE(d(3));
    EXPECT_EQ(state->calls, 3);

    EXPECT_EQ(d, Delegate<void(int)>::Bind(state.get(), &State::OnScore));
    EXPECT_FALSE(d == Delegate<void(int)>::Bind(other.get(), &State::OnScore));
    auto f = Delegate<void(int)>::Function(&FreeScore);
    EXPECT_FALSE(d == f);
    EXPECT_TRUE(f(2));
    EXPECT_EQ(g_free, 2);

    auto r = Delegate<int(int)>::Bind(other.get(), &State::Twice);
    int out = 0;
    // The method's result goes through the pointer, here 2 * 4 = 8, and the return value still
    // says whether it ran.
    EXPECT_TRUE(r.Invoke(&out, 4));
    EXPECT_EQ(out, 8);

    // The delegate does not own its target, so this frees the object.
    state.reset();
    EXPECT_TRUE(d.IsTargetDestroyed());
    EXPECT_FALSE(d.CanInvoke());
    EXPECT_FALSE(d(5)) << "a call whose target died is skipped";
    other.reset();
    out = 0;
    EXPECT_FALSE(r.Invoke(&out, 4));
    // A skipped call leaves the output as it was.
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(Delegate<void(int)>().CanInvoke());
}

TEST_F(LivenessTest, DelegateOnAComponentStopsWhenItIsDestroyed) {
    struct Listener : Component {
        int heard = 0;
        void Hear(int n) { heard += n; }
    };
    EmptyScene();
    auto* l = GameObject::Create("L")->AddComponent<Listener>();
    auto d = Delegate<void(int)>::Bind(l, &Listener::Hear);
    EXPECT_TRUE(d(1));
    EXPECT_EQ(l->heard, 1);
    // Destroying the object takes its component along, and the delegate is bound to the component.
    Destroy(&l->GetGameObject());
    Frames(1);
    EXPECT_FALSE(d(1));
}
