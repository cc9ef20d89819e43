/*
 * Contrasts two kinds of singleton component: one that is only found among placed objects, and one
 * that creates its own persistent object when none exists. Both keep a static instance pointer,
 * and the cases check when that pointer is used, when it counts as missing and what the search
 * that follows finds. Scenes are loaded and unloaded around the calls to show which objects
 * survive. Because the pointers are static, the fixture resets them before a test.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/core/dont_destroy_on_load.h"
#include "toolkit/core/orvane_core.h"
#include "toolkit/core/singleton.h"
#include "toolkit/core/standalone_singleton.h"

using namespace platform;

namespace flowtest {
struct Placed : Orvane::Core::Singleton<Placed> {
    int tag = 0;
};
// Adds nothing of its own. It exists to show that a search for Placed also matches types derived
// from it.
struct DerivedPlaced : Placed {};
struct Service : Orvane::Core::StandaloneSingleton<Service> {
    // Counts the instances that have woken up, which shows whether a call to Instance created a
    // new one.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};
}  // namespace flowtest

using flowtest::Placed;
using flowtest::Service;

namespace {

class ToolkitSingletonTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Assigning null makes the next Instance call search again, so that a test does not start
        // with a pointer left by the one before.
        Placed::SetInstance(nullptr);
        Service::SetInstance(nullptr);
        Orvane::Core::OrvaneCore::SetInstance(nullptr);
        Service::awakes = 0;
    }
    static Placed* AddPlaced(Scene* scene, int tag) {
        // New objects go into the active scene, so the scene has to be chosen before the object is
        // created.
        SceneManager::SetActiveScene(scene);
        auto* p = GameObject::Create("Placed")->AddComponent<Placed>();
        p->tag = tag;
        return p;
    }
    // Looks through the persistent scene as well as the loaded ones. Objects already marked for
    // destruction are left out, since they may still be listed until the frame ends.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (Scene* s : SceneManager::AllScenes())
            for (GameObject* go : s->ObjectsInHierarchyOrder()) n += go->Name() == name && !go->IsDestroying();
        return n;
    }
};

TEST_F(ToolkitSingletonTest, PlacedSingletonIsFoundNeverCreatedAndSearchedAgainAfterItsSceneGoes) {
    EXPECT_EQ(Placed::Instance(), nullptr) << "nothing placed: nothing is created";
    EXPECT_TRUE(Placed::InstanceNull());

    // The order of these two lines decides the outcome of the first search, because a is looked
    // through before b.
    Scene* a = EmptyScene("singleton_a");
    Scene* b = EmptyScene("singleton_b");
    AddPlaced(a, 1);
    Placed* second = AddPlaced(b, 2);
    ASSERT_NE(Placed::Instance(), nullptr);
    EXPECT_EQ(Placed::Instance()->tag, 1) << "the first one in load order";

    // An assigned instance takes precedence over the search result, although the object in a still
    // comes first.
    Placed::SetInstance(second);
    EXPECT_EQ(Placed::Instance()->tag, 2) << "the one assigned last";

    SceneManager::UnloadSceneAsync(b);
    // The unload completes in a frame. After that the static pointer refers to an object that is
    // gone, and Instance has to treat it as null.
    Frames(1);
    ASSERT_NE(Placed::Instance(), nullptr) << "the destroyed instance reads as missing and is searched again";
    EXPECT_EQ(Placed::Instance()->tag, 1);
    // Only the object in a is left. Had Instance moved the one from b into the persistent scene,
    // the count would be 2.
    EXPECT_EQ(CountNamed("Placed"), 1) << "a placed singleton's object is not made persistent";

    SceneManager::UnloadSceneAsync(a);
    Frames(1);
    EXPECT_EQ(Placed::Instance(), nullptr);
}

TEST_F(ToolkitSingletonTest, PlacedSingletonFindsDerivedTypesAndSkipsInactiveOnes) {
    Scene* s = EmptyScene("singleton_derived");
    Placed* inactive = AddPlaced(s, 1);
    // The inactive object comes first in the scene, so a search that did not skip it would return
    // it instead of the derived one.
    inactive->GetGameObject().SetActive(false);
    GameObject::Create("Derived")->AddComponent<flowtest::DerivedPlaced>();
    ASSERT_NE(Placed::Instance(), nullptr);
    EXPECT_NE(dynamic_cast<flowtest::DerivedPlaced*>(Placed::Instance()), nullptr);
}

TEST_F(ToolkitSingletonTest, StandaloneSingletonCreatesOneNamedPersistentObject) {
    EmptyScene("standalone");
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    // The name is the type's qualified name with dots between its parts, so a created object can
    // be recognised in the hierarchy.
    EXPECT_EQ(first->GetGameObject().Name(), "flowtest.Service");
    EXPECT_EQ(first->GetGameObject().GetScene(), SceneManager::PersistentScene());
    EXPECT_EQ(Service::awakes, 1) << "the component was created with its object";
    // A second call must neither create another object nor wake another component.
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(CountNamed("flowtest.Service"), 1);

    auto* core = Orvane::Core::OrvaneCore::Instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetGameObject().Name(), "Orvane.Core.OrvaneCore");
}

TEST_F(ToolkitSingletonTest, StandaloneSingletonSearchesAgainAfterAMissingAssignmentAndRecreatesWhenDestroyed) {
    Service* first = Service::Instance();
    // Only the pointer is forgotten here. The object lives on, so creating before searching would
    // leave two services.
    Service::SetInstance(nullptr);
    EXPECT_TRUE(Service::InstanceNull());
    EXPECT_EQ(Service::Instance(), first) << "the live instance is found again, not duplicated";

    // The object is destroyed on the spot, so the very next call finds nothing and has to create.
    // The second awake confirms a new component.
    DestroyImmediate(&first->GetGameObject());
    Service* second = Service::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CountNamed("flowtest.Service"), 1);
    EXPECT_EQ(Service::awakes, 2);
}

TEST_F(ToolkitSingletonTest, AScenePlacedStandaloneInstanceOutlivesItsSceneOnceFound) {
    Scene* s = EmptyScene("standalone_placed");
    SceneManager::SetActiveScene(s);
    GameObject* holder = GameObject::Create("Holder");
    Service* placed = holder->AddComponent<Service>();
    // This first call is what saves the object: finding it moves it out of its scene. An instance
    // that nobody had asked for would get no such protection.
    EXPECT_EQ(Service::Instance(), placed);
    SceneManager::UnloadSceneAsync(s);
    Frames(1);
    EXPECT_EQ(Service::Instance(), placed);
    // The survivor keeps its own name, Holder, so no object carries the generated one.
    EXPECT_EQ(CountNamed("flowtest.Service"), 0) << "found, so nothing was created";
}

TEST_F(ToolkitSingletonTest, DontDestroyOnLoadKeepsItsObjectFromItsFirstFrame) {
    Scene* s = EmptyScene("ddol");
    SceneManager::SetActiveScene(s);
    GameObject* go = GameObject::Create("Keeper");
    go->AddComponent<Orvane::Core::Miscs::DontDestroyOnLoad>();
    // The Ref can tell later whether the object survived, which the raw pointer cannot.
    Ref<GameObject> ref = go;
    EXPECT_EQ(go->GetScene(), s) << "nothing happens before the first frame";
    // The move to the persistent scene happens in this frame. Until then the object still belongs
    // to s and would share its fate.
    Frames(1);
    SceneManager::UnloadSceneAsync(s);
    Frames(1);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->GetScene(), SceneManager::PersistentScene());
}

}  // namespace
