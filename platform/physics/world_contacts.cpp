// Contact and trigger tracking: which collider pairs touch after each step,
// and which of them started touching in it.
//
// A pair starts touching when the solver pushed on one of its contact points
// or (for triggers, which are not solved) a point reached zero separation. It
// stops when Bullet drops its last point (about 2 cm apart), so resting
// contacts that jitter do not begin again and again. Pairs whose bodies both
// sleep keep touching even when Bullet skips them.
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internal.h"

#include <algorithm>

namespace platform {

using namespace physics_detail;

namespace {

glm::vec3 BodyVelocity(const ColliderRecord* c) {
    return c->body ? c->body->preSolveVelocity : glm::vec3(0.0f);
}

BodyId BodyOf(const ColliderRecord* c) { return c->body ? c->body->Id() : BodyId{}; }

// The Bullet object that carries the collider in the world.
const btCollisionObject* Carrier(const ColliderRecord* c) {
    if (c->object) return c->object.get();
    return c->body ? c->body->rb.get() : nullptr;
}

bool Asleep(const ColliderRecord* c) {
    return !c->body || c->body->rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace

PhysicsWorld::Impl::ColliderRecord* PhysicsWorld::Impl::ResolveCollider(const btCollisionObject* object,
                                                                        int childIndex) const {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<ColliderRecord*>(shape->getUserPointer());
}

void PhysicsWorld::Impl::RecordPreSolveVelocities() {
    for (BodyRecord* b : order)
        if (b->enabled) b->preSolveVelocity = ToGlm(b->rb->getLinearVelocity());
}

namespace {

bool PointTouches(const btManifoldPoint& cp, bool trigger) {
    return cp.getDistance() <= 0.0f || (!trigger && cp.m_appliedImpulse > 0.0f);
}

}  // namespace

void PhysicsWorld::Impl::AddSample(ColliderRecord* c0, ColliderRecord* c1, const btPersistentManifold* m,
                                   bool touching) {
    const bool swap = c1->key < c0->key;
    PairSample s;
    s.a = swap ? c1 : c0;
    s.b = swap ? c0 : c1;
    s.lo = s.a->key;
    s.hi = s.b->key;
    s.manifold = m;
    s.touching = touching;
    s.trigger = c0->trigger || c1->trigger;
    samples.push_back(s);
}

// The contact points of pair (a, b) in manifold m, appended to e (at most 4).
void PhysicsWorld::Impl::AddPoints(ContactEvent& e, const ColliderRecord* a, const ColliderRecord* b,
                                   const btPersistentManifold* m) const {
    for (int j = 0; j < m->getNumContacts() && e.pointCount < 4; ++j) {
        const btManifoldPoint& cp = m->getContactPoint(j);
        const ColliderRecord* c0 = ResolveCollider(m->getBody0(), cp.m_index0);
        const ColliderRecord* c1 = ResolveCollider(m->getBody1(), cp.m_index1);
        const bool straight = c0 == a && c1 == b;
        if (!straight && !(c0 == b && c1 == a)) continue;
        ContactPoint& p = e.points[e.pointCount++];
        p.point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 to body 0; ours from b to a.
        p.normal = ToGlm(straight ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        p.separation = cp.getDistance();
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    samples.clear();
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int pointCount = m->getNumContacts();
        if (pointCount == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const btCollisionShape* s0 = o0->getCollisionShape();
        const btCollisionShape* s1 = o1->getCollisionShape();
        if (!s0->isCompound() && !s1->isCompound()) {
            // One collider on each side: one pair for the whole manifold.
            auto* c0 = static_cast<ColliderRecord*>(s0->getUserPointer());
            auto* c1 = static_cast<ColliderRecord*>(s1->getUserPointer());
            if (!c0 || !c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            bool touching = false;
            for (int j = 0; j < pointCount && !touching; ++j) touching = PointTouches(m->getContactPoint(j), trigger);
            AddSample(c0, c1, m, touching);
            continue;
        }
        const size_t first = samples.size();
        for (int j = 0; j < pointCount; ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            ColliderRecord* c0 = ResolveCollider(o0, cp.m_index0);
            ColliderRecord* c1 = ResolveCollider(o1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            PairSample* found = nullptr;
            for (size_t k = first; k < samples.size(); ++k)
                if ((samples[k].a == c0 && samples[k].b == c1) || (samples[k].a == c1 && samples[k].b == c0))
                    found = &samples[k];
            if (!found) {
                AddSample(c0, c1, m, false);
                found = &samples.back();
            }
            found->touching = found->touching || PointTouches(cp, found->trigger);
        }
    }
    std::sort(samples.begin(), samples.end(), [](const PairSample& x, const PairSample& y) {
        return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
    });

    nextTouching.clear();
    size_t prev = 0;
    auto carryOver = [&](const PairKey& k) {
        // Not seen this step: still touching if Bullet only skipped it because both sides sleep.
        ColliderRecord* a = FindCollider(k.a);
        ColliderRecord* b = FindCollider(k.b);
        if (!a || !b || !a->enabled || !b->enabled) return;
        if (!InWorld(Carrier(a)) || !InWorld(Carrier(b))) return;
        if (Asleep(a) && Asleep(b)) nextTouching.push_back(k);
    };
    for (size_t i = 0; i < samples.size(); ++i) {
        // The same pair can show up in more than one manifold: take the run of them.
        size_t end = i + 1;
        bool anyTouching = samples[i].touching;
        while (end < samples.size() && samples[end].lo == samples[i].lo && samples[end].hi == samples[i].hi)
            anyTouching = anyTouching || samples[end++].touching;
        const PairSample& s = samples[i];
        const size_t runStart = i;
        i = end - 1;
        const PairKey key{s.lo, s.hi, s.a->Id(), s.b->Id()};
        while (prev < touching.size() && touching[prev] < key) carryOver(touching[prev++]);
        const bool wasTouching = prev < touching.size() && touching[prev] == key;
        if (wasTouching) ++prev;
        if (!anyTouching && !wasTouching) continue;
        nextTouching.push_back(key);
        if (wasTouching) continue;
        if (s.trigger) {
            const bool aIsTrigger = s.a->trigger;
            ColliderRecord* trig = aIsTrigger ? s.a : s.b;
            ColliderRecord* other = aIsTrigger ? s.b : s.a;
            triggerEvents.push_back({trig->Id(), other->Id(), BodyOf(trig), BodyOf(other)});
        } else {
            ContactEvent e;
            e.a = s.a->Id();
            e.b = s.b->Id();
            e.bodyA = BodyOf(s.a);
            e.bodyB = BodyOf(s.b);
            for (size_t k = runStart; k < end; ++k) AddPoints(e, s.a, s.b, samples[k].manifold);
            e.relativeVelocity = BodyVelocity(s.a) - BodyVelocity(s.b);
            contactEvents.push_back(e);
        }
    }
    while (prev < touching.size()) carryOver(touching[prev++]);
    touching.swap(nextTouching);
}

}  // namespace platform
