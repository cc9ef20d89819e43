/*
 * Ties physics into the platform: component types go into the registry under string names, the
 * frame's physics stage gets a callback that runs one step, and a start-up hook loads the
 * settings.
 */
#include "platform/physics/physics_registry.h"

#include "platform/app/app.h"
#include "platform/app/frame_hooks.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"

namespace platform {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<CylinderCollider>("CylinderCollider");
    ComponentRegistry::Register<MeshCollider>("MeshCollider");
}

void RegisterPhysics() {
    RegisterPhysicsComponents();
    FrameHooks::Add(FrameStage::PhysicsStep, {nullptr, "physics"}, [] { PhysicsSystem::Step(); });
    // A missing settings file passes, since LoadSettings then applies the defaults and returns
    // true; a file that fails to parse returns false.
    App::AddStartupHook([](const AppOptions&, std::string& error) {
        if (PhysicsSystem::LoadSettings()) return true;
        error = std::string("cannot start: ") + PhysicsSettings::kPath + " is malformed (see the log above)";
        return false;
    });
}

}  // namespace platform
