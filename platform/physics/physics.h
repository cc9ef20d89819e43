#pragma once
// Physics: the queries and settings game code uses.
//
//   RaycastHit hit;
//   if (Physics::Raycast(ray, hit)) hit.collider->CompareTag("Ball");
//   for (Collider* c : Physics::OverlapSphere(centre, 5.0f)) ...
//
// Queries see transforms as game code left them (pending moves are pushed first).
#include "platform/physics/physics_types.h"
#include "platform/render/camera_view.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the collider's body, null when static
    Transform* transform = nullptr;    // the collider's object's transform
};

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = platform::kIgnoreRaycastLayer;  // 2
    static constexpr uint32_t kDefaultRaycastLayers = platform::kDefaultRaycastLayers;
    static constexpr uint32_t kAllLayers = platform::kAllLayers;

    // Nearest hit along the ray (direction need not be unit length); false when nothing is hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kUnlimited, uint32_t layerMask = kDefaultRaycastLayers,
                        TriggerRule triggers = TriggerRule::UseDefault);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kUnlimited,
                        uint32_t layerMask = kDefaultRaycastLayers, TriggerRule triggers = TriggerRule::UseDefault);
    // Every collider touching the sphere, static or moving, in creation order
    // (the order their components were created in).
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask = kAllLayers,
                                                TriggerRule triggers = TriggerRule::UseDefault);

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    // Whether TriggerRule::UseDefault hits triggers ("queriesHitTriggers" in the settings).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // Layer names from assets/settings/physics.json; -1 / "" when unknown.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // The mask of the named layers (unknown names are logged and left out).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace platform
