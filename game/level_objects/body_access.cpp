/*
 * Answers every query with a constant, zero velocity or no gravity, and ignores every write. The
 * body argument is never read, which is why a null pointer is accepted throughout.
 */
#include "game/level_objects/body_access.h"

namespace body_access {
glm::vec3 Velocity(const platform::Rigidbody*) { return glm::vec3(0.0f); }
glm::vec3 AngularVelocity(const platform::Rigidbody*) { return glm::vec3(0.0f); }
void SetVelocity(platform::Rigidbody*, const glm::vec3&) {}
void SetAngularVelocity(platform::Rigidbody*, const glm::vec3&) {}
void AddVelocityChange(platform::Rigidbody*, const glm::vec3&) {}
bool UsesGravity(const platform::Rigidbody*) { return false; }
void SetUseGravity(platform::Rigidbody*, bool) {}
void SetKinematic(platform::Rigidbody*, bool) {}
}  // namespace body_access
