/*
 * Checks copying of live objects and building of prefab files through Instantiate. The fixture
 * loads a scene with an Outside object and a Template whose components refer to themselves, to a
 * child and to Outside; the tests then compare the copy with the original. References within the
 * copied tree must move to the copy, while those leading out of it must stay. Counter writes its
 * Awake calls to a shared list, which SetUp empties after loading so that it shows just what a
 * test caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_registry.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

std::vector<std::string> g_calls;

// `start` is offered to the field visitor and `count` is not, so scene files can set the first
// while the second changes through Bump alone.
struct Counter : Component {
    int count = 0;
    int start = 0;
    void Bump() { ++count; }
    // Logging `start` along with the name proves the order: a 0 here would mean that Awake ran
    // before the fields were filled in.
    void Awake() override { g_calls.push_back(GetGameObject().Name() + ".Awake " + std::to_string(start)); }
    void VisitFields(FieldVisitor& v) override { v("start", start); }
};

// Holds one reference for each situation a copy must handle: to its own object, out of the tree,
// to a component on a child, and a list of transforms. The scene file writes all of them as plain
// object ids, and the field's type decides whether the object or one of its components is meant.
struct Links : Component {
    Ref<GameObject> self, outside;
    Ref<Counter> childCounter;
    std::vector<Ref<Transform>> chain;
    std::string label;
    void VisitFields(FieldVisitor& v) override {
        v("self", self);
        v("outside", outside);
        v("childCounter", childCounter);
        v("chain", chain);
        v("label", label);
    }
};

class InstantiateTest : public test::EngineTest {
protected:
    // The component types are registered before the scene is loaded, because the file names them
    // and an unknown type is refused.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterUiComponents();
        ComponentRegistry::Register<Counter>("Counter").Operation("Bump", &Counter::Bump);
        ComponentRegistry::Register<Links>("Links");
        g_calls.clear();
        path = TempScene("instantiate", R"({"objects": [
            {"id": 9, "name": "Outside"},
            {"id": 1, "name": "Template", "tag": "Player", "layer": 3,
             "transform": {"position": [1, 2, 3]},
             "components": [
                {"type": "Counter", "start": 7},
                {"type": "Links", "self": 1, "outside": 9, "childCounter": 2, "chain": [1, 2], "label": "t"},
                {"type": "Button", "_onClick": [{"target": 1, "component": "Counter", "operation": "Bump"}]},
                {"type": "Text", "_fontSize": 30}],
             "children": [
                {"id": 2, "name": "Child", "active": false, "transform": {"position": [0, 1, 0]},
                 "components": [{"type": "Counter", "start": 5}]}]}
        ]})");
        ASSERT_TRUE(SceneManager::LoadSceneNow(path));
        scene = SceneManager::GetActiveScene();
        // Roots follow the order in the file, so Outside is first and Template second. Putting
        // another root in front of them would shift both indices.
        outside = &scene->Roots()[0]->GetGameObject();
        original = &scene->Roots()[1]->GetGameObject();
        // Loading has already logged the original's own Awake, which would otherwise stand in
        // front of the copy's.
        g_calls.clear();
    }
    std::string path;
    Scene* scene = nullptr;
    GameObject* outside = nullptr;
    GameObject* original = nullptr;
};

}  // namespace

TEST_F(InstantiateTest, CopiesTheHierarchyAndFieldsAndRemapsInnerReferences) {
    // With no parent given, the copy becomes a separate object in the same scene, with "(Clone)"
    // added to its name.
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Template(Clone)");
    EXPECT_EQ(copy->Tag(), "Player");
    EXPECT_EQ(copy->Layer(), 3);
    EXPECT_EQ(copy->GetScene(), scene);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1, 2, 3));
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
    GameObject& child = copy->GetTransform().Child(0)->GetGameObject();
    EXPECT_EQ(child.Name(), "Child");
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    // Awake ran on the copy with its fields in place; the inactive child waits.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Template(Clone).Awake 7"}));

    auto* links = copy->GetComponent<Links>();
    ASSERT_NE(links, nullptr);
    // Id 1 in the file was the original and has to mean the copy now; id 9 lies outside the tree
    // and goes on meaning the same Outside.
    EXPECT_EQ(links->self.GetOrNull(), copy);
    EXPECT_EQ(links->outside.GetOrNull(), outside) << "references out of the tree stay";
    EXPECT_EQ(links->childCounter.GetOrNull(), child.GetComponent<Counter>());
    ASSERT_EQ(links->chain.size(), 2u);
    // List elements are remapped one by one: [1, 2] becomes the copy's transform and then that of
    // its child.
    EXPECT_EQ(links->chain[0].GetOrNull(), &copy->GetTransform());
    EXPECT_EQ(links->chain[1].GetOrNull(), &child.GetTransform());
    EXPECT_EQ(links->label, "t");
    EXPECT_EQ(child.GetComponent<Counter>()->start, 5);
    EXPECT_EQ(copy->GetComponent<Text>()->FontSize(), 30.0f) << "a field with a range of values";

    // The copy's button calls the copy's counter.
    copy->GetComponent<Button>()->Click();
    // The click goes through the listener stored in `_onClick`, whose target was id 1. Had that
    // target not been remapped, the original would count 1 and the copy 0.
    EXPECT_EQ(copy->GetComponent<Counter>()->count, 1);
    EXPECT_EQ(original->GetComponent<Counter>()->count, 0);
    EXPECT_EQ(original->GetComponent<Links>()->self.GetOrNull(), original);
}

// Passing a component copies the whole object it sits on and returns the matching component of the
// copy, not of the original.
TEST_F(InstantiateTest, UnderAParentKeepsTheLocalPoseAndReturnsTheComponentsCounterpart) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    Counter* counter = Instantiate(original->GetComponent<Counter>(), &parent->GetTransform());
    ASSERT_NE(counter, nullptr);
    GameObject& copy = counter->GetGameObject();
    EXPECT_NE(&copy, original);
    EXPECT_EQ(copy.GetTransform().Parent(), &parent->GetTransform());
    // The template's local position (1, 2, 3) is kept below a parent at (10, 0, 0), which gives
    // (11, 2, 3) in the world. Keeping the world position would have given (1, 2, 3).
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(11, 2, 3));
    Frames(1);
    // A frame runs on each side of the destruction, so the copy is checked after the original has
    // gone and not merely been marked.
    Destroy(original);
    Frames(1);
    EXPECT_EQ(copy.GetComponent<Links>()->self.GetOrNull(), &copy) << "the copy outlives its original";
}

TEST_F(InstantiateTest, APrefabFileIsBuiltUnderTheParentOrRefusedWithItsFault) {
    // Here the source is a file path, not a live object, and the made object keeps the plain name
    // "Pref" without "(Clone)".
    auto prefab = TempScene("counter_prefab", R"({"objects": [
        {"id": 1, "name": "Pref", "components": [{"type": "Counter", "start": 4},
                                                  {"type": "Links", "self": 1}]}]})");
    GameObject* parent = GameObject::Create("Parent");
    GameObject* made = Instantiate(prefab, &parent->GetTransform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Pref");
    EXPECT_EQ(made->GetScene(), scene);
    EXPECT_EQ(made->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(made->GetComponent<Links>()->self.GetOrNull(), made);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Pref.Awake 4"}));
    // Counted after the good prefab, so both refused files below are measured against a scene that
    // already holds it.
    const size_t objects = scene->ObjectCount();

    auto bad = TempScene("bad_prefab", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    EXPECT_EQ(Instantiate(bad), nullptr);
    EXPECT_TRUE(Log::Contains("unknown component type 'Nope'"));
    // Two roots are fine in a scene, but a prefab has to hand back a single object, so this
    // otherwise valid file is refused.
    auto two = TempScene("two_prefab", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    EXPECT_EQ(Instantiate(two), nullptr);
    EXPECT_TRUE(Log::Contains("exactly one root object"));
    EXPECT_EQ(scene->ObjectCount(), objects) << "a refused prefab leaves nothing behind";
}
