// Snapshots of the world's motion state, for trying many attempts from one
// settled arrangement without loading it again.
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internal.h"

namespace platform {

using namespace physics_detail;

// Each body is copied by value and named by its BodyId rather than a pointer, so a restore can
// look it up again and notice when it is gone.
struct PhysicsWorld::Snapshot {
    struct Body {
        BodyId id;
        bool enabled = true, kinematic = false, useGravity = true;
        btTransform world, interpolation;
        btVector3 linear, angular, interpolationLinear, interpolationAngular;
        int activation = ACTIVE_TAG;
        btScalar deactivationTime = 0;
        btScalar hitFraction = 1;
    };
    std::vector<Body> bodies;  // creation order
    std::vector<PairKey> touching;
    uint64_t stepCount = 0;
    int liveBodies = 0;
};

// Walks the bodies in creation order and copies what Bullet holds for each. The result is const
// and a restore only reads it, so one snapshot can serve many attempts.
std::shared_ptr<const PhysicsWorld::Snapshot> PhysicsWorld::TakeSnapshot() {
    Impl& w = *_impl;
    w.Flush();
    auto s = std::make_shared<Snapshot>();
    for (const BodyRecord* b : w.order) {
        const btRigidBody& rb = *b->rb;
        Snapshot::Body e;
        e.id = b->Id();
        e.enabled = b->enabled, e.kinematic = b->kinematic, e.useGravity = b->useGravity;
        e.world = rb.getWorldTransform();
        e.interpolation = rb.getInterpolationWorldTransform();
        e.linear = rb.getLinearVelocity();
        e.angular = rb.getAngularVelocity();
        e.interpolationLinear = rb.getInterpolationLinearVelocity();
        e.interpolationAngular = rb.getInterpolationAngularVelocity();
        e.activation = rb.getActivationState();
        e.deactivationTime = rb.getDeactivationTime();
        e.hitFraction = rb.getHitFraction();
        s->bodies.push_back(e);
    }
    s->touching = w.touching;
    s->stepCount = w.stepCount;
    s->liveBodies = w.liveBodies;
    return s;
}

bool PhysicsWorld::RestoreSnapshot(const Snapshot& s) {
    Impl& w = *_impl;
    // Both checks come before the first write, so a refused restore changes no body. The count
    // alone cannot tell a swap: with one of 3 bodies replaced by another it is still 3, and the
    // lookup by id has to catch it.
    if (w.liveBodies != s.liveBodies) {
        Log::Error("Physics snapshot: the world has " + std::to_string(w.liveBodies) + " bodies, the snapshot " +
                   std::to_string(s.liveBodies) + "; not restored");
        return false;
    }
    for (const Snapshot::Body& e : s.bodies)
        if (!w.FindBody(e.id)) {
            Log::Error("Physics snapshot: a captured body is gone; not restored");
            return false;
        }
    // Bodies in and out first: taking one out wakes what touches it.
    for (const Snapshot::Body& e : s.bodies)
        if (w.FindBody(e.id)->enabled != e.enabled) SetBodyEnabled(e.id, e.enabled);
    w.Flush();  // shapes of colliders that came back, before poses are set
    for (const Snapshot::Body& e : s.bodies) {
        BodyRecord& b = *w.FindBody(e.id);
        btRigidBody& rb = *b.rb;
        b.kinematic = e.kinematic;
        b.useGravity = e.useGravity;
        // Called once both flags are in the record and before the pose and velocities are set, so
        // the captured values below have the last word.
        w.ApplyMotion(b);
        rb.setWorldTransform(e.world);
        rb.setInterpolationWorldTransform(e.interpolation);
        rb.setLinearVelocity(e.linear);
        rb.setAngularVelocity(e.angular);
        rb.setInterpolationLinearVelocity(e.interpolationLinear);
        rb.setInterpolationAngularVelocity(e.interpolationAngular);
        // The plain setActivationState does not leave the disabled states; forcing it puts back
        // the captured state whatever the body is in now.
        rb.forceActivationState(e.activation);
        rb.setDeactivationTime(e.deactivationTime);
        rb.setHitFraction(e.hitFraction);
        // Forces are not captured, so those gathered since must not act on the restored pose.
        rb.clearForces();
    }
    w.touching = s.touching;
    w.stepCount = s.stepCount;
    w.rebuildPending = true;  // fresh caches: the result depends on the states alone
    w.Flush();
    return true;
}

}  // namespace platform
