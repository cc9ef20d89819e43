/*
 * Queues hundreds of objects or components for destruction and checks what is left after one
 * frame. Destroy only marks its target and Frames carries the removal out, so lookups are checked
 * both between the two and afterwards. Counted components add to g_destroyed in OnDestroy, which
 * shows that each victim is torn down exactly once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// Shared by all Counted components and set back to zero in SetUp.
int g_destroyed = 0;

struct Counted : Component {
    void OnDestroy() override { ++g_destroyed; }
};
struct Other : Component {};

class DestroyManyTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_destroyed = 0;
        scene = EmptyScene();
    }
    Scene* scene = nullptr;
};

// Keeps the order of the list, so a comparison checks order as well as membership.
std::vector<std::string> Names(const std::vector<Transform*>& list) {
    std::vector<std::string> out;
    for (Transform* t : list) out.push_back(t->GetGameObject().Name());
    return out;
}

}  // namespace

TEST_F(DestroyManyTest, ManyRootsAndChildrenGoInOneFrameKeepingTheOrderOfTheRest) {
    std::vector<GameObject*> roots;
    GameObject* parent = GameObject::Create("Parent");
    std::vector<GameObject*> children;
    for (int i = 0; i < 300; ++i) {
        roots.push_back(GameObject::Create("r" + std::to_string(i)));
        roots.back()->AddComponent<Counted>();
        children.push_back(GameObject::Create("c" + std::to_string(i), &parent->GetTransform()));
        children.back()->AddComponent<Counted>();
    }
    // A queued child of a queued object goes with it, once.
    GameObject* nested = GameObject::Create("nested", &roots[1]->GetTransform());
    nested->AddComponent<Counted>();
    Destroy(nested);
    // Multiples of 3 stay: 100 of the 300 indices survive and 200 go. The comma puts both Destroy
    // calls under the if.
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0) Destroy(roots[i]), Destroy(children[i]);
    Frames(1);
    // 200 roots, 200 children and the nested object, which is counted once although its parent
    // roots[1] is queued too.
    EXPECT_EQ(g_destroyed, 401);
    std::vector<std::string> expectRoots{"Parent"}, expectChildren;
    for (int i = 0; i < 300; i += 3) {
        expectRoots.push_back("r" + std::to_string(i));
        expectChildren.push_back("c" + std::to_string(i));
    }
    EXPECT_EQ(Names(scene->Roots()), expectRoots);
    EXPECT_EQ(Names(parent->GetTransform().Children()), expectChildren);
    // Parent, 100 roots and 100 children.
    EXPECT_EQ(scene->ObjectCount(), 201u);
    // The scene still adds, finds and releases after closing its holes.
    GameObject* late = GameObject::Create("late");
    EXPECT_EQ(scene->Roots().back(), &late->GetTransform());
    // Takes effect without a frame, so the count is back at 201 on the next line.
    DestroyImmediate(late);
    EXPECT_EQ(scene->ObjectCount(), 201u);
}

TEST_F(DestroyManyTest, ManyComponentsOfOneObjectGoAndLookupsSeeTheRest) {
    GameObject* go = GameObject::Create("Pile");
    std::vector<Counted*> counted;
    for (int i = 0; i < 500; ++i) counted.push_back(go->AddComponent<Counted>());
    Other* other = go->AddComponent<Other>();
    EXPECT_EQ(go->GetComponent<Counted>(), counted[0]);
    for (int i = 0; i < 499; ++i) Destroy(counted[i]);
    EXPECT_EQ(go->GetComponent<Counted>(), counted[499]) << "a component being destroyed is not found";
    Frames(1);
    EXPECT_EQ(g_destroyed, 499);
    // One Counted, the Other, and one component that the object has without being given it here.
    ASSERT_EQ(go->Components().size(), 3u);
    EXPECT_EQ(go->GetComponent<Other>(), other);
    Destroy(other);
    EXPECT_EQ(go->GetComponent<Other>(), nullptr);
    // The first Other is still waiting for the end of the frame; the lookup must pass over it and
    // find the new one.
    go->AddComponent<Other>();
    EXPECT_NE(go->GetComponent<Other>(), nullptr);
}
