#pragma once
// The physics world: owns every Bullet object and hands out handles.
// Bodies carry mass and velocities; colliders give them shape (several
// colliders on one body form one compound). A collider without a body is
// static. Call Step() once per fixed step; the events of that step can be
// read afterwards until the next Step().
//
// Determinism: the same calls in the same order give bit-identical results,
// also after other objects came and went. Whenever something is added, the
// next Step (or query) rebuilds the Bullet world from scratch, inserting every
// object in creation order into a fresh broadphase, pair cache, dispatcher and
// solver, so no cache or seed from earlier content survives (see
// platform/physics/README.md).
//
// Stale or empty handles are logged and ignored; getters then return defaults.
#include "platform/physics/physics_types.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Bodies sleep after this long below both thresholds; a sleeping body reads
// zero velocities. 0.05 is the "at rest" speed of the game's level checks.
struct SleepSettings {
    float linear = 0.05f;     // m/s
    float angular = 0.05f;    // rad/s
    float time = 1.0f;        // seconds below both before the body's island sleeps
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- world settings
    void SetGravity(glm::vec3 gravity);                 // default (0, -9.81, 0)
    glm::vec3 Gravity() const;
    void SetFixedDelta(float seconds);                  // step length, default 0.02; drag is tuned to it
    float FixedDelta() const;
    void SetLayersCollide(int a, int b, bool collide);  // symmetric; all pairs collide by default
    bool LayersCollide(int a, int b) const;
    void SetQueriesHitTriggers(bool hit);               // what TriggerRule::UseDefault means (default true)
    bool QueriesHitTriggers() const;
    void SetSleepSettings(const SleepSettings& settings);
    const SleepSettings& CurrentSleepSettings() const;

    // ---- stepping
    void Step();                                        // one step of FixedDelta()
    void ApplyPendingChanges();                         // now rather than in the next Step or query
    const std::vector<ContactEvent>& ContactEvents() const;  // began during the last step, sorted
    const std::vector<TriggerEvent>& TriggerEvents() const;  // entered during the last step, sorted
    // Dynamic bodies the last step moved (those awake), in creation order, with
    // their new poses: sleeping bodies did not move and are not listed. Read
    // it right after the step; later changes to the world do not update it.
    struct MovedBody {
        BodyId id;
        void* userData = nullptr;
        Pose pose;
    };
    const std::vector<MovedBody>& MovedBodies() const;
    uint64_t StepCount() const;
    // Work a step would redo for objects at rest (a still pair's contacts, a
    // still body's prediction and box) is skipped where its result is known.
    // Off, Bullet does all of it: the results are the same bits either way,
    // and the switch is there to check that.
    void SetRestShortcuts(bool on);
    uint64_t RestShortcutsTaken() const;               // since the world was made
    void Clear();                                       // destroys every body and collider
    int BodyCount() const;
    int ColliderCount() const;

    // ---- bodies
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId body);                      // its colliders stay, as static ones where they are
    bool IsValid(BodyId body) const;
    void SetBodyEnabled(BodyId body, bool enabled);     // disabled: out of the simulation, state kept
    bool IsBodyEnabled(BodyId body) const;
    void SetBodyUserData(BodyId body, void* data);
    void* BodyUserData(BodyId body) const;

    Pose BodyPose(BodyId body) const;                   // the frame the colliders are placed in
    void SetBodyPose(BodyId body, const Pose& pose);    // teleport; wakes the body
    void MoveKinematic(BodyId body, const Pose& pose);  // kinematic: reach pose during the next step (gives it velocity)
    glm::vec3 Velocity(BodyId body) const;              // zero while sleeping
    void SetVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 AngularVelocity(BodyId body) const;       // rad/s, zero while sleeping
    void SetAngularVelocity(BodyId body, glm::vec3 velocity);

    float Mass(BodyId body) const;
    void SetMass(BodyId body, float mass);              // > 0
    float Drag(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    float AngularDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    bool UsesGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool use);
    bool IsKinematic(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    glm::vec3 CenterOfMass(BodyId body) const;          // in the body's frame; by default the volume-weighted collider centre
    glm::vec3 WorldCenterOfMass(BodyId body) const;
    void SetCenterOfMass(BodyId body, glm::vec3 local); // fixes it until ResetCenterOfMass
    void ResetCenterOfMass(BodyId body);
    glm::vec3 InertiaTensor(BodyId body) const;         // diagonal, in the body's frame
    bool IsSleeping(BodyId body) const;
    void SleepBody(BodyId body);                        // zeroes velocities
    void WakeUp(BodyId body);

    void AddForce(BodyId body, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` lowered by `upwardsModifier`, towards its
    // centre of mass, scaled from `force` at the centre down to 0 at `radius`;
    // nothing if the centre of mass is farther than radius; radius 0: full force everywhere.
    void AddExplosionForce(BodyId body, float force, glm::vec3 centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // ---- colliders
    ColliderId CreateCollider(const ColliderDesc& desc);
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    void SetColliderEnabled(ColliderId collider, bool enabled);  // disabled: not in the world at all
    bool IsColliderEnabled(ColliderId collider) const;
    BodyId ColliderBody(ColliderId collider) const;
    void AttachCollider(ColliderId collider, BodyId body, const Pose& pose);  // to a body (pose in its frame) or, with none, static (world pose)
    Pose ColliderPose(ColliderId collider) const;       // as given: in the body's frame, or world
    Pose ColliderWorldPose(ColliderId collider) const;
    void SetColliderPose(ColliderId collider, const Pose& pose);
    const ShapeDesc& ColliderShape(ColliderId collider) const;
    void SetColliderShape(ColliderId collider, const ShapeDesc& shape);
    const PhysicsMaterialDesc& ColliderMaterial(ColliderId collider) const;
    void SetColliderMaterial(ColliderId collider, const PhysicsMaterialDesc& material);
    bool IsTrigger(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool trigger);
    int ColliderLayer(ColliderId collider) const;
    void SetColliderLayer(ColliderId collider, int layer);
    void SetColliderUserData(ColliderId collider, void* data);
    void* ColliderUserData(ColliderId collider) const;

    // ---- queries (they see the world as it is now, including changes since the last step)
    // Nearest hit along the ray; colliders that contain the origin are not hit.
    std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = kUnlimited,
                                      uint32_t layerMask = kDefaultRaycastLayers,
                                      TriggerRule triggers = TriggerRule::UseDefault);
    // Every enabled collider touching the sphere, static or not, in creation order.
    std::vector<ColliderId> OverlapSphere(glm::vec3 centre, float radius,
                                          uint32_t layerMask = kAllLayers,
                                          TriggerRule triggers = TriggerRule::UseDefault);

    // ---- snapshots: the motion state of every body (pose, velocities, sleep,
    // kinematic and gravity flags) and which pairs touch. Restoring needs the
    // same bodies; it rebuilds the Bullet world, so no contact cache of the
    // time between survives (the same as after an addition).
    struct Snapshot;
    std::shared_ptr<const Snapshot> TakeSnapshot();
    // False (logged, nothing changed) when a captured body is gone or new ones exist.
    bool RestoreSnapshot(const Snapshot& snapshot);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform
