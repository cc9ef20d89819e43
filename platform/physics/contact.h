#pragma once
// Contact: what a component's OnContactBegin receives when two colliders
// start touching. It is written from the receiver's side: `thisCollider` is
// its own collider of the pair, `otherCollider` the other party's.
#include "platform/physics/physics_types.h"

#include <glm/vec3.hpp>

namespace platform {

class Collider;
class Rigidbody;
class GameObject;

struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    Rigidbody* otherBody = nullptr;       // null when the other collider is static
    GameObject* otherObject = nullptr;    // the other collider's object
    glm::vec3 relativeVelocity{0.0f};     // other's velocity minus the receiver's, just before the impact
    ContactPoint points[4];               // normals point from the other collider towards the receiver
    int pointCount = 0;
};

}  // namespace platform
