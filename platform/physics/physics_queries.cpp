// Physics: queries and settings for game code, over PhysicsSystem's world.
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// Fills hit only on success, so after a false return it still holds whatever the caller had in it.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, TriggerRule triggers) {
    // The sync also creates world colliders for active components registered since the last one,
    // so an object spawned this frame can already be hit.
    PhysicsSystem::SyncTransforms();
    auto found = PhysicsSystem::World().Raycast(origin, direction, maxDistance, layerMask, triggers);
    if (!found) return false;
    // The world reports ids, not components; an id that is no longer valid gives null here and
    // counts as a miss.
    Collider* collider = PhysicsSystem::ColliderOwner(found->collider);
    if (!collider) return false;
    hit.point = found->point;
    hit.normal = found->normal;
    hit.distance = found->distance;
    hit.collider = collider;
    hit.rigidbody = collider->AttachedRigidbody();
    hit.transform = &collider->GetTransform();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, TriggerRule triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                              TriggerRule triggers) {
    PhysicsSystem::SyncTransforms();
    std::vector<Collider*> result;
    for (ColliderId id : PhysicsSystem::World().OverlapSphere(centre, radius, layerMask, triggers))
        if (Collider* c = PhysicsSystem::ColliderOwner(id)) result.push_back(c);
    return result;
}

glm::vec3 Physics::Gravity() { return PhysicsSystem::World().Gravity(); }
// Changes the live world only: PhysicsSystem::Settings() keeps the loaded value, and the next
// successful LoadSettings overwrites this one.
void Physics::SetGravity(const glm::vec3& gravity) { PhysicsSystem::World().SetGravity(gravity); }
bool Physics::QueriesHitTriggers() { return PhysicsSystem::World().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsSystem::World().SetQueriesHitTriggers(hit); }

// The world is told which layers collide, the opposite of ignoring, so IgnoreLayerCollision(8, 9)
// passes false and the getter below inverts the answer again.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsSystem::World().SetLayersCollide(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsSystem::World().LayersCollide(a, b); }

int Physics::NameToLayer(std::string_view name) { return PhysicsSystem::Settings().LayerOf(std::string(name)); }

std::string Physics::LayerToName(int layer) {
    // Keeps the array index in range; a layer in range but without a name, such as 3 by default,
    // also gives an empty string.
    if (layer < 0 || layer >= kLayerCount) return "";
    return PhysicsSystem::Settings().layerNames[layer];
}

// Sets one bit per known name: layers 5 and 8 give 32 + 256 = 288. A list without known names
// gives 0.
uint32_t Physics::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) Log::Warning("Physics::GetMask: no layer is named \"" + std::string(name) + "\"");
        else mask |= 1u << layer;
    }
    return mask;
}

}  // namespace platform
