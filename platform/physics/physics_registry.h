#pragma once
namespace platform {
// Registers Rigidbody and the colliders (BoxCollider, SphereCollider,
// CapsuleCollider, CylinderCollider, MeshCollider) with the component registry.
void RegisterPhysicsComponents();
// The components, the PhysicsStep frame hook and the start-up check of
// assets/settings/physics.json.
void RegisterPhysics();
}  // namespace platform
