#pragma once
// PhysicsSystem: the one physics world of all loaded scenes and its place in
// the frame. Each fixed step (FrameStage::PhysicsStep, after FixedUpdate):
//   1. SyncTransforms: transforms game code moved go to their bodies and
//      colliders (kinematic bodies move there, with the velocity of the move,
//      unless it is more than 1 m or 90 degrees in one step; others teleport);
//      colliders follow their object's layer, scale, trigger flag and material;
//   2. the world steps once (0.02 s);
//   3. bodies that moved write their pose to their transforms;
//   4. contact-begin, then trigger-enter events go to the components of both
//      objects (each collider's object, and its body's object when that is
//      another one), in the world's order (creation order of the pair).
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"

namespace platform {

class Collider;
class Rigidbody;

class PhysicsSystem {
public:
    // The hook: one fixed step as described above.
    static void Step();
    // Step 1 on its own (queries call it so they see what game code did).
    static void SyncTransforms();

    // The world, created on first use with the settings file applied.
    static PhysicsWorld& World();
    static const PhysicsSettings& Settings();
    // Reads assets/settings/physics.json again (or the defaults when it is
    // missing) and applies it; false, logged and nothing changed when malformed.
    static bool LoadSettings(const std::string& path = PhysicsSettings::kPath);
    static void ApplySettings(const PhysicsSettings& settings);
    // Snapshots of the world (see PhysicsWorld). Restoring first pushes what game
    // code changed (objects switched on again, a ball put back), then the
    // captured states, and writes the poses back to the transforms.
    static std::shared_ptr<const PhysicsWorld::Snapshot> TakeSnapshot();
    static bool RestoreSnapshot(const PhysicsWorld::Snapshot& snapshot);

    // Drops the world and the settings (tests); components must be gone already.
    static void Reset();

    // Internal: components announce themselves.
    static void Register(Rigidbody& body);
    static void Unregister(Rigidbody& body);
    static void Register(Collider& collider);
    static void Unregister(Collider& collider);
    static Rigidbody* BodyOwner(BodyId id);
    static Collider* ColliderOwner(ColliderId id);
    // Makes sure the body exists in the world (disabled until the component is active).
    static BodyId EnsureBody(Rigidbody& body);

    // A Rigidbody was enabled or disabled: colliders look for their body again.
    static void BodiesChanged();

private:
    static void CompactColliders();  // closes the holes released colliders left
    static void CompactBodies();     // the same for bodies
    // Sets the collider's body and keeps the body's list of its colliders.
    static void SetColliderBody(Collider& collider, Rigidbody* body);
    static void WritePose(Rigidbody& body, const Pose& pose);
};

}  // namespace platform
