// The world itself: Bullet set-up, the rebuild that keeps runs bit-identical,
// stepping and world-wide settings.
#include "platform/physics/physics_world.h"

#include "platform/core/log.h"
#include "platform/physics/world_internal.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

using namespace physics_detail;

namespace {

// Colliders inside one compound can sit on different layers, so child pairs
// are filtered again here. Shapes of other Bullet users always pass.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    int layerA, layerB;
    uint32_t maskA, maskB;
    if (!ShapeLayer(s0, layerA, maskA) || !ShapeLayer(s1, layerB, maskB)) return true;
    return ((maskA >> layerB) & 1u) && ((maskB >> layerA) & 1u);
}

// The collider behind one side of a contact: a compound's child shape names
// its own; a shared shape names none, and its object's sole collider is meant.
const ColliderRecord* ColliderOf(const btCollisionObjectWrapper* w) {
    if (auto* c = static_cast<const ColliderRecord*>(w->getCollisionShape()->getUserPointer())) return c;
    auto* info = static_cast<const ObjectInfo*>(w->getCollisionObject()->getUserPointer());
    return info ? info->single : nullptr;
}

// Compares the enumerators' numeric values, so the declaration order of CombineMode decides the
// winner: Average (0) against Multiply (2) gives Multiply.
CombineMode Stronger(CombineMode a, CombineMode b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

// For frictions 0.6 and 0.2 the result is 0.4 with Average, 0.2 with Minimum, 0.12 with Multiply
// and 0.6 with Maximum.
float CombineValues(float a, float b, CombineMode mode) {
    switch (mode) {
        case CombineMode::Average: return 0.5f * (a + b);
        case CombineMode::Minimum: return std::min(a, b);
        case CombineMode::Multiply: return a * b;
        case CombineMode::Maximum: return std::max(a, b);
    }
    // Reached only when mode holds a value outside the four enumerators; it then counts as
    // Average.
    return 0.5f * (a + b);
}

// Every new or refreshed contact point gets the combined material of the two
// colliders (Bullet would multiply per object otherwise).
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const ColliderRecord* a = ColliderOf(w0);
    const ColliderRecord* b = ColliderOf(w1);
    if (!a || !b) return false;
    const PhysicsMaterialDesc& ma = a->material;
    const PhysicsMaterialDesc& mb = b->material;
    cp.m_combinedFriction = CombineValues(ma.friction, mb.friction, Stronger(ma.frictionCombine, mb.frictionCombine));
    cp.m_combinedRestitution = CombineValues(ma.bounciness, mb.bounciness, Stronger(ma.bounceCombine, mb.bounceCombine));
    return false;
}

// These are process-wide Bullet globals, not members of a world. Setting them again for a second
// world changes nothing, and they also run for Bullet worlds created elsewhere in the process,
// hence the null checks in both functions.
void InstallGlobalCallbacks() {
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
    gContactAddedCallback = CombineMaterials;
}

}  // namespace

// ---------------------------------------------------------------- filter

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Decides for whole objects, before any contact is computed; a refused pair never enters the
    // pair cache. An object can stand for several layers, so a pair accepted here may still lose
    // single child pairs in ChildPairAllowed.
    auto* o0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
    auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
    auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!a || !b) return true;
    if (!(a->layers & b->mask) || !(b->layers & a->mask)) return false;
    if (a->body && a->body == b->body) return false;  // one body never touches itself
    // A trigger needs a body on at least one side, and a kinematic one is enough. Two static
    // colliders cannot start to overlap by simulation, so they make no pair.
    if (a->trigger || b->trigger) return a->body || b->body;
    const bool aMoves = a->body && !a->body->kinematic;
    const bool bMoves = b->body && !b->body->kinematic;
    // A dynamic box on a kinematic platform is kept, while the platform against a static floor is
    // dropped.
    return aMoves || bMoves;  // static and kinematic pairs have nothing to solve
}

void SteppingWorld::performDiscreteCollisionDetection() {
    _owner->dispatcher->PassFor(*_owner);
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    if (!collecting) return;
    _owner->StartSamples();
    if (_owner->liveTriggers > 0) _owner->GatherSamples(true);
}

namespace {

BodyRecord* RecordOf(const btRigidBody* body) {
    auto* info = static_cast<const ObjectInfo*>(body->getUserPointer());
    return info ? info->body : nullptr;
}

}  // namespace

// Bullet appends to m_nonStaticRigidBodies only for bodies that are not static, so an unchanged
// size means there is no slot to note. Otherwise the new entry sits at the old size: with 7
// entries before, its slot is 7. The rb comparison keeps another rigid body that shares the record
// from overwriting the slot.
void SteppingWorld::NoteAdded(btRigidBody* body, int before) {
    if (m_nonStaticRigidBodies.size() == before) return;
    if (BodyRecord* b = RecordOf(body); b && b->rb.get() == body) b->bulletSlot = before;
}

void SteppingWorld::addRigidBody(btRigidBody* body) {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteAdded(body, before);
}

void SteppingWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteAdded(body, before);
}

// What btDiscreteDynamicsWorld::removeRigidBody does, without the search.
void SteppingWorld::removeRigidBody(btRigidBody* body) {
    BodyRecord* b = RecordOf(body);
    // The stored slot is only a hint. It is used if the array really holds this body there;
    // otherwise the linear search decides, and gives the array size or less than zero for nothing
    // only through the check below.
    int slot = b && b->rb.get() == body ? b->bulletSlot : -1;
    if (slot < 0 || slot >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[slot] != body)
        slot = m_nonStaticRigidBodies.findLinearSearch2(body);
    if (slot >= 0) {
        // Moves the last entry into the gap, which leaves the same array order as Bullet's own
        // removal and so the same solving order. Removing slot 2 of 6 puts entry 5 into slot 2,
        // and the moved body's record must then say 2.
        const int last = m_nonStaticRigidBodies.size() - 1;
        m_nonStaticRigidBodies.swap(slot, last);
        m_nonStaticRigidBodies.pop_back();
        if (slot < last)
            if (BodyRecord* moved = RecordOf(m_nonStaticRigidBodies[slot]);
                moved && moved->rb.get() == m_nonStaticRigidBodies[slot])
                moved->bulletSlot = slot;
    }
    if (b && b->rb.get() == body) b->bulletSlot = -1;
    // Calls the base class by name on purpose: the dynamics world's removeCollisionObject sends
    // rigid bodies back to removeRigidBody, which would recurse without end.
    btCollisionWorld::removeCollisionObject(body);
}

// ---------------------------------------------------------------- pose helpers

Pose physics_detail::Compose(const Pose& a, const Pose& b) {
    // Places b, given in a's frame, into the frame a is given in. With a at (1, 0, 0) turned 90
    // degrees about y and b at (0, 0, 2), the position is (3, 0, 0). Normalizing stops rounding
    // errors from building up over repeated products.
    return {a.position + a.rotation * b.position, glm::normalize(a.rotation * b.rotation)};
}

Pose physics_detail::Inverse(const Pose& p) {
    // The conjugate equals the inverse only for a unit quaternion, so p.rotation must be
    // normalized.
    glm::quat inv = glm::conjugate(p.rotation);
    return {inv * -p.position, inv};
}

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl() {
    InstallGlobalCallbacks();
    emptyShape = std::make_unique<btEmptyShape>();
    for (uint32_t& m : layerMasks) m = kAllLayers;
    // Without this a world that keeps the default sleep settings would use whatever time the
    // Bullet global last held.
    gDeactivationTime = sleep.time;
    CreateBulletWorld();
}

PhysicsWorld::Impl::~Impl() {
    DestroyBulletWorld();
}

void PhysicsWorld::Impl::CreateBulletWorld() {
    ++edits;
    pairMemos.Clear();
    dispatcher = std::make_unique<SteppingDispatcher>(&config, this);
    pairCache = std::make_unique<IndexedPairCache>(&pairMemos);
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    solver = std::make_unique<SamplingSolver>(this);
    world = std::make_unique<SteppingWorld>(dispatcher.get(), broadphase.get(), solver.get(), &config, this);
    world->setGravity(ToBt(gravity));
}

void PhysicsWorld::Impl::DestroyBulletWorld() {
    if (world) {
        // The objects belong to the records and outlive this world. They have to leave it
        // properly, with proxy and array index cleared, before they can be added to the next one.
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        while (objects.size() > 0) {
            btCollisionObject* o = objects[objects.size() - 1];
            // Goes through the SteppingWorld override, so the record's bulletSlot is reset too.
            if (btRigidBody* rb = btRigidBody::upcast(o)) world->removeRigidBody(rb);
            else world->removeCollisionObject(o);
        }
    }
    world.reset();
    solver.reset();
    broadphase.reset();
    pairCache.reset();
    dispatcher.reset();
}

// Bullet keeps history in its broadphase tree, pair cache order, manifold
// order and solver; any of them changes the order in which contacts are
// solved and so the last bits of every pose. Starting from fresh ones and
// inserting in creation order makes the result depend on the objects alone.
void PhysicsWorld::Impl::Rebuild() {
    DestroyBulletWorld();
    // With nothing left alive, creation keys can start at 1 again, so the same content built again
    // gets the same keys as in a new world.
    if (liveBodies == 0 && liveColliders == 0) {
        nextKey = 1;
        touching.clear();  // keys will be handed out again
    }
    CreateBulletWorld();

    struct Entry { uint64_t key; btCollisionObject* object; };
    std::vector<Entry> entries;
    for (auto& b : bodies)
        if (b->alive && b->enabled) entries.push_back({b->key, b->rb.get()});
    for (auto& c : colliders)
        if (c->alive && c->object && OwnObjectShouldBeIn(*c)) entries.push_back({c->key, c->object.get()});
    // The record arrays are in slot order, and freed slots are used again, so only the keys give
    // creation order. Bodies and colliders are merged into one sequence: keys 3 (body), 5 (static
    // collider) and 8 (body) go in as 3, 5, 8.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (const Entry& e : entries) {
        if (btRigidBody* rb = btRigidBody::upcast(e.object)) {
            // Adding a body makes Bullet overwrite its gravity with the world's unless a flag on
            // the body forbids it, so ApplyMotion has to come after this call.
            world->addRigidBody(rb);
            if (auto* info = static_cast<ObjectInfo*>(rb->getUserPointer()); info && info->body) ApplyMotion(*info->body);
        } else {
            world->addCollisionObject(e.object);
        }
    }
    rebuildPending = false;
}

void PhysicsWorld::Impl::CompactOrder() {
    // Erasing keeps the relative order, so the list stays in creation order: A, null, B, C becomes
    // A, B, C with slots 0, 1, 2.
    std::erase(order, nullptr);
    for (size_t i = 0; i < order.size(); ++i) order[i]->orderSlot = i;
    orderHoles = false;
}

void PhysicsWorld::Impl::Flush() {
    // Must come first, because the loops below dereference each entry without a null check. Shapes
    // are refreshed before the rebuild so that objects enter the new broadphase with their current
    // extents.
    if (orderHoles) CompactOrder();
    if (anyShapeDirty) {
        for (BodyRecord* b : order)
            if (b->alive && b->shapeDirty) RefreshBodyShape(*b);
        anyShapeDirty = false;
    }
    if (rebuildPending) {
        Rebuild();
        for (BodyRecord* b : order)
            if (b->alive && b->hasTriggers) PlaceTriggers(*b);
    }
}

void PhysicsWorld::Impl::RemoveObject(btCollisionObject* object, bool wakeOthers) {
    if (!InWorld(object)) return;
    // Has to happen before the removal, which discards the pairs and manifolds that WakeTouching
    // reads.
    if (wakeOthers) WakeTouching(object);
    if (btRigidBody* rb = btRigidBody::upcast(object)) world->removeRigidBody(rb);
    else world->removeCollisionObject(object);
}

// What rested on a removed or moved object must fall.
// Only its own pairs' manifolds (and swept contacts of the last step) are read.
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* object) {
    const auto wake = [object](const btPersistentManifold* m) {
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == object) other = m->getBody1();
        else if (m->getBody1() == object) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    };
    btBroadphaseProxy* proxy = const_cast<btCollisionObject*>(object)->getBroadphaseHandle();
    if (const auto* partners = proxy ? pairCache->Partners(proxy) : nullptr) {
        btManifoldArray manifolds;
        for (btBroadphaseProxy* other : *partners) {
            // A pair's manifolds are between the two objects: nothing to wake on a still one.
            if (static_cast<const btCollisionObject*>(other->m_clientObject)->isStaticOrKinematicObject()) continue;
            const btBroadphasePair* pair = pairCache->findPair(proxy, other);
            if (!pair) continue;
            if (!pair->m_algorithm) {
                // Both sides have slept since the world was rebuilt, so no contact was ever
                // computed between them: the boxes overlap, so wake it to be safe.
                auto* body = static_cast<btCollisionObject*>(other->m_clientObject);
                if (body->getActivationState() == ISLAND_SLEEPING) body->activate(true);
                continue;
            }
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) wake(manifolds[i]);
        }
    }
    const auto& predictive = world->PredictiveManifolds();
    for (int i = 0; i < predictive.size(); ++i) wake(predictive[i]);
}

// Pairs already found were accepted under the old filter or shape. A new
// proxy drops them (with their manifolds) and asks the filter again at once;
// the world's object order stays as it is.
void PhysicsWorld::Impl::RefreshPairs(btCollisionObject* object) {
    if (!InWorld(object)) return;
    WakeTouching(object);
    world->refreshBroadphaseProxy(object);
}

PhysicsWorld::Impl::BodyRecord* PhysicsWorld::Impl::FindBody(BodyId id) const {
    // The generation tells a reused slot from the one the handle was made for: a handle with index
    // 4 and generation 2 finds nothing once slot 4 is at generation 3.
    if (id.generation == 0 || id.index >= bodies.size()) return nullptr;
    BodyRecord* b = bodies[id.index].get();
    return (b->alive && b->generation == id.generation) ? b : nullptr;
}

PhysicsWorld::Impl::ColliderRecord* PhysicsWorld::Impl::FindCollider(ColliderId id) const {
    if (id.generation == 0 || id.index >= colliders.size()) return nullptr;
    ColliderRecord* c = colliders[id.index].get();
    return (c->alive && c->generation == id.generation) ? c : nullptr;
}

// Like FindBody, but a miss is logged with op as the name of the attempted operation. The caller
// still gets null and has to handle it.
PhysicsWorld::Impl::BodyRecord* PhysicsWorld::Impl::Body(BodyId id, const char* op) const {
    BodyRecord* b = FindBody(id);
    if (!b) Log::Warning(std::string("Physics: ") + op + " on a body that does not exist (destroyed or never created)");
    return b;
}

PhysicsWorld::Impl::ColliderRecord* PhysicsWorld::Impl::Collider(ColliderId id, const char* op) const {
    ColliderRecord* c = FindCollider(id);
    if (!c) Log::Warning(std::string("Physics: ") + op + " on a collider that does not exist (destroyed or never created)");
    return c;
}

bool PhysicsWorld::Impl::HitsTriggers(TriggerRule rule) const {
    return rule == TriggerRule::Collide || (rule == TriggerRule::UseDefault && queriesHitTriggers);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
// Clear ends by creating an empty Bullet world, which the destructor of Impl then takes down.
PhysicsWorld::~PhysicsWorld() { Clear(); }

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    // Kept outside Bullet as well, because CreateBulletWorld reads it each time a rebuild makes a
    // new world.
    _impl->gravity = gravity;
    _impl->world->setGravity(ToBt(gravity));
    // Bullet's setGravity passes over sleeping bodies, so the live records are updated here one by
    // one.
    for (BodyRecord* b : _impl->Order())
        if (b->alive) _impl->ApplyMotion(*b);
}

glm::vec3 PhysicsWorld::Gravity() const { return _impl->gravity; }

void PhysicsWorld::SetFixedDelta(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // infinity needs the second test.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Error("Physics: the fixed step must be a positive number of seconds, got " + std::to_string(seconds));
        return;
    }
    _impl->fixedDelta = seconds;
    // Drag depends on the step length: a drag of 1 scales velocity by 1 / 1.02 at 0.02 s, but by 1
    // / 1.01 at 0.01 s.
    for (BodyRecord* b : _impl->Order())
        if (b->alive) _impl->ApplyMotion(*b);
}

float PhysicsWorld::FixedDelta() const { return _impl->fixedDelta; }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("Physics: layer collision for layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " ignored: layers are 0..31");
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    auto set = [&](int x, int y) {
        if (collide) _impl->layerMasks[x] |= (1u << y);
        else _impl->layerMasks[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    for (auto& c : _impl->colliders)
        if (c->alive) _impl->RefreshInfo(*c);
    _impl->sharedShapes.RefreshMasks(_impl->layerMasks);
    for (BodyRecord* bd : _impl->Order())
        if (bd->alive) _impl->MarkBodyShapeDirty(*bd);
    _impl->rebuildPending = true;  // every pair may change; start from a fresh broadphase
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (_impl->layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) { _impl->queriesHitTriggers = hit; }
bool PhysicsWorld::QueriesHitTriggers() const { return _impl->queriesHitTriggers; }

void PhysicsWorld::SetSleepSettings(const SleepSettings& settings) {
    // The negated form also refuses NaN. One bad value rejects the whole set, so the settings are
    // not applied in part.
    if (!(settings.linear >= 0.0f) || !(settings.angular >= 0.0f) || !(settings.time >= 0.0f)) {
        Log::Error("Physics: sleep thresholds and time must be zero or positive; settings ignored");
        return;
    }
    _impl->sleep = settings;
    gDeactivationTime = settings.time;  // Bullet keeps this one process-wide
    for (BodyRecord* b : _impl->Order())
        if (b->alive) b->rb->setSleepingThresholds(settings.linear, settings.angular);
}

const SleepSettings& PhysicsWorld::CurrentSleepSettings() const { return _impl->sleep; }

void PhysicsWorld::Step() {
    Impl& w = *_impl;
    w.Flush();
    w.contactEvents.clear();
    w.triggerEvents.clear();
    w.world->collecting = true;
    w.gathered = false;
    w.world->stepSimulation(w.fixedDelta, 0, w.fixedDelta);  // exactly one step of fixedDelta
    w.world->collecting = false;
    if (!w.gathered) {  // Bullet ran no collision pass
        w.StartSamples();
        w.GatherSamples(false);
    }
    w.CollectContacts();
    // The bodies that moved. A body asleep now was asleep when Bullet moved
    // the others, so it stayed where it was.
    ++w.stepCount;
    w.movedBodies.clear();
    for (BodyRecord* b : w.Order()) {
        if (!b->alive || !b->enabled) continue;
        if (b->hasTriggers) w.PlaceTriggers(*b);
        if (!b->kinematic && b->rb->isActive()) {
            // Bullet sized the box before the move; sized again, queries see
            // where the body went, and every pose stays as the levels' recorded taps expect.
            w.ResizeAfterStep(*b->rb);
            w.movedBodies.push_back({b->Id(), b->userData, w.BulletToBody(*b, b->rb->getWorldTransform())});
        }
    }
}

// Bullet's updateSingleAabb, less its swept part: right after a step a moved
// body's interpolation transform is its world transform, so the swept box is
// the same box and one shape query does.
void PhysicsWorld::Impl::ResizeAfterStep(btRigidBody& rb) {
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(rb.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if ((hi - lo).length2() < btScalar(1e12)) broadphase->setAabb(rb.getBroadphaseHandle(), lo, hi, dispatcher.get());
}

void PhysicsWorld::ApplyPendingChanges() { _impl->Flush(); }

const std::vector<ContactEvent>& PhysicsWorld::ContactEvents() const { return _impl->contactEvents; }
const std::vector<TriggerEvent>& PhysicsWorld::TriggerEvents() const { return _impl->triggerEvents; }
const std::vector<PhysicsWorld::MovedBody>& PhysicsWorld::MovedBodies() const { return _impl->movedBodies; }
uint64_t PhysicsWorld::StepCount() const { return _impl->stepCount; }
void PhysicsWorld::SetRestShortcuts(bool on) { _impl->shortcuts = on; }
uint64_t PhysicsWorld::RestShortcutsTaken() const { return _impl->shortcutsTaken; }
int PhysicsWorld::BodyCount() const { return _impl->liveBodies; }
int PhysicsWorld::ColliderCount() const { return _impl->liveColliders; }

void PhysicsWorld::Clear() {
    Impl& w = *_impl;
    w.DestroyBulletWorld();
    // Slots stay (with a new generation) so old handles keep failing.
    for (auto& c : w.colliders) {
        if (!c->alive) continue;
        c->object.reset();
        c->shapeObject.reset();
        c->alive = false;
        c->body = nullptr;
        ++c->generation;
    }
    for (auto& b : w.bodies) {
        if (!b->alive) continue;
        b->rb.reset();
        b->compound.reset();
        b->colliders.clear();
        b->alive = false;
        ++b->generation;
    }
    w.freeColliders.clear();
    for (size_t i = w.colliders.size(); i-- > 0;) w.freeColliders.push_back(static_cast<uint32_t>(i));
    w.freeBodies.clear();
    for (size_t i = w.bodies.size(); i-- > 0;) w.freeBodies.push_back(static_cast<uint32_t>(i));
    w.liveBodies = 0;
    w.liveColliders = 0;
    w.liveTriggers = 0;
    w.order.clear();
    w.orderHoles = false;
    w.touching.clear();
    w.contactEvents.clear();
    w.triggerEvents.clear();
    w.movedBodies.clear();
    w.nextKey = 1;
    w.anyShapeDirty = false;
    w.CreateBulletWorld();
    w.rebuildPending = true;
}

}  // namespace platform
