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

BodyId BodyOf(const ColliderRecord* c) { return c->body ? c->body->Id() : BodyId{}; }

// The Bullet object that carries the collider in the world.
const btCollisionObject* Carrier(const ColliderRecord* c) {
    if (c->object) return c->object.get();
    return c->body ? c->body->rb.get() : nullptr;
}

bool Asleep(const ColliderRecord* c) {
    return !c->body || c->body->rb->getActivationState() == ISLAND_SLEEPING;
}

// A static collider's object is no rigid body: it stands still.
glm::vec3 VelocityOf(const btCollisionObject* o) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    return rb ? ToGlm(rb->getLinearVelocity()) : glm::vec3(0.0f);
}

}  // namespace

PhysicsWorld::Impl::ColliderRecord* PhysicsWorld::Impl::ResolveCollider(const btCollisionObject* object,
                                                                        int childIndex) const {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        return static_cast<ColliderRecord*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    return info ? info->single : nullptr;
}

namespace {

bool PointTouches(const btManifoldPoint& cp, bool trigger) {
    return cp.getDistance() <= 0.0f || (!trigger && cp.m_appliedImpulse > 0.0f);
}

bool SampleTouches(const PairSample& s) {
    if (s.checked) return s.touching;
    for (int j = 0; j < s.manifold->getNumContacts(); ++j)
        if (PointTouches(s.manifold->getContactPoint(j), s.trigger)) return true;
    return false;
}

}  // namespace

void PhysicsWorld::Impl::AddSample(const ColliderRecord* c0, const ColliderRecord* c1, const CompoundSample& m,
                                   bool touching) {
    const bool swap = c1->key < c0->key;
    const ColliderRecord* a = swap ? c1 : c0;
    const ColliderRecord* b = swap ? c0 : c1;
    const glm::vec3 relative = swap ? m.velocity1 - m.velocity0 : m.velocity0 - m.velocity1;
    samples.push_back(
        {PairOrder(a->key, b->key), a->index, b->index, m.manifold, touching, c0->trigger || c1->trigger, true, relative});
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

void SamplingSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
    const bool sampling = _owner->world && _owner->world->collecting;
    for (int i = 0; i < count; ++i) {
        convertContact(manifolds[i], info);
        if (sampling) _owner->SampleManifold(manifolds[i]);
    }
}

void PhysicsWorld::Impl::StartSamples() {
    samples.clear();
    compoundManifolds.clear();
    gathered = true;
}

// Every pair that touches and is solved comes through here from the solver,
// so the manifolds are not scanned again: most of a pile's are empty. Pairs
// the solver skips are triggers (scanned after the collision pass) and
// sleeping islands (carried over in CollectContacts).
void PhysicsWorld::Impl::SampleManifold(const btPersistentManifold* m) {
    if (m->getNumContacts() == 0) return;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const glm::vec3 v0 = VelocityOf(o0), v1 = VelocityOf(o1);
    if (o0->getUserIndex() >= 0 && o1->getUserIndex() >= 0) {
        // One collider on each side, named by the objects themselves: the common, cheap case.
        // Its points are read only if the pair was not touching already (most pairs of a pile are).
        const bool trigger = (o0->getUserIndex3() | o1->getUserIndex3()) != 0;
        const bool touching = false;
        const uint32_t k0 = static_cast<uint32_t>(o0->getUserIndex2());
        const uint32_t k1 = static_cast<uint32_t>(o1->getUserIndex2());
        const uint32_t s0 = static_cast<uint32_t>(o0->getUserIndex());
        const uint32_t s1 = static_cast<uint32_t>(o1->getUserIndex());
        if (k0 < k1) samples.push_back({PairOrder(k0, k1), s0, s1, m, touching, trigger, false, v0 - v1});
        else samples.push_back({PairOrder(k1, k0), s1, s0, m, touching, trigger, false, v1 - v0});
        return;
    }
    // A compound side: its points name the child colliders, and whether
    // they touch is known only once the solver has pushed.
    if (o0->getUserPointer() && o1->getUserPointer()) compoundManifolds.push_back({m, v0, v1});
}

void PhysicsWorld::Impl::GatherSamples(bool triggersOnly) {
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (triggersOnly && (m->getBody0()->getUserIndex3() | m->getBody1()->getUserIndex3()) == 0) continue;
        SampleManifold(m);
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    for (const CompoundSample& sample : compoundManifolds) {
        const btPersistentManifold* m = sample.manifold;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const size_t first = samples.size();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            const ColliderRecord* c0 = ResolveCollider(o0, cp.m_index0);
            const ColliderRecord* c1 = ResolveCollider(o1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const uint64_t order = c0->key < c1->key ? PairOrder(c0->key, c1->key) : PairOrder(c1->key, c0->key);
            PairSample* found = nullptr;
            for (size_t k = first; k < samples.size(); ++k)
                if (samples[k].order == order) found = &samples[k];
            if (!found) {
                AddSample(c0, c1, sample, false);
                found = &samples.back();
            }
            found->touching = found->touching || PointTouches(cp, found->trigger);
        }
    }
    // A pair in several manifolds (a swept one beside its own) lists them in the dispatcher's order.
    std::sort(samples.begin(), samples.end(), [](const PairSample& x, const PairSample& y) {
        return x.order < y.order || (x.order == y.order && x.manifold->m_index1a < y.manifold->m_index1a);
    });

    nextTouching.clear();
    size_t prev = 0;
    auto carryOver = [&](const PairKey& k) {
        // Not seen this step: still touching if Bullet only skipped it because both sides sleep.
        const ColliderRecord* a = colliders[k.slotA].get();
        const ColliderRecord* b = colliders[k.slotB].get();
        if (!a->alive || !b->alive || PairOrder(a->key, b->key) != k.order || !a->enabled || !b->enabled) return;
        if (!InWorld(Carrier(a)) || !InWorld(Carrier(b))) return;
        if (Asleep(a) && Asleep(b)) nextTouching.push_back(k);
    };
    for (size_t i = 0; i < samples.size(); ++i) {
        // The same pair can show up in more than one manifold: take the run of them.
        const size_t runStart = i;
        while (i + 1 < samples.size() && samples[i + 1].order == samples[runStart].order) ++i;
        const PairSample& s = samples[runStart];
        while (prev < touching.size() && touching[prev].order < s.order) carryOver(touching[prev++]);
        const bool wasTouching = prev < touching.size() && touching[prev].order == s.order;
        if (wasTouching) ++prev;
        bool anyTouching = false;
        for (size_t k = runStart; k <= i && !wasTouching && !anyTouching; ++k) anyTouching = SampleTouches(samples[k]);
        if (!anyTouching && !wasTouching) continue;
        nextTouching.push_back({s.order, s.slotA, s.slotB});
        if (wasTouching) continue;
        const ColliderRecord* a = colliders[s.slotA].get();
        const ColliderRecord* b = colliders[s.slotB].get();
        if (s.trigger) {
            const ColliderRecord* trig = a->trigger ? a : b;
            const ColliderRecord* other = a->trigger ? b : a;
            triggerEvents.push_back({trig->Id(), other->Id(), BodyOf(trig), BodyOf(other)});
        } else {
            ContactEvent e;
            e.a = a->Id();
            e.b = b->Id();
            e.bodyA = BodyOf(a);
            e.bodyB = BodyOf(b);
            for (size_t k = runStart; k <= i; ++k) AddPoints(e, a, b, samples[k].manifold);
            e.relativeVelocity = s.relativeVelocity;
            contactEvents.push_back(e);
        }
    }
    while (prev < touching.size()) carryOver(touching[prev++]);
    touching.swap(nextTouching);
}

}  // namespace platform
