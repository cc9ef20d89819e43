// Work Bullet does again at every step for objects at rest, skipped where
// its result is known. Bullet runs the narrow phase on every pair with one
// side not asleep, and a static object never sleeps: each block resting on
// the pedestal had its contact worked out again at every step of a still
// level (most of a steady frame), and every still body its prediction and
// its box. Each shortcut below remembers what Bullet computed from which
// inputs; when the inputs are the same bits again, it hands over the same
// result instead of computing it. Every bit Bullet keeps is as if it had
// run, so later steps do not change (tests/physics/at_rest_test.cpp plays
// scenes both ways).
//   - Pairs: the pass that last ran with both objects still (static, or
//     asleep) and found the manifolds as it left them. While poses, shapes,
//     world edits and the manifolds are as it found them, running it again
//     gives the same manifolds: only the points' ages move on, by what they
//     moved that time.
//   - Predictions: a body at zero velocities from the same pose over the
//     same step (damping leaves zero as it is).
//   - Boxes: the same shape at the same poses. Bullet's broadphase is still
//     given the box, which moves it between its stage lists as before.
#include "platform/physics/world_internal.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace physics_detail {

namespace {

// Bit for bit, padding and the age aside. The runs are whole 4-byte words,
// compared inline: a call to memcmp per run cost more than the compare.
bool SamePoint(const btManifoldPoint& a, const btManifoldPoint& b) {
    const auto same = [&](const auto& fieldA, const auto& lastA) {
        const char* from = reinterpret_cast<const char*>(&fieldA);
        const char* to = reinterpret_cast<const char*>(&lastA) + sizeof(lastA);
        const char* other = reinterpret_cast<const char*>(&b) + (from - reinterpret_cast<const char*>(&a));
        uint32_t diff = 0;
        for (size_t i = 0; i + 4 <= size_t(to - from); i += 4) {
            uint32_t x, y;
            std::memcpy(&x, from + i, 4);
            std::memcpy(&y, other + i, 4);
            diff |= x ^ y;
        }
        return diff == 0;
    };
    return same(a.m_localPointA, a.m_index1) && a.m_userPersistentData == b.m_userPersistentData &&
           same(a.m_contactPointFlags, a.m_frictionCFM) && same(a.m_lateralFrictionDir1, a.m_lateralFrictionDir2);
}

bool SameTransform(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A static object, or a body whose island sleeps: nothing but game code moves it.
bool Still(const btCollisionObject* o) {
    return o->isStaticOrKinematicObject() || o->getActivationState() == ISLAND_SLEEPING;
}

// The pair's manifolds and their points, as they are now.
void Capture(btCollisionAlgorithm* algorithm, btManifoldArray& scratch, PairMemo& out) {
    out.manifolds.clear();
    out.points.clear();
    scratch.resize(0);
    algorithm->getAllContactManifolds(scratch);
    for (int i = 0; i < scratch.size(); ++i) {
        const btPersistentManifold* m = scratch[i];
        out.manifolds.push_back({m, m->getBody0(), m->getBody1(), m->getContactBreakingThreshold(),
                                 m->getContactProcessingThreshold(), m->getNumContacts()});
        for (int j = 0; j < m->getNumContacts(); ++j) out.points.push_back(m->getContactPoint(j));
    }
}

bool SameManifolds(const PairMemo& a, const PairMemo& b) {
    if (a.manifolds.size() != b.manifolds.size() || a.points.size() != b.points.size()) return false;
    for (size_t i = 0; i < a.manifolds.size(); ++i) {
        const ManifoldState& x = a.manifolds[i];
        const ManifoldState& y = b.manifolds[i];
        if (x.manifold != y.manifold || x.body0 != y.body0 || x.body1 != y.body1 || x.count != y.count ||
            std::memcmp(&x.breaking, &y.breaking, sizeof x.breaking) != 0 ||
            std::memcmp(&x.processing, &y.processing, sizeof x.processing) != 0)
            return false;
    }
    for (size_t i = 0; i < a.points.size(); ++i)
        if (!SamePoint(a.points[i], b.points[i])) return false;
    return true;
}

// The live manifolds against the memo, without copying them.
bool ManifoldsAsLeft(btCollisionAlgorithm* algorithm, btManifoldArray& scratch, const PairMemo& memo) {
    scratch.resize(0);
    algorithm->getAllContactManifolds(scratch);
    if (size_t(scratch.size()) != memo.manifolds.size()) return false;
    size_t point = 0;
    for (int i = 0; i < scratch.size(); ++i) {
        const btPersistentManifold* m = scratch[i];
        const ManifoldState& x = memo.manifolds[i];
        const btScalar breaking = m->getContactBreakingThreshold(), processing = m->getContactProcessingThreshold();
        if (m != x.manifold || m->getBody0() != x.body0 || m->getBody1() != x.body1 ||
            m->getNumContacts() != x.count || std::memcmp(&breaking, &x.breaking, sizeof breaking) != 0 ||
            std::memcmp(&processing, &x.processing, sizeof processing) != 0)
            return false;
        for (int j = 0; j < m->getNumContacts(); ++j)
            if (!SamePoint(m->getContactPoint(j), memo.points[point++])) return false;
    }
    return true;
}

void Age(btManifoldArray& manifolds, const PairMemo& memo) {
    size_t point = 0;
    for (int i = 0; i < manifolds.size(); ++i)
        for (int j = 0; j < manifolds[i]->getNumContacts(); ++j)
            manifolds[i]->getContactPoint(j).m_lifeTime += memo.ageSteps[point++];
}

void RestingPairPass(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    PhysicsWorld::Impl& w = *static_cast<SteppingDispatcher&>(dispatcher).Owner();
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* memo = static_cast<PairMemo*>(pair.m_internalInfo1);
    if (!w.shortcuts || !Still(o0) || !Still(o1)) {
        if (memo) memo->settled = false;
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!dispatcher.needsCollision(o0, o1)) return;
    btCollisionAlgorithm* algorithm = pair.m_algorithm;
    if (memo && memo->settled && algorithm == memo->algorithm && memo->edits == w.edits &&
        o0->getCollisionShape() == memo->shape0 && o1->getCollisionShape() == memo->shape1 &&
        SameTransform(o0->getWorldTransform(), memo->pose0) && SameTransform(o1->getWorldTransform(), memo->pose1) &&
        ManifoldsAsLeft(algorithm, w.manifoldScratch, *memo)) {
        Age(w.manifoldScratch, *memo);
        ++w.shortcutsTaken;
        return;
    }

    if (algorithm) Capture(algorithm, w.manifoldScratch, w.before);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!pair.m_algorithm) {
        if (memo) memo->settled = false;
        return;
    }
    if (!memo) {
        memo = w.pairMemos.Take();
        pair.m_internalInfo1 = memo;
    }
    Capture(pair.m_algorithm, w.manifoldScratch, *memo);
    memo->algorithm = pair.m_algorithm;
    memo->edits = w.edits;
    memo->shape0 = o0->getCollisionShape();
    memo->shape1 = o1->getCollisionShape();
    memo->pose0 = o0->getWorldTransform();
    memo->pose1 = o1->getWorldTransform();
    memo->settled = algorithm == pair.m_algorithm && SameManifolds(w.before, *memo);
    memo->ageSteps.resize(memo->points.size());
    if (memo->settled)
        for (size_t i = 0; i < memo->points.size(); ++i)
            memo->ageSteps[i] = memo->points[i].m_lifeTime - w.before.points[i].m_lifeTime;
}

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0; }
bool SameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Zero(const btVector3& v) { return v.x() == 0 && v.y() == 0 && v.z() == 0; }

BodyRecord* RecordOf(const btRigidBody* body) {
    auto* info = static_cast<const ObjectInfo*>(body->getUserPointer());
    BodyRecord* b = info ? info->body : nullptr;
    return b && b->rb.get() == body ? b : nullptr;
}

}  // namespace

void SteppingWorld::predictUnconstraintMotion(btScalar timeStep) {
    if (!_owner->shortcuts) {
        btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
        return;
    }
    _owner->anyStill = _owner->liveTriggers > 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
            _owner->anyStill = true;
        if (body->isStaticOrKinematicObject()) continue;
        BodyRecord* b = Zero(body->getLinearVelocity()) && Zero(body->getAngularVelocity()) ? RecordOf(body) : nullptr;
        if (b) {
            BodyRecord::Prediction& p = b->prediction;
            if (p.valid && SameBits(p.step, timeStep) && SameTransform(p.from, body->getWorldTransform()) &&
                SameBits(p.linear, body->getLinearVelocity()) && SameBits(p.angular, body->getAngularVelocity())) {
                body->setInterpolationWorldTransform(p.result);
                ++_owner->shortcutsTaken;
                continue;
            }
        }
        // What Bullet does.
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        if (b) {
            b->prediction = {body->getWorldTransform(), body->getInterpolationWorldTransform(),
                             body->getLinearVelocity(), body->getAngularVelocity(), timeStep, true};
        }
    }
}

void SteppingWorld::updateAabbs() {
    if (!_owner->shortcuts) {
        btCollisionWorld::updateAabbs();
        return;
    }
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        // A moving object's box is new at every step (its memo is left as it
        // is: it only says which box these inputs give).
        auto* info = Still(o) ? static_cast<ObjectInfo*>(o->getUserPointer()) : nullptr;
        if (!info) {
            updateSingleAabb(o);
            continue;
        }
        BoxMemo& box = info->box;
        if (box.valid && box.shape == o->getCollisionShape() && box.edits == _owner->edits &&
            SameBits(box.margin, gContactBreakingThreshold) && SameTransform(box.world, o->getWorldTransform()) &&
            SameTransform(box.interpolation, o->getInterpolationWorldTransform())) {
            m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), box.lo, box.hi, m_dispatcher1);
            ++_owner->shortcutsTaken;
            continue;
        }
        const int state = o->getActivationState();
        updateSingleAabb(o);
        // Bullet gave the broadphase the box unless the box was absurd (then it
        // turned the object off): the proxy holds what it was given.
        box.valid = state != DISABLE_SIMULATION && o->getActivationState() == state;
        box.world = o->getWorldTransform();
        box.interpolation = o->getInterpolationWorldTransform();
        box.shape = o->getCollisionShape();
        box.edits = _owner->edits;
        box.margin = gContactBreakingThreshold;
        box.lo = o->getBroadphaseHandle()->m_aabbMin;
        box.hi = o->getBroadphaseHandle()->m_aabbMax;
    }
}

SteppingDispatcher::SteppingDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* owner)
    : btCollisionDispatcher(config), _owner(owner) {}

void SteppingDispatcher::PassFor(PhysicsWorld::Impl& world) {
    const bool resting = world.shortcuts && world.anyStill;
    if (resting == _resting) return;
    // Pairs met by Bullet's callback meanwhile have memos that do not know it.
    if (resting) ++world.edits;
    _resting = resting;
    setNearCallback(resting ? RestingPairPass : defaultNearCallback);
}

PairMemo* PairMemos::Take() {
    if (_free.empty()) {
        _all.push_back(std::make_unique<PairMemo>());
        return _all.back().get();
    }
    PairMemo* memo = _free.back();
    _free.pop_back();
    return memo;
}

void PairMemos::Give(PairMemo* memo) {
    memo->settled = false;
    memo->algorithm = nullptr;
    _free.push_back(memo);
}

void PairMemos::Clear() {
    _free.clear();
    for (auto& memo : _all) Give(memo.get());
}

// Bullet drops the pair's algorithm (and so its manifolds): what the memo saw is gone.
void IndexedPairCache::cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* dispatcher) {
    if (auto* memo = static_cast<PairMemo*>(pair.m_internalInfo1)) {
        memo->settled = false;
        memo->algorithm = nullptr;
    }
    btHashedOverlappingPairCache::cleanOverlappingPair(pair, dispatcher);
}

}  // namespace physics_detail
}  // namespace platform
