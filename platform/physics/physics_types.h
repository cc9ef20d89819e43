#pragma once
// Plain data shared by the physics world and its users: handles, shapes,
// materials, query results and events. Nothing from Bullet appears here.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

// A body or collider handle: slot index plus generation; generation 0 means none.
// A handle goes stale (IsValid false) once its object is destroyed.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ColliderId&) const = default;
};

// A rigid placement: position and rotation, no scale.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// How AddForce changes a body: Force and Acceleration act over the next step
// (Acceleration ignores mass); Impulse and VelocityChange change the velocity
// at once (VelocityChange ignores mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query sees trigger volumes; UseDefault takes the world's setting.
enum class TriggerRule { UseDefault, Ignore, Collide };

// How two materials' values meet. When the two sides ask for different rules,
// the later one in this list wins (Maximum beats Multiply beats Minimum beats Average).
enum class CombineMode { Average, Minimum, Multiply, Maximum };

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, ConvexHull };

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct PhysicsMaterialDesc {
    float friction = 0.6f;
    float bounciness = 0.0f;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;
    bool operator==(const PhysicsMaterialDesc&) const = default;
};

// A collider's shape in its own frame, already in world units (scale applied).
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};          // box: full extents
    float radius = 0.5f;           // sphere, capsule, cylinder
    float height = 2.0f;           // capsule (end to end, caps included), cylinder
    int axis = 1;                  // capsule, cylinder: 0 = x, 1 = y, 2 = z
    std::vector<glm::vec3> points; // convex hull: the hull of these points

    static ShapeDesc Box(glm::vec3 size);
    static ShapeDesc Sphere(float radius);
    static ShapeDesc Capsule(float radius, float height, int axis = 1);
    static ShapeDesc Cylinder(float radius, float height, int axis = 1);
    static ShapeDesc ConvexHull(std::vector<glm::vec3> points);
};

struct BodyDesc {
    Pose pose;                     // the frame colliders are placed in (the object's transform)
    float mass = 1.0f;
    float drag = 0.0f;             // linear: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;     // the same for the angular velocity
    bool useGravity = true;
    bool kinematic = false;        // moved by MoveKinematic/SetPose only, pushes others
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

struct ColliderDesc {
    BodyId body;                   // none: a static collider
    Pose pose;                     // in the body's frame, or in the world when static
    ShapeDesc shape;
    PhysicsMaterialDesc material;
    bool trigger = false;
    int layer = 0;                 // 0..31
    void* userData = nullptr;      // handed back by queries and events
};

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId collider;
    BodyId body;                   // none when the collider is static
};

struct ContactPoint {
    glm::vec3 point{0.0f};         // world position, halfway between the two surfaces
    glm::vec3 normal{0.0f};        // from b towards a
    float separation = 0.0f;       // negative while penetrating
};

// Two colliders started touching during the last step. a has the lower
// creation order of the two.
struct ContactEvent {
    ColliderId a, b;
    BodyId bodyA, bodyB;
    ContactPoint points[4];
    int pointCount = 0;
    glm::vec3 relativeVelocity{0.0f}; // velocity of a minus velocity of b, before the step's solve
};

// A collider entered a trigger volume during the last step.
struct TriggerEvent {
    ColliderId trigger, other;
    BodyId triggerBody, otherBody;
};

}  // namespace platform
