/*
 * Loads scenes from JSON text and checks timing, content and failure. The fixture registers a
 * component holding several kinds of field, writes two one-object scenes and makes them the build
 * list, so index 0 is a and index 1 is b. Asynchronous operations move on only as the tests run
 * frames, while LoadSceneNow returns the finished scene or null at once. One test follows ids,
 * prefabs and overrides into live objects and back out through the world dump; the failure tests
 * require that a bad file leaves no scene behind.
 */
#include <gtest/gtest.h>

#include "platform/scene/component_registry.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_dump.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// Has one member for each kind of value the tests read from JSON: numbers, a flag, text, a vector,
// a colour, a list, and references to both an object and a component.
struct Holder : Component {
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string text;
    glm::vec3 offset{0};
    Color tint;
    Ref<GameObject> target;
    Ref<Holder> other;
    std::vector<int> list;
    // The strings given here are the keys that scene files must use. A key that matches none of
    // them, such as "_sped", makes the load fail as an unknown field, so renaming one here means
    // changing the JSON below.
    void VisitFields(FieldVisitor& v) override {
        v("_speed", speed);
        v("_count", count);
        v("_flag", flag);
        v("_text", text);
        v("_offset", offset);
        v("_tint", tint);
        v("_target", target);
        v("_other", other);
        v("_list", list);
    }
};

class SceneLoadingTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before any scene that mentions the type is loaded, because the loader looks up
        // the JSON "type" text among registered names and reports an unknown component type
        // otherwise.
        ComponentRegistry::Register<Holder>("Holder");
        a = TempScene("a", R"({"objects": [{"name": "A"}]})");
        b = TempScene("b", R"({"objects": [{"name": "B"}]})");
        SceneManager::SetBuildList({a, b});
    }
    std::string a, b;
};

}  // namespace

TEST_F(SceneLoadingTest, LoadProgressHoldsAtNinetyWhileActivationIsHeldBack) {
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Activation is held back before the first frame runs, so the load cannot complete before the
    // checks on the waiting state.
    op->SetAllowSceneActivation(false);
    EXPECT_EQ(op->Progress(), 0.f);
    Frames(3);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    // While held at 0.9 the scene cannot be found by path yet; it appears only after activation is
    // allowed and a further frame has run.
    EXPECT_EQ(SceneManager::GetSceneByPath(b), nullptr);
    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    ASSERT_NE(SceneManager::GetSceneByPath(b), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByPath(b)->BuildIndex(), 1);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByPath(b));
}

TEST_F(SceneLoadingTest, UnloadFinishesNextFrameAndRefusesWhatItCannotStart) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(a, 0));
    // Loading b by path leaves a in place, which is why two scenes are counted afterwards and one
    // remains once b is unloaded.
    auto load = SceneManager::LoadSceneAsync(b);
    Frames(2);
    ASSERT_TRUE(load->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    auto un = SceneManager::UnloadSceneAsync(b);
    ASSERT_TRUE(un);
    EXPECT_FALSE(un->IsDone());
    // The same null result covers two situations: here the unload is still pending, and after the
    // next frame the scene is no longer loaded at all.
    EXPECT_EQ(SceneManager::UnloadSceneAsync(b), nullptr) << "already unloading";
    Frames(1);
    EXPECT_TRUE(un->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(b), nullptr) << "not loaded";
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr) << "not in the build list";
}

TEST_F(SceneLoadingTest, FieldsReferencesAndPrefabsLoad) {
    // Both the crate and its lid carry a Holder, so the override further down has to use its path
    // as well as its type to reach the right one.
    auto prefab = TempScene("prefab", R"({"objects": [{"name": "Crate", "components": [{"type": "Holder", "_speed": 1}],
        "children": [{"name": "Lid", "components": [{"type": "Holder", "_count": 1}]}]}]})");
    // The Holder with id 10 refers to ids 2 and 3, which are defined later in the text, so
    // references can only be resolved once the objects exist. Id 2 is a plain child object, while
    // id 3 is a prefab instance whose name and position are replaced by the scene. The prefab path
    // is spliced in between the two raw strings.
    auto path = TempScene("fields", R"({"objects": [
        {"id": 1, "name": "Root", "tag": "Ball", "layer": 3,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
         "components": [{"type": "Holder", "id": 10, "_speed": 2.5, "_count": 4, "_flag": true, "_text": "hi",
                         "_offset": [0, 1, 0], "_tint": "#FF000080", "_target": 2, "_other": 3, "_list": [1, 2]}],
         "children": [{"id": 2, "name": "Child", "transform": {"position": [0, 0, 1]}}]},
        {"id": 3, "prefab": ")" + prefab + R"(", "name": "Crate A", "transform": {"position": [5, 0, 0]},
         "overrides": [{"path": "Lid", "type": "Holder", "fields": {"_count": 9}}]}]})");
    Scene* s = SceneManager::LoadSceneNow(path);
    ASSERT_TRUE(s) << Log::Entries().back().message;
    GameObject& root = s->Roots()[0]->GetGameObject();
    auto* h = root.GetComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(root.Tag(), "Ball");
    EXPECT_EQ(root.Layer(), 3);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->count, 4);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->text, "hi");
    // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(h->target.GetOrNull()->Name(), "Child");
    EXPECT_EQ(h->list, (std::vector<int>{1, 2}));
    // The child sits 1 forward of a parent turned 90 degrees about Y and scaled 2: +X by 2.
    glm::vec3 child = h->target->GetTransform().Position();
    // The parent is at (1, 2, 3) and the turned, scaled offset is (2, 0, 0), which gives (3, 2,
    // 3). The tolerance absorbs rounding from the rotation.
    EXPECT_NEAR(child.x, 3, 1e-5);
    EXPECT_NEAR(child.y, 2, 1e-5);
    EXPECT_NEAR(child.z, 3, 1e-5);
    GameObject& crate = s->Roots()[1]->GetGameObject();
    EXPECT_EQ(crate.Name(), "Crate A");
    // The file gives _other the id of an object, yet the field wants a Holder, so the loader takes
    // the Holder on that object. The failure table below covers an object that has none.
    EXPECT_EQ(h->other.GetOrNull(), crate.GetComponent<Holder>()) << "an object id stands for its component";
    // The prefab sets the lid's count to 1 and the instance's override replaces it with 9.
    EXPECT_EQ(crate.GetTransform().Find("Lid")->GetGameObject().GetComponent<Holder>()->count, 9);

    auto dump = DumpWorld();
    auto& objects = dump["scenes"][0]["objects"];
    // The four entries are Root, Child, Crate A and Lid. The dump lists a parent before its
    // children, so index 1 is Root's child and index 3 is the crate's.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[1]["path"], "Root/Child");
    EXPECT_EQ(objects[3]["path"], "Crate A/Lid");
    EXPECT_EQ(objects[0]["components"][0]["type"], "Holder");
}

TEST_F(SceneLoadingTest, BadFilesFailWithOneMessageAndLeaveNothingLoaded) {
    struct Case {
        const char* name;
        std::string text;  // empty: the file does not exist
        std::string expect;  // part of the message
    };
    // Expected texts lead from the outside in: the object path, the component type, the field,
    // then the reason. A nested object shows its parents too, as in "A/B: Nope: ...", so an author
    // can find the faulty spot without a line number.
    const Case cases[] = {
        {"malformed JSON", R"({"objects": [ )", "malformed JSON"},
        {"missing file", "", "cannot open file"},
        {"unknown component type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "A/B: Nope: unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "_sped": 1}]}]})",
         "A: Holder._sped: unknown field"},
        {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "_speed": "fast"}]}]})",
         "A: Holder._speed: expected a number"},
        {"missing id", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "_target": 42}]}]})",
         "A: Holder._target: reference to missing id 42"},
        {"wrong reference type", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Holder", "_other": 2}]}, {"id": 2, "name": "X"}]})",
         "A: Holder._other: id 2 is not a Holder"},
        {"bad transform", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})", "A: transform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        std::string path = c.text.empty() ? "/nonexistent/quellix/scene.json" : TempScene("bad", c.text);
        // Counted just before the load, so objects that already existed are allowed for and just
        // those the failed load left behind would show up as a difference.
        size_t liveBefore = Object::LiveCount();
        Scene* s = SceneManager::LoadSceneNow(path);
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(Object::LiveCount(), liveBefore) << "nothing of the file stays";
        ASSERT_FALSE(Log::Entries().empty());
        const std::string& msg = Log::Entries().back().message;
        // The message has to name the file as well as the fault.
        EXPECT_NE(msg.find(path), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line";
    }
    EXPECT_EQ(SceneManager::SceneCount(), 0);
}

TEST_F(SceneLoadingTest, ABadFileLoadedAsynchronouslyFailsTheOperation) {
    auto bad = TempScene("badasync", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    SceneManager::SetBuildList({bad});
    // The operation itself is still returned, because the index is in the build list. The fault in
    // the file shows up after a frame, as an operation that is both done and failed.
    auto op = SceneManager::LoadSceneAsync(0);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(SceneManager::SceneCount(), 0);
}
