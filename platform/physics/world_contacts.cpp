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

void PhysicsWorld::Impl::CollectContacts() {
    samples.clear();
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int pointCount = m->getNumContacts();
        if (pointCount == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->getUserPointer() || !o1->getUserPointer()) continue;
        const size_t first = samples.size();
        for (int j = 0; j < pointCount; ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            ColliderRecord* c0 = ResolveCollider(o0, cp.m_index0);
            ColliderRecord* c1 = ResolveCollider(o1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c1->key < c0->key;
            ColliderRecord* a = swap ? c1 : c0;
            ColliderRecord* b = swap ? c0 : c1;
            PairSample* s = nullptr;
            for (size_t k = first; k < samples.size(); ++k)
                if (samples[k].a == a && samples[k].b == b) s = &samples[k];
            if (!s) {
                samples.push_back({});
                s = &samples.back();
                s->lo = a->key;
                s->hi = b->key;
                s->a = a;
                s->b = b;
                s->trigger = a->trigger || b->trigger;
            }
            const float separation = cp.getDistance();
            if (separation <= 0.0f || (!s->trigger && cp.m_appliedImpulse > 0.0f)) s->touching = true;
            if (s->pointCount < 4) {
                ContactPoint& p = s->points[s->pointCount++];
                p.point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 to body 0; ours from b to a.
                p.normal = ToGlm(swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
                p.separation = separation;
            }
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
        PairSample& s = samples[i];
        if (i + 1 < samples.size() && samples[i + 1].lo == s.lo && samples[i + 1].hi == s.hi) {
            // The same pair in two manifolds: fold this one into the next.
            PairSample& n = samples[i + 1];
            n.touching = n.touching || s.touching;
            for (int p = 0; p < s.pointCount && n.pointCount < 4; ++p) n.points[n.pointCount++] = s.points[p];
            continue;
        }
        const PairKey key{s.lo, s.hi, s.a->Id(), s.b->Id()};
        while (prev < touching.size() && touching[prev] < key) carryOver(touching[prev++]);
        const bool wasTouching = prev < touching.size() && touching[prev] == key;
        if (wasTouching) ++prev;
        if (!s.touching && !wasTouching) continue;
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
            e.pointCount = s.pointCount;
            std::copy(s.points, s.points + s.pointCount, e.points);
            e.relativeVelocity = BodyVelocity(s.a) - BodyVelocity(s.b);
            contactEvents.push_back(e);
        }
    }
    while (prev < touching.size()) carryOver(touching[prev++]);
    touching.swap(nextTouching);
}

}  // namespace platform
