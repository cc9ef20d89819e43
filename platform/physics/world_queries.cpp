// Ray cast and sphere overlap.
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internal.h"

#include <algorithm>
#include <cmath>

namespace platform {

using namespace physics_detail;

namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// `layer` must lie in 0 to 31, as a wider shift of a 32-bit mask is undefined. A mask of 6 holds
// layers 1 and 2.
bool LayerIn(uint32_t mask, int layer) { return (mask >> layer) & 1u; }

// Keeps the nearest acceptable hit; equal distances go to the older collider.
struct NearestRay : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl* world = nullptr;
    uint32_t mask = 0;
    bool hitTriggers = false;
    btVector3 from, to;
    ColliderRecord* best = nullptr;
    // Hit fractions run from 0 to 1, so the first acceptable hit beats this start value.
    btScalar bestFraction = 2.0f;
    btVector3 bestNormal;

    // A coarse test per object: `layers` joins the bits of its enabled colliders, so a compound
    // passes when one child matches. addSingleResult then checks the collider that was really hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info || !(info->layers & mask)) return false;
        return hitTriggers || !info->trigger;
    }

    // Bullet clips the rest of the cast to the fraction returned here. Returning
    // m_closestHitFraction unchanged therefore drops a hit without hiding colliders behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child's index in m_triangleIndex; -1 stands for a hit
        // without shape info.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = world->ResolveCollider(r.m_collisionObject, child);
        if (!c || !c->enabled || !LayerIn(mask, c->layer)) return m_closestHitFraction;
        // A ray that starts inside a collider does not hit it.
        if (SphereGap(*c, world->ColliderWorld(*c), from, 0.0f) < 0.0f) return m_closestHitFraction;
        const btScalar f = r.m_hitFraction;
        if (f < bestFraction || (f == bestFraction && best && c->key < best->key)) {
            best = c;
            bestFraction = f;
            bestNormal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            m_closestHitFraction = f;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

struct CollectObjects : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t layerMask, TriggerRule triggers) {
    Impl& w = *_impl;
    // Infinity is let through for maxDistance, because the reach worked out below bounds it; NaN
    // would slip past that.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics: Raycast ignored: origin, direction and distance must be numbers");
        return std::nullopt;
    }
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return std::nullopt;
    // Pending shape, rebuild and trigger pose changes must be in the Bullet world before its
    // bounds are read or the ray is cast.
    w.Flush();
    if (w.world->getNumCollisionObjects() == 0) return std::nullopt;
    const glm::vec3 dir = direction / length;

    // Bullet casts between two points; just past the farthest object is as far as "unlimited" needs.
    btVector3 lo, hi;
    w.broadphase->getBroadphaseAabb(lo, hi);
    float reach = 0.0f;
    // The three bits of `i` choose low or high per axis: 5 gives high x, low y, high z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        reach = std::max(reach, glm::length(corner - origin));
    }
    // The margin puts the ray's end beyond the farthest corner. With that corner 40 away, an
    // unlimited ray is cast over 41, while a maxDistance of 10 stays 10.
    reach += 1.0f;
    const float distance = std::min(maxDistance, reach);

    NearestRay ray;
    ray.world = &w;
    ray.mask = layerMask;
    ray.hitTriggers = w.HitsTriggers(triggers);
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + dir * distance);
    w.world->rayTest(ray.from, ray.to, ray);
    if (!ray.best) return std::nullopt;

    RayHit hit;
    // The fraction is of the shortened cast, not of maxDistance: 0.25 of a 41 long cast is 10.25.
    hit.distance = ray.bestFraction * distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = ToGlm(ray.bestNormal);
    if (const float n = glm::length(hit.normal); n > 0.0f) hit.normal /= n;
    hit.collider = ray.best->Id();
    // A static collider has no body, so the hit carries a default BodyId.
    hit.body = ray.best->body ? ray.best->body->Id() : BodyId{};
    return hit;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask,
                                                    TriggerRule triggers) {
    Impl& w = *_impl;
    std::vector<ColliderId> result;
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics: OverlapSphere ignored: the centre must be finite and the radius a finite number >= 0");
        return result;
    }
    w.Flush();
    const bool hitTriggers = w.HitsTriggers(triggers);
    const btVector3 c = ToBt(centre);
    const btVector3 reach(radius, radius, radius);
    CollectObjects candidates;
    // This finds boxes that meet the cube around the sphere, which may still miss the sphere
    // itself; SphereGap decides below.
    w.broadphase->aabbTest(c - reach, c + reach, candidates);

    std::vector<ColliderRecord*> found;
    // `t` is the world transform of the collider's shape. A gap of exactly zero counts as overlap,
    // so a radius of 0 works as a point test.
    auto consider = [&](ColliderRecord* rec, const btTransform& t) {
        if (!rec || !rec->enabled || !LayerIn(layerMask, rec->layer)) return;
        if (rec->trigger && !hitTriggers) return;
        if (SphereGap(*rec, t, c, radius) <= 0.0f) found.push_back(rec);
    };
    for (btCollisionObject* o : candidates.objects) {
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info || !(info->layers & layerMask)) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // Each child is judged by itself, since the object's layer bits only say that some
            // collider matches.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                consider(static_cast<ColliderRecord*>(compound->getChildShape(i)->getUserPointer()),
                         o->getWorldTransform() * compound->getChildTransform(i));
        } else {
            // The collider comes from the object's info because a shared shape has a null user
            // pointer.
            consider(info->single, o->getWorldTransform());
        }
    }
    // Sorting by key gives creation order, whatever order the broadphase reported. It also puts
    // repeats of a collider side by side, which std::unique needs to remove them.
    std::sort(found.begin(), found.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->key < b->key; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    result.reserve(found.size());
    for (ColliderRecord* rec : found) result.push_back(rec->Id());
    return result;
}

}  // namespace platform
