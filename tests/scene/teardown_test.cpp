/*
 * Checks what becomes of objects created while a scene is being torn down. A Spawner runs a
 * callback from its OnDestroy, and that callback makes an object or reads a singleton that creates
 * itself, leaving the result in g_late. The tests then look at which scene the newcomer landed in,
 * whether it is still queued in World for its Start, and how often Start ran, counted in g_starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "toolkit/core/standalone_singleton.h"

using namespace platform;

namespace {

int g_starts = 0;

struct Starter : Component {
    void Start() override { ++g_starts; }
};

// A service read during teardown creates itself, as a careless caller would.
struct Service : Orvane::Core::StandaloneSingleton<Service> {
    void Start() override { ++g_starts; }
};

// Runs `onDestroy` from its OnDestroy.
struct Spawner : Component {
    std::function<void()> onDestroy;
    void Awake() override {}
    void OnDestroy() override {
        // A Spawner may have no callback, and calling an empty std::function would throw.
        if (onDestroy) onDestroy();
    }
};

class TeardownTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_starts = 0;
    }
    static Spawner* AddSpawner(const std::function<void()>& onDestroy, bool persistent) {
        GameObject* go = GameObject::Create("Spawner");
        // Moved to the persistent scene, the Spawner is destroyed in that scene's teardown and not
        // in the ordinary one's, so its callback fires at a different point of the reset.
        if (persistent) DontDestroyOnLoad(go);
        auto* s = go->AddComponent<Spawner>();
        s->onDestroy = onDestroy;
        return s;
    }
};

// A Ref and not a raw pointer, because the tests must tell an object that was made and destroyed
// from one that was never made.
Ref<GameObject> g_late;
void MakeLate() { g_late = &GameObject::Create("Late")->AddComponent<Starter>()->GetGameObject(); }
void ReadService() { g_late = &Service::Instance()->GetGameObject(); }

}  // namespace

TEST_F(TeardownTest, AnObjectMadeDuringAResetLeavesEveryListWhenFreed) {
    struct Case {
        const char* name;
        void (*make)();
        bool persistentSpawner;
    };
    const Case cases[] = {
        {"create in a scene's teardown", &MakeLate, false},
        {"create in the persistent scene's teardown", &MakeLate, true},
        {"singleton read in a scene's teardown", &ReadService, false},
        {"singleton read in the persistent scene's teardown", &ReadService, true},
    };
    for (const Case& c : cases) {
        EmptyScene();
        AddSpawner(c.make, c.persistentSpawner);
        // Cleared for each case, so that a set reference after the reset proves this case's
        // callback ran.
        g_late = nullptr;
        SceneManager::Reset();
        EXPECT_TRUE(g_late.IsAssigned()) << c.name;
        EXPECT_EQ(World::StartCount(), 0u) << c.name << ": nothing freed may wait for its Start";
        // The late object may or may not survive the reset; if it does, the persistent scene is
        // the one place it may be.
        if (g_late) {
            EXPECT_EQ(g_late->GetScene(), SceneManager::PersistentScene()) << c.name;
        }
        // Running frames and resetting once more would bring out a leftover entry that still
        // pointed at a freed object.
        Frames(2);
        SceneManager::Reset();
        EXPECT_EQ(World::StartCount(), 0u) << c.name;
    }
}

TEST_F(TeardownTest, AnObjectMadeWhileTheActiveSceneUnloadsLivesInTheNextOne) {
    Scene* first = EmptyScene("first");
    Scene* second = EmptyScene("second");
    ASSERT_EQ(SceneManager::GetActiveScene(), first);
    // The Spawner is created in the active scene, `first`, so unloading that scene sets off its
    // callback.
    AddSpawner(&MakeLate, false);
    g_late = nullptr;
    ASSERT_TRUE(SceneManager::UnloadSceneAsync(first));
    Frames(1);
    ASSERT_TRUE(g_late) << "made during the unload, it lives";
    EXPECT_EQ(g_late->GetScene(), second);
    EXPECT_EQ(SceneManager::GetActiveScene(), second);
    Frames(1);
    // Exactly one Start: moving on to the second scene must neither lose the call nor repeat it.
    EXPECT_EQ(g_starts, 1);
}

TEST_F(TeardownTest, AnObjectMadeInsideTheDyingSceneGoesWithItUntouched) {
    Scene* scene = EmptyScene();
    GameObject* holder = GameObject::Create("Holder");
    Ref<GameObject> child;
    // The child is created under Holder, which belongs to the unloading scene, so unlike a root
    // object it shares that scene's end. The lambda holds local variables by reference, which
    // works because the unload completes in the frames run below.
    AddSpawner([&] { child = &GameObject::Create("Child", &holder->GetTransform())->AddComponent<Starter>()->GetGameObject(); },
               false);
    ASSERT_TRUE(SceneManager::UnloadSceneAsync(scene));
    Frames(3);
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_EQ(World::StartCount(), 0u);
    // Start waits for a later point than creation, and the child is gone before it comes.
    EXPECT_EQ(g_starts, 0);
}
