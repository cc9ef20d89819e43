// Bodies: creation, mass properties, motion state, velocities and forces.
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {

using namespace physics_detail;

namespace {

// Swept collision: a body that moves more than its smallest half-size within
// one step is swept as a sphere a little smaller than that, and stopped at
// the first thing it would cross, so a fast ball cannot pass a thin piece
// of glass or the joint between two blocks. Slower bodies cost nothing.
void EnableSweep(btRigidBody& rb, const btCollisionShape* shape) {
    // With a motion threshold of 0 Bullet never sweeps the body, so one without a solid shape
    // costs nothing here.
    if (!shape) {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    // The box is taken at the identity transform, so the sizes belong to the shape itself and do
    // not change with how the body is turned.
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    const btScalar smallest = std::min(half.x(), std::min(half.y(), half.z()));
    // A 1 x 1 x 0.2 plate has half sizes 0.5, 0.5 and 0.1, so it is swept once it moves more than
    // 0.1 in a step, as a sphere of radius 0.08.
    rb.setCcdMotionThreshold(smallest);
    rb.setCcdSweptSphereRadius(smallest * btScalar(0.8));
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A rotation of almost zero length names no direction, so it is refused here, before Normalised
// has to scale it.
bool Finite(const Pose& p) {
    return Finite(p.position) && std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) &&
           std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) && glm::length(p.rotation) > 1e-6f;
}

Pose Normalised(Pose p) {
    p.rotation = glm::normalize(p.rotation);
    return p;
}

// Bullet damps by (1 - d)^dt per step; we want 1 / (1 + drag * dt) per step.
float DragToDamping(float drag, float dt) {
    // Written as a negated test so that NaN also ends here, as no damping.
    if (!(drag > 0.0f)) return 0.0f;
    const double perStep = 1.0 / (1.0 + double(drag) * dt);
    // Solves (1 - d)^dt = perStep for d. With drag 1 and dt 0.02, perStep is 1 / 1.02 = 0.9804 and
    // d = 1 - 0.9804^50, about 0.628. dt must be above zero.
    const double d = 1.0 - std::pow(perStep, 1.0 / dt);
    return static_cast<float>(std::clamp(d, 0.0, 1.0));
}

// Inertia of one collider about the body's centre of mass, in the body's
// frame; only the diagonal is kept (Bullet's bodies have principal axes).
glm::vec3 ColliderInertia(const ColliderRecord& c, float mass, const Pose& frame) {
    // Bullet gives the diagonal about the shape's own centre and along its own axes; the steps
    // below turn it into the frame's axes and then move it to the frame's origin.
    btVector3 local(0, 0, 0);
    c.shapeObject->calculateLocalInertia(mass, local);
    const Pose rel = Compose(Inverse(frame), c.ShapePose());
    const glm::mat3 r = glm::mat3_cast(rel.rotation);
    const glm::mat3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    glm::mat3 i = r * diag * glm::transpose(r);
    const glm::vec3 d = rel.position;
    const float dd = glm::dot(d, d);
    // Parallel axis theorem: a mass of 2 at offset (3, 0, 0) adds 2 * (9 - 9) = 0 about x and 2 *
    // 9 = 18 about y and z.
    i += mass * (glm::mat3(dd) - glm::outerProduct(d, d));
    return {i[0][0], i[1][1], i[2][2]};
}

}  // namespace

// ---------------------------------------------------------------- Impl helpers

btTransform PhysicsWorld::Impl::BodyToBullet(const BodyRecord& b, const Pose& pose) const {
    // Bullet keeps a body's origin at its centre of mass, while callers speak of the body's own
    // origin. b.frame is Bullet's frame seen from the body, so multiplying by it goes one way and
    // BulletToBody goes back with its inverse.
    return ToBt(pose) * ToBt(b.frame);
}

Pose PhysicsWorld::Impl::BulletToBody(const BodyRecord& b, const btTransform& t) const {
    // A lone collider at the body's origin (most blocks): the frames agree.
    if (b.frameIsIdentity) return ToPose(t);
    return ToPose(t * b.FrameInverse());
}

// Compared bit for bit, so the cached inverse is exactly what a fresh one would be.
const btTransform& physics_detail::BodyRecord::FrameInverse() const {
    // Code that changes the frame need not reset this cache: the next call sees the difference and
    // works the inverse out again.
    if (!inverseReady || std::memcmp(&inverseOf, &frame, sizeof(Pose)) != 0) {
        inverseOf = frame;
        frameInverse = ToBt(frame).inverse();
        inverseReady = true;
    }
    return frameInverse;
}

// The rebuild itself waits for RefreshBodyShape, so several collider changes in a row cost one
// rebuild. Raising edits makes the at-rest memos of pairs and boxes stop matching.
void PhysicsWorld::Impl::MarkBodyShapeDirty(BodyRecord& b) {
    ++edits;
    b.shapeDirty = true;
    anyShapeDirty = true;
}

// Hands the record's drag, mass, inertia, kinematic and gravity settings to the Bullet body. The
// property setters change the record first and then call this, so the record stays the source and
// Bullet's copy can be written again at any time.
void PhysicsWorld::Impl::ApplyMotion(BodyRecord& b) {
    ++edits;
    btRigidBody* rb = b.rb.get();
    // The damping is worked out for the current fixedDelta, so after a change of step length it is
    // right only once this has run again.
    rb->setDamping(DragToDamping(b.drag, fixedDelta), DragToDamping(b.angularDrag, fixedDelta));
    rb->setSleepingThresholds(sleep.linear, sleep.angular);
    int flags = rb->getCollisionFlags();
    if (b.kinematic) {
        // Bullet marks a body of mass 0 as static, so the mass goes first and the static flag is
        // taken off afterwards; in the other order the body would end up both static and
        // kinematic.
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        rb->setCollisionFlags(flags);
    } else {
        rb->setCollisionFlags(flags & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        rb->setMassProps(b.mass, ToBt(b.inertia));
    }
    // A kinematic body sleeps like any other once it stops moving (MoveKinematic wakes it):
    // an awake one wakes everything that touches it at every step, so what rests on a
    // still kinematic piece would never settle.
    if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    // The world-space inverse inertia comes from the local one and the body's rotation, so it is
    // refreshed after the mass properties and needs the world transform to be set already.
    rb->updateInertiaTensor();
    if (b.useGravity && !b.kinematic) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(gravity));
    } else {
        // Without this flag Bullet would give the body the world's gravity again when it is added
        // to the world.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
}

// Builds the body's Bullet shape from its enabled solid colliders, keeping
// the body where it is: one collider is used as it is (Bullet's frame moves
// onto it), several form a compound around the centre of mass.
void PhysicsWorld::Impl::RefreshBodyShape(BodyRecord& b) {
    ++edits;
    b.shapeDirty = false;
    btRigidBody* rb = b.rb.get();
    // Read through the old frame, before it is replaced below. Converting it back with the new
    // frame leaves the body where it was although its centre of mass may move.
    const Pose pose = BulletToBody(b, rb->getWorldTransform());

    std::vector<ColliderRecord*> solids;
    b.hasTriggers = false;
    b.info.layers = 0;
    b.info.mask = 0;
    for (ColliderRecord* c : b.colliders) {
        if (!c->enabled) continue;
        // Triggers add nothing to mass, shape or the collision filter; they are separate objects
        // that PlaceTriggers moves along.
        if (c->trigger) {
            b.hasTriggers = true;
            continue;
        }
        solids.push_back(c);
        b.info.layers |= 1u << c->layer;
        // The body collides as one object, so it is on every layer of its solid colliders and
        // meets whatever at least one of those layers meets.
        b.info.mask |= layerMasks[c->layer];
    }

    glm::vec3 com(0.0f);
    float totalVolume = 0.0f;
    for (ColliderRecord* c : solids) {
        const float v = ShapeVolume(c->shape);
        // The centre of mass is the average of the collider positions weighted by volume, as if
        // all had one density: volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3. With no
        // volume at all it stays at the body's origin.
        com += v * c->ShapePose().position;
        totalVolume += v;
    }
    if (totalVolume > 0.0f) com /= totalVolume;
    if (b.comFixed) com = b.fixedCom;

    // The old compound and the old shared shape must outlive the swap: the Bullet body and its
    // pair algorithms point into them until setCollisionShape and RefreshPairs have run below.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    SharedShapes::Entry* oldShare = b.soleShape;
    b.soleShape = nullptr;
    btCollisionShape* shape = emptyShape.get();
    // A lone collider can be used directly only if it sits exactly at the centre of mass, because
    // Bullet's origin must be there. A fixed centre elsewhere needs the compound, which can hold
    // the shape at an offset.
    if (solids.size() == 1 && solids[0]->ShapePose().position == com) {
        b.frame = solids[0]->ShapePose();
        shape = sharedShapes.Take(*solids[0], b.soleShape, layerMasks);
    } else {
        b.frame = {com, glm::quat(1, 0, 0, 0)};
        if (!solids.empty()) {
            // The argument asks for Bullet's tree over the child boxes, worth its upkeep only with
            // more than 8 children. The compound does not own its children: the colliders keep
            // their shape objects and must outlive it.
            b.compound = std::make_unique<btCompoundShape>(solids.size() > 8);
            const Pose toFrame = Inverse(b.frame);
            for (ColliderRecord* c : solids)
                b.compound->addChildShape(ToBt(Compose(toFrame, c->ShapePose())), c->shapeObject.get());
            shape = b.compound.get();
        }
    }

    b.frameIsIdentity = b.frame.position == glm::vec3(0.0f) && b.frame.rotation == glm::quat(1, 0, 0, 0);

    if (solids.empty()) {
        b.inertia = glm::vec3(b.mass / 6.0f);  // a unit cube's
    } else {
        glm::vec3 inertia(0.0f);
        for (ColliderRecord* c : solids) {
            // Each collider gets mass by its share of the volume: with a mass of 8, volumes 1 and
            // 3 carry 2 and 6. Without any volume the colliders share it equally.
            const float share = totalVolume > 0.0f ? ShapeVolume(c->shape) / totalVolume : 1.0f / solids.size();
            inertia += ColliderInertia(*c, b.mass * share, b.frame);
        }
        // Bullet takes an inertia of 0 to mean the body cannot turn about that axis, so each axis
        // is kept above zero.
        b.inertia = glm::max(inertia, glm::vec3(1e-6f));
    }

    rb->setCollisionShape(shape);
    EnableSweep(*rb, shape == emptyShape.get() ? nullptr : shape);
    bool customMaterial = false;
    for (ColliderRecord* c : solids) customMaterial = customMaterial || !(c->material == PhysicsMaterialDesc{});
    // Only a shape made of one collider can be tagged with that collider; a compound or an empty
    // body has no single one to name.
    TagObject(rb, shape == emptyShape.get() || b.compound ? nullptr : solids[0], customMaterial);
    const btTransform t = BodyToBullet(b, pose);
    // Both transforms are set, as Bullet would otherwise take the change of frame for movement.
    // This comes before ApplyMotion, which reads the rotation for the world inertia.
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    ApplyMotion(b);
    RefreshPairs(rb);  // also drops algorithms that still point into the old compound
    sharedShapes.Drop(oldShare);
    if (InWorld(rb)) world->updateSingleAabb(rb);
    if (b.hasTriggers) PlaceTriggers(b);
}

void PhysicsWorld::Impl::PlaceTriggers(BodyRecord& b) {
    // Undoing the frame gives the body's own pose, which the collider poses are relative to.
    // Callers therefore need the frame and the world transform to be up to date first.
    const btTransform base = b.rb->getWorldTransform() * b.FrameInverse();
    for (ColliderRecord* c : b.colliders) {
        if (!c->trigger || !c->object) continue;
        const btTransform t = base * ToBt(c->ShapePose());
        c->object->setWorldTransform(t);
        c->object->setInterpolationWorldTransform(t);
        if (InWorld(c->object.get())) world->updateSingleAabb(c->object.get());
    }
}

// ---------------------------------------------------------------- creation

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& w = *_impl;
    // The negated comparison also refuses NaN; infinity passes it and is caught by isfinite.
    if (!(desc.mass > 0.0f) || !std::isfinite(desc.mass)) {
        Log::Error("Physics: body not created: mass must be a positive number, got " + std::to_string(desc.mass));
        return {};
    }
    if (!Finite(desc.pose) || !Finite(desc.velocity) || !Finite(desc.angularVelocity) ||
        !std::isfinite(desc.drag) || !std::isfinite(desc.angularDrag)) {
        Log::Error("Physics: body not created: its pose, velocities or drag are not finite numbers");
        return {};
    }
    uint32_t index;
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(w.bodies.size());
        // Records are held by pointer, so they stay in place when the vector grows. The Bullet
        // body's user pointer, info.body and the order list all keep addresses into them.
        w.bodies.push_back(std::make_unique<BodyRecord>());
    }
    BodyRecord& b = *w.bodies[index];
    // The generation is carried over the reset below, since DestroyBody raised it to set the
    // slot's next body apart from the last. A slot never used has 0 and starts at 1.
    const uint32_t generation = b.generation == 0 ? 1 : b.generation;
    b = BodyRecord{};
    b.index = index;
    b.generation = generation;
    b.alive = true;
    b.key = w.nextKey++;
    b.mass = desc.mass;
    b.drag = std::max(0.0f, desc.drag);
    b.angularDrag = std::max(0.0f, desc.angularDrag);
    b.useGravity = desc.useGravity;
    b.kinematic = desc.kinematic;
    // A unit cube's inertia, mass / 6, stands in until RefreshBodyShape has seen the colliders: a
    // mass of 3 gives 0.5 on each axis.
    b.inertia = glm::vec3(desc.mass / 6.0f);
    b.info.body = &b;
    b.info.key = b.key;

    // There is no motion state, so poses are read from and written to the world transform
    // directly.
    btRigidBody::btRigidBodyConstructionInfo ci(desc.mass, nullptr, w.emptyShape.get(), ToBt(b.inertia));
    b.rb = std::make_unique<btRigidBody>(ci);
    b.rb->setUserPointer(&b.info);
    w.TagObject(b.rb.get(), nullptr, false);
    const btTransform t = w.BodyToBullet(b, Normalised(desc.pose));
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    w.ApplyMotion(b);
    // A kinematic body takes no starting velocity: its velocity follows from its moves.
    if (!desc.kinematic) {
        b.rb->setLinearVelocity(ToBt(desc.velocity));
        b.rb->setAngularVelocity(ToBt(desc.angularVelocity));
    }
    w.MarkBodyShapeDirty(b);
    // The body is not put into the Bullet world here; that is left to the pending rebuild.
    w.rebuildPending = true;
    ++w.liveBodies;
    // The slot is remembered so that DestroyBody can blank the entry without searching the list.
    b.orderSlot = w.order.size();
    w.order.push_back(&b);
    return b.Id();
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id, "DestroyBody");
    if (!b) return;
    // Taken first, while the Bullet body still exists; the colliders need it below to stay in
    // place.
    const Pose pose = BodyPose(id);
    w.RemoveObject(b->rb.get(), true);
    // Its colliders stay behind as static ones, where they are now. A disabled
    // one gets its Bullet object when it is enabled again: when a whole object
    // goes, its colliders go next and never need one.
    for (ColliderRecord* c : b->colliders) {
        const Pose worldPose = Compose(pose, c->pose);
        w.RemoveObject(c->object.get(), false);
        c->body = nullptr;
        c->info.body = nullptr;
        // Until now the pose was relative to the body. With no body it is a world pose, so it
        // changes together with c->body.
        c->pose = worldPose;
        if (!c->enabled && !c->object) {
            w.RefreshInfo(*c);
            c->objectPending = true;
        } else {
            w.UpdateOwnObject(*c);
        }
    }
    b->colliders.clear();
    b->rb.reset();
    b->compound.reset();
    // Dropped only after the Bullet body that pointed to the shape is gone.
    w.sharedShapes.Drop(b->soleShape);
    b->soleShape = nullptr;
    b->alive = false;
    // 0 is kept for slots never used, so when 4294967295 + 1 wraps to 0 the generation becomes 1.
    b->generation = b->generation + 1 == 0 ? 1 : b->generation + 1;
    w.freeBodies.push_back(b->index);
    --w.liveBodies;
    // The entry is blanked, not erased, so the orderSlot of the other bodies stays right;
    // orderHoles notes that there are gaps.
    w.order[b->orderSlot] = nullptr;
    w.orderHoles = true;
}

bool PhysicsWorld::IsValid(BodyId id) const { return _impl->FindBody(id) != nullptr; }

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id, "SetBodyEnabled");
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    // Enabling waits for the pending rebuild, while disabling takes the objects out at once. The
    // Bullet body itself is kept, with its pose.
    if (enabled) {
        w.rebuildPending = true;
        b->rb->activate(true);
    } else {
        w.RemoveObject(b->rb.get(), true);
        for (ColliderRecord* c : b->colliders) w.RemoveObject(c->object.get(), false);
    }
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "IsBodyEnabled");
    return b && b->enabled;
}

void PhysicsWorld::SetBodyUserData(BodyId id, void* data) {
    if (BodyRecord* b = _impl->Body(id, "SetBodyUserData")) b->userData = data;
}

void* PhysicsWorld::BodyUserData(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "BodyUserData");
    return b ? b->userData : nullptr;
}

// ---------------------------------------------------------------- pose and velocity

Pose PhysicsWorld::BodyPose(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "BodyPose");
    return b ? _impl->BulletToBody(*b, b->rb->getWorldTransform()) : Pose{};
}

void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id, "SetBodyPose");
    if (!b) return;
    if (!Finite(pose)) {
        Log::Error("Physics: SetBodyPose ignored: the pose is not made of finite numbers");
        return;
    }
    const btTransform t = w.BodyToBullet(*b, Normalised(pose));
    // Setting both transforms makes this a jump: a kinematic body gets no velocity from it, unlike
    // in MoveKinematic, which leaves the interpolation transform behind on purpose.
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    b->rb->activate(true);
    if (w.InWorld(b->rb.get())) {
        // What leaned on the body may be asleep, and would stay hanging where it is when its
        // support jumps away.
        w.WakeTouching(b->rb.get());
        w.world->updateSingleAabb(b->rb.get());
    }
    if (b->hasTriggers) w.PlaceTriggers(*b);
}

void PhysicsWorld::MoveKinematic(BodyId id, const Pose& pose) {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id, "MoveKinematic");
    if (!b) return;
    if (!b->kinematic) {
        SetBodyPose(id, pose);
        return;
    }
    if (!Finite(pose)) {
        Log::Error("Physics: MoveKinematic ignored: the pose is not made of finite numbers");
        return;
    }
    // Bullet derives the kinematic velocity from the last step's transform to this one.
    b->rb->setWorldTransform(w.BodyToBullet(*b, Normalised(pose)));
    // The forced form is needed, as Bullet's plain activate() does nothing for kinematic objects.
    b->rb->activate(true);
    if (w.InWorld(b->rb.get())) w.world->updateSingleAabb(b->rb.get());
    if (b->hasTriggers) w.PlaceTriggers(*b);
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "Velocity");
    // A sleeping body reports zero whatever velocity Bullet still holds for it.
    if (!b || b->rb->getActivationState() == ISLAND_SLEEPING) return glm::vec3(0.0f);
    return ToGlm(b->rb->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* b = _impl->Body(id, "SetVelocity");
    if (!b || b->kinematic) return;
    if (!Finite(velocity)) {
        Log::Error("Physics: SetVelocity ignored: the velocity is not made of finite numbers");
        return;
    }
    b->rb->setLinearVelocity(ToBt(velocity));
    // Setting a velocity of zero does not wake a sleeping body, so game code can do it at every
    // frame without keeping the body awake.
    if (glm::dot(velocity, velocity) > 0.0f) b->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "AngularVelocity");
    if (!b || b->rb->getActivationState() == ISLAND_SLEEPING) return glm::vec3(0.0f);
    return ToGlm(b->rb->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* b = _impl->Body(id, "SetAngularVelocity");
    if (!b || b->kinematic) return;
    if (!Finite(velocity)) {
        Log::Error("Physics: SetAngularVelocity ignored: the velocity is not made of finite numbers");
        return;
    }
    b->rb->setAngularVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0.0f) b->rb->activate(true);
}

// ---------------------------------------------------------------- properties

float PhysicsWorld::Mass(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "Mass");
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRecord* b = _impl->Body(id, "SetMass");
    if (!b) return;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Physics: SetMass ignored: mass must be a positive number, got " + std::to_string(mass));
        return;
    }
    // Inertia grows in proportion to mass, so scaling it is enough and the shape need not be
    // rebuilt: going from mass 2 to 6 triples it.
    b->inertia *= mass / b->mass;
    b->mass = mass;
    _impl->ApplyMotion(*b);
}

float PhysicsWorld::Drag(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "Drag");
    return b ? b->drag : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    BodyRecord* b = _impl->Body(id, "SetDrag");
    if (!b) return;
    // A drag that is not finite counts as 0 here, while CreateBody refuses the whole body for it.
    b->drag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    _impl->ApplyMotion(*b);
}

float PhysicsWorld::AngularDrag(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "AngularDrag");
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    BodyRecord* b = _impl->Body(id, "SetAngularDrag");
    if (!b) return;
    b->angularDrag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    _impl->ApplyMotion(*b);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "UsesGravity");
    return b && b->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool use) {
    BodyRecord* b = _impl->Body(id, "SetUseGravity");
    if (!b || b->useGravity == use) return;
    b->useGravity = use;
    _impl->ApplyMotion(*b);
    // A body asleep in mid-air would not start to fall when gravity is switched on, so it is
    // woken. The early return above keeps repeated calls with the same value from doing so.
    b->rb->activate(true);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "IsKinematic");
    return b && b->kinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id, "SetKinematic");
    if (!b || b->kinematic == kinematic) return;
    b->kinematic = kinematic;
    // Either way the body starts still: a kinematic body's velocity only described its moves.
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    // Start the kinematic velocity from here, not from wherever it was last stepped.
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    w.ApplyMotion(*b);
    b->rb->activate(true);
    w.RefreshPairs(b->rb.get());  // the filter treats kinematic bodies differently
    // A body let go (a launch) starts in a fresh world: the contact caches of
    // what lay still until then do not carry over, so the launch plays the same
    // whether the arrangement lay there for a while or was just restored.
    if (!kinematic) w.rebuildPending = true;
}

glm::vec3 PhysicsWorld::CenterOfMass(BodyId id) const {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id, "CenterOfMass");
    if (!b) return glm::vec3(0.0f);
    // A pending collider or centre change has not reached the frame yet, so it is applied now.
    // This getter can therefore rebuild the body's shape.
    if (b->shapeDirty) w.RefreshBodyShape(*b);
    return b->frame.position;
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(BodyId id) const {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id, "WorldCenterOfMass");
    if (!b) return glm::vec3(0.0f);
    if (b->shapeDirty) w.RefreshBodyShape(*b);
    // The origin of Bullet's transform is the centre of mass, so no conversion is needed.
    return ToGlm(b->rb->getWorldTransform().getOrigin());
}

void PhysicsWorld::SetCenterOfMass(BodyId id, glm::vec3 local) {
    BodyRecord* b = _impl->Body(id, "SetCenterOfMass");
    if (!b) return;
    if (!Finite(local)) {
        Log::Error("Physics: SetCenterOfMass ignored: the point is not made of finite numbers");
        return;
    }
    // The point is in the body's own frame and replaces the volume average at each rebuild until
    // ResetCenterOfMass.
    b->comFixed = true;
    b->fixedCom = local;
    _impl->MarkBodyShapeDirty(*b);
}

void PhysicsWorld::ResetCenterOfMass(BodyId id) {
    BodyRecord* b = _impl->Body(id, "ResetCenterOfMass");
    if (!b) return;
    b->comFixed = false;
    _impl->MarkBodyShapeDirty(*b);
}

glm::vec3 PhysicsWorld::InertiaTensor(BodyId id) const {
    Impl& w = *_impl;
    BodyRecord* b = w.Body(id, "InertiaTensor");
    if (!b) return glm::vec3(0.0f);
    if (b->shapeDirty) w.RefreshBodyShape(*b);
    // The values are along the axes of b.frame: the collider's own axes when it is used directly,
    // the body's axes otherwise.
    return b->inertia;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    BodyRecord* b = _impl->Body(id, "IsSleeping");
    // A body that Bullet only wants to put to sleep still counts as awake.
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SleepBody(BodyId id) {
    BodyRecord* b = _impl->Body(id, "SleepBody");
    if (!b || b->kinematic) return;
    // The velocities are cleared as well, or the body would go on with its old motion when
    // something wakes it.
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    if (BodyRecord* b = _impl->Body(id, "WakeUp")) b->rb->activate(true);
}

// ---------------------------------------------------------------- forces

void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRecord* b = _impl->Body(id, "AddForce");
    if (!b || b->kinematic) return;
    if (!Finite(force)) {
        Log::Error("Physics: AddForce ignored: the force is not made of finite numbers");
        return;
    }
    btRigidBody* rb = b->rb.get();
    rb->activate(true);
    const btVector3 f = ToBt(force);
    // For a mass of 2, a step of 0.02 s and a value of 10: Force adds 10 / 2 * 0.02 = 0.1 to the
    // speed over the step, Acceleration 0.2, Impulse 5 at once and VelocityChange 10 at once.
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(f); break;
        case ForceMode::Acceleration: rb->applyCentralForce(f * b->mass); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + f); break;
    }
}

void PhysicsWorld::AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    BodyRecord* b = _impl->Body(id, "AddForceAtPosition");
    if (!b || b->kinematic) return;
    if (!Finite(force) || !Finite(worldPoint)) {
        Log::Error("Physics: AddForceAtPosition ignored: the force or point is not made of finite numbers");
        return;
    }
    btRigidBody* rb = b->rb.get();
    rb->activate(true);
    // Bullet wants the point relative to the centre of mass, in world axes; the offset is what
    // makes the push turn the body.
    const btVector3 rel = ToBt(worldPoint) - rb->getWorldTransform().getOrigin();
    btVector3 f = ToBt(force);
    // Multiplying by the mass cancels Bullet's division by it: a VelocityChange of 3 on a mass of
    // 2 becomes an impulse of 6, and the centre gains 3. The spin still depends on the inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= b->mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb->applyForce(f, rel);
    else rb->applyImpulse(f, rel);
}

void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    BodyRecord* b = _impl->Body(id, "AddTorque");
    if (!b || b->kinematic) return;
    if (!Finite(torque)) {
        Log::Error("Physics: AddTorque ignored: the torque is not made of finite numbers");
        return;
    }
    btRigidBody* rb = b->rb.get();
    rb->activate(true);
    const btVector3 t = ToBt(torque);
    // Acceleration and VelocityChange ignore the inertia, as forces ignore mass.
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(t); break;
        // Bullet multiplies the torque by the inverse inertia, so multiplying by the inertia first
        // leaves t as the angular acceleration. The inverse exists because RefreshBodyShape keeps
        // the inertia above zero and kinematic bodies have returned above.
        case ForceMode::Acceleration: rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + t); break;
    }
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, glm::vec3 centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRecord* b = _impl->Body(id, "AddExplosionForce");
    if (!b || b->kinematic) return;
    if (!std::isfinite(force) || !Finite(centre) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        Log::Error("Physics: AddExplosionForce ignored: force, centre, radius and upward modifier must be finite");
        return;
    }
    const glm::vec3 com = WorldCenterOfMass(id);
    // The fall-off uses the distance to the real centre; the lowered one below only sets the
    // direction.
    const float distance = glm::length(com - centre);
    float scale = 1.0f;
    if (radius > 0.0f) {
        if (distance > radius) return;
        // With radius 10 and distance 4 the scale is 0.6, so a force of 50 pushes with 30. At the
        // radius itself it is 0, and a radius of 0 or less keeps the full force at any distance.
        scale = 1.0f - distance / radius;
    }
    // Lowering the centre tilts the push upwards: for a body 3 away at the same height, a modifier
    // of 3 gives (3, 3, 0), which is 45 degrees up.
    glm::vec3 dir = com - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);  // at the very centre: straight up
    // The push acts at the centre of mass, so it adds no spin. AddForce wakes the body and applies
    // the mode.
    AddForce(id, dir * (force * scale), mode);
}

}  // namespace platform
