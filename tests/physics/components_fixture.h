/*
 * Lets a test load a scene from JSON text, advance it in fixed steps, find objects by path and
 * read the events they heard. The physics step runs from a frame hook, so Steps goes through the
 * engine's normal frames and does not call physics directly. Assets, component types, hooks and
 * the physics world are static state, so SetUp puts them in place for each test, and TearDown
 * clears the hooks and the world and restores the asset root.
 */
#pragma once
// The engine with physics only: its components, the physics frame hook, a
// fresh world per test, and a component that records the physics events it hears.
#include "platform/app/frame_hooks.h"
#include "platform/core/assets.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"
#include "tests/support/engine_fixture.h"

#include <string>
#include <vector>

namespace physics_test {

// Remembers every contact and trigger event its object receives.
class EventRecorder : public platform::Component {
public:
    // Contacts are copied, so they can be read after the callback; the colliders they and the list
    // below point to belong to the scene.
    std::vector<platform::Contact> contacts;
    std::vector<platform::Collider*> triggers;
    void OnContactBegin(const platform::Contact& c) override { contacts.push_back(c); }
    void OnTriggerEnter(platform::Collider& other) override { triggers.push_back(&other); }
};

class PhysicsComponentTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _oldRoot = platform::Assets::Root();
        // Lets scenes name assets relative to the source tree, such as assets/physics/bouncy.json.
        platform::Assets::SetRoot(QUELLIX_SOURCE_DIR);
        platform::PhysicsSystem::Reset();
        // Scenes name components by type string, so the types must be registered before a test
        // calls Load.
        platform::RegisterPhysicsComponents();
        platform::ComponentRegistry::Register<EventRecorder>("EventRecorder");
        platform::FrameHooks::Clear();
        platform::FrameHooks::Add(platform::FrameStage::PhysicsStep, [] { platform::PhysicsSystem::Step(); });
    }

    void TearDown() override {
        EngineTest::TearDown();
        platform::FrameHooks::Clear();
        platform::PhysicsSystem::Reset();
        platform::Assets::SetRoot(_oldRoot);
    }

    platform::Scene* Load(const std::string& name, const std::string& json) {
        platform::Scene* scene = platform::SceneManager::LoadSceneNow(TempScene(name, json));
        // A failed load shows the last log message. ASSERT_NE can't be used here, because it needs
        // a function that returns void.
        EXPECT_NE(scene, nullptr) << (platform::Log::Entries().empty() ? "" : platform::Log::Entries().back().message);
        return scene;
    }

    static platform::GameObject* Find(platform::Scene* scene, const std::string& path) {
        for (platform::GameObject* go : scene->ObjectsInHierarchyOrder())
            if (go->HierarchyPath() == path) return go;
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }

    // Frames of exactly one fixed step each.
    static void Steps(int n) { Frames(n, platform::Time::kFixedDelta); }

private:
    std::string _oldRoot;
};

}  // namespace physics_test
