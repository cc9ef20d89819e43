// Colliders: creation, attachment to bodies, and the properties that change
// what they touch.
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internal.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

using namespace physics_detail;

namespace {

// Creates, changes and destroys colliders, and keeps each one's Bullet side in step with its
// record. A collider is carried either by a Bullet object of its own or by a child shape inside
// its body's shape, so most setters update the record first and then refresh whichever carrier
// applies. Work on a body's shape is often only marked dirty, and entering the world is only
// flagged through rebuildPending, so edits made in a row share one rebuild. Shapes are always
// released after the Bullet objects and pairs that use them have let go. Bad ids and bad values
// leave the collider as it was.
bool FinitePose(const Pose& p) {
    // A quaternion of all zeros is finite but has no direction to normalise, hence the length
    // test. One of length 2 passes and is scaled to unit length by Normalised.
    return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z) &&
           std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
           std::isfinite(p.rotation.z) && glm::length(p.rotation) > 1e-6f;
}

Pose Normalised(Pose p) {
    p.rotation = glm::normalize(p.rotation);
    return p;
}

// Returned by reference when a getter is given an id that does not resolve, so the reference stays
// valid after the call.
const ShapeDesc kNoShape;
const PhysicsMaterialDesc kNoMaterial;

// Wakes the bodies whose boxes overlap the given one (a static collider moved there).
struct WakeInBox : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The test is on boxes, so a body that is near but not touching may be woken too; that
        // costs a little work and changes no result.
        if (!o->isStaticOrKinematicObject()) o->activate(true);
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------- Impl helpers

bool PhysicsWorld::Impl::OwnObjectShouldBeIn(const ColliderRecord& c) const {
    // A collider's own flag is not enough: a trigger on a disabled body must stay out of the world
    // as well.
    return c.alive && c.enabled && (!c.body || c.body->enabled);
}

btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderRecord& c) const {
    if (!c.body) return ToBt(c.ShapePose());
    // Read from right to left: the shape's pose on the body, then the body's frame offset taken
    // out, then Bullet's transform of the body. Without a body the pose is already in world space.
    return c.body->rb->getWorldTransform() * c.body->FrameInverse() * ToBt(c.ShapePose());
}

void PhysicsWorld::Impl::RefreshInfo(ColliderRecord& c) {
    ++edits;
    c.info.body = c.body;
    c.info.trigger = c.trigger;
    c.info.key = c.key;
    // The layer becomes a single bit, so layer 3 gives 8. The shift relies on the 0..31 check made
    // wherever a layer is accepted.
    c.info.layers = 1u << c.layer;
    c.info.mask = layerMasks[c.layer];
}

// Static and trigger colliders are Bullet objects of their own; a body's
// solid colliders live in the body's shape instead.
void PhysicsWorld::Impl::UpdateOwnObject(ColliderRecord& c) {
    ++edits;
    c.objectPending = false;
    RefreshInfo(c);
    if (!WantsOwnObject(c)) {
        if (c.object) {
            // The object leaves the world first, then is destroyed, and only then is its shared
            // shape dropped, so nothing in Bullet points at a released shape.
            RemoveObject(c.object.get(), true);
            c.object.reset();
            sharedShapes.Drop(c.objectShape);
            c.objectShape = nullptr;
        }
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        // An object's user pointer is the ObjectInfo, while a shape's user pointer is the
        // ColliderRecord itself. ResolveCollider casts each accordingly, so the two must not be
        // mixed up.
        c.object->setUserPointer(&c.info);
    }
    btCollisionObject* o = c.object.get();
    // The old share is remembered here and dropped on the last line, once the object has its new
    // shape and any pairs made with the old one are refreshed or removed.
    SharedShapes::Entry* oldShare = c.objectShape;
    o->setCollisionShape(sharedShapes.Take(c, c.objectShape, layerMasks));
    int flags = 0;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // This overwrites all the flags, including the custom material one, so TagObject has to run
    // afterwards to set that bit again.
    o->setCollisionFlags(flags);
    // A trigger on a body is kinematic and moves with it, so it must not fall asleep.
    o->forceActivationState(c.body ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    TagObject(o, &c, !(c.material == PhysicsMaterialDesc{}));
    const btTransform t = ColliderWorld(c);
    o->setWorldTransform(t);
    o->setInterpolationWorldTransform(t);
    if (InWorld(o)) {
        if (OwnObjectShouldBeIn(c)) RefreshPairs(o);
        else RemoveObject(o, true);
    } else if (OwnObjectShouldBeIn(c)) {
        rebuildPending = true;
    }
    sharedShapes.Drop(oldShare);
}

void PhysicsWorld::Impl::TagObject(btCollisionObject* o, ColliderRecord* single, bool customMaterial) {
    ++edits;
    if (auto* info = static_cast<ObjectInfo*>(o->getUserPointer())) info->single = single;
    // SampleManifold reads these tags instead of following pointers: the slot index, the key and
    // the trigger mark. An index of -1 says that no single collider stands for the object, which
    // sends its contacts down the slower path through child shapes.
    o->setUserIndex(single ? static_cast<int>(single->index) : -1);
    o->setUserIndex2(single ? static_cast<int>(static_cast<uint32_t>(single->key)) : 0);
    o->setUserIndex3(single && single->trigger ? 1 : 0);
    // Two default materials meet as Bullet's product of the sides; anything else goes through the callback.
    o->setFriction(kDefaultSideFriction);
    o->setRestitution(0.0f);
    const int flags = o->getCollisionFlags();
    o->setCollisionFlags(customMaterial ? (flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK)
                                        : (flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK));
}

// Takes the collider off its body at once: the body's compound may hold
// this collider's shape, which is about to change or go, so the body lets
// go of it now and is given its new shape before the next step or query,
// once for all the colliders that leave meanwhile (a whole object's 10^5
// colliders go in linear time, not in their square).
void PhysicsWorld::Impl::DetachFromBody(ColliderRecord& c) {
    BodyRecord* b = c.body;
    if (!b) return;
    // Searched from the back: an object's components go last first.
    auto it = std::find(b->colliders.rbegin(), b->colliders.rend(), &c);
    // Turns the reverse iterator into a forward one to the same element. With colliders A, B, C
    // and a match on B, it.base() points at C, and std::next(it).base() points at B.
    if (it != b->colliders.rend()) b->colliders.erase(std::next(it).base());
    c.body = nullptr;
    if (b->compound) {
        btRigidBody* rb = b->rb.get();
        // The order matters: the body is moved to the empty shape, its pairs are refreshed, and
        // only then is the compound freed.
        rb->setCollisionShape(emptyShape.get());
        RefreshPairs(rb);  // drops algorithms that still point into the compound
        b->compound.reset();
    }
    MarkBodyShapeDirty(*b);
}

// ---------------------------------------------------------------- creation

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    // All checks come before a slot is taken or a counter changes, so a refused collider leaves
    // nothing to undo.
    Impl& w = *_impl;
    BodyRecord* body = nullptr;
    if (desc.body) {
        body = w.FindBody(desc.body);
        if (!body) {
            Log::Error("Physics: collider not created: its body does not exist (destroyed or never created)");
            return {};
        }
    }
    if (desc.layer < 0 || desc.layer >= kLayerCount) {
        Log::Error("Physics: collider not created: layer " + std::to_string(desc.layer) + " is outside 0..31");
        return {};
    }
    if (!FinitePose(desc.pose)) {
        Log::Error("Physics: collider not created: its pose is not made of finite numbers");
        return {};
    }
    if (!ValidateShape(desc.shape, "collider not created")) return {};

    uint32_t index;
    if (!w.freeColliders.empty()) {
        index = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        index = static_cast<uint32_t>(w.colliders.size());
        // Records are held by pointer so that their addresses survive growth of the vector; bodies
        // and Bullet user pointers keep them.
        w.colliders.push_back(std::make_unique<ColliderRecord>());
    }
    ColliderRecord& c = *w.colliders[index];
    // The reset below would wipe the generation, so it is carried over. A new slot starts at 1;
    // after one destroy it holds 2, which the next collider in that slot gets.
    const uint32_t generation = c.generation == 0 ? 1 : c.generation;
    c = ColliderRecord{};
    c.index = index;
    c.generation = generation;
    c.alive = true;
    // Keys only grow, so appending the newest collider to its body keeps that list in key order
    // without a sort.
    c.key = w.nextKey++;
    c.body = body;
    c.pose = Normalised(desc.pose);
    c.shape = desc.shape;
    c.material = desc.material;
    c.trigger = desc.trigger;
    if (c.trigger) ++w.liveTriggers;
    c.layer = desc.layer;
    c.userData = desc.userData;
    c.shapeObject = BuildShape(desc.shape, c.shapeOffset);
    // Contacts with a compound find their collider through this pointer on the child shape.
    c.shapeObject->setUserPointer(&c);
    ++w.liveColliders;

    if (body) {
        body->colliders.push_back(&c);
        w.MarkBodyShapeDirty(*body);
    }
    w.UpdateOwnObject(c);
    w.rebuildPending = true;
    return c.Id();
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(id, "DestroyCollider");
    if (!c) return;
    w.RemoveObject(c->object.get(), true);
    // Must come before the shape is reset below, since the body's compound may still hold it.
    w.DetachFromBody(*c);
    c->object.reset();
    w.sharedShapes.Drop(c->objectShape);
    c->objectShape = nullptr;
    c->shapeObject.reset();
    c->alive = false;
    // Ids given out earlier carry the old generation and no longer match the slot. On overflow the
    // count skips 0 and goes to 1.
    c->generation = c->generation + 1 == 0 ? 1 : c->generation + 1;
    w.freeColliders.push_back(c->index);
    --w.liveColliders;
    if (c->trigger) --w.liveTriggers;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return _impl->FindCollider(id) != nullptr; }

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(id, "SetColliderEnabled");
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    if (c->objectPending) w.UpdateOwnObject(*c);
    // The body's shape is rebuilt before the next step or query (the
    // collider's shape stays alive meanwhile): when a whole object goes, its
    // body leaves the world next and its pairs are dropped once, not twice.
    if (c->body) w.MarkBodyShapeDirty(*c->body);
    // Disabling keeps the object and only takes it out of the world, so enabling needs no new
    // object.
    if (c->object) {
        if (enabled) w.rebuildPending = true;
        else w.RemoveObject(c->object.get(), true);
    }
    if (enabled) w.rebuildPending = true;
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "IsColliderEnabled");
    // Reports the collider's own flag only; a disabled body does not show here.
    return c && c->enabled;
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "ColliderBody");
    return (c && c->body) ? c->body->Id() : BodyId{};
}

void PhysicsWorld::AttachCollider(ColliderId id, BodyId bodyId, const Pose& pose) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(id, "AttachCollider");
    if (!c) return;
    BodyRecord* body = nullptr;
    // An empty body id is valid and leaves the collider static, with its pose taken as a world
    // pose. An id that does not resolve returns before anything is detached.
    if (bodyId) {
        body = w.Body(bodyId, "AttachCollider");
        if (!body) return;
    }
    if (!FinitePose(pose)) {
        Log::Error("Physics: AttachCollider ignored: the pose is not made of finite numbers");
        return;
    }
    w.DetachFromBody(*c);
    c->body = body;
    c->pose = Normalised(pose);
    if (body) {
        body->colliders.push_back(c);
        // An older collider can join a body that has newer ones, so the list is sorted back into
        // key order: key 5 joining 3 and 9 gives 3, 5, 9.
        std::sort(body->colliders.begin(), body->colliders.end(),
                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->key < b->key; });
        w.MarkBodyShapeDirty(*body);
    }
    w.UpdateOwnObject(*c);
    w.rebuildPending = true;
}

// ---------------------------------------------------------------- pose and shape

Pose PhysicsWorld::ColliderPose(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "ColliderPose");
    return c ? c->pose : Pose{};
}

Pose PhysicsWorld::ColliderWorldPose(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "ColliderWorldPose");
    if (!c) return Pose{};
    // The world pose depends on the body's frame, so a pending shape change is applied before it
    // is read.
    if (c->body && c->body->shapeDirty) _impl->RefreshBodyShape(*c->body);
    // The shape may sit off the collider's origin. Multiplying on the right takes that offset off
    // in the shape's own axes, so it turns with the collider.
    return ToPose(_impl->ColliderWorld(*c) * btTransform(btQuaternion::getIdentity(), ToBt(-c->shapeOffset)));
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(id, "SetColliderPose");
    if (!c) return;
    if (!FinitePose(pose)) {
        Log::Error("Physics: SetColliderPose ignored: the pose is not made of finite numbers");
        return;
    }
    c->pose = Normalised(pose);
    if (c->body) {
        w.MarkBodyShapeDirty(*c->body);
        return;
    }
    btCollisionObject* o = c->object.get();
    if (!o) return;  // placed when its object is made
    const btTransform t = ToBt(c->ShapePose());
    // Wakes what touches the collider at its old place, before the move loses those contacts; the
    // box test below wakes what lies at the new place.
    if (w.InWorld(o)) w.WakeTouching(o);
    o->setWorldTransform(t);
    o->setInterpolationWorldTransform(t);
    if (w.InWorld(o)) {
        w.world->updateSingleAabb(o);
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(t, lo, hi);
        WakeInBox wake;
        w.broadphase->aabbTest(lo, hi, wake);
    }
}

const ShapeDesc& PhysicsWorld::ColliderShape(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "ColliderShape");
    return c ? c->shape : kNoShape;
}

void PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDesc& shape) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(id, "SetColliderShape");
    if (!c || !ValidateShape(shape, "SetColliderShape ignored")) return;
    BodyRecord* body = c->body;
    // The old shape lives in this local until the function returns, by which time the body and the
    // collider's own object have been given the new one.
    std::unique_ptr<btCollisionShape> old = std::move(c->shapeObject);
    c->shape = shape;
    c->shapeObject = BuildShape(shape, c->shapeOffset);
    c->shapeObject->setUserPointer(c);
    if (body) w.RefreshBodyShape(*body);  // before the old shape goes
    if (c->object) w.UpdateOwnObject(*c);
}

// ---------------------------------------------------------------- material, trigger, layer

const PhysicsMaterialDesc& PhysicsWorld::ColliderMaterial(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "ColliderMaterial");
    return c ? c->material : kNoMaterial;
}

void PhysicsWorld::SetColliderMaterial(ColliderId id, const PhysicsMaterialDesc& material) {
    ColliderRecord* c = _impl->Collider(id, "SetColliderMaterial");
    if (!c) return;
    if (!std::isfinite(material.friction) || !std::isfinite(material.bounciness)) {
        Log::Error("Physics: SetColliderMaterial ignored: friction and bounciness must be finite numbers");
        return;
    }
    c->material = material;
    Impl& w = *_impl;
    if (c->object) {
        w.TagObject(c->object.get(), c, !(material == PhysicsMaterialDesc{}));
    } else if (c->body) {
        // The custom material flag is per Bullet object, so one solid collider with a special
        // material turns the callback on for the whole body. Triggers are not solved and do not
        // count.
        bool custom = false;
        for (ColliderRecord* other : c->body->colliders)
            custom = custom || (!other->trigger && !(other->material == PhysicsMaterialDesc{}));
        btRigidBody* rb = c->body->rb.get();
        // TagObject rewrites every tag, so the current single collider is read back and passed in
        // again; -1 becomes null.
        const int single = rb->getUserIndex();
        w.TagObject(rb, single >= 0 ? w.colliders[single].get() : nullptr, custom);
    }
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "IsTrigger");
    return c && c->trigger;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(id, "SetTrigger");
    if (!c || c->trigger == trigger) return;
    // The flag changes first because both calls below read it: the body's shape gains or loses the
    // collider, then its own object is removed or made.
    c->trigger = trigger;
    w.liveTriggers += trigger ? 1 : -1;
    if (c->body) w.RefreshBodyShape(*c->body);
    w.UpdateOwnObject(*c);
}

int PhysicsWorld::ColliderLayer(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "ColliderLayer");
    return c ? c->layer : 0;
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
    Impl& w = *_impl;
    ColliderRecord* c = w.Collider(id, "SetColliderLayer");
    if (!c || c->layer == layer) return;
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Physics: SetColliderLayer ignored: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    c->layer = layer;
    w.RefreshInfo(*c);
    // Triggers are not part of the body's shape, so only a solid collider's layer affects it.
    if (c->body && !c->trigger) w.RefreshBodyShape(*c->body);
    if (c->object) {
        // A shared shape is shared within one layer.
        SharedShapes::Entry* oldShare = c->objectShape;
        c->object->setCollisionShape(w.sharedShapes.Take(*c, c->objectShape, w.layerMasks));
        if (w.InWorld(c->object.get())) w.RefreshPairs(c->object.get());
        w.sharedShapes.Drop(oldShare);
    }
}

void PhysicsWorld::SetColliderUserData(ColliderId id, void* data) {
    if (ColliderRecord* c = _impl->Collider(id, "SetColliderUserData")) c->userData = data;
}

void* PhysicsWorld::ColliderUserData(ColliderId id) const {
    ColliderRecord* c = _impl->Collider(id, "ColliderUserData");
    // Null can mean either an unknown collider or one with no data set.
    return c ? c->userData : nullptr;
}

}  // namespace platform
