#pragma once
// Temporary: what level objects and the ball need from a rigid body, until the
// engine's body component lands. Every call tolerates a null body.
#include <glm/vec3.hpp>

namespace platform {
class Rigidbody;
}

namespace body_access {
glm::vec3 Velocity(const platform::Rigidbody* body);
glm::vec3 AngularVelocity(const platform::Rigidbody* body);
void SetVelocity(platform::Rigidbody* body, const glm::vec3& v);
void SetAngularVelocity(platform::Rigidbody* body, const glm::vec3& v);
void AddVelocityChange(platform::Rigidbody* body, const glm::vec3& v);
bool UsesGravity(const platform::Rigidbody* body);
void SetUseGravity(platform::Rigidbody* body, bool use);
void SetKinematic(platform::Rigidbody* body, bool kinematic);
}  // namespace body_access
